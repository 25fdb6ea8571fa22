/*
 * Checks how text settings become a start, a step in days and a count, how ListingRows turns these
 * and a fit into rows, and how fast the fitted motion appears. Times are day numbers with the time
 * of day as a fraction. Schedule and row values are compared exactly; the speed is allowed a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ephemeris/listing_rows.h"
#include "tests/support/pinned_settings.h"

namespace trasel {
namespace {

class ListingRowsTest : public testing_support::PinnedSettingsTest {};

RunSettings Settings(std::string date, std::string time, std::string step, StepUnit unit, std::string count)
{
    // The count goes before the unit here, unlike in the parameter list. Four of the members are
    // given as strings, so a swap among them would still compile.
    return {std::move(date), std::move(time), std::move(step), std::move(count), unit};
}

struct ScheduleRow {
    const char* name;
    RunSettings settings;
    DateTimeValue start;
    double step;
    std::int32_t count;
};

TEST_F(ListingRowsTest, StartAndStepAndCountAreReadAsTheSettingsSay)
{
    // One hour is 1/24 day and one minute 1/1440; two days stay 2.0. The comparison is exact, so a
    // change in where the division is rounded can show in the last digit. The count comes back as
    // written, -1 included, and is not the number of rows.
    const ScheduleRow rows[] = {
        {"window's initial values", Settings("09/01/2011", "00:00:00", "01", StepUnit::Hours, "048"), 40552.0,
         0x1.5555555555555p-5, 48},
        {"minutes: /24 then /60 in extended", Settings("09/01/2011", "12:00:00", "01", StepUnit::Minutes, "000"),
         40552.5, 0x1.6c16c16c16c17p-11, 0},
        {"days", Settings("09/01/2011", "06:00:00", "02", StepUnit::Days, "-01"), 40552.25, 2.0, -1},
    };
    for (const ScheduleRow& row : rows) {
        SCOPED_TRACE(row.name);
        const RunStart start = ReadRunStart(row.settings);
        EXPECT_EQ(start.Start, row.start);
        EXPECT_EQ(start.Step, row.step);
        EXPECT_EQ(ReadRowCount(row.settings), row.count);
    }
    EXPECT_THROW(ReadRunStart(Settings("31/02/2011", "00:00:00", "01", StepUnit::Hours, "048")), EConvertError);
    EXPECT_THROW(ReadRowCount(Settings("09/01/2011", "00:00:00", "01", StepUnit::Hours, "4 8")), EConvertError);
}

TEST_F(ListingRowsTest, RowsAreOffsetFromTheTimeOrigin)
{
    // The start lies 0.25 day after the fit's origin, so row 3 has offset 0.25 + 3 * 0.25 = 1.0,
    // right ascension 100 + 1.0 * 1 = 101 and declination 10 - 1.0 * 2 = 8.
    ListingRows listing(MotionFit{40552.25, 1.0, 100.0, -2.0, 10.0}, RunStart{40552.5, 0.25}, 4);
    std::vector<ListingRow> made;
    for (ListingRow row; listing.Next(row);)
        made.push_back(row);
    // A count of 4 makes rows 0 to 4. The assertion also protects the indexing by k below.
    ASSERT_EQ(made.size(), 5u);
    const struct {
        std::int64_t k;
        double offset, time, ra, dec;
    } rows[] = {{0, 0.25, 40552.5, 100.25, 9.5}, {3, 1.0, 40553.25, 101.0, 8.0}, {4, 1.25, 40553.5, 101.25, 7.5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.k);
        const ListingRow& made_row = made[static_cast<std::size_t>(row.k)];
        EXPECT_EQ(made_row.Index, row.k);
        EXPECT_EQ(made_row.Offset, row.offset);
        EXPECT_EQ(made_row.Time, row.time);
        EXPECT_EQ(made_row.Position.RightAscension, row.ra);
        EXPECT_EQ(made_row.Position.Declination, row.dec);
    }
}

TEST_F(ListingRowsTest, ApparentSpeedOfTheListing)
{
    // 1 deg/day is 2.5 "/min; east-west it shrinks by cos(dec).
    const struct {
        const char* name;
        MotionFit fit;
        double speed;
    } rows[] = {
        {"RA at dec 0", {40552.0, 1.0, 0.0, 0.0, 0.0}, 2.5},
        {"RA at dec 60", {40552.0, 1.0, 0.0, 0.0, 60.0}, 1.25},
        {"Dec alone", {40552.0, 0.0, 0.0, 1.0, 0.0}, 2.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Where right ascension moves, the declination slope is 0, so the declination stays at its
        // intercept and cos(dec) is 1 or 0.5. The tolerance absorbs the rounding of the cosine.
        EXPECT_NEAR(ApparentSpeed(40552.0, row.fit), row.speed, 1e-9);
    }
}

}  // namespace
}  // namespace trasel
