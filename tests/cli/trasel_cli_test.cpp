// trasel-cli run as a separate process: exit status, standard output and
// standard error, byte for byte.
#include <gtest/gtest.h>

#include "cli/options.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/digits_note.h"
#include "tests/ephemeris/k21v32w_fixture.h"
#include "tests/support/process_runner.h"

namespace {

// Expected listings: tests/ephemeris/reference_listing.py.

struct Outcome {
    // Stands for a program that did not start or did not exit, which Run reports as a failure.
    int status = -1;
    std::string out;
    std::string err;
};

using trasel::testing_support::ReadWholeFile;

// Each test gets a directory of its own, which holds the input file and the captured output, so
// tests that run at the same time do not overwrite each other's files.
class TraselCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so it needs a writable string; dir_ takes the
        // finished name only after the call has succeeded.
        std::string pattern = ::testing::TempDir() + "trasel-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // rmdir removes only an empty directory, so a test that writes under another name has to
        // be matched by an entry here. A file that was never made does no harm, as the result of
        // remove is ignored.
        for (const char* name : {"/in", "/stdout", "/stderr"})
            std::remove((dir_ + name).c_str());
        rmdir(dir_.c_str());
    }

    // Writes the bytes of the input file, and returns its path.
    std::string Input(const std::string& bytes)
    {
        // There is one input file per test, and a second call overwrites it. The table tests rely
        // on this by writing the input anew for each row just before its run.
        const std::string path = dir_ + "/in";
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before the program is started.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Runs trasel-cli with the arguments, standard input from stdinPath, in
    // the "C" locale (time separator ":").
    Outcome Run(const std::vector<std::string>& arguments, const std::string& stdinPath = "/dev/null")
    {
        // Without a path, standard input is /dev/null, so a run that reads it meets the end of the
        // input at once instead of waiting.
        const trasel::testing_support::ProcessResult run =
            trasel::testing_support::RunProgram(TRASEL_CLI_PATH, arguments, stdinPath, dir_);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_NE(run.Status, -1) << "trasel-cli did not start or did not exit";
        return {run.Status, run.Out, run.Err};
    }

    std::string dir_;
};

// Puts the end after every line, the last one included. A caller that wants no final line break
// has to cut it off.
std::string Joined(const std::vector<std::string>& lines, const std::string& end)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

std::vector<std::string> FixtureLines()
{
    return {trasel::testdata::kK21V32W.begin(), trasel::testdata::kK21V32W.end()};
}

std::string InitialListing()
{
    return Joined({trasel::testdata::kK21V32WInitialListing.begin(), trasel::testdata::kK21V32WInitialListing.end()},
                  "\n");
}

const std::string kClosing = "\nTrasel (09/01/2011-b)\nhttps://trasel.example.org/\n";
// The synopsis shown after a usage error, as the program holds it.
const std::string kSynopsis(trasel::cli::UsageSynopsis());

// Different ways of handing over the same observations must all give the same listing, byte for
// byte: line ends, standard input or a named file, defaults left out or spelled out.
TEST_F(TraselCli, ListsAFileTheWayTheWindowDoes)
{
    std::vector<std::string> longLines = FixtureLines();
    // Text beyond column 80 must be ignored, so these lines have to give the same listing as the
    // plain ones.
    for (std::string& line : longLines)
        line += "   past column 80";
    struct Row {
        const char* name;
        std::string input;
        std::vector<std::string> arguments;  // "IN" stands for the input file
        bool viaStdin;
    };
    // In the row for standard input, five records of 80 columns with their line feeds take 5 * 81
    // = 405 bytes, and keeping 404 cuts just the final line feed. The date is given in all rows
    // because the default start is today, which would change the listing from day to day.
    const Row rows[] = {
        {"CRLF line ends, file named", Joined(FixtureLines(), "\r\n"), {"--date", "14/11/2025", "IN"}, false},
        {"LF, no final line break, standard input",
         Joined(FixtureLines(), "\n").substr(0, 5 * 81 - 1),
         {"--date=14/11/2025"},
         true},
        {"\"-\" is standard input", Joined(FixtureLines(), "\n"), {"--date", "14/11/2025", "-"}, true},
        {"the window's defaults spelled out",
         Joined(FixtureLines(), "\n"),
         {"IN", "--date", "14/11/2025", "--time", "00:00:00", "--step", "01", "--unit", "hours", "--count", "048"},
         false},
        {"lines longer than 80 are read from their first 80 columns",
         Joined(longLines, "\n"),
         {"--date", "14/11/2025", "IN"},
         false},
        {"blank and short lines between records are skipped",
         Joined(FixtureLines(), "\n\n") + "short\n",
         {"--date", "14/11/2025", "IN"},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Input(row.input);
        std::vector<std::string> arguments = row.arguments;
        // The path is known only after the input is written, so the table holds a placeholder for
        // it.
        for (std::string& argument : arguments)
            if (argument == "IN")
                argument = path;
        // The path reaches the program either as an argument or as its standard input, not both.
        const Outcome outcome = Run(arguments, row.viaStdin ? path : "/dev/null");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, InitialListing());
        // A run that succeeds still writes this note to standard error, and nothing else.
        EXPECT_EQ(outcome.err, trasel::testing::kDigitsNoteLine);
    }
}

