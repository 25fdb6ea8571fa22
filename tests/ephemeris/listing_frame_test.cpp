/*
 * Runs the listing calculation with a sink that keeps its numbers, then checks them against the
 * text lines of the same listing. ReportFor feeds observation lines to a TrackAccumulator, lets
 * WriteListing drive a ListingReport, and returns what was recorded. ExpectReportMatchesListing
 * formats the recorded doubles again and compares them with the texts in each row and with the
 * lines from WindowListing. The tests call PinSettings first, before any settings are made or
 * read. The last test calls WriteListing directly, because ReportFor expects a listing that runs
 * to its end.
 */
#include "ephemeris/listing_frame.h"
#include "tests/support/record_lines.h"

#include "anglemath/anglemath.h"

namespace trasel {
namespace {

using namespace trasel::testing;

// What the listing's steps gave, step by step.
struct ListingReport : ListingSink {
    void Begin(const MotionFit&, const RunStart&, double speed) override
    {
        Speed = speed;
        Steps += "begin ";
    }
    void Counted(std::int32_t, std::int64_t rows) override
    {
        RowCount = rows;
        Steps += "count ";
    }
    // Rows leave no mark in Steps, so the expected step text is the same for 0 rows as for 49.
    void Row(const ListingRow& row) override { Rows.push_back(row); }
    void End() override { Steps += "end"; }

    std::string Designation;
    double Speed = 0;
    // Rows.size() can never equal -1, so the comparison in ReportFor fails if Counted was not
    // called.
    std::int64_t RowCount = -1;
    std::vector<ListingRow> Rows;
    std::string Steps;
};

// Uses EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
// value. The report therefore comes back even after a failed check, and callers assert the row
// count before they index Rows.
ListingReport ReportFor(const std::vector<std::string>& lines, const RunSettings& settings)
{
    TrackAccumulator track;
    for (std::size_t i = 0; i < lines.size(); ++i)
        track.AddLine(i, lines[i], lines[i].size());
    ListingReport report;
    report.Designation = track.Designation();
    // The start is handed over as a callable, so it is read when WriteListing asks for it and a
    // bad date fails inside that call.
    EXPECT_EQ(WriteListing(
                  track, [&settings] { return ReadRunStart(settings); }, settings, report),
              ListingOutcome::Listed);
    EXPECT_EQ(report.Steps, "begin count end");
    EXPECT_EQ(report.RowCount, static_cast<std::int64_t>(report.Rows.size()));
    return report;
}

// The report's numbers, written the way the listing writes them, must give
// the listing's own texts: the same T0, unwrap, fit, offsets and positions.
void ExpectReportMatchesListing(const ListingReport& report, const std::vector<std::string>& listing)
{
    // Five lines stand besides the rows: two before them and three after. With 49 rows the listing
    // has 54 lines, row 0 is at index 2 and row 48 at index 50. The assertion keeps the indexing
    // below in range, but it leaves this helper only, not the calling test.
    ASSERT_EQ(listing.size(), report.Rows.size() + 5);
    EXPECT_EQ(listing[0], "Velocidad aparente: " + FormatNumber("0.00", report.Speed) + " \"/min");
    for (const ListingRow& row : report.Rows) {
        SCOPED_TRACE(row.Index);
        EXPECT_EQ(row.TimeText, FormatDateTime("dd/mm/yyyy hh:mm:ss", row.Time));
        // Positions are in degrees and the text functions take radians; the product is stored as a
        // double before it is formatted.
        EXPECT_EQ(row.RaText, RAToText(1, StoreDouble(row.Position.RightAscension * kDegToRad)));
        EXPECT_EQ(row.DecText, DecToText(1, StoreDouble(row.Position.Declination * kDegToRad)));
        EXPECT_EQ(listing[static_cast<std::size_t>(row.Index) + 2],
                  report.Designation + "  " + row.TimeText + "  " + row.RaText + "  " + row.DecText);
    }
}

TEST(ListingFrame, RealTrackletRowsAgreeWithTheListing)
{
    PinSettings();
    const std::vector<std::string> all = ReadFixture("tracklets-23662-65558.obs");
    // The fixture must hold at least six lines, or this range runs past its end.
    const std::vector<std::string> lines(all.begin(), all.begin() + 6);
    const RunSettings settings = MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "048");
    // A count of 48 gives rows 0 to 48, so 49 rows; 48 steps of one hour end exactly two days
    // after the start.
    const ListingReport report = ReportFor(lines, settings);
    EXPECT_EQ(report.Designation, "23662");
    ASSERT_EQ(report.Rows.size(), 49u);
    EXPECT_EQ(report.Rows[0].TimeText, "13/11/2025 18:00:00");
    EXPECT_EQ(report.Rows[48].TimeText, "15/11/2025 18:00:00");
    ExpectReportMatchesListing(report, WindowListing(lines, settings));
}

TEST(ListingFrame, ZeroHoursCrossingAgreesWithTheListing)
{
    // Predicted right ascensions run below 0h: the unwrap here and in the
    // calculation must be the same for the texts to agree.
    PinSettings();
    const std::vector<std::string> lines = ReadFixture("holman-0h-crossing.txt");
    const RunSettings settings = MakeRunSettings("22/08/2003", "00:00:00", "01", StepUnit::Days, "020");
    const ListingReport report = ReportFor(lines, settings);
    ASSERT_EQ(report.Rows.size(), 21u);
    // The change of sign shows that the window really spans 0h; without it the texts could agree
    // with no crossing tested.
    EXPECT_GT(report.Rows.front().Position.RightAscension, 0.0);
    EXPECT_LT(report.Rows.back().Position.RightAscension, 0.0);
    ExpectReportMatchesListing(report, WindowListing(lines, settings));
}

TEST(ListingFrame, NegativeCountHasNoRows)
{
    PinSettings();
    const std::vector<std::string> all = ReadFixture("tracklets-23662-65558.obs");
    const std::vector<std::string> lines(all.begin(), all.begin() + 6);
    // Rows number the count plus one, so -1 gives none, while the listing keeps its five other
    // lines.
    const RunSettings settings = MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "-01");
    EXPECT_TRUE(ReportFor(lines, settings).Rows.empty());
    EXPECT_EQ(WindowListing(lines, settings).size(), 5u);
}

