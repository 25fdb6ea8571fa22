// --keep-going, errors that name their line, and the chart that never
// overwrites the input, through the built program.
#include "tests/cli/cli_runner.h"
#include "tests/cli/run_capture.h"

#include <nlohmann/json.hpp>

namespace trasel::cli {
namespace {

using testing::Record;

class KeepGoing : public testing::CliTest {
protected:
    std::vector<std::string> Tracklet() const
    {
        const std::vector<std::string> all = testing::ReadFixture("tracklets-23662-65558.obs");
        return {all.begin(), all.begin() + 6};
    }
    const std::vector<std::string> settings_ = {"--date", "13/11/2025", "--time", "18:00:00", "--count", "003"};
    testing::CliResult Run(std::vector<std::string> arguments, const std::string& input)
    {
        arguments.insert(arguments.begin(), settings_.begin(), settings_.end());
        arguments.push_back(input);
        return Cli(arguments);
    }
};

// A low-precision line (blank seconds) among good ones: without the option
// it ends the run naming line and columns; with it the line is left out and
// the listing is the listing of the other lines.
TEST_F(KeepGoing, RefusedRecordIsNamedAndLeftOut)
{
    std::vector<std::string> lines = Tracklet();
    std::string lowPrecision = lines[3];
    lowPrecision.replace(51, 4, "    ");
    lines.insert(lines.begin() + 2, lowPrecision);
    const std::string input = WriteInput("mixed.obs", lines);

    const testing::CliResult stopped = Run({}, input);
    EXPECT_EQ(stopped.Status, 2);
    EXPECT_EQ(stopped.Out, "");
    EXPECT_EQ(stopped.Err, "trasel-cli: line 3, columns 52\u201355: '    ' is not a valid floating point value\n" +
                               testing::kDigitsNoteLine);

    const testing::CliResult kept = Run({"--keep-going"}, input);
    EXPECT_EQ(kept.Status, 0);
    EXPECT_EQ(kept.Err,
              "trasel-cli: line 3, columns 52\u201355: '    ' is not a valid floating point value (left out)\n"
              "trasel-cli: 6 observations used, 1 line left out\n" +
                  testing::kDigitsNoteLine);
    EXPECT_EQ(kept.Out, Run({}, WriteInput("good.obs", Tracklet())).Out);
}

// A NUL or an escape in a quoted field is shown, never cut nor sent to the terminal.
TEST_F(KeepGoing, ControlBytesInQuotedTextAreEscaped)
{
    std::vector<std::string> lines = Tracklet();
    lines[1][39] = '\0';
    lines[1][40] = '\x1B';
    const testing::CliResult result = Run({}, WriteInput("nul.obs", lines));
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Err, "trasel-cli: line 2, columns 39\u201343: '" + lines[1].substr(38, 1) + "\\x00\\x1B" +
                              lines[1].substr(41, 2) + "' is not a valid floating point value\n" +
                              testing::kDigitsNoteLine);
}

// One object fails (two observations at one time), another has one line:
// the others are still listed and in the JSON, the failed ones with an
// "error" member, and the status says that something failed.
TEST_F(KeepGoing, FailedObjectsDoNotLoseTheOthers)
{
    std::vector<std::string> lines = Tracklet();
    lines.push_back(Record("     K11A00B", "2011 01 09.50000", "05 34 31.94", "+22 00 52.2"));
    lines.push_back(Record("     K11A00B", "2011 01 09.50000", "05 34 41.94", "+22 00 52.2"));
    lines.push_back(Record("     K11C00D", "2011 01 09.50000", "05 34 31.94", "+22 00 52.2"));
    const std::string input = WriteInput("three.obs", lines);

    const testing::CliResult text = Run({"--each-object", "--keep-going"}, input);
    EXPECT_EQ(text.Status, 2);
    EXPECT_EQ(text.Out, Run({}, WriteInput("one.obs", Tracklet())).Out);
    EXPECT_NE(text.Err.find("trasel-cli: K11A00B: Invalid floating point operation (the 2 observations are all at "
                            "one time: no motion can be fitted)\n"),
              std::string::npos)
        << text.Err;
    EXPECT_NE(text.Err.find("trasel-cli: K11C00D: Se necesitan al menos dos observaciones\n"), std::string::npos)
        << text.Err;

    const testing::CliResult json = Run({"--each-object", "--keep-going", "--format", "json"}, input);
    EXPECT_EQ(json.Status, 2);
    const nlohmann::json document = nlohmann::json::parse(json.Out);
    ASSERT_EQ(document["objects"].size(), 3u);
    EXPECT_EQ(document["objects"][0]["rows"].size(), 4u);
    EXPECT_EQ(document["objects"][1]["designation"], "K11A00B");
    EXPECT_EQ(document["objects"][1]["error"]["message"], "Invalid floating point operation");
    EXPECT_EQ(document["objects"][2]["error"]["message"], "Se necesitan al menos dos observaciones");
}

// An observation read but dated beyond the calendar (a day fraction of
// "729E9", 7.29e8 days) fails its object where its time is written (the
// residuals after the rows, the JSON's head): the JSON object is closed
// with its "error", and the other object is still listed.
TEST_F(KeepGoing, AnObservationBeyondTheCalendarFailsOnlyItsObject)
{
    std::vector<std::string> lines = {
        Record("     K11A00B", "2011 01 09.50000", "05 34 31.94", "+22 00 52.2"),
        Record("     K11A00B", "2011 01 09.729E9", "05 34 41.94", "+22 00 52.2"),
    };
    const std::vector<std::string> tracklet = Tracklet();
    lines.insert(lines.end(), tracklet.begin(), tracklet.end());
    const std::string input = WriteInput("beyond.obs", lines);

    const testing::CliResult text = Run({"--each-object", "--keep-going", "--residuals"}, input);
    EXPECT_EQ(text.Status, 2);
    EXPECT_NE(text.Err.find("trasel-cli: K11A00B: Date outside the years 1 to 9999\n"), std::string::npos) << text.Err;
    EXPECT_NE(text.Out.find("\n23662  13/11/2025 18:00:00  "), std::string::npos) << text.Out;

    const testing::CliResult json = Run({"--each-object", "--keep-going", "--residuals", "--format", "json"}, input);
    EXPECT_EQ(json.Status, 2);
    ASSERT_TRUE(nlohmann::json::accept(json.Out)) << json.Out;
    const nlohmann::json document = nlohmann::json::parse(json.Out);
    ASSERT_EQ(document["objects"].size(), 2u);
    EXPECT_EQ(document["objects"][0]["error"]["message"], "Date outside the years 1 to 9999");
    EXPECT_EQ(document["objects"][0]["rows"].size(), 4u);
    EXPECT_EQ(document["objects"][1]["designation"], "23662");
    EXPECT_FALSE(document["objects"][1].contains("error"));

    // First, it is the time origin the JSON's head writes.
    const std::string first = WriteInput("first.obs", {lines[1], lines[0]});
    const testing::CliResult head = Run({"--format", "json"}, first);
    EXPECT_EQ(head.Status, 2);
    ASSERT_TRUE(nlohmann::json::accept(head.Out)) << head.Out;
    EXPECT_EQ(nlohmann::json::parse(head.Out)["error"]["message"], "Date outside the years 1 to 9999");
}

// The chart is refused before anything is written when its path is the
// input itself or an existing file that is not a picture.
TEST_F(KeepGoing, ChartNeverOverwritesTheInput)
{
    const std::string input = WriteInput("v.obs", Tracklet());
    const std::string before = testing::ReadWholeFile(input);
    const testing::CliResult same = Run({"--chart", input}, input);
    EXPECT_EQ(same.Status, 64);
    EXPECT_EQ(same.Out, "");
    EXPECT_NE(same.Err.find("is the input file"), std::string::npos) << same.Err;
    EXPECT_EQ(testing::ReadWholeFile(input), before);

    const std::string notes = WriteInput("notes.txt", {"my notes"});
    const testing::CliResult other = Run({"--chart", notes}, input);
    EXPECT_EQ(other.Status, 64);
    EXPECT_EQ(testing::ReadWholeFile(notes), "my notes\n");
}

// A day fraction of 1e300 makes the fit's sums overflow: its line and
// columns are named, and --keep-going leaves it out like any failing line,
// counted, with no out-of-range warning for a value the fit does not take.
TEST_F(KeepGoing, AnOverflowingDayFractionIsNamedAndLeftOut)
{
    std::vector<std::string> lines = Tracklet();
    lines[1].replace(26, 5, "1e300");
    const std::string input = WriteInput("overflow.obs", lines);
    const std::string place = "line 2, columns 27\u201331: Floating point overflow";

    const testing::CliResult stopped = Run({}, input);
    EXPECT_EQ(stopped.Status, 2);
    EXPECT_EQ(stopped.Out, "");
    EXPECT_NE(stopped.Err.find("trasel-cli: " + place + "\n"), std::string::npos) << stopped.Err;

    const testing::CliResult json = Run({"--format", "json", "--each-object"}, input);
    const nlohmann::json document = nlohmann::json::parse(json.Out);
    EXPECT_EQ(document["objects"][0]["error"]["line"], 2);
    EXPECT_EQ(document["objects"][0]["error"]["columns"], (nlohmann::json{27, 31}));

    const testing::CliResult going = Run({"--keep-going"}, input);
    std::vector<std::string> others = Tracklet();
    others.erase(others.begin() + 1);
    const testing::CliResult clean = Run({}, WriteInput("others.obs", others));
    EXPECT_EQ(going.Out, clean.Out);
    EXPECT_NE(going.Err.find("trasel-cli: " + place + " (left out)\n"), std::string::npos) << going.Err;
    EXPECT_NE(going.Err.find("5 observations used, 1 line left out"), std::string::npos) << going.Err;
    EXPECT_EQ(going.Err.find("out of its range"), std::string::npos) << going.Err;
}

// Under --keep-going --each-object a line that does not read makes no
// object of its own: garbage with a new key each line is left out line by
// line, never listed as objects of too few observations.
TEST_F(KeepGoing, LinesLeftOutMakeNoObjects)
{
    std::vector<std::string> lines = Tracklet();
    for (int i = 0; i < 3; ++i)
        lines.insert(lines.begin() + 1, std::string("junk") + char('A' + i) + std::string(75, '#'));
    const testing::CliResult result = Run({"--keep-going", "--each-object"}, WriteInput("junk.obs", lines));
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Err.find("Se necesitan"), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find("6 observations used, 3 lines left out"), std::string::npos) << result.Err;
}

// The same with the lines held in memory, read by the run itself (found
// by the fuzz target: the reading was used after its scope had ended).
TEST_F(KeepGoing, LinesReadByTheRunItselfReachTheirObjects)
{
    std::vector<std::string> lines = Tracklet();
    lines.insert(lines.begin() + 1, std::string("junkA") + std::string(75, '#'));
    ObserverOptions options;
    options.EachObject = true;
    options.KeepGoing = true;
    const testing::RunResult result = testing::RunWith(lines, options);
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed) << result.Err;
    EXPECT_NE(result.Err.find("6 observations used, 1 line left out"), std::string::npos) << result.Err;
}

}  // namespace
}  // namespace trasel::cli