TEST_F(TraselCli, PassesEachSettingToTheRun)
{
    struct Row {
        const char* name;
        std::string input;
        std::vector<std::string> arguments;
        std::string out;
    };
    // The speed line comes from the observations alone, so it is the same for each row of the
    // table, whatever the start or the step.
    const std::string speed = "Velocidad aparente: 0.63 \"/min\n\n";
    // The count is the number of steps after the first row: 003 with steps of 5 minutes lists
    // 06:30 to 06:45, four rows, and 000 lists the start alone. Options left out keep their
    // defaults, as the time 00:00:00 in the last row shows.
    const Row rows[] = {
        {"time, step, unit and count",
         Joined(FixtureLines(), "\n"),
         {"--date", "14/11/2025", "--time", "06:30:00", "--step", "05", "--unit", "minutes", "--count", "003"},
         speed +
             "K21V32W  14/11/2025 06:30:00  02 56 18.9  +22 26 37\n"
             "K21V32W  14/11/2025 06:35:00  02 56 18.7  +22 26 36\n"
             "K21V32W  14/11/2025 06:40:00  02 56 18.5  +22 26 36\n"
             "K21V32W  14/11/2025 06:45:00  02 56 18.3  +22 26 36\n" +
             kClosing},
        {"days",
         Joined(FixtureLines(), "\n"),
         {"--date", "14/11/2025", "--time", "06:30:00", "--unit", "days", "--count", "002"},
         speed +
             "K21V32W  14/11/2025 06:30:00  02 56 18.9  +22 26 37\n"
             "K21V32W  15/11/2025 06:30:00  02 55 14.2  +22 25 15\n"
             "K21V32W  16/11/2025 06:30:00  02 54 09.4  +22 23 53\n" +
             kClosing},
        {"a heading line names the rows",
         "Heading\n" + Joined(FixtureLines(), "\n"),
         {"--date", "14/11/2025", "--unit", "days", "--count", "000"},
         speed + "Heading  14/11/2025 00:00:00  02 56 36.5  +22 26 59\n" + kClosing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = Run(row.arguments, Input(row.input));
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, row.out);
        EXPECT_EQ(outcome.err, trasel::testing::kDigitsNoteLine);
    }
}

