#include "cli/object_listing.h"

#include "analysis/fitted_track.h"
#include "analysis/listing_warnings.h"
#include "cli/chart_file.h"
#include "cli/notices.h"
#include "cli/orbit_listing.h"
#include "ephemeris/listing_frame.h"
#include "sky/observing_night.h"

namespace trasel::cli {
namespace {

// Observations all at one time leave the fit's time spread zero: its
// error is then explained beside its own message, which stays as it is.
std::string AllAtOneTimeHint(std::size_t observations)
{
    return " (the " + std::to_string(observations) + " observations are all at one time: no motion can be fitted)";
}

// The core's steps of one listing, into the run's output: each row's extra
// numbers computed once, the rows seen by the warnings, a sample of them
// kept for the chart.
class ObjectListing : public ListingSink {
public:
    ObjectListing(RunContext& run, const TrackAccumulator& track, const std::vector<orbit::SiteNote>& sites)
        : run_(run), track_(track), sites_(sites), warnings_(track)
    {}

    void Fitted(const MotionFit& fit) override;
    void Begin(const MotionFit& fit, const RunStart& start, double speed) override;
    void Counted(std::int32_t count, std::int64_t rows) override;
    void Row(const ListingRow& row) override;
    void End() override { run_.Output().EndRows(); }

    bool FitMade() const { return fitMade_; }
    bool Begun() const { return begun_; }
    // After the rows: the warnings, the residuals and uncertainty, the
    // night, the end of the listing, then the chart.
    ObserverOutcome Close(std::vector<std::string> runWarnings);

private:
    std::optional<sky::NightSummary> Night();
    ObserverOutcome WriteChart();