// Each step's failure comes where the step stands: nothing is begun before
// the fit and the start are known; the count is read after the output began.
TEST(ListingFrame, StepsStopWhereTheirFailureArises)
{
    PinSettings();
    const std::vector<std::string> all = ReadFixture("tracklets-23662-65558.obs");
    const std::vector<std::string> six(all.begin(), all.begin() + 6);
    const struct {
        const char* name;
        std::vector<std::string> lines;
        RunSettings settings;
        // False does not mean success here: the call must then return TooFewObservations.
        bool throws;
        std::string steps;
    } rows[] = {
        {"one observation",
         {all[0]},
         MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "003"),
         false,
         ""},
        {"a bad start date", six, MakeRunSettings("31/02/2025", "18:00:00", "01", StepUnit::Hours, "003"), true, ""},
        {"a bad count", six, MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "x"), true, "begin "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TrackAccumulator track;
        for (std::size_t i = 0; i < row.lines.size(); ++i)
            track.AddLine(i, row.lines[i], row.lines[i].size());
        // Declared outside the lambda so that the steps taken before an exception can still be
        // examined.
        ListingReport report;
        const auto list = [&] {
            return WriteListing(
                track, [&row] { return ReadRunStart(row.settings); }, row.settings, report);
        };
        if (row.throws)
            EXPECT_ANY_THROW(list());
        else
            EXPECT_EQ(list(), ListingOutcome::TooFewObservations);
        EXPECT_EQ(report.Steps, row.steps);
        EXPECT_TRUE(report.Rows.empty());
    }
}

}  // namespace
}  // namespace trasel