// Status 1 means too few observations, 2 a value or file that fails during the run, and 64 a wrong
// command line. Only the last of these adds the synopsis.
TEST_F(TraselCli, FailuresGoToStandardErrorWithTheirStatus)
{
    const std::string fixture = Joined(FixtureLines(), "\n");
    // Lies in the test's own new directory, where nothing creates it, so opening it is sure to
    // fail.
    const std::string missing = dir_ + "/no such file.obs";
    struct Row {
        const char* name;
        std::string input;
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    };
    const std::string note = trasel::testing::kDigitsNoteLine;
    // Builds the message for a value of the wrong shape, followed by the synopsis. For "--count",
    // "three digits (NNN)" and "5" it begins: trasel-cli: option '--count' needs three digits
    // (NNN), not '5'.
    const auto shape = [](const char* option, const char* wanted, const char* value) {
        return "trasel-cli: option '" + std::string(option) + "' needs " + wanted + ", not '" + value + "'\n" +
               kSynopsis;
    };
    // The note on digits follows once an observation has been read, so empty input and an unopened
    // file lack it. A date such as 31/02/2025 has the right shape and fails later, with status 2,
    // while 2025-11-14 fails on its shape with 64. The damaged record replaces offsets 32 and 33,
    // which are columns 33 and 34 counted from 1, and keeps its length. The files a.obs and b.obs
    // need not exist, as the usage error comes before either is opened.
    const Row rows[] = {
        {"one observation line",
         "Heading\n" + FixtureLines()[0] + "\n\n",
         {},
         1,
         "",
         "Se necesitan al menos dos observaciones\n" + note},
        {"empty input", "", {}, 1, "", "Se necesitan al menos dos observaciones\n"},
        {"bad start date: nothing listed",
         fixture,
         {"--date", "31/02/2025"},
         2,
         "",
         "trasel-cli: '31/02/2025' is not a valid date\n" + note},
        {"bad start time: nothing listed",
         fixture,
         {"--date", "14/11/2025", "--time", "25:00:00"},
         2,
         "",
         "trasel-cli: '25:00:00' is not a valid time\n" + note},
        {"a record that does not convert",
         FixtureLines()[0] + "\n" + FixtureLines()[1].substr(0, 32) + "1 " + FixtureLines()[1].substr(34) + "\n",
         {"--date", "14/11/2025"},
         2,
         "",
         "trasel-cli: line 2, columns 33\u201334: '1 ' is not a valid integer value\n" + note},
        {"a file that cannot be opened",
         "",
         {missing},
         2,
         "",
         "trasel-cli: cannot open '" + missing + "': No such file or directory\n"},
        // A value the field's mask would not take: digits and separators, the field's length.
        {"count with letters", fixture, {"--count", "abc"}, 64, "", shape("--count", "three digits (NNN)", "abc")},
        {"negative count", fixture, {"--count", "-1"}, 64, "", shape("--count", "three digits (NNN)", "-1")},
        {"count of five digits",
         fixture,
         {"--count", "12345"},
         64,
         "",
         shape("--count", "three digits (NNN)", "12345")},
        {"count of one digit", fixture, {"--count", "5"}, 64, "", shape("--count", "three digits (NNN)", "5")},
        {"step with a decimal", fixture, {"--step", "1.5"}, 64, "", shape("--step", "two digits (NN)", "1.5")},
        {"date in another order",
         fixture,
         {"--date", "2025-11-14"},
         64,
         "",
         shape("--date", "DD/MM/YYYY", "2025-11-14")},
        {"time without seconds", fixture, {"--time", "25:00"}, 64, "", shape("--time", "HH:MM:SS", "25:00")},
        {"unknown option", fixture, {"--colour"}, 64, "", "trasel-cli: unknown option '--colour'\n" + kSynopsis},
        {"missing value", fixture, {"--count"}, 64, "", "trasel-cli: option '--count' needs a value\n" + kSynopsis},
        {"unknown unit",
         fixture,
         {"--unit", "weeks"},
         64,
         "",
         "trasel-cli: unknown unit 'weeks' (days, hours or minutes)\n" + kSynopsis},
        {"two files",
         fixture,
         {"a.obs", "b.obs"},
         64,
         "",
         "trasel-cli: more than one input file: 'b.obs'\n" + kSynopsis},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The input is always offered on standard input. The usage errors get sound observations
        // there, so only the command line can be the cause.
        const Outcome outcome = Run(row.arguments, Input(row.input));
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(outcome.out, row.out);
        EXPECT_EQ(outcome.err, row.err);
    }
}

