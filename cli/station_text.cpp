/*
 * Turns the station's view of a row and the summary of a night into text and JSON. The text side
 * rounds and pads its numbers through the helpers at the top; the JSON side passes the numbers on
 * unrounded and writes null where a value is missing. The header and the row columns both take
 * their widths from kColumns, which is what lines them up.
 */
#include "cli/station_text.h"
#include "cli/iso_time.h"

#include <array>
#include <cmath>
#include <string_view>

namespace trasel::cli {
namespace {

using nlohmann::ordered_json;

struct Column {
    std::string_view Name;
    std::size_t Width;
};
// The order must match that of the texts in StationColumns, which are paired with these widths by
// index. A text longer than its width is not cut: it pushes the rest of its line to the right.
constexpr std::array<Column, 6> kColumns{
    {{"alt", 6}, {"az", 6}, {"airmass", 8}, {"sun_alt", 8}, {"moon_sep", 9}, {"moon_ill", 9}}};

std::string PadLeft(std::string text, std::size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// "+5.3", "-0.4", "+0.0": a sign always, minus only when the rounded value
// is not zero.
std::string Signed(double value, std::string_view pattern)
{
    // The sign is chosen after rounding: -0.04 gives "0.0", which holds only zeros and a
    // separator, so it gets a plus. Both '.' and ',' are accepted as the separator.
    const std::string magnitude = FormatNumber(pattern, std::fabs(static_cast<long double>(value)));
    const bool zero = magnitude.find_first_not_of("0.,") == std::string::npos;
    return (value < 0 && !zero ? "-" : "+") + magnitude;
}

std::string Azimuth(double value)
{
    // A value just under 360, such as 359.97, rounds to "360.0" and is written as "0.0". Comparing
    // with 360 formatted the same way works whichever decimal separator is in use.
    const std::string text = FormatNumber("0.0", value);
    return text == FormatNumber("0.0", 360.0L) ? FormatNumber("0.0", 0.0L) : text;
}

std::string TimeText(DateTimeValue time)
{
    return FormatDateTime("dd/mm/yyyy hh:mm:ss", time);
}

std::string Degrees(double value)
{
    return FormatNumber("0.0", value) + " deg";
}

std::string CrossingLine(std::string_view name, double sunAltitude, const sky::SunCrossing& crossing)
{
    // With neither crossing, the Sun stays on one side of the limit and AlwaysAbove tells which;
    // with only one, the other time is written as "-".
    std::string line = "  " + std::string(name) + " twilight";
    if (!crossing.Ends && !crossing.Begins)
        return line + (crossing.AlwaysAbove ? ": the Sun stays above " : ": the Sun stays below ") +
               Degrees(sunAltitude) + " all night";
    line += " ends " + (crossing.Ends ? TimeText(*crossing.Ends) : std::string("-"));
    line += ", begins " + (crossing.Begins ? TimeText(*crossing.Begins) : std::string("-"));
    return line;
}

// Null keeps the key in the document, so a reader finds the same keys for every night.
ordered_json OptionalTime(const std::optional<DateTimeValue>& time)
{
    return time ? ordered_json(IsoDateTime(*time)) : ordered_json(nullptr);
}

}  // namespace

std::string StationColumnsHeader()
{
    std::string header;
    // The widths add up to 46, and the five single spaces between them make a line of 51
    // characters.
    for (const Column& column : kColumns)
        header += (header.empty() ? "" : " ") + PadLeft(std::string(column.Name), column.Width);
    return header;
}

std::string StationColumns(const sky::StationView& view)
{
    // A missing airmass is an empty text, padded to eight spaces, so the Sun and Moon columns stay
    // in place.
    const std::array<std::string, 6> texts{Signed(view.Altitude, "0.0"),
                                           Azimuth(view.Azimuth),
                                           view.Airmass ? FormatNumber("0.00", *view.Airmass) : std::string(),
                                           Signed(view.SunAltitude, "0.0"),
                                           FormatNumber("0.0", view.MoonSeparation),
                                           FormatNumber("0.00", view.MoonIllumination)};
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i)
        line += (i == 0 ? "" : " ") + PadLeft(texts[i], kColumns[i].Width);
    return line;
}

std::vector<std::string> NightSummaryLines(const sky::Observatory& station, const sky::NightSummary& night)
{
    // The -12 and -18 degrees only word the line of a night without crossings. The crossings come
    // already computed in night, so a change of limit has to be made there too.
    std::vector<std::string> lines{"Night at " + station.Code + " " + station.Name + " (times UTC):",
                                   CrossingLine("nautical", -12.0, night.Nautical),
                                   CrossingLine("astronomical", -18.0, night.Astronomical)};
    const std::string condition = "  above " + Degrees(night.Limits.MinAltitude) + " with the Sun below " +
                                  Degrees(night.Limits.MaxSunAltitude) + ":";
    // Without an observable spell the summary ends here, and a highest altitude is not written
    // even if night holds one.
    if (night.Observable.empty()) {
        lines.push_back(condition + " not in this night");
        return lines;
    }
    for (const sky::TimeInterval& spell : night.Observable)
        lines.push_back(condition + " " + TimeText(spell.From) + " to " + TimeText(spell.To));
    // HighestTime is read without a test of its own, so it must be set whenever HighestAltitude
    // is.
    if (night.HighestAltitude)
        lines.push_back("  highest " + Degrees(*night.HighestAltitude) + " at " + TimeText(*night.HighestTime));
    return lines;
}

nlohmann::ordered_json StationJson(const sky::StationView& view)
{
    // Each element is a pair that begins with a string, which makes the library build an object
    // and not an array; ordered_json keeps the keys in the order written.
    return {{"altitude", view.Altitude},
            {"azimuth", view.Azimuth},
            {"airmass", view.Airmass ? ordered_json(*view.Airmass) : ordered_json(nullptr)},
            {"sunAltitude", view.SunAltitude},
            {"moonSeparation", view.MoonSeparation},
            {"moonIllumination", view.MoonIllumination}};
}

nlohmann::ordered_json NightJson(const sky::NightSummary& night)
{
    // Made an array from the start, so that a night without spells gives [] and not null.
    ordered_json spells = ordered_json::array();
    for (const sky::TimeInterval& spell : night.Observable)
        spells.push_back({{"from", IsoDateTime(spell.From)}, {"to", IsoDateTime(spell.To)}});
    return {{"windowStart", IsoDateTime(night.WindowStart)},
            {"windowEnd", IsoDateTime(night.WindowEnd)},
            {"minAltitude", night.Limits.MinAltitude},
            {"maxSunAltitude", night.Limits.MaxSunAltitude},
            {"nauticalDusk", OptionalTime(night.Nautical.Ends)},
            {"nauticalDawn", OptionalTime(night.Nautical.Begins)},
            {"astronomicalDusk", OptionalTime(night.Astronomical.Ends)},
            {"astronomicalDawn", OptionalTime(night.Astronomical.Begins)},
            {"observable", spells},
            {"highestAltitude", night.HighestAltitude ? ordered_json(*night.HighestAltitude) : ordered_json(nullptr)},
            {"highestTime", OptionalTime(night.HighestTime)}};
}

}  // namespace trasel::cli
