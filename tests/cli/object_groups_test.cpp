/*
 * Checks how observation lines are sorted into objects when each object is listed on its own. The
 * expected output is built by listing each object's lines alone with PlainListing and joining the
 * results with EachObjectListing, so grouping must neither change a listing nor lose a line.
 * Objects come in the order of their first line, and lines keep their order within an object.
 * Input without observations must end in the plain message for too few of them.
 */
#include <functional>

#include "tests/cli/run_capture.h"

namespace trasel::cli {
namespace {

using testing::Record;

// (3666) under three spellings is one object, listed under the first line's
// designation; a provisional designation alone is another object.
TEST(ObjectGroups, SpellingsOfOneNumberedObjectAreOneObject)
{
    // The number stands bare, then with a provisional designation after it, then followed by
    // blanks. Lines of the other object stand between, so neighbouring lines alone cannot decide
    // the grouping.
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

// Tracklets interleaved: the objects come round in one order, then in
// another, a new one joins and an old one comes back after it; each line
// still counts for its own object.
TEST(ObjectGroups, InterleavedObjectsInChangingOrder)
{
    // The day is a single digit put after a 2, so a(3) is 23 March at RA 01 03 00. Each maker
    // moves its object evenly from day to day and has its own fraction of a day.
    const auto a = [](int day) {
        return Record("     K10F61M", "2010 03 2" + std::to_string(day) + ".00000",
                      "01 0" + std::to_string(day) + " 00.00", "+10 00 00.0");
    };
    const auto b = [](int day) {
        return Record("     K10F62M", "2010 03 2" + std::to_string(day) + ".10000", "02 00 00.00",
                      "+1" + std::to_string(day) + " 00 00.0");
    };
    // Odd and even days use different spellings of one object, so grouping is tested for spelling
    // and changing order at once.
    const auto c = [](int day) {
        return Record(day % 2 == 0 ? "03666" : "03666J38W00Q", "2010 03 2" + std::to_string(day) + ".20000",
                      "03 00 " + std::to_string(10 + day) + ".00", "-05 00 00.0");
    };
    const auto d = [](int day) {
        return Record("     K10F63M", "2010 03 2" + std::to_string(day) + ".30000", "04 00 00.00",
                      "+20 0" + std::to_string(day) + " 00.0");
    };
    // The order runs a b c twice, then a c b, then c a b. After that d joins, and a comes back
    // between the two lines of d. First lines are at indexes 0, 1, 2 and 12, so the listings come
    // as a, b, c, d.
    const std::vector<std::string> lines = {a(1), b(1), c(1), a(2), b(2), c(2), a(3), c(3), b(3),
                                            c(4), a(4), b(4), d(4), a(5), d(5), b(5), c(5)};
    ObserverOptions options;
    options.EachObject = true;
    const testing::RunResult result = testing::RunWith(lines, options);
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed) << result.Err;
    std::vector<std::string> listings;
    // Each lambda has a type of its own; std::function gives them a common one to loop over.
    for (const std::function<std::string(int)>& object :
         {std::function<std::string(int)>(a), std::function<std::string(int)>(b), std::function<std::string(int)>(c)}) {
        std::vector<std::string> own;
        for (int day = 1; day <= 5; ++day)
            own.push_back(object(day));
        listings.push_back(testing::PlainListing(own, testing::kThreeHours));
    }
    // Object d has lines on days 4 and 5 only, so it stays out of the loop over five days.
    listings.push_back(testing::PlainListing({d(4), d(5)}, testing::kThreeHours));
    EXPECT_EQ(result.Out, testing::EachObjectListing(listings));
}

TEST(ObjectGroups, NoObservationLinesGiveThePlainMessage)
{
    const std::vector<std::string> lines = {"", "COD 500", std::string(79, 'x')};
    ObserverOptions options;
    options.EachObject = true;
    const testing::RunResult result = testing::RunWith(lines, options);
    EXPECT_EQ(result.Outcome, ObserverOutcome::TooFewObservations);
    // With no object to name, the message has neither the program's prefix nor a designation.
    EXPECT_EQ(result.Err, "Se necesitan al menos dos observaciones\n");
}

}  // namespace
}  // namespace trasel::cli
