// What a hostile or unlucky command line meets: outputs that refuse their
// text, chart paths that are not files, option values that are empty, and
// observatory lists that never end.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/cli/cli_runner.h"

namespace trasel::cli {
namespace {

const std::string kSynopsisStart = "Usage: trasel-cli [--date DD/MM/YYYY]";
const std::string kTracklets = std::string(TRASEL_FIXTURES) + "/tracklets-23662-65558.obs";

class HostileInput : public testing::CliTest {};

TEST_F(HostileInput, RefusedOptionsAndPathsExitWithTheirStatus)
{
    const std::string fifo = (folder / "pipe.svg").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string longLine = (folder / "long-line.html").string();
    std::ofstream(longLine) << "568 204.5278 0.94171 +0.33725 " << std::string(5000, 'M') << "\n";
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string outputTo;
        int status;
        std::string err;  // a line of it
    };
    const Row rows[] = {
        {"--help to a full disk", {"--help"}, "/dev/full", 2, "trasel-cli: cannot write standard output"},
        {"--version to a full disk", {"--version"}, "/dev/full", 2, "trasel-cli: cannot write standard output"},
        {"a listing to a full disk",
         {"--date", "14/11/2025", kTracklets},
         "/dev/full",
         2,
         "trasel-cli: cannot write standard output"},
        {"a chart path that is a pipe",
         {"--chart", fifo, kTracklets},
         "",
         64,
         "trasel-cli: the chart '" + fifo + "' is not a regular file; it is not written to"},
        {"a chart path that is a device",
         {"--chart", "/dev/null", kTracklets},
         "",
         64,
         "trasel-cli: the chart '/dev/null' is not a regular file; it is not written to"},
        {"an empty station",
         {"--station", "", kTracklets},
         "",
         64,
         "trasel-cli: option '--station' needs an observatory code"},
        {"an empty code list",
         {"--station", "568", "--obscodes=", kTracklets},
         "",
         64,
         "trasel-cli: option '--obscodes' needs a file name"},
        {"a code list that never ends",
         {"--station", "568", "--obscodes", "/dev/zero", kTracklets},
         "",
         64,
         "trasel-cli: the observatory code list /dev/zero is larger than 16 MiB"},
        {"a code list line past the bound",
         {"--station", "568", "--obscodes", longLine, kTracklets},
         "",
         64,
         "trasel-cli: long-line.html line 1: longer than 4096 characters"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const testing::CliResult result = Cli(row.arguments, row.outputTo);
        EXPECT_EQ(result.Status, row.status);
        EXPECT_NE(result.Err.find(row.err + "\n"), std::string::npos) << result.Err;
        if (row.status == 64) {
            EXPECT_NE(result.Err.find(kSynopsisStart), std::string::npos);
        }
    }
}

// A station's name with an escape sequence in it reaches the listing as
// text, as other texts of a file do.
TEST_F(HostileInput, StationNameControlBytesAreShownEscaped)
{
    const std::string list = (folder / "codes.html").string();
    std::ofstream(list) << "568 204.5278 0.94171 +0.33725 Mauna\x1B[2Jkea\n";
    const testing::CliResult result =
        Cli({"--station", "568", "--obscodes", list, "--date", "14/11/2025", "--count", "001", kTracklets});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find("Night at 568 Mauna\\x1B[2Jkea"), std::string::npos) << result.Out;
    EXPECT_EQ(result.Out.find('\x1B'), std::string::npos);
}

// A chart that cannot be written whole (a file size limit here, a full
// disk in life) leaves the previous picture as it was and nothing beside it.
TEST_F(HostileInput, AChartThatFailsHalfWayKeepsThePreviousOne)
{
    const std::filesystem::path chart = folder / "old.svg";
    const std::string previous = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
    std::ofstream(chart) << previous;
    // The shell ignores SIGXFSZ, so that writing past the limit fails with
    // EFBIG instead of ending the program; the limit is 4 KiB in blocks of 1 KiB.
    const std::string command = "trap '' XFSZ; ulimit -f 4; exec '" + std::string(TRASEL_CLI_PATH) +
                                "' --date 14/11/2025 --chart '" + chart.string() + "' '" + kTracklets + "'";
    const testing_support::ProcessResult run =
        testing_support::RunProgram("/bin/sh", {"-c", command}, "/dev/null", folder.string(), "/dev/null");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("cannot write the chart '" + chart.string() + "'"), std::string::npos) << run.Err;
    EXPECT_EQ(testing::ReadWholeFile(chart), previous);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u);  // no temporary file left behind
}

// A failure that ends the run stops the reading: a bad record before an
// endless stream of good ones ends with its error, not never. timeout(1)
// turns a program that goes on into a failure of the test.
TEST_F(HostileInput, AnEarlyFailureStopsTheReading)
{
    const std::string good = "     K14A00A  C2014 01 09.34124 06 53 03.69 +12 30 18.0          18.5 V      568";
    const std::string bad = "     K14A00A  C2014 01 09.34124 06 5x 03.69 +12 30 18.0          18.5 V      568";
    const std::string psvHead = "# version=2022\npermID|provID|trkSub|mode|stn|obsTime|ra|dec\n";
    const std::string psvBad = "|2014 AA|a1|CCD|568|2014-01-09T08:11:23.136Z|103.2655|+12.50x";
    const std::string psvGood = "|2014 AA|a1|CCD|568|2014-01-09T09:00:00.000Z|103.28075|+12.5535";
    const struct {
        const char* name;
        std::string head;
        std::string endless;
        std::string err;
    } rows[] = {
        {"80-column records", bad + "\n", good,
         "trasel-cli: line 1, columns 36\u201337: '5x' is not a valid integer value"},
        {"ADES PSV", psvHead + psvBad + "\n", psvGood, "+12.50x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string command = "(printf '%s' '" + row.head + "'; yes '" + row.endless + "') | timeout 60 '" +
                                    std::string(TRASEL_CLI_PATH) + "' --date 14/11/2025; echo \"status $?\" >&2";
        const testing_support::ProcessResult run =
            testing_support::RunProgram("/bin/bash", {"-c", command}, "/dev/null", folder.string(), "/dev/null");
        EXPECT_NE(run.Err.find(row.err), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("status 2\n"), std::string::npos) << run.Err;
    }
}

}  // namespace
}  // namespace trasel::cli