    RunContext& run_;
    const TrackAccumulator& track_;
    const std::vector<orbit::SiteNote>& sites_;
    std::optional<OrbitListing> orbit_;  // --model orbit
    analysis::ListingWarnings warnings_;
    bool fitMade_ = false;
    bool begun_ = false;
    MotionFit fit_{};
    RunStart start_{};
    double speed_ = 0;
    std::optional<analysis::FittedTrack> kept_;
    analysis::FitQuality quality_;
    std::int64_t rowCount_ = 0;
    std::int64_t chartStride_ = 1;
    std::vector<chart::ChartRow> chartRows_;
    std::size_t listedNumber_ = 0;  // this object's place among those listed
};

void ObjectListing::Fitted(const MotionFit& fit)
{
    fitMade_ = true;
    fit_ = fit;
    const ObserverOptions& options = run_.Options();
    if (options.FitsOrbit()) {
        orbit_.emplace(track_, sites_, options);
        run_.NoteTimeScale(orbit_->TimeScaleDubious());
        if (!options.ChartPath.empty())
            kept_ = analysis::TrackOf(track_);  // the chart's observations
        return;
    }
    if (options.KeepsObservations()) {
        kept_ = analysis::TrackOf(track_);
        quality_ =
            analysis::FitQualityOf(*kept_, options.Extras.Residuals, options.Extras.Uncertainty, options.Extras.Sigma);
    }
}

void ObjectListing::Begin(const MotionFit& fit, const RunStart& start, double speed)
{
    // From here a failure leaves what was written: the JSON head writes the
    // first observation's time, which may lie outside the calendar.
    begun_ = true;
    start_ = start;
    speed_ = orbit_ ? orbit_->SpeedAfter(start.Start) : speed;
    run_.Output().Begin(run_.DesignationShown(track_), track_.ObservationLines(), fit, start, speed_);
}

void ObjectListing::Counted(std::int32_t count, std::int64_t rows)
{
    rowCount_ = rows;
    chartStride_ = std::max<std::int64_t>(1, (rows + kMostChartRows - 1) / kMostChartRows);
    run_.Output().Counted(count);
}

void ObjectListing::Row(const ListingRow& lineRow)
{
    const ObserverOptions& options = run_.Options();
    ListingRow placed;
    if (orbit_)
        placed = lineRow;
    const ListingRow& row = orbit_ ? placed : lineRow;
    const RowExtras extras = orbit_ ? orbit_->Place(placed, options.Extras, run_.Sky())
                                    : RowExtrasOf(row, fit_, options.Extras, quality_.SpreadOrNull(), run_.Sky());
    if (!orbit_)
        warnings_.SeeRow(row);  // the rows' own warnings judge the straight line
    if (!options.ChartPath.empty() && (row.Index % chartStride_ == 0 || row.Index + 1 == rowCount_))
        chartRows_.push_back(ChartRowOf(row, extras));
    if (extras.Station) {
        run_.NoteTimeScale(extras.Station->TimeScaleDubious);
        if (options.OnlyObservable && !sky::IsObservable(*extras.Station, options.Limits))
            return;
    }
    run_.Output().Row(row, extras);
    run_.CheckOutput();
}

// The night that follows the start, along the fitted track; nothing when
// it cannot be searched (the failure is said).
std::optional<sky::NightSummary> ObjectListing::Night()
{
    try {
        const MotionFit fit = fit_;
        OrbitListing* orbit = orbit_ ? &*orbit_ : nullptr;
        sky::NightSummary night = sky::SummarizeNight(
            *run_.Sky(), start_.Start,
            [&fit, orbit](DateTimeValue time) {
                const SkyPosition position =
                    orbit != nullptr ? orbit->PositionAt(time) : PositionAt(fit, time - fit.TimeOrigin);
                return std::pair{position.RightAscension, position.Declination};
            },
            run_.Options().Limits);
        run_.NoteTimeScale(night.TimeScaleDubious);
        return night;
    } catch (const std::exception& error) {
        run_.ReportFailure(track_, ErrorMessage(error), std::nullopt);
        return std::nullopt;
    }
}

ObserverOutcome ObjectListing::Close(std::vector<std::string> runWarnings)
{
    const ObserverOptions& options = run_.Options();
    ObjectClosing closing;
    closing.Warnings = std::move(runWarnings);
    for (std::string& text : warnings_.Texts())
        closing.Warnings.push_back(std::move(text));
    std::optional<sky::NightSummary> night;
    if (options.Station)
        night = Night();
    if (quality_.Residuals && options.Extras.Residuals) {
        closing.Track = &*kept_;
        closing.Residuals = &*quality_.Residuals;
    }
    closing.Spread = quality_.SpreadOrNull();
    if (orbit_) {
        closing.Orbit = &orbit_->Summary();
        closing.OrbitResiduals = options.Extras.Residuals;
        run_.NoteTimeScale(orbit_->TimeScaleDubious());
    }
    closing.Night = night ? &*night : nullptr;
    run_.Output().Close(closing);
    listedNumber_ = run_.CountListed();
    run_.ListingFirst();  // the listing first, then what is said about it
    for (const std::string& text : closing.Warnings)
        run_.Warn(track_, text);
    if (options.Station && !night)
        return ObserverOutcome::Failed;  // its listing stands, with its warnings
    return options.ChartPath.empty() ? ObserverOutcome::Listed : WriteChart();
}

ObserverOutcome ObjectListing::WriteChart()
{
    const ObserverOptions& options = run_.Options();
    const std::string path = options.EachObject ? NumberedPath(options.ChartPath, listedNumber_) : options.ChartPath;
    if (const std::optional<std::string> problem = ChartPathProblem(path, options.InputPath)) {
        run_.ReportFailure(track_, *problem, std::nullopt);
        return ObserverOutcome::Failed;
    }
    std::function<SkyPosition(DateTimeValue)> arc;
    if (orbit_)
        arc = [this](DateTimeValue time) { return orbit_->PositionAt(time); };
    if (!WriteFile(path, chart::SvgChart(ChartInputOf(*kept_, speed_, std::move(chartRows_),
                                                      static_cast<std::size_t>(rowCount_), arc)))) {
        run_.ReportFailure(track_, "cannot write the chart '" + path + "'", std::nullopt);
        return ObserverOutcome::Failed;
    }
    return ObserverOutcome::Listed;
}

ObserverOutcome TooFew(RunContext& run, const TrackAccumulator& track)
{
    if (run.Options().EachObject) {
        Notice(run.Err(), run.DesignationShown(track) + ": " + std::string(kTooFewObservationsMessage));
        run.Output().Unlisted(run.DesignationShown(track), kTooFewObservationsMessage, std::nullopt);
    } else {
        WriteLine(run.Err(), kTooFewObservationsMessage);
    }
    return ObserverOutcome::TooFewObservations;
}

// A failure before the listing began: the fit's (naming the first failing
// line) or the start's.
ObserverOutcome FailUnlisted(RunContext& run, const TrackAccumulator& track, const std::exception& error, bool fitMade)
{
    std::optional<FieldLocation> where;
    if (!fitMade && track.FirstFailure())
        where = track.FirstFailure()->Where;
    else if (!fitMade)
        where = track.SumsFailurePlace();
    // The fit's own error says nothing of its usual cause.
    const bool oneTime = !fitMade && !where && track.FirstTime() == track.LastTime();
    run.ReportFailure(track, ErrorMessage(error) + (oneTime ? AllAtOneTimeHint(track.ObservationLines()) : ""), where);
    run.Output().Unlisted(run.DesignationShown(track), ErrorMessage(error), where);
    return ObserverOutcome::Failed;
}

// A failure once the listing had begun: its output is closed with the error
// and the failure named.
ObserverOutcome FailListed(RunContext& run, const TrackAccumulator& track, const std::exception& error)
{
    run.Output().FailListed(ErrorMessage(error));
    run.ReportFailure(track, ErrorMessage(error), std::nullopt);
    return ObserverOutcome::Failed;
}

}  // namespace

ObserverOutcome ListObject(RunContext& run, const TrackAccumulator& track, const std::vector<orbit::SiteNote>& sites,
                           std::vector<std::string> runWarnings)
{
    ObjectListing listing(run, track, sites);
    try {
        if (WriteListing(
                track, [&run] { return run.Start(); }, run.Settings(), listing) == ListingOutcome::TooFewObservations)
            return TooFew(run, track);
        // What follows the rows formats the observations' times too, which
        // may lie outside the calendar: a failure there is the object's too.
        return listing.Close(std::move(runWarnings));
    } catch (const OutputClosed&) {
        throw;
    } catch (const std::exception& error) {
        return listing.Begun() ? FailListed(run, track, error) : FailUnlisted(run, track, error, listing.FitMade());
    }
}

}  // namespace trasel::cli
