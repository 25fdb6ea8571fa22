#include "cli/observer_run.h"

#include <cerrno>
#include <deque>

#include "analysis/listing_warnings.h"
#include "analysis/object_index.h"
#include "analysis/object_key.h"
#include "cli/notices.h"
#include "ephemeris/observation_spool.h"
#include "records/line_kinds.h"

namespace trasel::cli {

// The input side of a run: the objects the lines and records belong to,
// each a track of sums, and what was left out.
struct ObserverRun::Input {
    Input(const RunSettings& settings, const ObserverOptions& options, std::FILE* out, std::FILE* err, bool& decided)
        : Settings(settings), Options(options), Out(out), Err(err), Run(Settings, Options, out, err), Decided(decided)
    {
        if (!options.EachObject)
            Objects.push_back(NewTrack());
    }

    TrackAccumulator NewTrack()
    {
        return TrackAccumulator(
            Options.KeepGoing ? TrackAccumulator::Failures::LeaveOut : TrackAccumulator::Failures::EndTheRun,
            Options.KeepsObservations() ? &Spool : nullptr, true);
    }
    TrackAccumulator& ObjectFor(std::string_view key, bool numbered);
    void Feed(TrackAccumulator& track, std::string_view line, std::size_t length, const ParsedLine* parsed);
    void LeftOut(const LineFailure& failure);
    void NoteDecided(const TrackAccumulator& track)
    {
        // The first failure is rare: asked first.
        if (track.FirstFailure() && !Options.KeepGoing && &track == &Objects.front() && track.ObservationLines() >= 2)
            Decided = true;
    }
    // A line of the object of that key; under --keep-going a line that does
    // not read makes no object of its own.
    void FeedObject(std::string_view key, bool numbered, std::string_view line, std::size_t length,
                    const ParsedLine* parsed);
    // In one fit, the objects' keys seen, up to a bound.
    void NoteKey(std::string_view line);
    void SeeKey(std::string_view key, bool numbered);
    std::vector<std::string> RunWarnings() const;
    ObserverOutcome ListObjects();
    void Report(ObserverOutcome outcome) const;

    RunSettings Settings;
    ObserverOptions Options;
    std::FILE* Out;
    std::FILE* Err;
    RunContext Run;
    // Without --keep-going, once the first object has two observation lines
    // and one of them failed, its fit fails and ends the run.
    bool& Decided;

