/*
 * Checks which observation lines are turned away for their kind, and with what words. A table
 * pairs lines, built alike but for column 15 or cut short, with the exact reason expected, and one
 * loop puts each through NonPositionReason. Getting no reason does not prove that a line holds a
 * position: a line too short to be an observation gets none either.
 */
#include "records/line_kinds.h"
#include "tests/support/record_lines.h"

namespace trasel::records {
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
    // At full length an 's' in column 15 is refused as a second line. Taking one character off
    // leaves 79, and the expected result turns to no reason, so the length counts before the
    // letter does.
    std::string shortSecondLine = Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 's');
    shortSecondLine.pop_back();
    const KindRow rows[] = {
        {"CCD", ccd, nullptr},
        {"satellite first line", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'S'), nullptr},
        {"roving first line", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'V'), nullptr},
        {"deprecated", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'x'),
         "deprecated observation (column 15 'x')"},
        {"deprecated, capital", Record("00433", "2011 10 23.34124", "06 53 03.49", "+46 43 06.6", 'X'),
         "deprecated observation (column 15 'X')"},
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
        // The streamed *reason is evaluated only when the expectation fails, which is just when
        // there is a value to read.
        if (row.reason == nullptr)
            EXPECT_FALSE(reason.has_value()) << *reason;
        else
            EXPECT_EQ(reason.value_or("(none)"), row.reason);
    }
}

}  // namespace
}  // namespace trasel::records
