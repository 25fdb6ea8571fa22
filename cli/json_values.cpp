/*
 * Builds the members of an object's JSON in two ways: rows, uncertainty and errors are returned as
 * values, while the head and the residuals go straight into the stream, where the object must
 * already be open. Each member's value is complete before the stream writes any of it. A time
 * outside the years 1 to 9999 therefore throws between members, and the levels still open can be
 * closed properly.
 */
#include "cli/json_values.h"

#include "cli/orbit_text.h"
#include "cli/iso_time.h"
#include "textconv/utf8_text.h"
#include "cli/station_text.h"

#include <cmath>

namespace trasel::cli {
namespace {

using analysis::JudgeLinearity;
using analysis::Linearity;
using analysis::LinearityJudgement;
using analysis::Residual;
using nlohmann::ordered_json;

// The right ascension as the listing shows it: within 0 to 360 degrees.
double ReducedRightAscension(double degrees)
{
    // fmod keeps the sign: 725 gives 5, and -30 gives -30, then 330. A tiny negative such as
    // -1e-20 would round to 360 when added, so it becomes 0 and the result stays below 360.
    const double reduced = std::fmod(degrees, 360.0);
    return reduced < 0 ? (reduced + 360.0 == 360.0 ? 0.0 : reduced + 360.0) : reduced;
}

double Number(long double value)
{
    // The JSON library holds floating-point numbers as double, so digits beyond that are lost
    // here; it writes a NaN or an infinity as null.
    return static_cast<double>(value);
}

}  // namespace

void WriteObjectHead(JsonStream& json, std::string_view designation, std::size_t observations, const MotionFit& fit,
                     double speed, const RunStart& start)
{
    json.Value("designation", DesignationUtf8(designation));
    json.Value("observations", observations);
    // The time origin may lie outside the calendar and throw here, after two members are already
    // written; the caller then has an open object to close.
    json.Value("fit", {{"timeOrigin", IsoDateTime(fit.TimeOrigin)},
                       {"raSlope", fit.RaSlope},
                       {"raIntercept", fit.RaIntercept},
                       {"decSlope", fit.DecSlope},
                       {"decIntercept", fit.DecIntercept}});
    json.Value("speed", {{"arcsecPerMinute", speed}, {"text", FormatNumber("0.00", speed)}});
    json.Value("start", IsoDateTime(start.Start));
    json.Value("stepDays", start.Step);
}

ordered_json RowJson(const ListingRow& row, const RowExtras& extras)
{
    // ordered_json keeps the order of insertion, so the extras below follow these members. The
    // number in "ra" is reduced to one turn here, while "raText" is the row's own text.
    ordered_json item{{"time", IsoDateTime(row.WholeMilliseconds)},
                      {"timeText", Latin1ToUtf8(row.TimeText)},
                      {"ra", ReducedRightAscension(row.Position.RightAscension)},
                      {"dec", row.Position.Declination},
                      {"raText", Latin1ToUtf8(row.RaText)},
                      {"decText", Latin1ToUtf8(row.DecText)}};
    // An extra that the row does not have leaves its member out; no null is written for it.
    if (extras.Rates) {
        const analysis::MotionRates& rates = *extras.Rates;
        item["rates"] = {{"raCosDec", Number(rates.RaCosDec)},
                         {"dec", Number(rates.Dec)},
                         {"positionAngle", Number(rates.PositionAngle)}};
    }
    if (extras.Uncertainty) {
        const analysis::PositionUncertainty& sigma = *extras.Uncertainty;
        item["uncertainty"] = {{"raCosDec", Number(sigma.RaCosDec)},
                               {"dec", Number(sigma.Dec)},
                               {"ellipse",
                                {{"major", Number(sigma.Ellipse.Major)},
                                 {"minor", Number(sigma.Ellipse.Minor)},
                                 {"positionAngle", Number(sigma.Ellipse.PositionAngle)}}}};
    }
    if (extras.Station)
        item["station"] = StationJson(*extras.Station);
    if (extras.Geometry)
        item["geometry"] = GeometryJson(*extras.Geometry);
    return item;
}

void WriteResidualsJson(JsonStream& json, const analysis::FittedTrack& track,
                        const analysis::ResidualSummary& residuals)
{
    const LinearityJudgement judgement = JudgeLinearity(residuals);
    json.BeginObject("residuals");
    json.BeginArray("observations");
    // Each residual is written as it is computed, so the list is not held in memory. If a time
    // throws here, the array and the "residuals" object are both still open.
    analysis::ForEachResidual(track, [&json](const Residual& residual) {
        json.Value({}, {{"time", IsoDateTime(residual.Time)},
                        {"station", Latin1ToUtf8(Trim(residual.Station))},
                        {"raCosDec", Number(residual.RaCosDec)},
                        {"dec", Number(residual.Dec)}});
    });
    json.End();
    json.Value("rmsRaCosDec", Number(residuals.RmsRaCosDec));
    json.Value("rmsDec", Number(residuals.RmsDec));
    json.Value("rmsTotal", Number(residuals.RmsTotal));
    // Every verdict other than Linear gives false here, and the note that follows carries its
    // reason.
    json.Value("linear", judgement.Verdict == Linearity::Linear);
    if (judgement.Verdict != Linearity::Linear)
        json.Value("linearityNote", std::string(judgement.Reason));
    json.End();
}

ordered_json UncertaintyJson(const ObserverExtras& extras, const analysis::FitSpread& spread)
{
    return {{"sigmaFloor", Number(extras.Sigma)},
            {"sigmaRaCosDec", Number(spread.SigmaRaCosDec)},
            {"sigmaDec", Number(spread.SigmaDec)}};
}

ordered_json ErrorJson(std::string_view message, const std::optional<FieldLocation>& where)
{
    ordered_json error{{"message", Latin1ToUtf8(message)}};
    if (where) {
        error["line"] = where->LineIndex + 1;
        // Two numbers in braces make a JSON array, such as [39, 43]; a pair that starts with a
        // string would be read as a name and its value when nested in a list.
        if (where->FirstColumn > 0)  // an ADES record's failure has a line only
            error["columns"] = {where->FirstColumn, where->LastColumn};
    }
    return error;
}

}  // namespace trasel::cli
