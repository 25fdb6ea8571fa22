/*
 * Fits straight lines to observation records and checks the residuals left over, their RMS, the
 * printed table and the verdict on linearity. Records go through ReadTrack into a fitted track,
 * and ResidualsOf condenses that track into a summary. JudgeLinearity needs the summary alone,
 * while WriteResidualTable takes track and summary together. Tests that start from records pin the
 * settings before reading or printing anything. The verdict's rules are tried on made-up
 * summaries, the arithmetic on positions that can be worked by hand, and the whole path on real
 * records.
 */
#include "tests/support/track_support.h"
#include "cli/options.h"
#include "cli/text_columns.h"
#include "tests/cli/run_capture.h"

#include <cmath>

namespace trasel::cli {
namespace {

using testing::ReadTrack;

using namespace trasel::analysis;

// The residuals' table as its lines.
std::vector<std::string> TableOf(const FittedTrack& track, const ResidualSummary& summary)
{
    std::vector<std::string> lines;
    // The writer hands over one line per call, without a line end, so the blank line before the
    // heading arrives as an empty string and counts as an element in the expected tables.
    WriteResidualTable(track, summary, [&lines](const std::string& line) { lines.push_back(line); });
    return lines;
}

using testing::Record;

// A straight line has two unknowns in each coordinate, so two observations fix it completely and
// only rounding remains, hence the 1e-6" tolerance. An RMS of zero is therefore no evidence of
// straight motion, and the table must end with the note instead of passing the track as linear.
TEST(Residuals, TwoObservationsFitExactly)
{
    testing::PinSettings();
    const std::vector<std::string> lines = {
        Record("2011 AB", "2011 01 09.31250", "05 34 31.94", "+22 00 52.2"),
        Record("2011 AB", "2011 01 09.39583", "05 34 12.07", "+22 03 05.9"),
    };
    const FittedTrack track = ReadTrack(testing::Views(lines));
    const ResidualSummary summary = ResidualsOf(track);
    ASSERT_EQ(summary.Count, 2u);
    for (const Residual& residual : testing::ResidualList(track)) {
        EXPECT_NEAR(residual.RaCosDec, 0.0L, 1e-6L);
        EXPECT_NEAR(residual.Dec, 0.0L, 1e-6L);
    }
    EXPECT_NEAR(summary.RmsTotal, 0.0L, 1e-6L);
    // The times are cut to whole seconds, not rounded: day fraction 0.39583 is 34199.7 s, or
    // 09:29:59.7, and is listed as 09:29:59. The fraction 0.31250 is exactly 07:30:00.
    const std::vector<std::string> expected = {
        "",
        "Residuals, observed - fitted (\"): RA*cos(Dec), Dec",
        "09/01/2011 07:30:00  500  +0.00  +0.00",
        "09/01/2011 09:29:59  500  +0.00  +0.00",
        "RMS (\"): RA*cos(Dec) 0.00  Dec 0.00  total 0.00",
        "Note: linearity not judged: two observations fit exactly and cannot show curvature.",
    };
    EXPECT_EQ(TableOf(track, summary), expected);
}

// A summary of observations at these times (days) and this RMS: the
// judgement reads nothing else.
ResidualSummary SummaryAt(std::initializer_list<double> times, long double rms)
{
    std::vector<Observation> observations;
    for (const double time : times)
        observations.push_back({40552.0 + time, 0.0, 0.0});
    FittedTrack track;
    // Every position and the fitted line are zero, so the residuals vanish and the summary takes
    // only its count and times from the observations. That is why the wanted RMS is put in after
    // ResidualsOf, which would otherwise leave zero there.
    track.Fit = {40552.0, 0, 0, 0, 0};
    track.Observations = KeptObservations(std::move(observations), {});
    ResidualSummary summary = ResidualsOf(track);
    summary.RmsTotal = rms;
    return summary;
}

TEST(Residuals, LinearOnlyWhereTheDataCouldShowABend)
{
    const struct {
        const char* name;
        ResidualSummary summary;
        Linearity verdict;
        std::string_view reason;
    } rows[] = {
        {"five positions spread over four hours, RMS 0.3", SummaryAt({0, 1 / 24.0, 2 / 24.0, 3 / 24.0, 4 / 24.0}, 0.3L),
         Linearity::Linear, ""},
        {"the same, RMS 1.5: a bend", SummaryAt({0, 1 / 24.0, 2 / 24.0, 3 / 24.0, 4 / 24.0}, 1.5L),
         Linearity::NotLinear, kRmsAboveLimitReason},
        {"RMS exactly the limit is still linear", SummaryAt({0, 0.5, 1}, 1.0L), Linearity::Linear, ""},
        {"three evenly spaced: the largest pause is half the arc", SummaryAt({0, 1, 2}, 0.2L), Linearity::Linear, ""},
        {"three nights, two positions each", SummaryAt({0, 0.01, 1, 1.01, 2, 2.01}, 0.4L), Linearity::Linear, ""},
        {"two nights: two clusters", SummaryAt({0, 0.01, 0.02, 1, 1.01, 1.02}, 0.4L), Linearity::NotJudged,
         kTwoClustersReason},
        {"a night and one position later", SummaryAt({0, 0.02, 0.04, 0.06, 3}, 0.1L), Linearity::NotJudged,
         kTwoClustersReason},
        {"two clusters with RMS 3: not linear", SummaryAt({0, 0.01, 1, 1.01}, 3.0L), Linearity::NotLinear,
         kRmsAboveLimitReason},
        {"two observations", SummaryAt({0, 1}, 0.0L), Linearity::NotJudged, kTwoObservationsReason},
        {"the order of the lines does not matter", SummaryAt({2, 0, 1}, 0.2L), Linearity::Linear, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LinearityJudgement judgement = JudgeLinearity(row.summary);
        EXPECT_EQ(judgement.Verdict, row.verdict);
        // A linear verdict carries an empty reason; the other two must say which rule decided.
        EXPECT_EQ(judgement.Reason, row.reason);
    }
}

TEST(Residuals, CurvedSpreadTrackIsNotLinear)
{
    // Five nightly positions at dec 0 that bend: Dec 0, 10, 16, 18, 16" at
    // t = 0..4, RA fixed. The least-squares line is 4 + 4t (sum t 10, sum y
    // 60, sum t^2 30, sum ty 160), leaving -4, +2, +4, +2, -4: RMS
    // sqrt(56/5) = 3.35" > 1".
    testing::PinSettings();
    const std::vector<std::string> lines = {
        Record("2011 AB", "2011 01 09.00000", "00 00 00.00", "+00 00 00.0"),
        Record("2011 AB", "2011 01 10.00000", "00 00 00.00", "+00 00 10.0"),
        Record("2011 AB", "2011 01 11.00000", "00 00 00.00", "+00 00 16.0"),
        Record("2011 AB", "2011 01 12.00000", "00 00 00.00", "+00 00 18.0"),
        Record("2011 AB", "2011 01 13.00000", "00 00 00.00", "+00 00 16.0"),
    };
    const FittedTrack track = ReadTrack(testing::Views(lines));
    const ResidualSummary summary = ResidualsOf(track);
    // The mean is taken over all five observations, not over the three degrees of freedom left
    // after fitting two unknowns, which would give sqrt(56/3) = 4.32". RA is fixed and adds
    // nothing to the total.
    EXPECT_NEAR(summary.RmsTotal, std::sqrt(56.0L / 5), 1e-6L);
    EXPECT_EQ(JudgeLinearity(summary).Verdict, Linearity::NotLinear);
    EXPECT_EQ(TableOf(track, summary).back(), kNonLinearWarning);
}

TEST(Residuals, MiddleObservationOffByTwoArcsecondsEachWay)
{
    // t = 0, 1, 2 days at dec 60; the middle one 0.40 s of time (6" of RA,
    // 3" on the sky at cos 60 = 0.5) east and 3" north of the others. Both
    // lines are flat at the mean, 1" above the outer two and 2" below the
    // middle one: residuals -1, +2, -1. RMS sqrt(6/3) = 1.41 each, total
    // sqrt(12/3) = 2.00 (a hair less: the middle cos is 0.49999).
    testing::PinSettings();
    const std::vector<std::string> lines = {
        Record("2011 AB", "2011 01 09.00000", "06 40 00.00", "+60 00 00.0"),
        Record("2011 AB", "2011 01 10.00000", "06 40 00.40", "+60 00 03.0"),
        Record("2011 AB", "2011 01 11.00000", "06 40 00.00", "+60 00 00.0"),
    };
    const FittedTrack track = ReadTrack(testing::Views(lines));
    const ResidualSummary summary = ResidualsOf(track);
    const long double expected[] = {-1, 2, -1};
    const std::vector<Residual> residuals = testing::ResidualList(track);
    ASSERT_EQ(residuals.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // RA gets the wider tolerance because the middle record lies 3" further north, where the
        // cosine is about 0.000013 below 0.5. Its 4" of RA residual thus comes out some 0.00005"
        // short of 2, which 1e-6 would reject.
        EXPECT_NEAR(residuals[i].RaCosDec, expected[i], 1e-4L);
        EXPECT_NEAR(residuals[i].Dec, expected[i], 1e-6L);
    }
    EXPECT_NEAR(summary.RmsRaCosDec, std::sqrt(2.0L), 1e-4L);
    EXPECT_NEAR(summary.RmsDec, std::sqrt(2.0L), 1e-6L);
    EXPECT_NEAR(summary.RmsTotal, 2.0L, 1e-4L);

    const std::vector<std::string> table = {
        "",
        "Residuals, observed - fitted (\"): RA*cos(Dec), Dec",
        "09/01/2011 00:00:00  500  -1.00  -1.00",
        "10/01/2011 00:00:00  500  +2.00  +2.00",
        "11/01/2011 00:00:00  500  -1.00  -1.00",
        "RMS (\"): RA*cos(Dec) 1.41  Dec 1.41  total 2.00",
        std::string(kNonLinearWarning),
    };
    EXPECT_EQ(TableOf(track, summary), table);
}

TEST(Residuals, RealTrackletsInTwoClustersAreNotJudged)
{
    // (65558), six positions from D29 in two runs 2.4 hours apart over a
    // 3.7-hour arc; values from reference_extras.py.
    testing::PinSettings();
    const std::vector<std::string> all = testing::ReadFixture("tracklets-23662-65558.obs");
    // The fixture's first six lines belong to (23662) and are dropped, so one object is fitted.
    // The pause from 14:48:49 to 17:10:45 is 2.37 hours, more than half of the 3.72-hour arc, and
    // the RMS of 0.33" is below the limit, so the cluster rule decides.
    const std::vector<std::string> lines(all.begin() + 6, all.end());
    const std::vector<std::string> expected = {
        "",
        "Residuals, observed - fitted (\"): RA*cos(Dec), Dec",
        "13/11/2025 14:08:06  D29  -0.14  +0.18",
        "13/11/2025 14:28:27  D29  +0.19  -0.57",
        "13/11/2025 14:48:49  D29  -0.03  +0.37",
        "13/11/2025 17:10:45  D29  -0.06  +0.19",
        "13/11/2025 17:31:06  D29  -0.01  +0.04",
        "13/11/2025 17:51:28  D29  +0.04  -0.21",
        "RMS (\"): RA*cos(Dec) 0.10  Dec 0.31  total 0.33",
        "Note: linearity not judged: two clusters of observations cannot show curvature.",
    };
    const FittedTrack track = ReadTrack(testing::Views(lines));
    EXPECT_EQ(TableOf(track, ResidualsOf(track)), expected);
}

// RA must run on smoothly through 0h for the fit: a jump of 24 h is 1,296,000" and would swamp the
// residuals expected here.
TEST(Residuals, LongArcAcrossZeroHoursIsNotLinear)
{
    // (3666) Holman over two weeks: residuals of a minute of arc and more.
    testing::PinSettings();
    const std::vector<std::string> lines = testing::ReadFixture("holman-0h-crossing.txt");
    const FittedTrack track = ReadTrack(testing::Views(lines));
    const std::vector<std::string> table = TableOf(track, ResidualsOf(track));
    // A blank line and the heading come first, then 23 observations at indexes 2 to 24, the RMS at
    // 25 and the warning at 26. The size is asserted, not just expected, because the checks below
    // index up to 26 and would read past the end of a shorter table.
    ASSERT_EQ(table.size(), 2u + 23u + 2u);
    EXPECT_EQ(table[2], "22/08/2003 07:27:27  704  -53.56  -18.84");
    EXPECT_EQ(table[13], "26/08/2003 07:27:33  704  +154.75  +55.20");
    EXPECT_EQ(table[24], "05/09/2003 14:02:10  E17  -141.38  -46.28");
    EXPECT_EQ(table[25], "RMS (\"): RA*cos(Dec) 93.07  Dec 32.05  total 98.43");
    EXPECT_EQ(table[26], kNonLinearWarning);
}

}  // namespace
}  // namespace trasel::cli
