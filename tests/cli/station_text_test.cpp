/*
 * Checks how a station's view of an object and the summary of a night are turned into fixed-width
 * text and into JSON. The values are built by hand and passed straight to the formatting
 * functions, so neither the program nor an ephemeris takes part. Whole strings are compared, which
 * makes column widths, wording and the order of JSON members part of what is checked. The tests of
 * plain text pin the settings before they format anything.
 */
#include "cli/station_text.h"

#include "tests/cli/run_capture.h"

namespace trasel::cli {
namespace {

using namespace trasel::sky;

// The header is 51 characters long. The test below holds each line of columns to the same length,
// so a change of one width has to be made in both.
TEST(StationText, HeaderNamesEachColumnOverItsWidth)
{
    EXPECT_EQ(StationColumnsHeader(), "   alt     az  airmass  sun_alt  moon_sep  moon_ill");
}

TEST(StationText, ColumnsRoundAndAlignUnderTheHeader)
{
    trasel::testing::PinSettings();
    struct Row {
        const char* Name;
        StationView View;
        const char* Expected;
    };
    // The values sit on the edges of rounding. An azimuth of 359.96 would round to 360.0 and is
    // shown as 0.0; an altitude of -0.04 becomes +0.0, yet its airmass stays blank because the
    // unrounded value is below the horizon. The blank keeps its width, so the columns after it do
    // not move.
    const Row rows[] = {
        // -30.25 is exact in binary: the half rounds away from zero.
        {"dark sky, azimuth rounding to 360",
         {45.04, 359.96, 1.41421, -30.25, 90.0, 0.5, false},
         " +45.0    0.0     1.41    -30.3      90.0      0.50"},
        {"just below the horizon: no air mass, no minus zero",
         {-0.04, 12.34, std::nullopt, -0.04, 0.04, 1.0, false},
         "  +0.0   12.3              +0.0       0.0      1.00"},
        {"low in twilight",
         {2.96, 95.0, 16.104, -8.75, 179.96, 0.004, false},
         "  +3.0   95.0    16.10     -8.8     180.0      0.00"},
        // 177.45 is 177.449999999999989 to 18 digits: it rounds down.
        {"below the horizon, Sun up",
         {-62.46, 177.45, std::nullopt, 12.0, 93.44, 0.551, false},
         " -62.5  177.4             +12.0      93.4      0.55"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string columns = StationColumns(row.View);
        EXPECT_EQ(columns, row.Expected);
        EXPECT_EQ(columns.size(), StationColumnsHeader().size());
    }
}

// JSON gets the values unrounded: the azimuth 359.96 stays as it is, where the text shows 0.0. The
// airmass is null rather than left out, so a reader finds the same six members in each row.
TEST(StationText, JsonHasTheSixMembersAndNullAirmassBelowTheHorizon)
{
    const StationView above{45.04, 359.96, 1.41421, -30.25, 90.0, 0.5, false};
    EXPECT_EQ(StationJson(above).dump(), R"({"altitude":45.04,"azimuth":359.96,"airmass":1.41421,"sunAltitude":-30.25,)"
                                         R"("moonSeparation":90.0,"moonIllumination":0.5})");
    const StationView below{-1.5, 10.0, std::nullopt, 5.0, 20.0, 0.25, false};
    EXPECT_EQ(StationJson(below).dump(), R"({"altitude":-1.5,"azimuth":10.0,"airmass":null,"sunAltitude":5.0,)"
                                         R"("moonSeparation":20.0,"moonIllumination":0.25})");
}

TEST(StationText, NightSummaryLines)
{
    trasel::testing::PinSettings();
    const Observatory station{"568", 204.5278, 0.94171, 0.33725, "Maunakea"};
    // 44506.25 is 06/11/2021 06:00:00; one hour is 1/24.
    constexpr double day = 44506.0, hour = 1.0 / 24;
    struct Row {
        const char* Name;
        NightSummary Night;
        std::vector<std::string> Expected;
    };
    // The flag after a pair of crossings matters when both are missing: true says that the Sun
    // stays above the limit, false that it stays below. With one crossing missing, a dash takes
    // its place. The line with the highest altitude is dropped when there is none.
    const Row rows[] = {
        {"one spell",
         {day - 0.1,
          day + 0.9,
          {20.0, -12.0},
          {day + 4.5 * hour, day + 15.5 * hour, false},
          {day + 5 * hour, day + 15 * hour, false},
          {{day + 6 * hour, day + 15.5 * hour}},
          85.64,
          day + 11 * hour,
          false},
         {"Night at 568 Maunakea (times UTC):",
          "  nautical twilight ends 06/11/2021 04:30:00, begins 06/11/2021 15:30:00",
          "  astronomical twilight ends 06/11/2021 05:00:00, begins 06/11/2021 15:00:00",
          "  above 20.0 deg with the Sun below -12.0 deg: 06/11/2021 06:00:00 to 06/11/2021 15:30:00",
          "  highest 85.6 deg at 06/11/2021 11:00:00"}},
        {"midsummer, nothing observable",
         {day - 0.1,
          day + 0.9,
          {30.0, -18.0},
          {std::nullopt, std::nullopt, true},
          {std::nullopt, std::nullopt, true},
          {},
          std::nullopt,
          std::nullopt,
          false},
         {"Night at 568 Maunakea (times UTC):", "  nautical twilight: the Sun stays above -12.0 deg all night",
          "  astronomical twilight: the Sun stays above -18.0 deg all night",
          "  above 30.0 deg with the Sun below -18.0 deg: not in this night"}},
        {"polar night, dawn only",
         {day - 0.1,
          day + 0.9,
          {20.0, -12.0},
          {std::nullopt, std::nullopt, false},
          {std::nullopt, day + 2 * hour, false},
          {{day - 0.1, day + 0.9}},
          40.0,
          day - 0.1,
          false},
         {"Night at 568 Maunakea (times UTC):", "  nautical twilight: the Sun stays below -12.0 deg all night",
          "  astronomical twilight ends -, begins 06/11/2021 02:00:00",
          "  above 20.0 deg with the Sun below -12.0 deg: 05/11/2021 21:36:00 to 06/11/2021 21:36:00",
          "  highest 40.0 deg at 05/11/2021 21:36:00"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(NightSummaryLines(station, row.Night), row.Expected);
    }
}

// Missing crossings and a missing highest altitude stay as null members, while no observable spell
// is an empty array. JSON does not tell whether the Sun stayed above or below a limit.
TEST(StationText, NightJsonGivesNullForMissingCrossings)
{
    const NightSummary night{44505.9,
                             44506.9,
                             {20.0, -12.0},
                             {44506.25, std::nullopt, false},
                             {std::nullopt, std::nullopt, true},
                             {},
                             std::nullopt,
                             std::nullopt,
                             false};
    EXPECT_EQ(NightJson(night).dump(),
              R"({"windowStart":"2021-11-05T21:36:00.000Z","windowEnd":"2021-11-06T21:36:00.000Z",)"
              R"("minAltitude":20.0,"maxSunAltitude":-12.0,"nauticalDusk":"2021-11-06T06:00:00.000Z",)"
              R"("nauticalDawn":null,"astronomicalDusk":null,"astronomicalDawn":null,"observable":[],)"
              R"("highestAltitude":null,"highestTime":null})");
}

}  // namespace
}  // namespace trasel::cli
