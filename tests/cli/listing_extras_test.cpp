#include "tests/cli/run_capture.h"

namespace trasel::cli {
namespace {

using testing::Record;

// One degree a day eastward at dec 0 from two observations a day apart; rows
// at 0, 12 and 24 hours after the first. Rates 2.5 "/min east (PA 90); the
// floor 0.5" with mean time 0.5 and scatter 0.5 gives 0.5 sqrt(1/2 + (w -
// 0.5)^2 / 0.5): 0.50, 0.35, 0.50. The motion of 3600"/day half a day from
// the middle of the one-day arc adds 3600 (0.04 * 0.5 / 2 + 0.003 * 0.25) =
// 38.7" in RA and 3600 * 0.00075 = 2.7" in Dec in quadrature: sqrt(0.25 +
// 38.7^2) = 38.70, sqrt(0.25 + 2.7^2) = 2.75; with the floor 2: 38.75, 3.36.
class ListingExtras : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::PinSettings();
        lines = {Record("2011 AB", "2011 01 09.00000", "00 00 00.00", "+00 00 00.0"),
                 Record("2011 AB", "2011 01 10.00000", "00 04 00.00", "+00 00 00.0")};
        listing = testing::WindowListing(lines, settings);
    }
    // The run's standard output with these extras, line by line.
    std::vector<std::string> ListingWithExtras(const ObserverExtras& extras) const
    {
        ObserverOptions options;
        options.Extras = extras;
        return testing::Lines(testing::RunWith(lines, options, settings).Out);
    }
    const RunSettings settings = testing::MakeRunSettings("09/01/2011", "00:00:00", "12", StepUnit::Hours, "002");
    std::vector<std::string> lines;
    std::vector<std::string> listing;  // the window's own
};

TEST_F(ListingExtras, NothingAskedLeavesTheListing)
{
    EXPECT_EQ(ListingWithExtras(ObserverExtras{}), listing);
}

TEST_F(ListingExtras, ColumnsFollowTheDeclination)
{
    const struct {
        const char* name;
        ObserverExtras extras;
        const char* suffixes[3];
    } rows[] = {
        {"rates", {true, false, false, 0.5L}, {"  +2.50  +0.00  90.0", "  +2.50  +0.00  90.0", "  +2.50  +0.00  90.0"}},
        {"uncertainty", {false, false, true, 0.5L}, {"  24.76  9.97", "  0.35  0.35", "  24.76  9.97"}},
        {"both, rates first",
         {true, false, true, 0.5L},
         {"  +2.50  +0.00  90.0  24.76  9.97", "  +2.50  +0.00  90.0  0.35  0.35",
          "  +2.50  +0.00  90.0  24.76  9.97"}},
        {"a larger floor", {false, false, true, 2.0L}, {"  24.84  10.16", "  1.41  1.41", "  24.84  10.16"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> extended = ListingWithExtras(row.extras);
        ASSERT_EQ(extended.size(), listing.size() + 1);
        // The names of the added columns, the line before the rows.
        EXPECT_EQ(extended[2].substr(0, listing[2].size() + 2), std::string(listing[2].size() + 2, ' '));
        extended.erase(extended.begin() + 2);
        for (std::size_t i = 0; i < extended.size(); ++i) {
            SCOPED_TRACE(i);
            if (i >= 2 && i <= 4)
                EXPECT_EQ(extended[i], listing[i] + row.suffixes[i - 2]);
            else
                EXPECT_EQ(extended[i], listing[i]);
        }
    }
}

TEST_F(ListingExtras, ResidualTableComesAfterTheListing)
{
    const std::vector<std::string> extended = ListingWithExtras({false, true, false, 0.5L});
    ASSERT_EQ(extended.size(), listing.size() + 6);
    EXPECT_TRUE(std::equal(listing.begin(), listing.end(), extended.begin()));
    const std::vector<std::string> table(extended.begin() + static_cast<std::ptrdiff_t>(listing.size()),
                                         extended.end());
    const std::vector<std::string> expected = {
        "",
        "Residuals, observed - fitted (\"): RA*cos(Dec), Dec",
        "09/01/2011 00:00:00  500  +0.00  +0.00",
        "10/01/2011 00:00:00  500  +0.00  +0.00",
        "RMS (\"): RA*cos(Dec) 0.00  Dec 0.00  total 0.00",
        "Note: linearity not judged: two observations fit exactly and cannot show curvature.",
    };
    EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace trasel::cli
