/*
 * Builds the text to the right of a row's plain part, the names above it, and the residual lines
 * after the listing. ExtraColumns joins the groups a row carries and ColumnNames joins their names
 * from the options; both go through rates, uncertainty, geometry and station in that order, so a
 * change of order in one must be made in the other. WriteResidualTable hands its lines, in order,
 * to the caller's function.
 */
#include "cli/text_columns.h"

#include "cli/orbit_text.h"
#include "cli/station_text.h"

namespace trasel::cli {
namespace {

// The names of the columns --rates and --uncertainty add.
std::string ExtraColumnsHeader(const ObserverExtras& extras)
{
    std::string header;
    if (extras.Rates)
        header += "  RA*cos(Dec) \"/min  Dec \"/min  PA deg";
    if (extras.Uncertainty)
        header += "  sigma RA*cos(Dec) \"  sigma Dec \"";
    if (extras.Geometry)
        header += kGeometryColumnsHeader;
    return header;
}

}  // namespace

using analysis::JudgeLinearity;
using analysis::Linearity;
using analysis::LinearityJudgement;
using analysis::Residual;

std::string SignedText(long double value)
{
    // FormatNumber writes "-" only for a value that does not round to zero,
    // so -0.004 is "+0.00" and -0.005 is "-0.01".
    std::string text = FormatNumber("0.00", value);
    return text.front() == '-' ? text : "+" + text;
}

std::string RatesColumns(const analysis::MotionRates& rates)
{
    // One decimal rounds 359.95 and above up to 360.0, which is north: 0.0.
    std::string angle = FormatNumber("0.0", rates.PositionAngle);
    // The formatted text is compared, not the number, so the rounding is FormatNumber's own:
    // 359.97 becomes "360.0" and then "0.0".
    if (angle == "360.0")
        angle = "0.0";
    return SignedText(rates.RaCosDec) + "  " + SignedText(rates.Dec) + "  " + angle;
}

std::string UncertaintyColumns(const analysis::PositionUncertainty& uncertainty)
{
    return FormatNumber("0.00", uncertainty.RaCosDec) + "  " + FormatNumber("0.00", uncertainty.Dec);
}

void WriteResidualTable(const analysis::FittedTrack& track, const analysis::ResidualSummary& summary,
                        const std::function<void(const std::string& line)>& line)
{
    line("");
    line("Residuals, observed - fitted (\"): RA*cos(Dec), Dec");
    analysis::ForEachResidual(track, [&line](const Residual& residual) {
        line(FormatDateTime("dd/mm/yyyy hh:mm:ss", residual.Time) + "  " + residual.Station + "  " +
             SignedText(residual.RaCosDec) + "  " + SignedText(residual.Dec));
    });
    line("RMS (\"): RA*cos(Dec) " + FormatNumber("0.00", summary.RmsRaCosDec) + "  Dec " +
         FormatNumber("0.00", summary.RmsDec) + "  total " + FormatNumber("0.00", summary.RmsTotal));
    // Judged from the same summary as the RMS line; a verdict other than the two below adds no
    // line.
    const LinearityJudgement judgement = JudgeLinearity(summary);
    if (judgement.Verdict == Linearity::NotLinear)
        line(std::string(analysis::kNonLinearWarning));
    else if (judgement.Verdict == Linearity::NotJudged)
        line("Note: linearity not judged: " + std::string(judgement.Reason) + ".");
}

std::string ExtraColumns(const RowExtras& extras)
{
    // A group the row lacks is left out without padding, so later columns stand under their names
    // only when the row carries the groups the options named.
    std::string columns;
    if (extras.Rates)
        columns += "  " + RatesColumns(*extras.Rates);
    if (extras.Uncertainty)
        columns += "  " + UncertaintyColumns(*extras.Uncertainty);
    // A row can hold its geometry and still not show it: ShowGeometry must be set too.
    if (extras.Geometry && extras.ShowGeometry)
        columns += "  " + GeometryColumns(*extras.Geometry);
    if (extras.Station)
        columns += "  " + StationColumns(*extras.Station);
    return columns;
}

std::string ColumnNames(const ObserverOptions& options)
{
    // TextOutput::Row skips the line of names when the result is empty.
    std::string names = ExtraColumnsHeader(options.Extras);
    if (options.Station)
        names += "  " + StationColumnsHeader();
    return names;
}

}  // namespace trasel::cli
