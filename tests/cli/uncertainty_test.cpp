#include "tests/support/track_support.h"
#include "cli/options.h"
#include "cli/text_columns.h"
#include "tests/cli/run_capture.h"

#include <cmath>
#include <random>

#include "anglemath/anglemath.h"

namespace trasel::cli {
namespace {

using testing::ReadTrack;

using namespace trasel::analysis;

using testing::Record;

struct UncertaintyRow {
    const char* name;
    double offset, declination;
    long double raCosDec, dec;
    const char* columns;
};

TEST(Uncertainty, StraightLinePredictionGrowsAwayFromTheMeanTime)
{
    testing::PinSettings();
    // Two observations at t = 0 and 1 day with the floor 0.5": mean 0.5,
    // scatter 0.5. sigma(w) = 0.5 sqrt(1/2 + (w - 0.5)^2 / 0.5).
    // A motionless object: the statistical term and the turn d^2 alone,
    // d = w - 0.5.
    const FitSpread spread{0.5L, 0.5L, 1.0L, 0.5L, 0.5L, 2, 0.0L, 0.5L, 1.0L};
    const UncertaintyRow rows[] = {
        {"at the mean time: sigma / sqrt(n)", 0.5, 0.0, 0.5L / std::sqrt(2.0L), 0.5L / std::sqrt(2.0L), "0.35  0.35"},
        {"at an observation", 0.0, 0.0, 0.5L, 0.5L, "0.50  0.50"},
        {"a day beyond: sqrt(5) sigma", 2.0, 0.0, 0.5L * std::sqrt(5.0L), 0.5L * std::sqrt(5.0L), "1.12  1.12"},
        {"at dec 60 the RA part is halved", 2.0, 60.0, 0.25L * std::sqrt(5.0L), 0.5L * std::sqrt(5.0L), "0.56  1.12"},
    };
    for (const UncertaintyRow& row : rows) {
        SCOPED_TRACE(row.name);
        const PositionUncertainty line = StatisticalUncertaintyAt(spread, row.offset, row.declination);
        EXPECT_NEAR(line.RaCosDec, row.raCosDec, 1e-15L);
        EXPECT_NEAR(line.Dec, row.dec, 1e-15L);
        EXPECT_EQ(UncertaintyColumns(line), row.columns);
        const long double turn = (row.offset - 0.5L) * (row.offset - 0.5L);
        const PositionUncertainty sigma = UncertaintyAt(spread, row.offset, row.declination);
        EXPECT_NEAR(sigma.RaCosDec, std::hypot(line.RaCosDec, turn), 1e-15L);
        EXPECT_NEAR(sigma.Dec, std::hypot(line.Dec, turn), 1e-15L);
    }
}

TEST(Uncertainty, UnfollowedMotionGrowsWithRateArcAndTimeFromTheArcsMiddle)
{
    // along = v 0.017 drift + d^2, across = v 0.007 drift + d^2 with
    // drift = |d| arc / (arc + 0.3); the swing v |d| / (1 + arc / 0.05)
    // times 0.08 (RA) and 0.007 (Dec). Worked by hand in fractions.
    struct Row {
        const char* name;
        long double rate, middle, arc;
        double offset;
        long double along, across, swingRa, swingDec;
    } rows[] = {
        {"at the middle nothing", 1000, 0.05L, 0.1L, 0.05, 0, 0, 0, 0},
        // drift 2 * 0.1 / 0.4 = 0.5, swing 1000 * 2 / 3
        {"0.1-day arc, 2 days on", 1000, 0.05L, 0.1L, 2.05, 12.5L, 7.5L, 160.0L / 3, 14.0L / 3},
        {"the same a day before the middle", 1000, 0.05L, 0.1L, -1.95, 12.5L, 7.5L, 160.0L / 3, 14.0L / 3},
        {"twice the rate: twice all but the d^2", 2000, 0.05L, 0.1L, 2.05, 21, 11, 320.0L / 3, 28.0L / 3},
        // drift 2 * 2.7 / 3 = 1.8; swing 100 * 2 / 55
        {"a 2.7-day arc: the drift grows, the swing fades", 100, 1.35L, 2.7L, 3.35, 7.06L, 5.26L, 16.0L / 55,
         1.4L / 55},
        {"no motion: the turn alone", 0, 0.05L, 0.1L, 3.05, 9, 9, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FitSpread spread{0.5L, 0.5L, 1.0L, 0.0L, 1.0L, 3, row.rate, row.middle, row.arc};
        const MotionSigma motion = UnfollowedMotionAt(spread, row.offset);
        EXPECT_NEAR(motion.Along, row.along, 1e-9L);
        EXPECT_NEAR(motion.Across, row.across, 1e-9L);
        EXPECT_NEAR(motion.SwingRaCosDec, row.swingRa, 1e-9L);
        EXPECT_NEAR(motion.SwingDec, row.swingDec, 1e-9L);
    }
}

TEST(Uncertainty, EllipseOfTheWholeCovariance)
{
    // Eigenvalues and axes of [[e, c], [c, n]] (east, north) worked by hand.
    struct Row {
        const char* name;
        long double east, north, cross;
        long double major, minor, angle;
    } rows[] = {
        {"wider east: the major axis at 90", 25, 9, 0, 5, 3, 90},
        {"wider north: at 0", 9, 25, 0, 5, 3, 0},
        {"a circle: angle 0", 4, 4, 0, 2, 2, 0},
        // [[5, 4], [4, 5]]: 9 along (1, 1), 1 along (1, -1)
        {"north-east", 5, 5, 4, 3, 1, 45},
        {"north-west", 5, 5, -4, 3, 1, 135},
        // [[13, 6 sqrt 3], [6 sqrt 3, 25]]: 31 and 7, tan 2 phi = sqrt 3
        {"at 30 degrees", 13, 25, 6 * std::sqrt(3.0L), std::sqrt(31.0L), std::sqrt(7.0L), 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PositionUncertainty sigma = FromCovariance(row.east, row.north, row.cross);
        EXPECT_NEAR(sigma.RaCosDec, std::sqrt(row.east), 1e-15L);
        EXPECT_NEAR(sigma.Dec, std::sqrt(row.north), 1e-15L);
        EXPECT_NEAR(sigma.Ellipse.Major, row.major, 1e-15L);
        EXPECT_NEAR(sigma.Ellipse.Minor, row.minor, 1e-15L);
        EXPECT_NEAR(sigma.Ellipse.PositionAngle, row.angle, 1e-12L);
    }
}

TEST(Uncertainty, TermsAddAsCovariancesAlongTheMotion)
{
    testing::PinSettings();
    // Two observations a day apart at dec 0, floor 0.5": at w = 2.5 (d = 2)
    // the line gives 0.5^2 (1/2 + 4/0.5) = 2.125 on each axis. Moving 1000"/day
    // north-east (600 east, 800 north): drift 2 / 1.3, along 1000 * 0.017 *
    // 2/1.3 + 4 = 30.1538..., across 1000 * 0.007 * 2/1.3 + 4 = 14.7692...,
    // swing 1000 * 2 / 21 = 95.238... (RA 7.619..., Dec 0.6667...).
    FitSpread spread{0.5L, 0.5L, 1.0L, 0.5L, 0.5L, 2, 1000.0L, 0.5L, 1.0L};
    spread.RateEast = 600;
    spread.RateNorth = 800;
    const long double along = 34 / 1.3L + 4;
    const long double across = 14 / 1.3L + 4;
    const long double swing = 2000.0L / 21;
    const long double east = 2.125L + along * along * 0.36L + across * across * 0.64L + 0.0064L * swing * swing;
    const long double north = 2.125L + along * along * 0.64L + across * across * 0.36L + 0.000049L * swing * swing;
    const long double cross = (along * along - across * across) * 0.48L;
    const PositionUncertainty sigma = UncertaintyAt(spread, 2.5, 0.0);
    EXPECT_NEAR(sigma.RaCosDec, std::sqrt(east), 1e-12L);
    EXPECT_NEAR(sigma.Dec, std::sqrt(north), 1e-12L);
    const PositionUncertainty whole = FromCovariance(east, north, cross);
    EXPECT_NEAR(sigma.Ellipse.Major, whole.Ellipse.Major, 1e-12L);
    EXPECT_NEAR(sigma.Ellipse.PositionAngle, whole.Ellipse.PositionAngle, 1e-9L);
    // The along-track axis leans toward the motion's angle, atan2(600, 800) = 36.87 deg.
    EXPECT_GT(sigma.Ellipse.PositionAngle, 30.0L);
    EXPECT_LT(sigma.Ellipse.PositionAngle, 60.0L);

    // A motionless object: the turn alone, the same every way.
    const FitSpread still{0.5L, 0.5L, 1.0L, 0.5L, 0.5L, 2, 0.0L, 0.5L, 1.0L};
    const PositionUncertainty stillSigma = UncertaintyAt(still, 2.5, 0.0);
    EXPECT_NEAR(stillSigma.RaCosDec, std::sqrt(2.125L + 16), 1e-12L);
    EXPECT_NEAR(stillSigma.Dec, std::sqrt(2.125L + 16), 1e-12L);
    EXPECT_NEAR(stillSigma.Ellipse.Minor, stillSigma.Ellipse.Major, 1e-12L);
}

TEST(Uncertainty, SpreadCarriesTheRateAndTheArc)
{
    testing::PinSettings();
    // 4 s of time (60") east and 80" north a day at dec 0: 100"/day. Out of
    // time order: t counts from the first line, so t = 0, -1, -0.75 and the
    // arc runs from -1 to 0 whatever the order.
    const std::vector<std::string> lines = {
        Record("2011 AB", "2011 01 10.00000", "00 00 04.00", "+00 01 20.0"),
        Record("2011 AB", "2011 01 09.00000", "00 00 00.00", "+00 00 00.0"),
        Record("2011 AB", "2011 01 09.25000", "00 00 01.00", "+00 00 20.0"),
    };
    const FittedTrack track = ReadTrack(testing::Views(lines));
    const FitSpread spread = EstimateSpread(track, ResidualsOf(track), 0.5L);
    EXPECT_NEAR(spread.Rate, 100.0L, 1e-4L);
    EXPECT_NEAR(spread.ArcMiddle, -0.5L, 1e-9L);
    EXPECT_NEAR(spread.ArcLength, 1.0L, 1e-9L);
}

TEST(Uncertainty, ReliableUpToTenDaysBeyondEitherEndOfTheArc)
{
    // The arc runs from t = 0 to 1.
    const FitSpread spread{0.5L, 0.5L, 1.0L, 0.5L, 0.5L, 2, 100.0L, 0.5L, 1.0L};
    const struct {
        double offset;
        bool reliable;
    } rows[] = {{0.5, true}, {1.0, true}, {11.0, true}, {11.01, false}, {-10.0, true}, {-10.01, false}, {400.0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.offset);
        EXPECT_EQ(IsExtrapolationReliable(spread, row.offset), row.reliable);
    }
}

TEST(Uncertainty, ScatterFromResidualsWithNMinusTwoDegreesOfFreedom)
{
    testing::PinSettings();
    // Residuals -1, +2, -1 in both (residuals_test): sum of squares 6 over
    // 3 - 2 = 1 degree of freedom, sigma = sqrt(6). t = 0, 1, 2: mean 1,
    // scatter 2, so sigma(w)^2 = 6 (1/3 + (w - 1)^2 / 2) = 2 + 3 (w - 1)^2.
    const std::vector<std::string> lines = {
        Record("2011 AB", "2011 01 09.00000", "06 40 00.00", "+60 00 00.0"),
        Record("2011 AB", "2011 01 10.00000", "06 40 00.40", "+60 00 03.0"),
        Record("2011 AB", "2011 01 11.00000", "06 40 00.00", "+60 00 00.0"),
    };
    const FittedTrack track = ReadTrack(testing::Views(lines));
    const FitSpread spread = EstimateSpread(track, ResidualsOf(track), 0.5L);
    EXPECT_NEAR(spread.SigmaDec, std::sqrt(6.0L), 1e-6L);
    EXPECT_NEAR(spread.SigmaRaCosDec, std::sqrt(6.0L), 1e-4L);
    EXPECT_EQ(spread.MeanTime, 1.0L);
    EXPECT_EQ(spread.TimeScatter, 2.0L);
    EXPECT_NEAR(spread.MeanCosDec, 0.5L, 1e-5L);
    EXPECT_NEAR(StatisticalUncertaintyAt(spread, 1.0, 60.0).Dec, std::sqrt(2.0L), 1e-6L);
    EXPECT_NEAR(StatisticalUncertaintyAt(spread, 3.0, 60.0).Dec, std::sqrt(14.0L), 1e-6L);

    // A floor above the scatter wins.
    const FitSpread floored = EstimateSpread(track, ResidualsOf(track), 3.0L);
    EXPECT_EQ(floored.SigmaRaCosDec, 3.0L);
    EXPECT_EQ(floored.SigmaDec, 3.0L);
}

TEST(Uncertainty, TwoObservationsTakeTheFloor)
{
    testing::PinSettings();
    const std::vector<std::string> lines = {
        Record("2011 AB", "2011 01 09.31250", "05 34 31.94", "+22 00 52.2"),
        Record("2011 AB", "2011 01 09.39583", "05 34 12.07", "+22 03 05.9"),
    };
    const FittedTrack track = ReadTrack(testing::Views(lines));
    const FitSpread spread = EstimateSpread(track, ResidualsOf(track), 0.5L);
    EXPECT_EQ(spread.SigmaRaCosDec, 0.5L);
    EXPECT_EQ(spread.SigmaDec, 0.5L);
    EXPECT_EQ(spread.Count, 2u);
}

TEST(Uncertainty, RealTrackletWithASmallFloor)
{
    // (65558) with --sigma 0.05: the residuals' scatter (0.13" and 0.38")
    // stands, and its motion of 0.66"/min adds the unfollowed motion, mostly
    // the short arc's east-west swing; rows 6 hours apart from 14/11/2025
    // 00:00. reference_extras.py.
    testing::PinSettings();
    const std::vector<std::string> all = testing::ReadFixture("tracklets-23662-65558.obs");
    const std::vector<std::string> lines(all.begin() + 6, all.end());
    const FittedTrack track = ReadTrack(testing::Views(lines));
    const FitSpread spread = EstimateSpread(track, ResidualsOf(track), 0.05L);
    const RunSettings settings = testing::MakeRunSettings("14/11/2025", "00:00:00", "06", StepUnit::Hours, "002");
    ListingRows rows(track.Fit, ReadRunStart(settings), ReadRowCount(settings));
    const char* expected[] = {"6.74  1.45", "11.84  2.63", "16.98  3.91"};
    ListingRow row;
    for (std::int64_t k = 0; k <= 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(rows.Next(row));
        EXPECT_EQ(UncertaintyColumns(UncertaintyAt(spread, row.Offset, row.Position.Declination)), expected[k]);
    }
}

// The same fit run many times on a known straight line with Gaussian errors
// of 1" on the sky: the spread of the predictions must be what the
// covariance says, and the residuals' sigma must be unbiased.
TEST(Uncertainty, AgreesWithMonteCarloRunsOfTheFit)
{
    constexpr int kTrials = 20000;
    constexpr double kSigma = 1.0;  // arcseconds on the sky
    const double origin = 40552.0;
    const double times[] = {0.0, 0.01, 0.025, 0.04, 0.06};  // a 1.4-hour arc
    const MotionFit truth{origin, 0.3, 150.0, 10.0, 20.0};  // 20 deg dec, rising 10 deg/day
    const double offset = 2.0;                              // two days on, at dec 40
    const SkyPosition future = PositionAt(truth, offset);

    std::mt19937_64 random(20251113);
    std::normal_distribution<double> noise(0.0, kSigma);
    long double sumRa2 = 0, sumDec2 = 0, sumSigmaRa2 = 0, sumSigmaDec2 = 0;
    FitSpread layout{};
    for (int trial = 0; trial < kTrials; ++trial) {
        std::vector<Observation> observations;
        for (const double t : times) {
            const SkyPosition exact = PositionAt(truth, t);
            const long double cosDec = CosDeg(exact.Declination);
            observations.push_back({origin + t,
                                    static_cast<double>(exact.RightAscension + noise(random) / 3600 / cosDec),
                                    exact.Declination + noise(random) / 3600});
        }
        FittedTrack track;
        track.Fit = FitMotion(origin, observations);
        track.Observations = KeptObservations(std::move(observations), {});
        const SkyPosition predicted = PositionAt(track.Fit, offset);
        const long double errorRa = (static_cast<long double>(predicted.RightAscension) - future.RightAscension) *
                                    CosDeg(future.Declination) * 3600;
        const long double errorDec = (static_cast<long double>(predicted.Declination) - future.Declination) * 3600;
        sumRa2 += errorRa * errorRa;
        sumDec2 += errorDec * errorDec;
        layout = EstimateSpread(track, ResidualsOf(track), 0.0L);
        sumSigmaRa2 += layout.SigmaRaCosDec * layout.SigmaRaCosDec;
        sumSigmaDec2 += layout.SigmaDec * layout.SigmaDec;
    }
    // The covariance's answer for the true sigma.
    layout.SigmaRaCosDec = kSigma;
    layout.SigmaDec = kSigma;
    const PositionUncertainty expected = StatisticalUncertaintyAt(layout, offset, future.Declination);

    // Mean squares over N Gaussian draws scatter by sqrt(2/N) = 1% of the
    // variance; allow five times that.
    EXPECT_NEAR(sumRa2 / kTrials / (expected.RaCosDec * expected.RaCosDec), 1.0L, 0.05L);
    EXPECT_NEAR(sumDec2 / kTrials / (expected.Dec * expected.Dec), 1.0L, 0.05L);
    // s^2 with n - 2 = 3 degrees of freedom has variance 2 sigma^4 / 3: its
    // mean over N trials scatters by 0.6%; n instead of n - 2 would give 0.6.
    EXPECT_NEAR(sumSigmaRa2 / kTrials, kSigma * kSigma, 0.03L);
    EXPECT_NEAR(sumSigmaDec2 / kTrials, kSigma * kSigma, 0.03L);
    // The prediction two days on is far outside the arc, and at dec 40 its
    // RA part shrinks by cos 40 / cos 20.
    EXPECT_GT(expected.Dec, 30.0L);
    EXPECT_NEAR(expected.RaCosDec / expected.Dec, CosDeg(40.0L) / CosDeg(20.3L), 0.01L);
}

TEST(Uncertainty, SigmaOption)
{
    testing::PinSettings();
    EXPECT_EQ(ReadSigma("0.5"), 0.5L);
    EXPECT_EQ(ReadSigma("2"), 2.0L);
    for (const char* bad : {"0", "-1", "abc", "", "1e9", "0,5"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ReadSigma(bad), EConvertError);
    }
}

}  // namespace
}  // namespace trasel::cli
