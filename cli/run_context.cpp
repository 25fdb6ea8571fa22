/*
 * Holds what the objects of one run share and keeps its notices in order with the listing. The
 * constructor picks JSON or text output and makes the station's sky when a station is given.
 * Failures go through Say, which first flushes the listing where both streams meet; Warn and
 * NoteTimeScale do not flush, so a caller that needs that order calls ListingFirst before them.
 */
#include "cli/run_context.h"

#include "cli/json_output.h"
#include "cli/notices.h"
#include "cli/text_output.h"
#include "textconv/utf8_text.h"

namespace trasel::cli {

RunContext::RunContext(const RunSettings& settings, const ObserverOptions& options, std::FILE* out, std::FILE* err)
    : settings_(settings), options_(options), out_(out), err_(err), orderOutAndErr_(OneSink(out, err))
{
    if (options.Json)
        output_ = std::make_unique<JsonOutput>(options, out);
    else
        output_ = std::make_unique<TextOutput>(options, out);
    if (options.Station)
        sky_.emplace(*options.Station);
}

RunStart RunContext::Start()
{
    // Marked as read before the attempt, so a failing read is not repeated: each later call
    // rethrows the stored exception.
    if (!startRead_) {
        startRead_ = true;
        try {
            start_ = ReadRunStart(settings_);
        } catch (...) {
            startError_ = std::current_exception();
        }
    }
    if (startError_)
        std::rethrow_exception(startError_);
    return start_;
}

void RunContext::ListingFirst()
{
    if (orderOutAndErr_)
        std::fflush(out_);
}

void RunContext::Say(std::string_view text)
{
    ListingFirst();
    Notice(err_, text);
}

std::string RunContext::DesignationShown(const TrackAccumulator& track) const
{
    // Looked up by the track's address, so a track must not move between DesignationInUtf8 and its
    // notices.
    return utf8Named_.contains(&track) ? Latin1ToUtf8(track.Designation()) : track.Designation();
}

std::string RunContext::ObjectPrefix(const TrackAccumulator& track) const
{
    return options_.EachObject ? DesignationShown(track) + ": " : std::string();
}

void RunContext::ReportFailure(const TrackAccumulator& track, std::string_view message,
                               const std::optional<FieldLocation>& where)
{
    Say(ObjectPrefix(track) + FieldPlacePrefix(where) + std::string(message));
}

void RunContext::Warn(const TrackAccumulator& track, std::string_view text)
{
    Notice(err_, Joined({"warning: ", ObjectPrefix(track), text}));
}

void RunContext::NoteTimeScale(bool dubious)
{
    if (dubious && !warnedTimeScale_) {
        Notice(err_, sky::kTimeScaleDubiousWarning);
        warnedTimeScale_ = true;
    }
}

void RunContext::CheckOutput() const
{
    // The stream's error flag stays set after a failed write, so one check covers the writes
    // before it, except text still buffered.
    if (std::ferror(out_))
        throw OutputClosed{};
}

}  // namespace trasel::cli
