#include "cli/observer_run.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "analysis/listing_warnings.h"
#include "analysis/object_index.h"
#include "analysis/object_key.h"
#include "cli/notices.h"
#include "cli/station_mix.h"
#include "ephemeris/observation_spool.h"
#include "orbit/observer_sites.h"
#include "records/line_kinds.h"

namespace trasel::cli {

// The input side of a run: the objects the lines and records belong to,
// each a track of sums, and what was left out.
struct ObserverRun::Input {
    Input(const RunSettings& settings, const ObserverOptions& options, std::FILE* out, std::FILE* err, bool& decided)
        : Settings(settings), Options(options), Out(out), Err(err), Run(Settings, Options, out, err), Decided(decided)
    {
        if (!options.EachObject)
            AddObject();
    }

    void AddObject()
    {
        Objects.emplace_back(
            Options.KeepGoing ? TrackAccumulator::Failures::LeaveOut : TrackAccumulator::Failures::EndTheRun,
            Options.KeepsObservations() ? &Spool : nullptr, true, Options.Digits());
        Mixes.emplace_back();
        Sites.emplace_back();
        LastRecords.emplace_back();
        Successors.emplace_back();
    }
    // The object of that key, its place in Objects.
    std::size_t ObjectFor(std::string_view key, bool numbered);
    void Feed(std::size_t object, std::string_view line, std::size_t length, const ParsedLine* parsed);
    // Whether a line of 80 characters or more is passed over: not a
    // position (under --skip-non-positions), or from a station left out.
    bool PassOver(std::string_view head, std::size_t length);
    // For an orbit: whether the line is a second line of a two-line record
    // (taken as its first line's observer's place) or a radar record (left
    // out with a notice), and so is no position of its own.
    bool TakeOrbitLine(std::string_view head);
    // For an orbit: what an ADES record says of its observer; a field that
    // does not read is said, and the record keeps only its station.
    orbit::SiteNote AdesNote(const records::AdesRecord& record, std::size_t lineIndex);
    bool StationLeftOut(std::string_view code) const;
    // What a line of less than 80 characters says: it may be a record cut short.
    void NoteShortLine(std::string_view line);
    // A record holding digits that the listing does not read.
    void NoteDigits(std::string_view head);
    void LeftOut(const LineFailure& failure);
    void NoteDecided(const TrackAccumulator& track)
    {
        // Only the first object decides, and its failure is rare. Whether
        // this is the first is asked first: it needs no look into the track,
        // with many objects another one each line.
        if (&track == &Objects.front() && track.FirstFailure() && !Options.KeepGoing && track.ObservationLines() >= 2)
            Decided = true;
    }
    // A line of the object of that key; under --keep-going a line that does
    // not read makes no object of its own.
    void FeedObject(std::string_view key, bool numbered, std::string_view line, std::size_t length,
                    const ParsedLine* parsed);
    // In one fit, the objects' keys seen, up to a bound.
    void NoteKey(std::string_view line);
    void SeeKey(std::string_view key, bool numbered);
    // SeeKey, unless the key is the one seen last.
    void SeeNextKey(std::string_view key, bool numbered);
    std::vector<std::string> RunWarnings() const;
    // The observatory code list, read once when a fit may mix space and
    // ground; nullptr when it cannot be read.
    const sky::ObservatoryList* StationList();
    ObserverOutcome ListObjects();
    void Report(ObserverOutcome outcome);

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
    std::size_t ShortLines = 0;       // not blank and under 80 characters: passed over
    std::size_t CutRecordsNamed = 0;  // of those, the ones named as records cut short
    static constexpr std::size_t kMostCutRecordsNamed = 100;
    std::size_t StationsLeftOut = 0;  // positions of stations left out
    bool DigitsSeen = false;          // a record holds digits the listing does not read
    // --stations or --exclude-stations was given.
    const bool StationsChosen = !Options.Stations.empty() || !Options.ExcludedStations.empty();
    // The observations the residuals, the uncertainty and the chart read
    // again, in bounded memory.
    ObservationSpool Spool;
    // One without --each-object; a deque, so that a new object moves none of the others.
    std::deque<TrackAccumulator> Objects;
    std::deque<StationMix> Mixes;  // beside each object
    // For an orbit, beside each object: where each kept observation's
    // observer stood, and the last record kept, which a second line follows.
    std::deque<std::vector<orbit::SiteNote>> Sites;
    std::deque<std::string> LastRecords;
    bool StationListRead = false;
    std::optional<sky::ObservatoryList> Stations;
    analysis::ObjectIndex ObjectsByKey;
    // Beside each object: the object of the line that last followed one of
    // its lines (its packed key and place), asked before the index.
    // Interleaved tracklets come round in the same order, so a line's
    // object is mostly the one that followed the line before's last time.
    struct Successor {
        std::uint64_t Key = 0;
        std::size_t Object = SIZE_MAX;
    };
    std::vector<Successor> Successors;
    std::string LastKey;
    bool LastNumbered = false;
    // ObjectFor's last key, packed; when it is kUnpackedKey, LastKey holds it.
    std::uint64_t LastPacked = analysis::kUnpackedKey;
    std::size_t LastObject = 0;
    static constexpr std::size_t kMostKeysCounted = 100000;
    analysis::ObjectIndex KeysSeenIndex;
    std::size_t KeysSeen = 0;
    static constexpr std::size_t kKeyColumns = 12;
    std::array<char, kKeyColumns> LastKeyColumns{};  // of the last line NoteKey saw
};

std::size_t ObserverRun::Input::ObjectFor(std::string_view key, bool numbered)
{
    // Lines of one object usually follow each other: the last key first,
    // told by its packed word when it has one.
    const std::uint64_t packed = analysis::PackedObjectKey(key, numbered);
    const bool isPacked = packed != analysis::kUnpackedKey;
    if (!Objects.empty() && packed == LastPacked && (isPacked || (numbered == LastNumbered && key == LastKey)))
        return LastObject;
    Successor* const successor = Objects.empty() || !isPacked ? nullptr : &Successors[LastObject];
    if (successor != nullptr && successor->Object != SIZE_MAX && successor->Key == packed) {
        LastObject = successor->Object;
    } else {
        bool added = false;
        const std::size_t object = ObjectsByKey.FindOrAdd(key, numbered, Objects.size(), added);
        if (added)
            AddObject();  // Successors may move: the pointer is not used below
        if (isPacked)
            Successors[LastObject] = {packed, object};
        LastObject = object;
    }
    LastPacked = packed;
    if (!isPacked) {
        LastKey.assign(key);
        LastNumbered = numbered;
    }
    return LastObject;
}

void ObserverRun::Input::Feed(std::size_t object, std::string_view line, std::size_t length, const ParsedLine* parsed)
{
    TrackAccumulator& track = Objects[object];
    if (LineUtf8 && !track.Named())
        Run.DesignationInUtf8(track);  // this line names it
    const std::size_t keptBefore = track.KeptCount();
    const LineFailure* failure = parsed != nullptr && length >= 80
                                     ? track.AddParsedLine(LineIndex, line, length, *parsed)
                                     : track.AddLine(LineIndex, line, length);
    if (Options.FitsOrbit() && track.KeptCount() > keptBefore) {
        Sites[object].push_back(orbit::NoteOf(line, LineIndex));
        LastRecords[object].assign(line);
    }
    if (failure != nullptr && Options.KeepGoing)
        LeftOut(*failure);
    else if (length >= 80)
        Mixes[object].Note(line.substr(77, 3), line[14]);
    NoteDecided(track);
}

bool ObserverRun::Input::StationLeftOut(std::string_view code) const
{
    const auto named = [code](const std::vector<std::string>& codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    return (!Options.Stations.empty() && !named(Options.Stations)) || named(Options.ExcludedStations);
}

bool ObserverRun::Input::PassOver(std::string_view head, std::size_t length)
{
    if (Options.SkipNonPositions) {
        if (std::optional<std::string> reason = records::NonPositionReason(head, length)) {
            Notice(Err, "line " + std::to_string(LineIndex + 1) + " skipped: " + *reason);
            return true;
        }
    }
    if (StationsChosen && StationLeftOut(Trim(head.substr(77, 3)))) {
        ++StationsLeftOut;
        return true;
    }
    return false;
}

bool ObserverRun::Input::TakeOrbitLine(std::string_view head)
{
    const char type = head[14];
    const std::string place = "line " + std::to_string(LineIndex + 1);
    if (type == 'r' || type == 'R') {
        Notice(Err, place + " skipped: a radar observation (the orbit is fitted to positions)");
        return true;
    }
    if (type != 's' && type != 'v')
        return false;
    std::optional<std::size_t> object;
    if (!Options.EachObject) {
        object = 0;
    } else {
        bool numbered = false;
        const std::string_view key = analysis::ObjectKeyView(head, numbered);
        if (ObjectsByKey.Contains(key, numbered))
            object = ObjectFor(key, numbered);
    }
    if (!object || Sites[*object].empty() || Sites[*object].back().Given ||
        !orbit::SecondLineFollows(LastRecords[*object], head)) {
        Notice(Err, place + " skipped: a second line that follows no record of its own");
        return true;
    }
    try {
        Sites[*object].back().Given = orbit::SecondLinePlace(head, LineIndex);
    } catch (const TraselError& error) {
        Notice(Err, error.Message() + " (the observation before it has no observer's place)");
    }
    return true;
}

orbit::SiteNote ObserverRun::Input::AdesNote(const records::AdesRecord& record, std::size_t lineIndex)
{
    const records::AdesObserverTexts& texts = record.Observer;
    try {
        return orbit::NoteOf({texts.Sys, texts.Ctr, texts.Pos1, texts.Pos2, texts.Pos3, texts.RmsRa, texts.RmsDec,
                              texts.Mag, texts.Band},
                             lineIndex, record.Location());
    } catch (const TraselError& error) {
        // A place meant but unread leaves the observation unplaced (its
        // station cannot stand for it); rms or magnitudes unread, their defaults.
        Notice(Err, error.Message() +
                        (texts.Sys.empty() ? " (left out of the weights and H)" : " (the observer's place is unread)"));
        orbit::SiteNote note;
        note.LineIndex = lineIndex;
        note.Type = texts.Sys.empty() ? ' ' : 'S';
        return note;
    }
}

void ObserverRun::Input::NoteShortLine(std::string_view line)
{
    if (line.find_first_not_of(" \t") == std::string_view::npos)
        return;  // blank
    ++ShortLines;
    if (!records::LooksLikeCutRecord(line))
        return;
    if (CutRecordsNamed < kMostCutRecordsNamed)
        Notice(Err, "warning: line " + std::to_string(LineIndex + 1) + " looks like an observation record but has " +
                        std::to_string(line.size()) + " characters, not 80: passed over");
    else if (CutRecordsNamed == kMostCutRecordsNamed)
        Notice(Err, "warning: more lines look like records cut short; they are passed over and counted, not named");
    ++CutRecordsNamed;
}

void ObserverRun::Input::NoteDigits(std::string_view head)
{
    // Second lines of two-line records hold other things in those columns.
    if (Options.FullPrecision || !HasDigitsBeyondListing(head) || records::NonPositionReason(head, 80))
        return;
    DigitsSeen = true;
}

void ObserverRun::Input::FeedObject(std::string_view key, bool numbered, std::string_view line, std::size_t length,
                                    const ParsedLine* parsed)
{
    ParsedLine own;  // read here when no reading came with the line; lives until it is fed
    if (Options.KeepGoing) {
        if (parsed == nullptr) {
            own = ParseObservationLine(line, true, Options.Digits());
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
    // The same twelve columns as the line before name the same object: the
    // common case, judged without trimming them.
    const std::string_view columns = line.substr(0, kKeyColumns);
    if (KeysSeen > 0 && columns == std::string_view(LastKeyColumns.data(), kKeyColumns))
        return;
    columns.copy(LastKeyColumns.data(), kKeyColumns);
    bool numbered = false;
    const std::string_view key = analysis::ObjectKeyView(line, numbered);
    SeeNextKey(key, numbered);
}

void ObserverRun::Input::SeeNextKey(std::string_view key, bool numbered)
{
    // Records of one object mostly follow each other: the key of the one
    // before is not looked up again.
    if (KeysSeen > kMostKeysCounted || (KeysSeen > 0 && numbered == LastNumbered && key == LastKey))
        return;
    LastKey.assign(key);
    LastNumbered = numbered;
    SeeKey(key, numbered);
}

ObserverRun::ObserverRun(const RunSettings& settings, const ObserverOptions& options, std::FILE* out, std::FILE* err)
    : input_(std::make_unique<Input>(settings, options, out, err, decided_))
{}

ObserverRun::~ObserverRun() = default;

RecordDigits ObserverRun::Digits() const
{
    return input_->Options.Digits();
}

// Flattened: every line of the input passes here, and the small calls it
// made for each line cost more than the work in most of them.
[[gnu::flatten]] void ObserverRun::AddLine(std::string_view head, std::size_t length, const ParsedLine* parsed,
                                           bool utf8)
{
    Input& in = *input_;
    in.LineUtf8 = utf8;
    if (length >= 80 && in.Options.FitsOrbit() && in.TakeOrbitLine(head)) {
        ++in.LineIndex;
        return;
    }
    // Asked only under the options that pass lines over: most runs have none.
    if (length >= 80 && (in.Options.SkipNonPositions || in.StationsChosen) && in.PassOver(head, length)) {
        // Cut to the designation's columns: no longer an observation,
        // yet a first line passed over still names the listing.
        if (!in.Options.EachObject)
            in.Feed(0, head.substr(0, 12), 12, nullptr);
        ++in.LineIndex;
        return;
    }
    if (length < 80)
        in.NoteShortLine(head);
    else if (!in.DigitsSeen)
        in.NoteDigits(head);
    if (!in.Options.EachObject) {
        in.Feed(0, head, length, parsed);
        if (length >= 80)
            in.NoteKey(head);
    } else if (length >= 80) {  // shorter lines belong to no object
        bool numbered = false;
        const std::string_view key = analysis::ObjectKeyView(head, numbered);
        in.FeedObject(key, numbered, head, length, parsed);
    }
    ++in.LineIndex;
}

void ObserverRun::AddEmptyLines(std::size_t count)
{
    Input& in = *input_;
    // An empty line is no observation and belongs to no object; only the
    // first line of a run without --each-object names its listing.
    if (count > 0 && !in.Options.EachObject && !in.Objects.front().Named()) {
        AddLine({}, 0);
        --count;
    }
    in.LineIndex += count;
}

void ObserverRun::AddAdesRecord(const records::AdesRecord& record)
{
    Input& in = *input_;
    const std::size_t lineIndex = record.Line > 0 ? record.Line - 1 : 0;
    if (in.Options.SkipNonPositions) {
        if (record.Kind == records::AdesRecordKind::NonPosition) {
            Notice(in.Err, record.Location() + " skipped: " + record.Reason);
            return;
        }
        if (!record.Deprecated.empty()) {
            Notice(in.Err,
                   record.Location() + " skipped: deprecated observation (deprecated '" + record.Deprecated + "')");
            return;
        }
    }
    if (in.StationsChosen && in.StationLeftOut(record.Station)) {
        ++in.StationsLeftOut;
        return;
    }
    const std::size_t object = in.Options.EachObject ? in.ObjectFor(record.Designation, false) : 0;
    TrackAccumulator& track = in.Objects[object];
    // A record too broken to name its object names none.
    if (!in.Options.EachObject && !record.Designation.empty())
        in.SeeNextKey(record.Designation, false);  // several objects in one fit are named after it
    if (record.Kind == records::AdesRecordKind::Position) {
        if (const LineFailure* failed =
                track.AddReading(lineIndex, record.Designation, record.Position, record.Station)) {
            in.LeftOut(*failed);  // only under --keep-going
        } else {
            in.Mixes[object].Note(record.Station, ' ');
            if (in.Options.FitsOrbit())
                in.Sites[object].push_back(in.AdesNote(record, lineIndex));
        }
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
    for (std::size_t i = 0; i < Objects.size(); ++i) {
        std::vector<std::string> warnings = RunWarnings();
        if (Mixes[i].MayMix()) {
            if (std::optional<std::string> mixed = Mixes[i].Warning(StationList()))
                warnings.push_back(std::move(*mixed));
        }
        const ObserverOutcome object = ListObject(Run, Objects[i], Sites[i], std::move(warnings));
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

const sky::ObservatoryList* ObserverRun::Input::StationList()
{
    if (Options.StationCodes)
        return Options.StationCodes.get();  // read already for --station
    if (!StationListRead) {
        StationListRead = true;
        try {
            Stations = sky::ReadObservatoryCodes(sky::DefaultObservatoryCodesPath());
        } catch (const std::exception&) {
            // Without the list only the records' own marks tell space from ground.
            Stations.reset();
        }
    }
    return Stations ? &*Stations : nullptr;
}

namespace {

std::string Counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

// "12 observations used, 1 line left out", after a run that passes lines over.
void ObserverRun::Input::Report(ObserverOutcome outcome)
{
    if (!Options.SkipNonPositions && !Options.KeepGoing && !StationsChosen)
        return;
    std::size_t used = 0;
    for (const TrackAccumulator& track : Objects)
        used += track.ObservationLines();
    std::string report = Counted(used, "observation used", "observations used");
    if (Options.KeepGoing)
        report += ", " + Counted(LeftOutLines, "line left out", "lines left out");
    if (StationsChosen)
        report +=
            ", " + Counted(StationsLeftOut, "observation of a station left out", "observations of stations left out");
    if (ShortLines > 0)
        report += ", " + Counted(ShortLines, "line", "lines") + " under 80 characters passed over";
    if (outcome != ObserverOutcome::Failed || Options.KeepGoing)
        Run.Say(report);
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
    if (in.DigitsSeen)
        in.Run.Say(kDigitsNote);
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
