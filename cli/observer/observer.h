// What trasel-cli adds for the observer on top of the listing: passing over
// lines that hold no position, one listing per object, the rates and
// position angle of the motion, the residuals of the fit, the uncertainty of
// each predicted position, a JSON document and an SVG chart.
//
// Everything here is computed from the same reader and fit as the listing;
// the extra numbers are carried in long double and written with
// FormatNumber. Nothing here prints; failures are the core's exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/observer/observatory_codes.h"
#include "cli/observer/observing_night.h"
#include "cli/observer/station_sky.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/listing_rows.h"
#include "ephemeris/track_accumulator.h"

namespace trasel::observer {

// ------------------------------------------------ lines without a position

// Why an observation line holds no position of the object, or nothing when
// it does. Column 15 decides: "s", "v" and "r" mark the second line of a
// satellite, roving-observer or radar record, "R" a radar record. Lines
// shorter than 80 characters are not observations and get nothing.
std::optional<std::string> NonPositionReason(std::string_view line, std::size_t length);

// ------------------------------------------------------ several objects

// The key that groups a record's lines into objects, as observers name
// them: the number in columns 1-5 when there is one, else the provisional
// or temporary designation in columns 6-12 (trimmed). So "03666" with
// "J38W00Q" in 6-12 is still the numbered object 03666.
std::string ObjectKey(std::string_view line);

// The same key as a view into the line: the trimmed number, else the
// trimmed designation; numbered tells which of the two it is.
std::string_view ObjectKeyView(std::string_view line, bool& numbered);

// ---------------------------------------------------- the track and its rows

// The observations of one object as the calculation fits them.
struct FittedTrack {
    std::string Designation;                 // the first line's
    std::vector<Observation> Observations;   // right ascension within 180 deg of the first
    std::vector<std::string> Stations;       // columns 78-80 of each, as they stand
    MotionFit Fit;                           // T0 = the first observation's time
};

// The kept observations of an accumulated track and its fit (which throws
// as TrackAccumulator::Fit does). The accumulator must keep observations.
FittedTrack TrackOf(const TrackAccumulator& accumulator);

// Reads every observation line and fits as the calculation does; the
// reader's and the fit's errors pass. Needs two observation lines or more
// (TraselError with kTooFewObservationsMessage otherwise).
FittedTrack ReadTrack(std::span<const std::string_view> lines);

// ------------------------------------------------------------ one report

// A whole listing held in memory, for the chart and for tests: the rows as
// the core's ListingRows made them.
struct ObjectReport {
    FittedTrack Track;
    RunStart Start;
    std::int32_t Count = 0;
    double Speed = 0;                  // "/min
    std::vector<ListingRow> Rows;
};

// The report of a complete run over these lines; throws what the run throws.
ObjectReport MakeReport(std::span<const std::string_view> lines, const RunSettings& settings);

// ----------------------------------------------------- rates of the motion

struct MotionRates {
    long double RaCosDec;       // "/min, positive eastward
    long double Dec;            // "/min, positive northward
    long double PositionAngle;  // degrees east of north, 0 <= PA < 360
};

// The motion at a declination (degrees) from the fit's slopes.
MotionRates RatesAt(const MotionFit& fit, double declination);

// "+1.25", "-0.40", "+0.00": two decimals, always a sign.
std::string SignedText(long double value);

// "+1.25  -0.40  107.8": the three columns --rates adds to a row.
std::string RatesColumns(const MotionRates& rates);

// ------------------------------------------------------------ residuals

struct Residual {
    DateTimeValue Time;
    std::string Station;
    long double RaCosDec;  // observed - fitted, arcseconds
    long double Dec;
};

struct ResidualSummary {
    std::vector<Residual> Residuals;
    long double RmsRaCosDec = 0;
    long double RmsDec = 0;
    long double RmsTotal = 0;  // RMS of the distance between observed and fitted
};

ResidualSummary ResidualsOf(const FittedTrack& track);

inline constexpr long double kLinearRmsLimit = 1.0L;  // arcseconds

inline constexpr std::string_view kNonLinearWarning =
    "Warning: the RMS is larger than 1\": the motion is not linear over the arc, "
    "and the listing degrades with distance from it.";

// Whether the observations show the motion straight. A fit is called linear
// only when the data could show curvature and do not: three observations or
// more, spread over the arc (no pause longer than kLargestGapShare of it:
// two clusters of points fit any bend), and the RMS within kLinearRmsLimit.
enum class Linearity { Linear, NotLinear, NotJudged };

struct LinearityJudgement {
    Linearity Verdict;
    std::string_view Reason;  // why not Linear; empty when Linear
};

inline constexpr long double kLargestGapShare = 0.5L;
inline constexpr std::string_view kRmsAboveLimitReason = "the RMS is larger than 1\"";
inline constexpr std::string_view kTwoObservationsReason = "two observations fit exactly and cannot show curvature";
inline constexpr std::string_view kTwoClustersReason = "two clusters of observations cannot show curvature";

LinearityJudgement JudgeLinearity(const ResidualSummary& summary);

// The lines --residuals appends after the listing, warning included.
std::vector<std::string> ResidualTable(const ResidualSummary& summary);

// ----------------------------------------------------------- uncertainty

inline constexpr long double kDefaultSigma = 0.5L;  // arcseconds

// The per-observation scatter on the sky and the time layout of the fit.
struct FitSpread {
    long double SigmaRaCosDec;  // arcseconds, never below the floor
    long double SigmaDec;
    long double MeanCosDec;     // mean cos(dec) of the observations
    long double MeanTime;       // mean of t = Time - T0, days
    long double TimeScatter;    // sum of (t - mean)^2, days^2
    std::size_t Count;
    long double Rate = 0;       // speed on the sky, arcseconds a day (the slopes at MeanCosDec)
    long double ArcMiddle = 0;  // halfway between the first and last t, days
    long double ArcLength = 0;  // last t - first t, days
};

// sigma = sqrt(sum r^2 / (n - 2)) from the residuals, raised to sigmaFloor;
// two observations fit exactly and take the floor.
FitSpread EstimateSpread(const FittedTrack& track, const ResidualSummary& residuals, long double sigmaFloor);

struct PositionUncertainty {
    long double RaCosDec;  // arcseconds, 1 sigma
    long double Dec;
};

// The straight line's own statistical 1 sigma at offset w:
// sigma * sqrt(1/n + (w - mean)^2 / scatter), with the right ascension's
// carried to the row's declination.
PositionUncertainty StatisticalUncertaintyAt(const FitSpread& spread, double offset, double declination);

// The motion the straight line does not follow, 1 sigma on the sky, with
// d = w - ArcMiddle in days and the rate in "/day:
//   RA*cos(Dec): rate * (kRateDriftPerDay * |d| / (1 + arc / kDriftAveragingArc)
//                        + kCurvaturePerDaySquared * d^2)
//   Dec:         rate * kCurvaturePerDaySquared * d^2
// The d^2 part is the path's bend (the apparent acceleration grows with the
// rate); the |d| part is the error of a short arc's fitted rate, mostly in
// right ascension (the observer's daily swing east and west), which a longer
// arc averages out. Constants from the hold-out test, docs/holdout/.
inline constexpr long double kRateDriftPerDay = 0.04L;          // 1/day
inline constexpr long double kDriftAveragingArc = 1.0L;         // days
inline constexpr long double kCurvaturePerDaySquared = 0.003L;  // 1/day^2
PositionUncertainty UnfollowedMotionAt(const FitSpread& spread, double offset);

// The 1-sigma uncertainty at offset w of a prediction: the statistical and
// the unfollowed-motion terms added in quadrature, per axis.
PositionUncertainty UncertaintyAt(const FitSpread& spread, double offset, double declination);

// Whether that sigma is still borne out by the hold-out test: offset w no
// more than kReliableExtrapolationDays beyond the nearer end of the arc.
inline constexpr long double kReliableExtrapolationDays = 10.0L;
bool IsExtrapolationReliable(const FitSpread& spread, double offset);

// What the options ask to know of a fit beyond its lines: the residuals
// (for --residuals, and under --uncertainty) and the spread (--uncertainty).
struct FitQuality {
    std::optional<ResidualSummary> Residuals;
    std::optional<FitSpread> Spread;
    const FitSpread* SpreadOrNull() const { return Spread ? &*Spread : nullptr; }
};
FitQuality FitQualityOf(const FittedTrack& track, bool residuals, bool uncertainty, long double sigmaFloor);

// "0.52  0.48": the two columns --uncertainty adds to a row.
std::string UncertaintyColumns(const PositionUncertainty& uncertainty);

// The --sigma value: a decimal number of arcseconds above zero.
long double ReadSigma(std::string_view text);

// ------------------------------------------------------------- outputs

struct ObserverExtras {
    bool Rates = false;
    bool Residuals = false;
    bool Uncertainty = false;
    long double Sigma = kDefaultSigma;
};

// "  +1.25  -0.40  107.8  0.52  0.48": the columns asked for, added after a
// row's declination; spread is needed for --uncertainty only. With view
// (--station) the station's columns follow.
std::string ExtraColumns(const ListingRow& row, const MotionFit& fit, const ObserverExtras& extras,
                         const FitSpread* spread, const StationView* view = nullptr);

// The names of those columns, in their order; empty when none is asked for.
std::string ExtraColumnsHeader(const ObserverExtras& extras);

// "2011-01-09T12:00:00.000Z" from whole milliseconds since 30/12/1899, as a
// row carries them (the records' times are UTC); the second form rounds the
// value as the listing's times are rounded.
std::string IsoDateTime(std::int64_t wholeMilliseconds);
std::string IsoDateTime(DateTimeValue value);

// A self-contained SVG picture of the sky around the track.
std::string SvgChart(const ObjectReport& report, const ObserverExtras& extras);

// Why a chart may not be written to chartPath, or nothing: "-", the input
// file itself, a folder, or an existing file that is not an SVG picture.
std::optional<std::string> ChartPathProblem(const std::string& chartPath, const std::string& inputPath);

// ------------------------------------------------------------- warnings

// What a listing should not say without a word: values out of their range
// in the records, rows far from the observed arc, declinations beyond the
// poles. Fed the rows as they are made; the texts after the listing.
class ListingWarnings {
public:
    explicit ListingWarnings(const TrackAccumulator& track);
    void SeeRow(const ListingRow& row);
    std::vector<std::string> Texts() const;

private:
    const TrackAccumulator& track_;
    std::optional<ListingRow> firstFarRow_;
    std::optional<ListingRow> firstBeyondPole_;
};

// "line 17, columns 39–43": where a record's field stands, as errors and
// warnings name it.
std::string PlaceText(const FieldLocation& where);

// The warning for lines of several objects fitted as one.
std::string ObjectsInOneFitWarning(std::size_t objects, bool atLeast);

// ------------------------------------------------------ the whole run

// The observer's options of trasel-cli, as given on its command line.
struct ObserverOptions {
    bool SkipNonPositions = false;     // --skip-non-positions
    bool EachObject = false;           // --each-object
    bool KeepGoing = false;            // --keep-going
    bool Json = false;                 // --format json
    std::string ChartPath;             // --chart FILE.svg; empty: no chart
    std::string InputPath = "-";       // the input, which a chart never overwrites
    std::optional<std::string> Sigma;  // --sigma ARCSEC as typed; read by the run
    ObserverExtras Extras;             // --rates, --residuals, --uncertainty
    std::string StationCode;           // --station CODE as typed; empty: no station
    std::string ObsCodesPath;          // --obscodes FILE; empty: the default list
    std::optional<std::string> MinAltitude;     // --min-altitude DEG as typed
    std::optional<std::string> MaxSunAltitude;  // --max-sun-altitude DEG as typed
    std::optional<Observatory> Station;         // StationCode found in the list
    ObservingLimits Limits;                     // the two altitudes, read
    bool OnlyObservable = false;                // --observable