    std::size_t LineIndex = 0;
    bool LineUtf8 = false;  // the line being added was read as UTF-8
    std::size_t LeftOutLines = 0;
    // The observations the residuals, the uncertainty and the chart read
    // again, in bounded memory.
    ObservationSpool Spool;
    // One without --each-object; a deque, so that a new object moves none of the others.
    std::deque<TrackAccumulator> Objects;
    analysis::ObjectIndex ObjectsByKey;
    std::string LastKey;
    bool LastNumbered = false;
    std::size_t LastObject = 0;
    static constexpr std::size_t kMostKeysCounted = 100000;
    analysis::ObjectIndex KeysSeenIndex;
    std::size_t KeysSeen = 0;
};

TrackAccumulator& ObserverRun::Input::ObjectFor(std::string_view key, bool numbered)
{
    // Lines of one object usually follow each other: the last key first.
    if (!Objects.empty() && numbered == LastNumbered && key == LastKey)
        return Objects[LastObject];
    bool added = false;
    LastObject = ObjectsByKey.FindOrAdd(key, numbered, Objects.size(), added);
    if (added)
        Objects.push_back(NewTrack());
    LastKey.assign(key);
    LastNumbered = numbered;
    return Objects[LastObject];
}

void ObserverRun::Input::Feed(TrackAccumulator& track, std::string_view line, std::size_t length,
                              const ParsedLine* parsed)
{
    if (LineUtf8 && !track.Named())
        Run.DesignationInUtf8(track);  // this line names it
    const LineFailure* failure = parsed != nullptr && length >= 80
                                     ? track.AddParsedLine(LineIndex, line, length, *parsed)
                                     : track.AddLine(LineIndex, line, length);
    if (failure != nullptr && Options.KeepGoing)
        LeftOut(*failure);
    NoteDecided(track);
}

void ObserverRun::Input::FeedObject(std::string_view key, bool numbered, std::string_view line, std::size_t length,
                                    const ParsedLine* parsed)
{
    ParsedLine own;  // read here when no reading came with the line; lives until it is fed
    if (Options.KeepGoing) {
        if (parsed == nullptr) {
            own = ParseObservationLine(line, true);
            parsed = &own;
        }
        if (!parsed->Read && !ObjectsByKey.Contains(key, numbered)) {
            LeftOut({{LineIndex, parsed->Field.First, parsed->Field.Last}, parsed->Error});
            return;
        }
    }
    Feed(ObjectFor(key, numbered), line, length, parsed);
}

void ObserverRun::Input::LeftOut(const LineFailure& failure)
{
    ++LeftOutLines;
    Notice(Err, FieldPlacePrefix(failure.Where) + failure.Message() + " (left out)");
}

void ObserverRun::Input::SeeKey(std::string_view key, bool numbered)
{
    bool added = false;
    if (KeysSeen <= kMostKeysCounted) {
        KeysSeenIndex.FindOrAdd(key, numbered, KeysSeen, added);
        KeysSeen += added ? 1 : 0;
    }
}

void ObserverRun::Input::NoteKey(std::string_view line)
{
    if (KeysSeen > kMostKeysCounted)
        return;
    bool numbered = false;
    const std::string_view key = analysis::ObjectKeyView(line, numbered);
    if (!Objects.empty() && numbered == LastNumbered && key == LastKey && KeysSeen > 0)
        return;
    LastKey.assign(key);
    LastNumbered = numbered;
    SeeKey(key, numbered);
}

ObserverRun::ObserverRun(const RunSettings& settings, const ObserverOptions& options, std::FILE* out, std::FILE* err)
    : input_(std::make_unique<Input>(settings, options, out, err, decided_))
{}

ObserverRun::~ObserverRun() = default;

void ObserverRun::AddLine(std::string_view head, std::size_t length, const ParsedLine* parsed, bool utf8)
{
    Input& in = *input_;
    in.LineUtf8 = utf8;
    if (in.Options.SkipNonPositions) {
        if (std::optional<std::string> reason = records::NonPositionReason(head, length)) {
            Notice(in.Err, "line " + std::to_string(in.LineIndex + 1) + " skipped: " + *reason);
            // Cut to the designation's columns: no longer an observation,
            // yet a skipped first line still names the listing.
            if (!in.Options.EachObject)
                in.Feed(in.Objects.front(), head.substr(0, 12), std::min<std::size_t>(length, 12), nullptr);
            ++in.LineIndex;
            return;
        }
    }
    if (!in.Options.EachObject) {
        in.Feed(in.Objects.front(), head, length, parsed);
        if (length >= 80)
            in.NoteKey(head);
    } else if (length >= 80) {  // shorter lines belong to no object
        bool numbered = false;
        const std::string_view key = analysis::ObjectKeyView(head, numbered);
        in.FeedObject(key, numbered, head, length, parsed);
    }
    ++in.LineIndex;
}

void ObserverRun::AddAdesRecord(const records::AdesRecord& record)
{
    Input& in = *input_;
    const std::size_t lineIndex = record.Line > 0 ? record.Line - 1 : 0;
    if (record.Kind == records::AdesRecordKind::NonPosition && in.Options.SkipNonPositions) {
        Notice(in.Err, record.Location + " skipped: " + record.Reason);
        return;
    }
    TrackAccumulator& track = in.Options.EachObject ? in.ObjectFor(record.Designation, false) : in.Objects.front();
    // A record too broken to name its object names none.
    if (!in.Options.EachObject && !record.Designation.empty())
        in.SeeKey(record.Designation, false);  // several objects in one fit are named after it
    if (record.Kind == records::AdesRecordKind::Position) {
        if (const LineFailure* failed =
                track.AddReading(lineIndex, record.Designation, record.Position, record.Station))
            in.LeftOut(*failed);  // only under --keep-going
        in.NoteDecided(track);
        return;
    }
    std::exception_ptr error;
    try {
        records::RequirePosition(record);
    } catch (const records::AdesInputError&) {
        error = std::current_exception();
    }
    LineFailure failure{FieldLocation{lineIndex, 0, 0}, error};
    if (const LineFailure* failed = track.AddFailure(record.Designation, std::move(failure));
        failed && in.Options.KeepGoing)
        in.LeftOut(*failed);
    in.NoteDecided(track);
}

std::vector<std::string> ObserverRun::Input::RunWarnings() const
{
    if (Options.EachObject || KeysSeen <= 1)
        return {};
    return {analysis::ObjectsInOneFitWarning(KeysSeen, KeysSeen > kMostKeysCounted)};
}

// Every object in order of first appearance; an object's failure ends the
// run unless --keep-going.
ObserverOutcome ObserverRun::Input::ListObjects()
{
    ObserverOutcome outcome = ObserverOutcome::Listed;
    Run.Output().BeginRun();
    for (const TrackAccumulator& track : Objects) {
        const ObserverOutcome object = ListObject(Run, track, RunWarnings());
        if (object == ObserverOutcome::Failed) {
            outcome = object;
            if (!Options.KeepGoing)
                break;
        } else if (object == ObserverOutcome::TooFewObservations && outcome == ObserverOutcome::Listed) {
            outcome = object;
        }
    }
    Run.Output().EndRun();
    Run.CheckOutput();
    return outcome;
}

// "12 observations used, 1 line left out", after a run that passes lines over.
void ObserverRun::Input::Report(ObserverOutcome outcome) const
{
    if (!Options.SkipNonPositions && !Options.KeepGoing)
        return;
    std::size_t used = 0;
    for (const TrackAccumulator& track : Objects)
        used += track.ObservationLines();
    std::string report = std::to_string(used) + (used == 1 ? " observation used" : " observations used");
    if (Options.KeepGoing)
        report += ", " + std::to_string(LeftOutLines) + (LeftOutLines == 1 ? " line left out" : " lines left out");
    if (outcome != ObserverOutcome::Failed || Options.KeepGoing)
        Notice(Err, report);
}

ObserverOutcome ObserverRun::Finish()
{
    Input& in = *input_;
    // --each-object over input without a single observation line gives the
    // plain message.
    if (in.Options.EachObject && in.Objects.empty()) {
        WriteLine(in.Err, kTooFewObservationsMessage);
        return ObserverOutcome::TooFewObservations;
    }
    ObserverOutcome outcome = ObserverOutcome::Listed;
    try {
        outcome = in.ListObjects();
    } catch (const OutputClosed&) {
        // A reader that went away (a closed pipe) needs no message.
        if (errno != EPIPE)
            Notice(in.Err, "cannot write standard output");
        return ObserverOutcome::Failed;
    }
    in.Report(outcome);
    if (std::fflush(in.Out) != 0 || std::ferror(in.Out)) {
        if (errno != EPIPE)
            Notice(in.Err, "cannot write standard output");
        return ObserverOutcome::Failed;
    }
    return outcome;
}

ObserverOutcome RunObserver(std::span<const std::string_view> lines, const RunSettings& settings,
                            const ObserverOptions& options, std::FILE* out, std::FILE* err)
{
    ObserverRun run(settings, options, out, err);
    for (const std::string_view line : lines)
        run.AddLine(line.substr(0, 80), line.size());
    return run.Finish();
}

}  // namespace trasel::cli
