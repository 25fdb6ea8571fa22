/*
 * Compares two paths over the same lines and settings: the report, which keeps numbers beside
 * their texts, and the listing that the calculation writes. The shared check formats the report's
 * numbers again and expects the listing's exact lines, so a difference in the fit or in rounding
 * shows once it reaches a printed digit.
 */
#include "observer_test_support.h"

#include "anglemath/umath.h"

namespace trasel::observer {
namespace {

// The report's numbers, written the way the listing writes them, must give
// the listing's own texts: the same T0, unwrap, fit, offsets and positions.
void ExpectReportMatchesListing(const ObjectReport& report, const std::vector<std::string>& listing)
{
    // Five lines of the listing are not rows. The sizes must agree before the loop indexes the
    // listing, hence ASSERT.
    ASSERT_EQ(listing.size(), report.Rows.size() + 5);
    EXPECT_EQ(listing[0], "Velocidad aparente: " + FormatNumber("0.00", report.Speed) + " \"/min");
    for (const ListingRow& row : report.Rows) {
        SCOPED_TRACE(row.Index);
        EXPECT_EQ(row.TimeText, FormatDateTime("dd/mm/yyyy hh:mm:ss", row.Time));
        // The report holds degrees while the text functions take radians, rounded to double first.
        EXPECT_EQ(row.RaText, RAToText(1, StoreDouble(row.Position.RightAscension * kDegToRad)));
        EXPECT_EQ(row.DecText, DecToText(1, StoreDouble(row.Position.Declination * kDegToRad)));
        EXPECT_EQ(listing[static_cast<std::size_t>(row.Index) + 2],
                  report.Track.Designation + "  " + row.TimeText + "  " + row.RaText + "  " + row.DecText);
    }
}

TEST(ListingReport, RealTrackletRowsAgreeWithTheListing)
{
    testing::PinSettings();
    const std::vector<std::string> all = testing::ReadFixture("tracklets-23662-65558.obs");
    const std::vector<std::string> lines(all.begin(), all.begin() + 6);
    const RunSettings settings = testing::MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "048");
    const ObjectReport report = testing::ReportFor(lines, settings);
    EXPECT_EQ(report.Track.Designation, "23662");
    // Both ends are listed: 48 hourly steps give 49 rows, the last exactly two days after the
    // first.
    ASSERT_EQ(report.Rows.size(), 49u);
    EXPECT_EQ(report.Rows[0].TimeText, "13/11/2025 18:00:00");
    EXPECT_EQ(report.Rows[48].TimeText, "15/11/2025 18:00:00");
    ExpectReportMatchesListing(report, testing::WindowListing(lines, settings));
}

TEST(ListingReport, ZeroHoursCrossingAgreesWithTheListing)
{
    // Predicted right ascensions run below 0h: the unwrap here and in the
    // calculation must be the same for the texts to agree.
    testing::PinSettings();
    const std::vector<std::string> lines = testing::ReadFixture("holman-0h-crossing.txt");
    const RunSettings settings = testing::MakeRunSettings("22/08/2003", "00:00:00", "01", StepUnit::Days, "020");
    const ObjectReport report = testing::ReportFor(lines, settings);
    ASSERT_EQ(report.Rows.size(), 21u);
    // The report keeps the fitted value below zero rather than adding 360, so the sign change
    // proves that this track crosses 0h.
    EXPECT_GT(report.Rows.front().Position.RightAscension, 0.0);
    EXPECT_LT(report.Rows.back().Position.RightAscension, 0.0);
    ExpectReportMatchesListing(report, testing::WindowListing(lines, settings));
}

TEST(ListingReport, NegativeCountHasNoRows)
{
    testing::PinSettings();
    const std::vector<std::string> all = testing::ReadFixture("tracklets-23662-65558.obs");
    const std::vector<std::string> lines(all.begin(), all.begin() + 6);
    const RunSettings settings = testing::MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "-01");
    EXPECT_TRUE(testing::ReportFor(lines, settings).Rows.empty());
    // These are the same five lines that frame a listing with rows.
    EXPECT_EQ(testing::WindowListing(lines, settings).size(), 5u);
}

}  // namespace
}  // namespace trasel::observer