// A listing of 20 million rows (20,000 objects of 1,000 rows) read by a
// reader that stops after one line: the program stops too (a closed pipe),
// with every option and with JSON, instead of making the rest. timeout(1)
// turns a program that goes on into a failure of the test rather than a
// test that never ends.
TEST_F(TraselCli, ClosedPipeEndsAHugeListing)
{
    std::string lines;
    const std::vector<std::string> fixture = FixtureLines();
    for (int object = 0; object < 20000; ++object) {
        // Seven characters and the terminating zero fill the buffer exactly: O000000 to O019999.
        char designation[8];
        std::snprintf(designation, sizeof designation, "O%06d", object);
        // Two records are the fewest an object needs. The new designation takes the place of
        // columns 6 to 12, also seven characters, so the later columns stay where they are.
        for (std::size_t i = 0; i < 2; ++i)
            lines += fixture[i].substr(0, 5) + designation + fixture[i].substr(12) + "\n";
    }
    const std::string input = Input(lines);
    const struct {
        const char* name;
        const char* options;
        const char* firstLine;
    } rows[] = {
        {"rates", "--rates --each-object", "Velocidad aparente: 0.63 \"/min"},
        {"JSON", "--rates --each-object --format json", "{"},
        {"every option", "--rates --uncertainty --residuals --each-object --keep-going --format json", "{"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // head leaves after one line, which closes the pipe. The echo then prints the status of
        // the first command in the pipe, timeout, which passes on the program's own status or
        // gives 124 if it had to stop it.
        const std::string command = "timeout 60 " + std::string(TRASEL_CLI_PATH) + " --date 14/11/2025 --count 999 " +
                                    row.options + " " + input + " 2>/dev/null | head -1; echo \"${PIPESTATUS[0]:-$?}\"";
        // Run through bash by name, since PIPESTATUS is not known to a plain POSIX shell.
        const trasel::testing_support::ProcessResult run =
            trasel::testing_support::RunProgram("/bin/bash", {"-c", "set -o pipefail; " + command}, "/dev/null", dir_);
        std::istringstream out(run.Out);
        std::string first, status;
        // The first line is what head let through, the second the status printed by echo.
        std::getline(out, first);
        std::getline(out, status);
        EXPECT_EQ(first, row.firstLine);
        // Only 124 is a failure. How the program ends on a closed pipe, by a signal or with a
        // status of its own, is left open.
        EXPECT_NE(status, "124") << "still running after 60 s";
    }
}

TEST_F(TraselCli, HelpExplainsEveryOption)
{
    const Outcome outcome = Run({"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // The usage line has to be the very first text; the strings below may stand anywhere in the
    // help.
    EXPECT_EQ(outcome.out.rfind("Usage: trasel-cli [options] [FILE]\n", 0), 0u);
    for (const char* option : {"--date DD/MM/YYYY", "--time HH:MM:SS", "--step NN", "--unit days|hours|minutes",
                               "--count NNN", "--help", "standard input", "Exit status"}) {
        SCOPED_TRACE(option);
        EXPECT_NE(outcome.out.find(option), std::string::npos);
    }
}

// Without --date the start is today at 00:00:00, as the window opens.
TEST_F(TraselCli, DefaultStartIsTodayAtMidnight)
{
    // Uses local time, since the default start is the local date.
    auto today = [] {
        const std::time_t now = std::time(nullptr);
        char text[16];
        std::strftime(text, sizeof text, "%d/%m/%Y", std::localtime(&now));
        return std::string(text);
    };
    // The date is taken before and after the run, because midnight may pass in between; either
    // date is then right.
    const std::string before = today();
    // A count of 000 leaves a single row, the start itself, whatever the step.
    const Outcome outcome = Run({"--count", "000", "--step", "00"}, Input(Joined(FixtureLines(), "\n")));
    const std::string after = today();
    EXPECT_EQ(outcome.status, 0);
    // The blank line after the speed line comes directly before the first row, so this finds that
    // row and not some other mention of the designation.
    const std::string rowStart = "\n\nK21V32W  ";
    const std::size_t row = outcome.out.find(rowStart);
    ASSERT_NE(row, std::string::npos) << outcome.out;
    // The date takes 10 characters, the blank 1 and the time 8, together 19.
    const std::string when = outcome.out.substr(row + rowStart.size(), 19);
    EXPECT_TRUE(when == before + " 00:00:00" || when == after + " 00:00:00") << when;
}

}  // namespace
