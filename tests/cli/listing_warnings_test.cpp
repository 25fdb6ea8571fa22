// The warnings after a listing: record values out of their range, rows far
// from the observed arc or beyond a pole, several objects in one fit. The
// listing itself stays the calculation's; the warnings go to standard error.
#include "tests/support/track_support.h"
#include "tests/cli/run_capture.h"

#include <nlohmann/json.hpp>

namespace trasel::cli {
namespace {

using namespace trasel::analysis;

using testing::Record;
using testing::RunResult;
using testing::RunWith;

std::vector<std::string> Tracklet23662()
{
    const std::vector<std::string> file = testing::ReadFixture("tracklets-23662-65558.obs");
    return {file.begin(), file.begin() + 6};
}

TEST(ListingWarnings, RecordValuesOutOfTheirRangeAreNamedOnce)
{
    std::vector<std::string> lines = Tracklet23662();
    lines[1].replace(35, 2, "60");  // line 2, RA minutes
    lines[4].replace(48, 2, "60");  // line 5, Dec minutes
    const RunResult result = RunWith(lines, {});
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed);
    EXPECT_EQ(result.Out, testing::PlainListing(lines, testing::kThreeHours));
    EXPECT_EQ(result.Err,
              "trasel-cli: warning: line 2, columns 36\u201337: a value out of its range (day fraction "
              "below 1, hours 0-23, minutes and seconds 0-59, declination -90 to +90); 1 more line like "
              "it; the fit takes it as it is\n" +
                  testing::kDigitsNoteLine);
}

// Two observations a day apart, rising one degree of declination a day
// from +80: row k of a daily listing from the second is k days past the
// arc at +81 + k degrees, exactly.
TEST(ListingWarnings, RowsFarFromTheArcOrBeyondThePole)
{
    const std::vector<std::string> lines = {
        Record("     K11A00B", "2011 01 09.00000", "05 00 00.00", "+80 00 00.0"),
        Record("     K11A00B", "2011 01 10.00000", "05 00 00.00", "+81 00 00.0"),
    };
    const std::string far =
        "rows lie more than 10 days outside the observed arc (09/01/2011 00:00:00 to "
        "10/01/2011 00:00:00): the straight line and its uncertainty are no longer reliable there\n";
    struct Row {
        const char* name;
        RunSettings settings;
        std::string err;
    };
    const Row rows[] = {
        {"nine days on at +90 exactly: nothing to say",
         testing::MakeRunSettings("10/01/2011", "00:00:00", "01", StepUnit::Days, "009"), ""},
        {"ten days on is not yet far; +91 is past the pole",
         testing::MakeRunSettings("10/01/2011", "00:00:00", "01", StepUnit::Days, "010"),
         "trasel-cli: warning: from row 10 (20/01/2011 00:00:00) on, the declination leaves -90..+90: the "
         "straight-line model means nothing there\n"},
        {"past the pole on the tenth day, far on the eleventh",
         testing::MakeRunSettings("10/01/2011", "00:00:00", "01", StepUnit::Days, "012"),
         "trasel-cli: warning: from row 11 (21/01/2011 00:00:00) on, the " + far +
             "trasel-cli: warning: from row 10 (20/01/2011 00:00:00) on, the declination leaves -90..+90: the "
             "straight-line model means nothing there\n"},
        {"before the arc", testing::MakeRunSettings("25/12/2010", "00:00:00", "01", StepUnit::Days, "003"),
         "trasel-cli: warning: from row 0 (25/12/2010 00:00:00) on, the " + far},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RunResult result = RunWith(lines, {}, row.settings);
        EXPECT_EQ(result.Outcome, ObserverOutcome::Listed);
        EXPECT_EQ(result.Out, testing::PlainListing(lines, row.settings));
        EXPECT_EQ(result.Err, row.err);
    }

    // In JSON the same texts are the object's warnings.
    ObserverOptions json;
    json.Json = true;
    const RunResult document = RunWith(lines, json, rows[2].settings);
    const nlohmann::json warnings = nlohmann::json::parse(document.Out)["warnings"];
    ASSERT_EQ(warnings.size(), 2u) << document.Out;
    EXPECT_EQ(warnings[0], "from row 11 (21/01/2011 00:00:00) on, the " + far.substr(0, far.size() - 1));
    EXPECT_EQ(warnings[1],
              "from row 10 (20/01/2011 00:00:00) on, the declination leaves -90..+90: the "
              "straight-line model means nothing there");
}

TEST(ListingWarnings, SeveralObjectsInOnePlainFit)
{
    const std::vector<std::string> both = testing::ReadFixture("tracklets-23662-65558.obs");
    const RunResult plain = RunWith(both, {});
    EXPECT_EQ(plain.Out, testing::PlainListing(both, testing::kThreeHours));
    EXPECT_EQ(plain.Err,
              "trasel-cli: warning: the lines hold 2 objects, fitted here as one; --each-object lists "
              "each on its own\n" +
                  testing::kDigitsNoteLine);

    // Listed apart, or one numbered object under two spellings: no warning.
    ObserverOptions eachObject;
    eachObject.EachObject = true;
    EXPECT_EQ(RunWith(both, eachObject).Err, testing::kDigitsNoteLine);
    std::vector<std::string> spellings = Tracklet23662();
    spellings[2].replace(5, 7, "K14A00A");
    EXPECT_EQ(RunWith(spellings, {}).Err, testing::kDigitsNoteLine);
}

}  // namespace
}  // namespace trasel::cli
