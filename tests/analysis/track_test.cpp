#include "tests/support/track_support.h"

#include <cmath>

namespace trasel::analysis {
namespace {

using testing::ReadTrack;

using testing::Record;

TEST(Track, TwoObservationsGiveTheLinesThroughBoth)
{
    testing::PinSettings();
    // One degree (4 minutes of time) eastward in one day, at declination 0.
    const std::vector<std::string> lines = {
        "heading",
        Record("2011 AB", "2011 01 09.25000", "00 00 00.00", "+00 00 00.0", 'C', "G96"),
        Record("2011 AB", "2011 01 10.25000", "00 04 00.00", "+00 00 00.0", 'C', "703"),
    };
    const FittedTrack track = ReadTrack(testing::Views(lines));
    EXPECT_EQ(track.Designation, "heading");
    ASSERT_EQ(track.Observations.size(), 2u);
    EXPECT_EQ(testing::StationsOf(track), (std::vector<std::string>{"G96", "703"}));
    EXPECT_EQ(track.Fit.TimeOrigin, 40552.25);  // the first observation's, below the heading
    EXPECT_EQ(track.Fit.RaSlope, 1.0);
    EXPECT_EQ(track.Fit.RaIntercept, 0.0);
    EXPECT_EQ(track.Fit.DecSlope, 0.0);
    EXPECT_EQ(track.Fit.DecIntercept, 0.0);
}

TEST(Track, TrackAcrossZeroHoursIsFittedAsTheMotionItIs)
{
    testing::PinSettings();
    // 23h 58m to 0h 02m in one day: one degree eastward, not 359 back.
    const std::vector<std::string> lines = {
        Record("2011 AB", "2011 01 09.00000", "23 58 00.00", "+10 00 00.0"),
        Record("2011 AB", "2011 01 10.00000", "00 02 00.00", "+10 00 00.0"),
    };
    const FittedTrack track = ReadTrack(testing::Views(lines));
    EXPECT_NEAR(testing::ObservationsOf(track)[1].RightAscension, 360.5, 1e-12);
    EXPECT_NEAR(track.Fit.RaSlope, 1.0, 1e-12);
}

TEST(Track, RealArcAcrossZeroHoursHasTheSlowRetrogradeSlope)
{
    testing::PinSettings();
    // (3666) Holman, 2003 Aug 22 - Sep 5: about -0.14 deg/day, not +29 (the jump of 360).
    const std::vector<std::string> lines = testing::ReadFixture("holman-0h-crossing.txt");
    const FittedTrack track = ReadTrack(testing::Views(lines));
    EXPECT_NEAR(track.Fit.RaSlope, -0.14142520724632543, 1e-12);  // reference_extras.py, exact rationals
    EXPECT_NEAR(track.Fit.DecSlope, -0.07275145627214892, 1e-12);
}

TEST(Track, FewerThanTwoObservationsConvertNothing)
{
    testing::PinSettings();
    // The one record has a bad right ascension, which is never read.
    const std::vector<std::string> lines = {"heading",
                                            Record("2011 AB", "2011 01 09.00000", "xx 00 00.00", "+00 00 00.0")};
    try {
        ReadTrack(testing::Views(lines));
        FAIL() << "no error";
    } catch (const EConvertError&) {
        FAIL() << "a conversion was attempted";
    } catch (const TraselError& error) {
        EXPECT_EQ(error.what(), std::string(kTooFewObservationsMessage));
    }
}

TEST(Track, ReaderErrorsPass)
{
    testing::PinSettings();
    const std::vector<std::string> lines = {
        Record("2011 AB", "2011 01 09.00000", "00 00 00.00", "+00 00 00.0"),
        Record("2011 AB", "2011 01 10.00000", "1a 04 00.00", "+00 00 00.0"),
    };
    EXPECT_THROW(ReadTrack(testing::Views(lines)), EConvertError);
}

}  // namespace
}  // namespace trasel::analysis
