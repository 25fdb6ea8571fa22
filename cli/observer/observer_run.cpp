#include "cli/observer/json_output.h"
#include "cli/observer/text_encoding.h"
#include "cli/observer/station_text.h"

#include "cli/observer/ades_record.h"
#include "cli/observer/object_index.h"

#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <filesystem>

namespace trasel::observer {
namespace {

void WriteLine(std::FILE* file, std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
}

// A notice on standard error; control bytes of quoted record text (a NUL,
// an escape) are shown as \xHH, so nothing is cut and nothing reaches the
// terminal as a command.
void Notice(std::FILE* err, std::string_view text)
{
    std::string shown = "trasel-cli: ";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    // One write: standard error is unbuffered, and a run may have many notices.
    shown += '\n';
    std::fwrite(shown.data(), 1, shown.size(), err);
}

// "line 17, columns 39–43: " for an error that a record's field raised.
std::string Where(const std::optional<FieldLocation>& where)
{
    // An ADES record's failure has no columns: its message names its place.
    if (!where || where->FirstColumn == 0)
        return {};
    return PlaceText(*where) + ": ";
}

// Observations all at one time leave the fit's time spread zero: its
// error is then explained beside its own message, which stays as it is.
std::string AllAtOneTimeHint(std::size_t observations)
{
    return " (the " + std::to_string(observations) + " observations are all at one time: no motion can be fitted)";
}

// Whether out and err end up in one place (a terminal, a file, a pipe),
// where a notice must come after the listing written before it. Output
// that is thrown away (/dev/null) has no order to keep.
bool OneSink(std::FILE* out, std::FILE* err)
{
    struct stat outStat {}, errStat {}, nullStat {};
    if (fstat(fileno(out), &outStat) != 0 || fstat(fileno(err), &errStat) != 0)
        return true;  // not known: keep the order
    const auto same = [](const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    };
    if (stat("/dev/null", &nullStat) == 0 && (same(outStat, nullStat) || same(errStat, nullStat)))
        return false;
    return same(outStat, errStat);
}

// Standard output refused a write: the listing cannot go on.
struct OutputClosed {};

// "chart.svg" and 2 give "chart-2.svg"; a name without an extension gets "-2" at its end.
std::string NumberedPath(const std::string& path, std::size_t number)
{
    const std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// A chart holds at most this many rows: more cannot be told apart on it,
// and a listing of millions of rows must not be held for it.
constexpr std::int64_t kMostChartRows = 2000;

}  // namespace

bool ObserverOptions::Any() const
{
    return SkipNonPositions || EachObject || KeepGoing || Json || !ChartPath.empty() || Sigma || Extras.Rates ||
           Extras.Residuals || Extras.Uncertainty || Station;
}

struct ObserverRun::State {
    State(const RunSettings& settings, const ObserverOptions& options, std::FILE* out, std::FILE* err)
        : Settings(settings), Options(options), Extras(options.Extras), Out(out), Err(err), Json(out),
          OrderOutAndErr(OneSink(out, err))
    {
        if (options.Station)
            Sky.emplace(*options.Station);
    }
    // Before a notice: what was listed goes out first where both meet.
    void ListingFirst()
    {
        if (OrderOutAndErr)
            std::fflush(Out);
    }

    TrackAccumulator NewTrack() const
    {
        const bool keep = Extras.Residuals || Extras.Uncertainty || !Options.ChartPath.empty();
        return TrackAccumulator(Options.KeepGoing ? TrackAccumulator::Failures::LeaveOut
                                                  : TrackAccumulator::Failures::EndTheRun,
                                keep, true);
    }

    TrackAccumulator& ObjectFor(std::string_view line);
    TrackAccumulator& ObjectForKey(std::string_view key, bool numbered);
    // In one fit, the objects' keys seen, up to a bound.
    void NoteKey(std::string_view line);
    void Warn(const TrackAccumulator& track, std::string_view text);
    void Feed(TrackAccumulator& track, std::string_view line, std::size_t length, const ParsedLine* parsed);
    ObserverOutcome ListObject(const TrackAccumulator& track);
    // A failure once the object's listing has begun: its JSON object is
    // closed with an "error" member (when still open) and the failure named.
    ObserverOutcome CloseObject(const TrackAccumulator& track, const ListingWarnings& warnings, const MotionFit& fit,
                                const RunStart& start, double speed, const FitQuality& quality,
                                std::optional<FittedTrack> kept, ObjectReport chart);
    ObserverOutcome FailListedObject(const TrackAccumulator& track, const std::exception& error,
                                     std::size_t objectDepth);
    void ReportFailure(const TrackAccumulator& track, std::string_view message,
                       const std::optional<FieldLocation>& where);
    void CheckOutput();

