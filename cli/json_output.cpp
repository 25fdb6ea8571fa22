/*
 * Turns the steps of a run into pieces of one JSON stream. For each listed object Begin opens it,
 * Counted opens its rows, Row adds to them, EndRows closes them, and Close adds the closing
 * members and ends the object. The stream's depth is the shared state: the level noted in Begin
 * tells FailListed how much is still open after a failure at some step between.
 */
#include "cli/json_output.h"

#include "cli/json_values.h"
#include "cli/orbit_text.h"
#include "sky/observing_night.h"
#include "cli/station_text.h"
#include "textconv/utf8_text.h"

namespace trasel::cli {

void JsonOutput::BeginRun()
{
    if (options_.EachObject) {
        json_.BeginObject();
        json_.BeginArray("objects");
    }
}

void JsonOutput::Unlisted(std::string_view designation, std::string_view message,
                          const std::optional<FieldLocation>& where)
{
    // A run of one object that never began writes nothing: its error is on
    // standard error alone.
    if (!options_.EachObject)
        return;
    json_.BeginObject();
    json_.Value("designation", DesignationUtf8(designation));
    json_.Value("error", ErrorJson(message, where));
    json_.End();
}

void JsonOutput::Begin(std::string_view designation, std::size_t observations, const MotionFit& fit,
                       const RunStart& start, double speed)
{
    // Noted before the object opens: 0 for a single object, 2 inside the "objects" array.
    objectDepth_ = json_.Depth();
    json_.BeginObject();
    WriteObjectHead(json_, designation, observations, fit, speed, start);
}

void JsonOutput::Counted(std::int32_t count)
{
    json_.Value("count", count);
    json_.BeginArray("rows");
}

void JsonOutput::Row(const ListingRow& row, const RowExtras& extras)
{
    json_.Value({}, RowJson(row, extras));
}

void JsonOutput::Close(const ObjectClosing& closing)
{
    if (closing.Residuals)
        WriteResidualsJson(json_, *closing.Track, *closing.Residuals);
    // This branch can also write a member called "residuals", so a caller must not set Residuals
    // together with OrbitResiduals, or the name would appear twice.
    if (closing.Orbit) {
        json_.Value("orbit", OrbitJson(*closing.Orbit));
        if (closing.OrbitResiduals)
            json_.Value("residuals", OrbitResidualsJson(*closing.Orbit));
    }
    if (closing.Spread)
        json_.Value("uncertainty", UncertaintyJson(options_.Extras, *closing.Spread));
    if (!closing.Warnings.empty())
        json_.Value("warnings", closing.Warnings);
    if (closing.Night)
        json_.Value("night", NightJson(*closing.Night));
    json_.End();
}

void JsonOutput::FailListed(std::string_view message)
{
    // Close has already ended the object, so there is no place left for an error in it.
    if (json_.Depth() <= objectDepth_)
        return;
    // Stops one level short, so that the error becomes a member of the object itself. With
    // --each-object a failure among the rows is at depth 4: one End leads to 3, and the last End
    // below to 2.
    while (json_.Depth() > objectDepth_ + 1)
        json_.End();
    json_.Value("error", ErrorJson(message, std::nullopt));
    json_.End();
}

}  // namespace trasel::cli
