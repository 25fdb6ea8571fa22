#include "tests/cli/run_capture.h"

namespace trasel::cli {
namespace {

using testing::Record;

// (3666) under three spellings is one object, listed under the first line's
// designation; a provisional designation alone is another object.
TEST(ObjectGroups, SpellingsOfOneNumberedObjectAreOneObject)
{
    const std::vector<std::string> lines = {
        Record("03666", "2003 08 22.10000", "00 10 00.00", "+05 00 00.0"),
        Record("     K10F61M", "2010 03 28.00000", "01 00 00.00", "+10 00 00.0"),
        Record("03666J38W00Q", "2003 08 23.10000", "00 09 40.00", "+04 55 00.0"),
        Record("     K10F61M", "2010 03 29.00000", "01 01 00.00", "+10 01 00.0"),
        Record("03666       ", "2003 08 24.10000", "00 09 20.00", "+04 50 00.0"),
    };
    ObserverOptions options;
    options.EachObject = true;
    const testing::RunResult result = testing::RunWith(lines, options);
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed);
    // Rows years from both arcs: warnings only, each naming its object.
    for (const std::string& line : testing::Lines(result.Err))
        EXPECT_TRUE(line.starts_with("trasel-cli: warning: 03666: ") ||
                    line.starts_with("trasel-cli: warning: K10F61M: "))
            << line;
    const std::vector<std::string> holman = {lines[0], lines[2], lines[4]};
    const std::vector<std::string> other = {lines[1], lines[3]};
    EXPECT_EQ(result.Out, testing::EachObjectListing({testing::PlainListing(holman, testing::kThreeHours),
                                                      testing::PlainListing(other, testing::kThreeHours)}));
}

TEST(ObjectGroups, NoObservationLinesGiveThePlainMessage)
{
    const std::vector<std::string> lines = {"", "COD 500", std::string(79, 'x')};
    ObserverOptions options;
    options.EachObject = true;
    const testing::RunResult result = testing::RunWith(lines, options);
    EXPECT_EQ(result.Outcome, ObserverOutcome::TooFewObservations);
    EXPECT_EQ(result.Err, "Se necesitan al menos dos observaciones\n");
}

}  // namespace
}  // namespace trasel::cli
