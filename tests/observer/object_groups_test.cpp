/*
 * Checks how records are gathered into objects: first the key taken from a single line, then whole
 * runs with one listing per object. Lines with equal keys join one group even when other objects
 * stand between them, and the groups are listed in the order of their first lines.
 */
#include "observer_test_support.h"

namespace trasel::observer {
namespace {

using testing::Record;

// The key of a record's object: its number in columns 1-5 when it has one,
// whatever stands in 6-12; else the designation in 6-12.
TEST(ObjectGroups, KeyIsTheNumberElseTheDesignation)
{
    // A key from columns 6-12 starts with a blank, which keeps it apart from the number keys here.
    // With nothing in 1-12 that blank is all that remains.
    const struct {
        const char* name;
        std::string line;
        std::string key;
    } rows[] = {
        {"numbered", Record("03666", "2003 08 22.00000", "00 00 00.00", "+00 00 00.0"), "03666"},
        {"numbered with its provisional designation", Record("03666J38W00Q", "2003 08 22.00000", "00 00 00.00", "+00 00 00.0"), "03666"},
        {"numbered with a temporary designation", Record("j4767K10F61M", "2010 03 28.00000", "00 00 00.00", "+00 00 00.0"), "j4767"},
        {"provisional only", Record("     K10F61M", "2010 03 28.00000", "00 00 00.00", "+00 00 00.0"), " K10F61M"},
        {"nothing in 1-12", Record("", "2010 03 28.00000", "00 00 00.00", "+00 00 00.0"), " "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ObjectKey(row.line), row.key);
    }
}

// (3666) under three spellings is one object, listed under the first line's
// designation; a provisional designation alone is another object.
TEST(ObjectGroups, SpellingsOfOneNumberedObjectAreOneObject)
{
    // The two objects alternate, so grouping neighbouring lines would not be enough. The third
    // spelling pads the number with blanks.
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
    EXPECT_EQ(result.Err, "");
    const std::vector<std::string> holman = {lines[0], lines[2], lines[4]};
    const std::vector<std::string> other = {lines[1], lines[3]};
    // One empty line separates the listings, with none after the last.
    EXPECT_EQ(result.Out, testing::PlainListing(holman, testing::kThreeHours) + "\n" +
                              testing::PlainListing(other, testing::kThreeHours));
}

TEST(ObjectGroups, NoObservationLinesGiveThePlainMessage)
{
    // None of these is a record; the last is one character short of 80. With no group there is no
    // object to name, so the message stands without a prefix.
    const std::vector<std::string> lines = {"", "COD 500", std::string(79, 'x')};
    ObserverOptions options;
    options.EachObject = true;
    const testing::RunResult result = testing::RunWith(lines, options);
    EXPECT_EQ(result.Outcome, ObserverOutcome::TooFewObservations);
    EXPECT_EQ(result.Err, "Se necesitan al menos dos observaciones\n");
}

}  // namespace
}  // namespace trasel::observer
