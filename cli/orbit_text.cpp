/*
 * Presents a fitted orbit, its residuals and a row's geometry in two forms, text lines for the
 * listing and JSON values. The text side rounds numbers through FormatNumber and passes finished
 * lines to a callback, while the JSON side keeps the numbers unrounded. Both read the same
 * OrbitSummary and OrbitGeometry and change nothing in them.
 */
#include "cli/orbit_text.h"

#include "cli/iso_time.h"
#include "orbit/magnitude.h"
#include "cli/text_columns.h"
#include "textconv/textconv.h"
#include "textconv/utf8_text.h"

namespace trasel::cli {
namespace {

// Epochs are held as days from J2000.0, so this is added wherever one is shown: an epoch of 9000
// becomes JD 2460545.
constexpr double kJulianDateOfJ2000 = 2451545.0;

std::string Determination(orbit::Determination how)
{
    // Any determination other than least squares is called a short arc, so a further kind would
    // need its own word here.
    return how == orbit::Determination::LeastSquares ? "least squares" : "short arc";
}

}  // namespace

// Calls line once for each line, without a line break at its end; the first is empty and sets the
// table off from the listing.
void WriteOrbitResidualTable(const OrbitSummary& orbit, const std::function<void(const std::string& line)>& line)
{
    const orbit::Elements& e = orbit.Elements;
    line("");
    line("Orbit (" + Determination(orbit.How) + ", ecliptic J2000.0, epoch JD " +
         FormatNumber("0.00000", kJulianDateOfJ2000 + e.Epoch) + " TT):");
    if (orbit.AbsoluteMagnitude)
        line("H " + FormatNumber("0.0", *orbit.AbsoluteMagnitude) + "  G 0.15 (from the records' magnitudes)");
    line("a " + FormatNumber("0.000000", e.SemimajorAxis) + " au  e " + FormatNumber("0.000000", e.Eccentricity) +
         "  i " + FormatNumber("0.0000", e.Inclination) + "  node " + FormatNumber("0.0000", e.AscendingNode) +
         "  peri " + FormatNumber("0.0000", e.ArgumentOfPerihelion) + "  M " + FormatNumber("0.0000", e.MeanAnomaly) +
         "  q " + FormatNumber("0.000000", e.PerihelionDistance) + " au");
    line("Residuals, observed - orbit (\"): RA*cos(Dec), Dec");
    for (const OrbitResidualRow& row : orbit.Residuals)
        line(FormatDateTime("dd/mm/yyyy hh:mm:ss", row.Time) + "  " + row.Station + "  " + SignedText(row.Residual.Ra) +
             "  " + SignedText(row.Residual.Dec) + (row.Residual.Rejected ? "  rejected" : ""));
    // The RMS line counts only the observations used: 12 with 2 rejected reads "over 10
    // observations, 2 rejected". Rejected must not exceed Observations, as the unsigned difference
    // would wrap around.
    line("RMS (\"): " + FormatNumber("0.00", orbit.RmsArcsec) + " over " +
         std::to_string(orbit.Observations - orbit.Rejected) + " observations, " + std::to_string(orbit.Rejected) +
         " rejected as outliers");
}

nlohmann::ordered_json OrbitJson(const OrbitSummary& orbit)
{
    const orbit::Elements& e = orbit.Elements;
    // Keys come out in the order written here. H is null when there is no magnitude, so the key is
    // always present, and "observations" is the full count, rejected ones included, unlike the
    // number in the text table.
    return {{"determination", Determination(orbit.How)},
            {"epochJdTt", kJulianDateOfJ2000 + e.Epoch},
            {"frame", "ecliptic J2000.0, heliocentric"},
            {"a", e.SemimajorAxis},
            {"e", e.Eccentricity},
            {"i", e.Inclination},
            {"node", e.AscendingNode},
            {"perihelionArgument", e.ArgumentOfPerihelion},
            {"meanAnomaly", e.MeanAnomaly},
            {"q", e.PerihelionDistance},
            {"H", orbit.AbsoluteMagnitude ? nlohmann::ordered_json(*orbit.AbsoluteMagnitude) : nullptr},
            {"G", orbit::kSlopeParameter},
            {"rms", orbit.RmsArcsec},
            {"observations", orbit.Observations},
            {"rejected", orbit.Rejected}};
}

nlohmann::ordered_json OrbitResidualsJson(const OrbitSummary& orbit)
{
    // Made an array explicitly, so that an orbit without residual rows gives [] and not null.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // The station is converted because JSON text has to be UTF-8.
    for (const OrbitResidualRow& row : orbit.Residuals)
        rows.push_back(nlohmann::ordered_json{{"time", IsoDateTime(row.Time)},
                                              {"station", Latin1ToUtf8(Trim(row.Station))},
                                              {"raCosDec", row.Residual.Ra},
                                              {"dec", row.Residual.Dec},
                                              {"rejected", row.Residual.Rejected}});
    // Here "observations" holds the rows themselves, where OrbitJson has a count under the same
    // name.
    return {{"observations", rows}, {"rms", orbit.RmsArcsec}, {"rejected", orbit.Rejected}};
}

nlohmann::ordered_json GeometryJson(const OrbitGeometry& geometry)
{
    return {{"delta", geometry.Delta},
            {"r", geometry.SunDistance},
            {"elongation", geometry.Elongation},
            {"phaseAngle", geometry.PhaseAngle},
            {"magnitude", geometry.Magnitude ? nlohmann::ordered_json(*geometry.Magnitude) : nullptr}};
}

// Values are parted by two blanks and not padded. A missing magnitude becomes "-", so a row always
// has five entries, in the same order as the keys of GeometryJson.
std::string GeometryColumns(const OrbitGeometry& geometry)
{
    return FormatNumber("0.0000", geometry.Delta) + "  " + FormatNumber("0.0000", geometry.SunDistance) + "  " +
           FormatNumber("0.0", geometry.Elongation) + "  " + FormatNumber("0.0", geometry.PhaseAngle) + "  " +
           (geometry.Magnitude ? FormatNumber("0.0", *geometry.Magnitude) : std::string("-"));
}

}  // namespace trasel::cli
