// Which records a run reads and how much of each: the digits beyond the
// listing's, records cut short, the stations chosen, and the numbered charts
// judged before anything is written; through the built program.
#include "tests/cli/cli_runner.h"
#include "tests/cli/run_capture.h"

namespace trasel::cli {
namespace {

class RecordChoice : public testing::CliTest {
protected:
    // (23662), six positions from D29, their day to six decimals.
    std::vector<std::string> Tracklet() const
    {
        const std::vector<std::string> all = testing::ReadFixture("tracklets-23662-65558.obs");
        return {all.begin(), all.begin() + 6};
    }
    testing::CliResult Run(std::vector<std::string> arguments, const std::string& input)
    {
        const std::vector<std::string> settings = {"--date", "13/11/2025", "--time", "18:00:00", "--count", "002"};
        arguments.insert(arguments.begin(), settings.begin(), settings.end());
        arguments.push_back(input);
        return Cli(arguments);
    }
    // The listing's lines as the plain run of these lines gives them.
    std::string Plain(const std::vector<std::string>& lines, const std::string& name)
    {
        return Run({}, WriteInput(name, lines)).Out;
    }
};

// The sixth decimal of each day moves the fit (a few thousandths of an
// arcsecond here, seen in the JSON's numbers); --full-precision reads it and
// then has nothing more to say about it.
TEST_F(RecordChoice, FullPrecisionReadsTheSixthDecimalOfTheDay)
{
    const std::string input = WriteInput("23662.obs", Tracklet());
    const testing::CliResult listing = Run({"--format", "json"}, input);
    const testing::CliResult full = Run({"--format", "json", "--full-precision"}, input);
    EXPECT_EQ(listing.Err, testing::kDigitsNoteLine);
    EXPECT_EQ(full.Status, 0);
    EXPECT_EQ(full.Err, "");
    EXPECT_NE(full.Out, listing.Out);

    // With the sixth decimals blanked, both read the same digits.
    std::vector<std::string> cut = Tracklet();
    for (std::string& line : cut)
        line[31] = ' ';
    const std::string cutInput = WriteInput("cut.obs", cut);
    const testing::CliResult cutListing = Run({"--format", "json"}, cutInput);
    EXPECT_EQ(Run({"--format", "json", "--full-precision"}, cutInput).Out, cutListing.Out);
    EXPECT_EQ(cutListing.Out, listing.Out);
    EXPECT_EQ(cutListing.Err, "");
}

TEST_F(RecordChoice, ARecordCutShortIsNamedAndCounted)
{
    std::vector<std::string> lines = Tracklet();
    lines.insert(lines.begin() + 2, lines[2].substr(0, 79));  // line 3: one character short
    lines.insert(lines.begin(), "COD D29");                   // line 1: a heading, not a record
    const std::string input = WriteInput("cut.obs", lines);
    const std::string warning =
        "trasel-cli: warning: line 4 looks like an observation record but has 79 characters, not 80: passed over\n";

    const testing::CliResult plain = Run({}, input);
    EXPECT_EQ(plain.Status, 0);
    EXPECT_EQ(plain.Err, warning + testing::kDigitsNoteLine);
    const testing::CliResult reported = Run({"--keep-going", "--skip-non-positions"}, input);
    EXPECT_EQ(reported.Err, warning +
                                "trasel-cli: 6 observations used, 0 lines left out, 2 lines under 80 characters "
                                "passed over\n" +
                                testing::kDigitsNoteLine);
    // The listing is the one of the six whole records, named by the heading.
    EXPECT_EQ(plain.Out, reported.Out);
}

TEST_F(RecordChoice, StationsChosenOrLeftOut)
{
    std::vector<std::string> lines = Tracklet();
    for (std::size_t i = 3; i < lines.size(); ++i)
        lines[i].replace(77, 3, "G96");  // the second half from another station
    const std::string input = WriteInput("two-stations.obs", lines);
    const std::vector<std::string> firstHalf(lines.begin(), lines.begin() + 3);
    const std::vector<std::string> secondHalf(lines.begin() + 3, lines.end());
    struct Row {
        const char* name;
        std::vector<std::string> options;
        std::string listing;
        const char* report;
    };
    const Row rows[] = {
        {"only D29", {"--stations", "D29"}, Plain(firstHalf, "d29.obs"), "3 observations of stations left out"},
        {"both, one unknown",
         {"--stations=G96, D29,XYZ"},
         Plain(lines, "all.obs"),
         "0 observations of stations left out"},
        {"D29 left out",
         {"--exclude-stations", "D29"},
         Plain(secondHalf, "g96.obs"),
         "3 observations of stations left out"},
        {"an unknown code left out",
         {"--exclude-stations", "568"},
         Plain(lines, "all.obs"),
         "0 observations of stations left out"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const testing::CliResult result = Run(row.options, input);
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(result.Out, row.listing);
        const std::size_t used = 6 - static_cast<std::size_t>(row.report[0] - '0');
        EXPECT_EQ(result.Err, "trasel-cli: " + std::to_string(used) + " observations used, " + row.report + "\n" +
                                  testing::kDigitsNoteLine);
    }
    const testing::CliResult empty = Run({"--stations", "D29,,G96"}, input);
    EXPECT_EQ(empty.Status, 64);
    EXPECT_EQ(empty.Err.rfind("trasel-cli: option '--stations' needs observatory codes separated by commas", 0), 0u)
        << empty.Err;
}

TEST_F(RecordChoice, NumberedChartsAreJudgedBeforeAnythingIsWritten)
{
    const std::vector<std::string> both = testing::ReadFixture("tracklets-23662-65558.obs");
    const std::string input = WriteInput("both.obs", both);
    std::ofstream((folder / "chart-2.svg").string()) << "notes, not a picture\n";
    const testing::CliResult refused = Run({"--each-object", "--chart", (folder / "chart.svg").string()}, input);
    EXPECT_EQ(refused.Status, 64);
    EXPECT_EQ(refused.Out, "");
    EXPECT_FALSE(std::filesystem::exists(folder / "chart-1.svg"));
    EXPECT_EQ(testing::ReadWholeFile(folder / "chart-2.svg"), "notes, not a picture\n");
    EXPECT_NE(refused.Err.find("chart-2.svg' exists and is not an SVG picture"), std::string::npos) << refused.Err;

    // chart-02.svg is no name the run writes: it is left alone.
    std::filesystem::rename(folder / "chart-2.svg", folder / "chart-02.svg");
    const testing::CliResult written = Run({"--each-object", "--chart", (folder / "chart.svg").string()}, input);
    EXPECT_EQ(written.Status, 0) << written.Err;
    EXPECT_TRUE(std::filesystem::exists(folder / "chart-2.svg"));
}

}  // namespace
}  // namespace trasel::cli
