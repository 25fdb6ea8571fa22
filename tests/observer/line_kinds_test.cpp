/*
 * Checks how column 15 of an 80-column record separates positions from lines that hold none, first
 * on single lines and then through whole runs that skip them. A skipped line is reported on
 * standard error with its number and reason, and the count of observations used follows. The
 * listing is made from the lines that remain.
 */
#include "observer_test_support.h"

namespace trasel::observer {
namespace {

using testing::Record;

struct KindRow {
    const char* name;
    std::string line;
    const char* reason;  // nullptr: a position
};

TEST(LineKinds, ColumnFifteenDecides)
{
    const std::string ccd = Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'C');
    // One character short of a record, so the length has to be tested before column 15, where this
    // line still has its 's'.
    std::string shortSecondLine = Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 's');
    shortSecondLine.pop_back();
    // Letter case alone does not decide: 's', 'v' and 'r' mark second lines, but 'x' is a
    // position, and capital 'R' is refused while 'S' and 'V' are kept.
    const KindRow rows[] = {
        {"CCD", ccd, nullptr},
        {"satellite first line", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'S'), nullptr},
        {"roving first line", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'V'), nullptr},
        {"replaced discovery", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'x'), nullptr},
        {"blank type", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", ' '), nullptr},
        {"satellite second line", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 's'),
         "second line of a satellite record (column 15 's')"},
        {"roving second line", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'v'),
         "second line of a roving-observer record (column 15 'v')"},
        {"radar second line", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'r'),
         "second line of a radar record (column 15 'r')"},
        {"radar", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'R'),
         "radar record, no position (column 15 'R')"},
        {"79 characters are no observation at all", shortSecondLine, nullptr},
        {"empty line", "", nullptr},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<std::string> reason = NonPositionReason(row.line, row.line.size());
        // The message reads *reason when the check fails, and then it does hold a value.
        if (row.reason == nullptr)
            EXPECT_FALSE(reason.has_value()) << *reason;
        else
            EXPECT_EQ(reason.value_or("(none)"), row.reason);
    }
}

TEST(LineKinds, SkippedFirstLineStillGivesTheDesignation)
{
    // Skipping the radar line leaves two positions, the fewest a fit accepts.
    const std::vector<std::string> lines = {
        Record("2001 RX", "2011 01 09.00000", "05 34 31.94", "+22 00 52.2", 'R'),
        Record("2001 RX", "2011 01 09.50000", "05 34 41.94", "+22 00 52.2"),
        Record("2001 RX", "2011 01 10.00000", "05 34 51.94", "+22 00 52.2"),
    };
    ObserverOptions options;
    options.SkipNonPositions = true;
    const testing::RunResult result = testing::RunWith(lines, options);
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed);
    EXPECT_EQ(result.Err, "trasel-cli: line 1 skipped: radar record, no position (column 15 'R')\n"
                          "trasel-cli: 2 observations used\n");
    // The leading line break ties the designation to the start of a listing line.
    EXPECT_NE(result.Out.find("\n2001 RX  13/11/2025 18:00:00  "), std::string::npos) << result.Out;
}

TEST(LineKinds, WiseExcerptKeepsItsThirteenPositions)
{
    // 12 satellite pairs and one replaced discovery line (x), which is a position.
    const std::vector<std::string> lines = testing::ReadFixture("j4767-wise-excerpt.txt");
    ObserverOptions options;
    options.SkipNonPositions = true;
    const testing::RunResult result = testing::RunWith(lines, options);
    std::string expected;
    // Messages are expected in file order and count lines from 1, while column 15 is index 14. The
    // 12 pairs and one single line make 25 lines, of which 12 are skipped and 13 used.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i][14] == 's')
            expected += "trasel-cli: line " + std::to_string(i + 1) +
                        " skipped: second line of a satellite record (column 15 's')\n";
    expected += "trasel-cli: 13 observations used\n";
    EXPECT_EQ(result.Err, expected);
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed);
}

}  // namespace
}  // namespace trasel::observer