    RunSettings Settings;
    ObserverOptions Options;
    ObserverExtras Extras;
    std::FILE* Out;
    std::FILE* Err;
    JsonStream Json;

    bool OrderOutAndErr;  // see OneSink
    std::optional<StationSky> Sky;  // with --station: shared by every object
    std::size_t LineIndex = 0;
    std::size_t LeftOut = 0;
    // One without --each-object; a deque, so that a new object moves none of the others.
    std::deque<TrackAccumulator> Objects;
    ObjectIndex ObjectsByKey;
    std::string LastKey;
    bool LastNumbered = false;
    std::size_t LastObject = 0;
    std::size_t Listed = 0;  // objects listed so far
    // In one fit, the objects' keys seen, up to a bound.
    static constexpr std::size_t kMostKeysCounted = 100000;
    ObjectIndex KeysSeenIndex;
    std::size_t KeysSeen = 0;
    void SeeKey(std::string_view key, bool numbered)
    {
        bool added = false;
        if (KeysSeen <= kMostKeysCounted) {
            KeysSeenIndex.FindOrAdd(key, numbered, KeysSeen, added);
            KeysSeen += added ? 1 : 0;
        }
    }
    std::vector<std::string> Warnings;  // of the object being listed, for the JSON
    bool WarnedTimeScale = false;

    // The leap-second warning, once per run.
    void NoteTimeScale(bool dubious)
    {
        if (dubious && !WarnedTimeScale) {
            Notice(Err, kTimeScaleDubiousWarning);
            WarnedTimeScale = true;
        }
    }

