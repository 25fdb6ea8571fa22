/*
 * Runs the observer with SkipNonPositions set and checks what it reports for lines that hold no
 * position of their own. RunWith pins the settings, catches both output streams and returns them
 * with the outcome, so the messages can be compared whole and in order.
 */
#include "tests/cli/run_capture.h"

namespace trasel::cli {
namespace {

using testing::Record;

// The radar record is named and passed over, and the two optical positions left are just enough
// for a line, so the run still lists. The leading line break in the search ties the designation to
// the start of a row.
TEST(SkipNonPositions, SkippedFirstLineStillGivesTheDesignation)
{
    const std::vector<std::string> lines = {
        Record("2001 RX", "2011 01 09.00000", "05 34 31.94", "+22 00 52.2", 'R'),
        Record("2001 RX", "2011 01 09.50000", "05 34 41.94", "+22 00 52.2"),
        Record("2001 RX", "2011 01 10.00000", "05 34 51.94", "+22 00 52.2"),
    };
    ObserverOptions options;
    options.SkipNonPositions = true;
    const testing::RunResult result = testing::RunWith(
        lines, options, testing::MakeRunSettings("10/01/2011", "06:00:00", "01", StepUnit::Hours, "003"));
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed);
    EXPECT_EQ(result.Err,
              "trasel-cli: line 1 skipped: radar record, no position (column 15 'R')\n"
              "trasel-cli: 2 observations used\n");
    EXPECT_NE(result.Out.find("\n2001 RX  10/01/2011 06:00:00  "), std::string::npos) << result.Out;
}

TEST(SkipNonPositions, WiseExcerptKeepsItsTwelvePositions)
{
    // 12 satellite pairs and a deprecated duplicate of the second position (x), left out.
    const std::vector<std::string> lines = testing::ReadFixture("j4767-wise-excerpt.txt");
    ObserverOptions options;
    options.SkipNonPositions = true;
    const testing::RunResult result = testing::RunWith(
        lines, options, testing::MakeRunSettings("28/03/2010", "06:00:00", "01", StepUnit::Hours, "003"));
    // The expected messages are built from the fixture itself: index 14 is column 15, and line
    // numbers count from 1. Lines with any other letter add nothing, so an unexpected skip fails
    // the comparison.
    std::string expected;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i][14] == 's')
            expected += "trasel-cli: line " + std::to_string(i + 1) +
                        " skipped: second line of a satellite record (column 15 's')\n";
        else if (lines[i][14] == 'x')  // the fifth: a deprecated duplicate of the third
            expected +=
                "trasel-cli: line " + std::to_string(i + 1) + " skipped: deprecated observation (column 15 'x')\n";
    // The count follows the skip messages, and the note on digits comes last.
    expected += "trasel-cli: 12 observations used\n" + testing::kDigitsNoteLine;
    EXPECT_EQ(result.Err, expected);
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed);
}

}  // namespace
}  // namespace trasel::cli