    // True when any of them asks for more than the plain listing.
    bool Any() const;
};

// The row's place in the station's sky, when a station is asked for (sky
// not null).
std::optional<StationView> RowStationView(const ListingRow& row, StationSky* sky);

// ExtraColumnsHeader with the station's column names after the others.
std::string ColumnsHeader(const ObserverOptions& options);

enum class ObserverOutcome {
    Listed,              // every object listed
    TooFewObservations,  // an object (or the one run) had fewer than two
    Failed,              // an error ended the run or an object, or an output could not be written
};

class ObserverRun;
struct AdesRecord;

// The calculation over the input's lines with the observer's options: the
// listings (or the JSON document) to out, written as they are made;
// "trasel-cli: ..." notices, the two-observation message and errors to err.
// Without any option the output is the plain listing, byte for byte.
//   ObserverRun run(settings, options, out, err);
//   run.AddLine(head, length)...;   // every line of the input, in order
//   ObserverOutcome outcome = run.Finish();
class ObserverRun {
public:
    ObserverRun(const RunSettings& settings, const ObserverOptions& options, std::FILE* out, std::FILE* err);
    ~ObserverRun();
    ObserverRun(const ObserverRun&) = delete;
    ObserverRun& operator=(const ObserverRun&) = delete;

    // A line of the input: its first 80 characters (or all of it) and its
    // length; parsed, when given, is ParseObservationLine of it, read ahead.
    void AddLine(std::string_view head, std::size_t length, const ParsedLine* parsed = nullptr);
    // An observation of an ADES file instead (all of a run's input is one
    // or the other): a position is fitted like a record's; a non-position
    // is reported and passed over under --skip-non-positions; an invalid
    // record, or a non-position without that option, fails as a record
    // whose conversion failed, its message naming where it stood.
    void AddAdesRecord(const AdesRecord& record);
    ObserverOutcome Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole run over lines held in memory.
ObserverOutcome RunObserver(std::span<const std::string_view> lines, const RunSettings& settings,
                            const ObserverOptions& options, std::FILE* out, std::FILE* err);

}  // namespace trasel::observer
