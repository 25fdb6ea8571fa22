/*
 * Turns what records say of their observers into the entries the fit works on. The two NoteOf
 * functions read an 80-column record or an ADES observation's texts into a SiteNote, and
 * SecondLinePlace reads the place that a satellite's or roving observer's second line adds.
 * ObservedOf then settles each observer's site, from the note's given place or else the station
 * code, asks ObserverPlaces where that site was, and sets the sigmas and V magnitude. Unreadable
 * text throws TraselError while reading; an observer that cannot be placed throws OrbitFailure in
 * ObservedOf.
 */
#include "orbit/observer_sites.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "orbit/magnitude.h"

namespace trasel::orbit {
namespace {

constexpr double kRadiansPerArcsecond = std::numbers::pi / (180.0 * 3600.0);

// Columns count from 1 and both ends are included: 33 to 44 is substr(32, 12), or 8 characters of
// a 40-character line. The size test keeps substr from throwing on a line that ends before the
// field.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last)
{
    if (line.size() < first)
        return {};
    return line.substr(first - 1, std::min(last, line.size()) - first + 1);
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// A signed decimal with blanks allowed between the sign and the digits.
double SignedNumber(std::string_view line, std::size_t first, std::size_t last, std::size_t lineIndex)
{
    // Blanks are dropped before anything is checked, so "- 1234.5" reads as -1234.5.
    std::string text;
    for (const char c : Columns(line, first, last))
        if (c != ' ')
            text += c;
    // Only builds the error, naming the line from 1; each caller throws it.
    const auto refuse = [&] {
        return TraselError("line " + std::to_string(lineIndex + 1) + ", columns " + std::to_string(first) + "-" +
                           std::to_string(last) + ": '" + std::string(Columns(line, first, last)) +
                           "' is not a number");
    };
    if (text.empty())
        throw refuse();
    // The characters are checked by hand because stod alone would also take exponents, "nan" or a
    // number followed by other text.
    std::size_t at = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    bool digit = false, point = false;
    for (std::size_t k = at; k < text.size(); ++k) {
        if (text[k] >= '0' && text[k] <= '9')
            digit = true;
        else if (text[k] == '.' && !point)
            point = true;
        else
            throw refuse();
    }
    // Catches a lone sign or point, which passes the loop above.
    if (!digit)
        throw refuse();
    return std::stod(text);
}

// The unit of the last digit of a sexagesimal field "AA BB CC.ddd": of
// the last part given, a unit, or a sixtieth of one, or a 3600th, with its
// decimals.
double LastDigitUnit(std::string_view field)
{
    const std::string_view text = Trimmed(field);
    if (text.empty())
        return 0;
    // Counts the starts of words, so several blanks in a row separate only once. "12 34 56.78" has
    // three parts and two decimals, giving 0.01; "12 34.5" has two parts and one decimal, giving
    // 60 / 10 = 6.
    std::size_t parts = 1;
    for (std::size_t k = 1; k < text.size(); ++k)
        if (text[k] == ' ' && text[k - 1] != ' ')
            ++parts;
    const std::size_t point = text.find('.');
    const std::size_t decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
    return std::pow(60.0, 3.0 - static_cast<double>(std::min<std::size_t>(parts, 3))) / std::pow(10.0, decimals);
}

}  // namespace

SiteNote NoteOf(std::string_view record, std::size_t lineIndex)
{
    SiteNote note;
    note.LineIndex = lineIndex;
    note.Type = record.size() >= 15 ? record[14] : ' ';
    // Right ascension in seconds of time (columns 33-44), declination in
    // arcseconds (45-56, its sign first).
    note.PrecisionRa = 15.0 * LastDigitUnit(Columns(record, 33, 44));
    // Starts at 46 to leave out the sign in column 45, which would count as a part of its own if a
    // blank followed it. The 15 above turns seconds of time into arcseconds: a last digit of 0.01
    // s is 0.15".
    note.PrecisionDec = LastDigitUnit(Columns(record, 46, 56));
    const std::string_view magnitude = Trimmed(Columns(record, 66, 70));
    // A field with a letter, a sign or no digit leaves Magnitude unset instead of refusing the
    // record.
    if (!magnitude.empty() && magnitude.find_first_not_of("0123456789.") == std::string_view::npos &&
        magnitude.find_first_of("0123456789") != std::string_view::npos)
        note.Magnitude = std::stod(std::string(magnitude));
    note.Band = record.size() >= 71 ? record[70] : ' ';
    return note;
}

namespace {

double AdesNumber(std::string_view text, std::string_view name, std::string_view location)
{
    // strtod needs a terminated string, which a string_view does not promise. The end test refuses
    // trailing characters, and isfinite refuses "nan" and "inf", which strtod accepts.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value))
        throw TraselError(std::string(location) + ": " + std::string(name) + " '" + copy + "' is not a number");
    return value;
}

}  // namespace

SiteNote NoteOf(const ObserverTexts& texts, std::size_t lineIndex, std::string_view location)
{
    SiteNote note;
    note.LineIndex = lineIndex;
    // An empty rms leaves the precision at 0, so the sigma given to ObservedOf decides alone.
    if (!texts.RmsRa.empty())
        note.PrecisionRa = AdesNumber(texts.RmsRa, "rmsRA", location);
    if (!texts.RmsDec.empty())
        note.PrecisionDec = AdesNumber(texts.RmsDec, "rmsDec", location);
    if (!texts.Mag.empty()) {
        note.Magnitude = AdesNumber(texts.Mag, "mag", location);
        // A missing band means V here, with no correction, whereas a blank in an 80-column record
        // is corrected as B. Without a magnitude the band is not read.
        note.Band = texts.Band.empty() ? 'V' : texts.Band.front();
    }
    // Without sys the type stays blank, and ObservedOf looks the observer up by station code.
    if (texts.Sys.empty())
        return note;
    const double x = AdesNumber(texts.Pos1, "pos1", location);
    const double y = AdesNumber(texts.Pos2, "pos2", location);
    const double z = AdesNumber(texts.Pos3, "pos3", location);
    // Returns before ctr is looked at; only the two geocentric systems need it to be 399.
    if (texts.Sys == "WGS84") {
        note.Type = 'V';
        note.Given = sky::ObserverSite::GeodeticPlace(x, y, z);
        return note;
    }
    if (texts.Sys != "ICRF_KM" && texts.Sys != "ICRF_AU")
        throw TraselError(std::string(location) + ": sys '" + std::string(texts.Sys) +
                          "' is not read (ICRF_KM, ICRF_AU or WGS84)");
    if (texts.Ctr != "399")
        throw TraselError(std::string(location) + ": ctr '" + std::string(texts.Ctr) +
                          "' is not read (399, the Earth's centre)");
    // GeocentricOffset is given au in both cases: 7000 km becomes about 4.68e-5.
    const double scale = texts.Sys == "ICRF_KM" ? 1 / sky::kKilometresPerAu : 1.0;
    note.Type = 'S';
    note.Given = sky::ObserverSite::GeocentricOffset(scale * x, scale * y, scale * z);
    return note;
}

sky::ObserverSite SecondLinePlace(std::string_view line, std::size_t lineIndex)
{
    // Any line without "v" in column 15 is read as a satellite's and must carry a unit in column
    // 33.
    if (line.size() >= 15 && line[14] == 'v') {
        return sky::ObserverSite::GeodeticPlace(SignedNumber(line, 35, 44, lineIndex),
                                                SignedNumber(line, 46, 55, lineIndex),
                                                SignedNumber(line, 57, 61, lineIndex));
    }
    const char unit = line.size() >= 33 ? line[32] : ' ';
    if (unit != '1' && unit != '2')
        throw TraselError("line " + std::to_string(lineIndex + 1) + ", column 33: '" + std::string(1, unit) +
                          "' is no unit of a satellite's place (1 km, 2 au)");
    const double scale = unit == '1' ? 1 / sky::kKilometresPerAu : 1.0;
    return sky::ObserverSite::GeocentricOffset(scale * SignedNumber(line, 35, 45, lineIndex),
                                               scale * SignedNumber(line, 47, 57, lineIndex),
                                               scale * SignedNumber(line, 59, 69, lineIndex));
}

// Columns 13-15 are left out since column 15 differs by design, "S" against "s". Fields beyond the
// end of both lines are empty and so compare equal.
bool SecondLineFollows(std::string_view record, std::string_view second)
{
    return Columns(record, 1, 12) == Columns(second, 1, 12) && Columns(record, 16, 32) == Columns(second, 16, 32) &&
           Columns(record, 78, 80) == Columns(second, 78, 80);
}

sky::ObserverSite SiteOfCode(const sky::ObservatoryList& codes, std::string_view code)
{
    if (code == "500")
        return sky::ObserverSite::Geocentre();
    return sky::ObserverSite::Of(sky::FindObservatory(codes, code));
}

// Gives one entry for each kept observation, in the same order. timeScaleDubious is only ever
// raised here, so the caller must set it to false first.
std::vector<Observed> ObservedOf(const std::vector<Kept>& kept, const sky::ObservatoryList& codes, double sigma,
                                 sky::ObserverPlaces& places, bool& timeScaleDubious)
{
    std::vector<Observed> observed;
    observed.reserve(kept.size());
    for (const Kept& one : kept) {
        const std::string where = one.Note.LineIndex > 0 || one.Note.Type != ' '
                                      ? "line " + std::to_string(one.Note.LineIndex + 1) + ": "
                                      : std::string();
        sky::ObserverSite site;
        // A given place wins over the station code. A type S or V without one is refused, not
        // looked up by its code, since the code alone does not say where such an observer stood.
        if (one.Note.Given) {
            site = *one.Note.Given;
        } else if (one.Note.Type == 'S' || one.Note.Type == 'V') {
            throw OrbitFailure(where +
                               "the observer's place (the record's second line, or ADES sys and pos) is missing");
        } else {
            try {
                // Whatever the lookup throws is passed on as OrbitFailure with the line in front.
                site = SiteOfCode(codes, one.Station);
            } catch (const std::exception& error) {
                throw OrbitFailure(where + error.what());
            }
        }
        const sky::ObserverPlace place = places.At(site, one.Reading.Time);
        timeScaleDubious = timeScaleDubious || place.TimeScaleDubious;
        Observed entry{};
        entry.Tt = place.Tt;
        entry.RightAscension = one.Reading.RightAscension * std::numbers::pi / 180.0;
        entry.Declination = one.Reading.Declination * std::numbers::pi / 180.0;
        entry.Observer = {place.Heliocentric[0], place.Heliocentric[1], place.Heliocentric[2]};
        entry.ObserverVelocity = {place.Velocity[0], place.Velocity[1], place.Velocity[2]};
        if (site.Type == sky::ObserverSite::Kind::Station || site.Type == sky::ObserverSite::Kind::Geodetic) {
            // The station's own turn with the Earth, from its places a minute either side.
            constexpr double kMinute = 1.0 / 1440.0;
            const sky::ObserverPlace before = places.At(site, one.Reading.Time - kMinute);
            const sky::ObserverPlace after = places.At(site, one.Reading.Time + kMinute);
            // The differences are of heliocentric places, so they hold the Earth's motion about
            // the Sun as well as its turning, and replace the whole velocity set above. Dividing
            // by the TT between them gives a rate per day of TT, even if a leap second falls in
            // between.
            entry.ObserverVelocity = {(after.Heliocentric[0] - before.Heliocentric[0]) / (after.Tt - before.Tt),
                                      (after.Heliocentric[1] - before.Heliocentric[1]) / (after.Tt - before.Tt),
                                      (after.Heliocentric[2] - before.Heliocentric[2]) / (after.Tt - before.Tt)};
        }
        const double cosDec = std::cos(entry.Declination);
        // The larger one counts: a last digit of 0.15" in right ascension shrinks to 0.075" at
        // declination 60, so a sigma of 0.5" stands.
        entry.SigmaRa = std::max(sigma, one.Note.PrecisionRa * cosDec) * kRadiansPerArcsecond;
        entry.SigmaDec = std::max(sigma, one.Note.PrecisionDec) * kRadiansPerArcsecond;
        // A magnitude in an unknown band is left out of the entry, while its position is still
        // used.
        if (one.Note.Magnitude)
            if (const std::optional<double> toV = BandToV(one.Note.Band))
                entry.MagnitudeV = *one.Note.Magnitude + *toV;
        observed.push_back(entry);
    }
    return observed;
}

}  // namespace trasel::orbit