    // The start and step are the same for every object: read once, when the
    // first object comes to them, their error kept for the others.
    RunStart Start()
    {
        if (!startRead_) {
            startRead_ = true;
            try {
                start_ = ReadRunStart(Settings);
            } catch (...) {
                startError_ = std::current_exception();
            }
        }
        if (startError_)
            std::rethrow_exception(startError_);
        return start_;
    }

private:
    bool startRead_ = false;
    RunStart start_{};
    std::exception_ptr startError_;
};

TrackAccumulator& ObserverRun::State::ObjectFor(std::string_view line)
{
    bool numbered = false;
    const std::string_view key = ObjectKeyView(line, numbered);
    return ObjectForKey(key, numbered);
}

TrackAccumulator& ObserverRun::State::ObjectForKey(std::string_view key, bool numbered)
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

void ObserverRun::State::Feed(TrackAccumulator& track, std::string_view line, std::size_t length,
                              const ParsedLine* parsed)
{
    const LineFailure* failure = parsed != nullptr && length >= 80 ? track.AddParsedLine(LineIndex, line, length, *parsed)
                                                                   : track.AddLine(LineIndex, line, length);
    if (failure != nullptr && Options.KeepGoing) {
        ++LeftOut;
        Notice(Err, Where(failure->Where) + failure->Message() + " (left out)");
    }
}

void ObserverRun::State::NoteKey(std::string_view line)
{
    if (KeysSeen > kMostKeysCounted)
        return;
    bool numbered = false;
    const std::string_view key = ObjectKeyView(line, numbered);
    if (!Objects.empty() && numbered == LastNumbered && key == LastKey && KeysSeen > 0)
        return;
    LastKey.assign(key);
    LastNumbered = numbered;
    SeeKey(key, numbered);
}

void ObserverRun::State::Warn(const TrackAccumulator& track, std::string_view text)
{
    const std::string named = Options.EachObject ? track.Designation() + ": " : std::string();
    Notice(Err, "warning: " + named + std::string(text));
}

void ObserverRun::State::CheckOutput()
{
    if (std::ferror(Out))
        throw OutputClosed{};
}

void ObserverRun::State::ReportFailure(const TrackAccumulator& track, std::string_view message,
                                       const std::optional<FieldLocation>& where)
{
    ListingFirst();
    const std::string named = Options.EachObject ? track.Designation() + ": " : std::string();
    Notice(Err, named + Where(where) + std::string(message));
}

ObserverRun::ObserverRun(const RunSettings& settings, const ObserverOptions& options, std::FILE* out, std::FILE* err)
    : state_(std::make_unique<State>(settings, options, out, err))
{
    if (!options.EachObject)
        state_->Objects.push_back(state_->NewTrack());
}

ObserverRun::~ObserverRun() = default;

void ObserverRun::AddLine(std::string_view head, std::size_t length, const ParsedLine* parsed)
{
    State& run = *state_;
    if (run.Options.SkipNonPositions) {
        if (std::optional<std::string> reason = NonPositionReason(head, length)) {
            Notice(run.Err, "line " + std::to_string(run.LineIndex + 1) + " skipped: " + *reason);
            // Cut to the designation's columns: no longer an observation,
            // yet a skipped first line still names the listing.
            if (!run.Options.EachObject)
                run.Feed(run.Objects.front(), head.substr(0, 12), std::min<std::size_t>(length, 12), nullptr);
            ++run.LineIndex;
            return;
        }
    }
    if (!run.Options.EachObject) {
        run.Feed(run.Objects.front(), head, length, parsed);
        if (length >= 80)
            run.NoteKey(head);
    }
    else if (length >= 80)  // shorter lines belong to no object
        run.Feed(run.ObjectFor(head), head, length, parsed);
    ++run.LineIndex;
}

void ObserverRun::AddAdesRecord(const AdesRecord& record)
{
    State& run = *state_;
    const std::size_t lineIndex = record.Line > 0 ? record.Line - 1 : 0;
    if (record.Kind == AdesRecordKind::NonPosition && run.Options.SkipNonPositions) {
        Notice(run.Err, record.Location + " skipped: " + record.Reason);
        return;
    }
    TrackAccumulator& track = run.Options.EachObject ? run.ObjectForKey(record.Designation, false) : run.Objects.front();
    // A record too broken to name its object names none.
    if (!run.Options.EachObject && !record.Designation.empty())
        run.SeeKey(record.Designation, false);  // several objects in one fit are named after it
    if (record.Kind == AdesRecordKind::Position) {
        track.AddReading(lineIndex, record.Designation, record.Position, record.Station);
        return;
    }
    std::exception_ptr error;
    try {
        RequirePosition(record);
    } catch (const AdesInputError&) {
        error = std::current_exception();
    }
    LineFailure failure{FieldLocation{lineIndex, 0, 0}, error};
    if (const LineFailure* failed = track.AddFailure(record.Designation, std::move(failure));
        failed && run.Options.KeepGoing) {
        ++run.LeftOut;
        Notice(run.Err, failed->Message() + " (left out)");
    }
}

// One object's listing, written as it is made. The steps and their order
// are the calculation's: too few observations, the first failing line, the
// fit, start and step; then the output begins; then the count and the rows.
ObserverOutcome ObserverRun::State::ListObject(const TrackAccumulator& track)
{
    const bool eachObject = Options.EachObject;
    if (track.ObservationLines() < 2) {
        if (eachObject) {
            Notice(Err, track.Designation() + ": " + std::string(kTooFewObservationsMessage));
            if (Options.Json) {
                Json.BeginObject();
                Json.Value("designation", DesignationUtf8(track.Designation()));
                Json.Value("error", ErrorJson(kTooFewObservationsMessage, std::nullopt));
                Json.End();
            }
        } else {
            WriteLine(Err, kTooFewObservationsMessage);
        }
        return ObserverOutcome::TooFewObservations;
    }

    std::optional<FieldLocation> where;
    if (track.FirstFailure())
        where = track.FirstFailure()->Where;
    MotionFit fit{};
    RunStart start{};
    double speed = 0;
    std::optional<FittedTrack> kept;
    FitQuality quality;
    bool fitting = true;
    try {
        fit = track.Fit();
        fitting = false;
        where.reset();
        if (Extras.Residuals || Extras.Uncertainty || !Options.ChartPath.empty()) {
            kept = TrackOf(track);
            quality = FitQualityOf(*kept, Extras.Residuals, Extras.Uncertainty, Extras.Sigma);
        }
        start = Start();
        speed = ApparentSpeed(start.Start, fit);
    } catch (const std::exception& error) {
        // The fit's own error says nothing of its usual cause.
        const bool oneTime = fitting && !where && track.FirstTime() == track.LastTime();
        ReportFailure(track, ErrorMessage(error) + (oneTime ? AllAtOneTimeHint(track.ObservationLines()) : ""), where);
        if (Options.Json && eachObject) {
            Json.BeginObject();
            Json.Value("designation", DesignationUtf8(track.Designation()));
            Json.Value("error", ErrorJson(ErrorMessage(error), where));
            Json.End();
        }
        return ObserverOutcome::Failed;
    }

    // The listing begins: from here a failure leaves what was written (the
    // JSON head writes the first observation's time, which may lie outside
    // the calendar).
    const std::size_t objectDepth = Json.Depth();
    ObjectReport chart;
    ListingWarnings warnings(track);
    try {
        if (Options.Json) {
            Json.BeginObject();
            WriteObjectHead(Json, track.Designation(), track.ObservationLines(), fit, speed, start);
        } else {
            if (Listed > 0)
                WriteLine(Out, "");  // one empty line between the objects' listings
            WriteLine(Out, SpeedLine(speed));
            WriteLine(Out, "");
        }
        const std::int32_t count = ReadRowCount(Settings);
        ListingRows rows(fit, start, count);
        if (Options.Json) {
            Json.Value("count", count);
            Json.BeginArray("rows");
        }
        const std::int64_t chartStride = (rows.RowCount() + kMostChartRows - 1) / kMostChartRows;
        const FitSpread* const rowSpread = quality.SpreadOrNull();
        ListingRow row;
        while (rows.Next(row)) {
            warnings.SeeRow(row);
            if (kept && (row.Index % chartStride == 0 || row.Index + 1 == rows.RowCount()))
                chart.Rows.push_back(row);
            const std::optional<StationView> view = RowStationView(row, Sky ? &*Sky : nullptr);
            if (view)
                NoteTimeScale(view->TimeScaleDubious);
            if (view && Options.OnlyObservable && !IsObservable(*view, Options.Limits))
                continue;
            const StationView* const rowView = view ? &*view : nullptr;
            if (Options.Json)
                Json.Value({}, RowJson(row, fit, Extras, rowSpread, rowView));
            else
                WriteLine(Out, RowLine(track.Designation(), row) + ExtraColumns(row, fit, Extras, rowSpread, rowView));
            CheckOutput();
        }
        if (Options.Json)
            Json.End();
        chart.Count = count;
    } catch (const OutputClosed&) {
        throw;
    } catch (const std::exception& error) {
        return FailListedObject(track, error, objectDepth);
    }

    // What follows the rows formats the observations' times too, which may
    // lie outside the calendar: a failure there is the object's as well.
    try {
        return CloseObject(track, warnings, fit, start, speed, quality, std::move(kept), std::move(chart));
    } catch (const OutputClosed&) {
        throw;
    } catch (const std::exception& error) {
        return FailListedObject(track, error, objectDepth);
    }
}

ObserverOutcome ObserverRun::State::FailListedObject(const TrackAccumulator& track, const std::exception& error,
                                                     std::size_t objectDepth)
{
    if (Options.Json && Json.Depth() > objectDepth) {
        while (Json.Depth() > objectDepth + 1)
            Json.End();
        Json.Value("error", ErrorJson(ErrorMessage(error), std::nullopt));
        Json.End();
    }
    ReportFailure(track, ErrorMessage(error), std::nullopt);
    return ObserverOutcome::Failed;
}

// After the rows: the warnings, the residuals and uncertainty, the night,
// the end of the object's listing, then the chart.
ObserverOutcome ObserverRun::State::CloseObject(const TrackAccumulator& track, const ListingWarnings& warnings,
                                                const MotionFit& fit, const RunStart& start, double speed,
                                                const FitQuality& quality, std::optional<FittedTrack> kept,
                                                ObjectReport chart)
{
    const bool eachObject = Options.EachObject;
    std::vector<std::string> warningTexts = warnings.Texts();
    if (!eachObject && KeysSeen > 1)
        warningTexts.insert(warningTexts.begin(),
                            ObjectsInOneFitWarning(KeysSeen, KeysSeen > kMostKeysCounted));
    // The night that follows the start, along the fitted track.
    std::optional<NightSummary> night;
    if (Options.Station) {
        try {
            night = SummarizeNight(*Sky, start.Start, [&fit](DateTimeValue time) {
                const SkyPosition position = PositionAt(fit, time - fit.TimeOrigin);
                return std::pair{position.RightAscension, position.Declination};
            }, Options.Limits);
            NoteTimeScale(night->TimeScaleDubious);
        } catch (const std::exception& error) {
            ReportFailure(track, ErrorMessage(error), std::nullopt);
        }
    }

    if (Options.Json) {
        if (quality.Residuals && Extras.Residuals)
            Json.Value("residuals", ResidualsJson(*quality.Residuals));
        if (quality.Spread)
            Json.Value("uncertainty", UncertaintyJson(Extras, *quality.Spread));
        if (!warningTexts.empty())
            Json.Value("warnings", warningTexts);
        if (night)
            Json.Value("night", NightJson(*night));
        Json.End();
    } else {
        WriteLine(Out, "");
        WriteLine(Out, kProgramCaption);
        WriteLine(Out, kProjectWebAddress);
        if (quality.Residuals && Extras.Residuals)
            for (const std::string& line : ResidualTable(*quality.Residuals))
                WriteLine(Out, line);
        if (night) {
            WriteLine(Out, "");
            for (const std::string& line : NightSummaryLines(*Options.Station, *night))
                WriteLine(Out, line);
        }
    }
    ++Listed;
    ListingFirst();  // the listing first, then what is said about it
    for (const std::string& text : warningTexts)
        Warn(track, text);
    if (Options.Station && !night)
        return ObserverOutcome::Failed;  // its listing stands, with its warnings

    if (!Options.ChartPath.empty()) {
        chart.Track = std::move(*kept);
        chart.Start = start;
        chart.Speed = speed;
        const std::string path = eachObject ? NumberedPath(Options.ChartPath, Listed) : Options.ChartPath;
        if (const std::optional<std::string> problem = ChartPathProblem(path, Options.InputPath)) {
            ReportFailure(track, *problem, std::nullopt);
            return ObserverOutcome::Failed;
        }
        if (!WriteFile(path, SvgChart(chart, Extras))) {
            ReportFailure(track, "cannot write the chart '" + path + "'", std::nullopt);
            return ObserverOutcome::Failed;
        }
    }
    return ObserverOutcome::Listed;
}

ObserverOutcome ObserverRun::Finish()
{
    State& run = *state_;
    if (run.Options.Sigma) {
        try {
            run.Extras.Sigma = ReadSigma(*run.Options.Sigma);
        } catch (const std::exception& error) {
            Notice(run.Err, error.what());
            return ObserverOutcome::Failed;
        }
    }
    // --each-object over input without a single observation line gives the
    // plain message.
    if (run.Options.EachObject && run.Objects.empty()) {
        WriteLine(run.Err, kTooFewObservationsMessage);
        return ObserverOutcome::TooFewObservations;
    }

    ObserverOutcome outcome = ObserverOutcome::Listed;
    try {
        if (run.Options.Json && run.Options.EachObject) {
            run.Json.BeginObject();
            run.Json.BeginArray("objects");
        }
        for (const TrackAccumulator& track : run.Objects) {
            const ObserverOutcome object = run.ListObject(track);
            if (object == ObserverOutcome::Failed) {
                outcome = object;
                if (!run.Options.KeepGoing)
                    break;
            } else if (object == ObserverOutcome::TooFewObservations && outcome == ObserverOutcome::Listed) {
                outcome = object;
            }
        }
        run.Json.EndAll();
        run.CheckOutput();
    } catch (const OutputClosed&) {
        // A reader that went away (a closed pipe) needs no message.
        if (errno != EPIPE)
            Notice(run.Err, "cannot write standard output");
        return ObserverOutcome::Failed;
    }

    if (run.Options.SkipNonPositions || run.Options.KeepGoing) {
        std::size_t used = 0;
        for (const TrackAccumulator& track : run.Objects)
            used += track.ObservationLines();
        std::string report = std::to_string(used) + (used == 1 ? " observation used" : " observations used");
        if (run.Options.KeepGoing)
            report += ", " + std::to_string(run.LeftOut) + (run.LeftOut == 1 ? " line left out" : " lines left out");
        if (outcome != ObserverOutcome::Failed || run.Options.KeepGoing)
            Notice(run.Err, report);
    }
    if (std::fflush(run.Out) != 0 || std::ferror(run.Out)) {
        if (errno != EPIPE)
            Notice(run.Err, "cannot write standard output");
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

}  // namespace trasel::observer
