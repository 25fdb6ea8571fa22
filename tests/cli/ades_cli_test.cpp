// ADES input through trasel-cli: the twin files list byte for byte what
// their 80-column twin lists, under every option; non-positions, faults,
// --keep-going, --each-object and --input-format.
#include <gtest/gtest.h>

#include "tests/cli/cli_runner.h"

namespace trasel::testing {
namespace {

// TRASEL_FIXTURES is a macro holding the fixtures folder. It has to be a string, since it goes
// straight into a std::string; the slash is added here, so names are passed without one.
std::string Fixture(const std::string& name)
{
    return std::string(TRASEL_FIXTURES) + "/" + name;
}

using AdesCli = CliTest;

TEST_F(AdesCli, TwinsListTheSameAsTheirEightyColumnRecords)
{
    // The empty set checks the plain listing. The others add options on top of the same date, time
    // and count, so a difference between the readers in rates, residuals, uncertainties or
    // grouping shows up as a difference in text.
    const std::vector<std::vector<std::string>> optionSets = {
        {},
        {"--rates", "--residuals", "--uncertainty", "--sigma", "0.3"},
        {"--format", "json", "--residuals", "--uncertainty"},
        {"--each-object", "--keep-going", "--skip-non-positions"},
        {"--unit", "minutes", "--step", "30"},
    };
    for (const std::vector<std::string>& options : optionSets) {
        std::vector<std::string> arguments = {"--date", "10/01/2014", "--time", "00:00:00", "--count", "006"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        SCOPED_TRACE(::testing::PrintToString(options));
        std::vector<std::string> eighty = arguments;
        eighty.push_back(Fixture("ades-night.obs80"));
        const CliResult expected = Cli(eighty);
        // Without a good reference run the comparisons mean nothing, so a failure here ends the
        // whole test, with the remaining option sets not run.
        ASSERT_EQ(expected.Status, 0) << expected.Err;
        // Two empty or equally wrong outputs would compare equal. Looking for a known right
        // ascension, which has to appear in every layout including JSON, proves the reference
        // listing has real rows.
        ASSERT_NE(expected.Out.find("06 54 22.4"), std::string::npos) << expected.Out;
        for (const char* twin : {"ades-night.psv", "ades-night.xml"}) {
            SCOPED_TRACE(twin);
            std::vector<std::string> ades = arguments;
            ades.push_back(Fixture(twin));
            const CliResult result = Cli(ades);
            // These are EXPECTs and not ASSERTs so that a failing PSV twin still lets the XML twin
            // run and be reported.
            EXPECT_EQ(result.Status, 0);
            EXPECT_EQ(result.Out, expected.Out);
            // The error stream is compared too: a warning or count given for one format and not
            // for the other fails the test even when the listings agree.
            EXPECT_EQ(result.Err, expected.Err);
        }
    }
}

TEST_F(AdesCli, TheChartOfATwinIsTheSamePicture)
{
    // Each run writes its own file, so the second picture cannot overwrite the first before they
    // are compared.
    const std::string chart80 = (folder / "eighty.svg").string();
    const std::string chartPsv = (folder / "psv.svg").string();
    ASSERT_EQ(Cli({"--date", "10/01/2014", "--chart", chart80, Fixture("ades-night.obs80")}).Status, 0);
    ASSERT_EQ(Cli({"--date", "10/01/2014", "--chart", chartPsv, Fixture("ades-night.psv")}).Status, 0);
    const std::string picture = ReadWholeFile(chart80);
    // Guards the comparison below: two empty files would be equal as well.
    EXPECT_NE(picture.find("<svg"), std::string::npos);
    // Equality of the whole text means that nothing in the SVG may depend on the input's format,
    // its file name or the path of the chart.
    EXPECT_EQ(ReadWholeFile(chartPsv), picture);
}

TEST_F(AdesCli, EachObjectGroupsByTheAdesDesignation)
{
    // A count of 001 gives two rows for each object here, at 00:00 and 01:00.
    const CliResult result = Cli({"--each-object", "--date", "10/01/2014", "--count", "001", Fixture("ades-twin.psv")});
    EXPECT_EQ(result.Status, 0) << result.Err;
    // The whole output is pinned, with the blank lines between objects and the single closing
    // signature. The speeds can be checked from the rows: 2014 AA moves 5.0 s of RA, about 73" at
    // dec +12.8, and 66" of dec in an hour, so about 98.5" in 60 minutes, or 1.64 "/min.
    EXPECT_EQ(result.Out,
              "Velocidad aparente: 1.64 \"/min\n\n"
              "2014 AA  10/01/2014 00:00:00  06 54 22.4  +12 49 00\n"
              "2014 AA  10/01/2014 01:00:00  06 54 27.4  +12 50 06\n\n"
              "Velocidad aparente: 1.92 \"/min\n\n"
              "433  10/01/2014 00:00:00  13 08 08.9  -05 35 51\n"
              "433  10/01/2014 01:00:00  13 08 13.0  -05 37 28\n\n"
              "Trasel (09/01/2011-b)\nhttps://trasel.example.org/\n");
    // The same rows as the 80-column records of both objects, after the designation.
    const CliResult eighty =
        Cli({"--each-object", "--date", "10/01/2014", "--count", "001", Fixture("ades-twin.obs80")});
    // The designations differ by format, the packed K14A00A and 00433 against 2014 AA and 433, so
    // the two outputs cannot be compared whole. Only the text after the name has to match the rows
    // above.
    EXPECT_NE(eighty.Out.find("K14A00A  10/01/2014 01:00:00  06 54 27.4  +12 50 06\n"), std::string::npos);
    EXPECT_NE(eighty.Out.find("00433  10/01/2014 01:00:00  13 08 13.0  -05 37 28\n"), std::string::npos);
}

TEST_F(AdesCli, NonPositionsAreSkippedOrRefused)
{
    struct Row {
        std::vector<std::string> options;
        const char* file;
        int status;
        const char* err;
    };
    // PSV faults are placed by line. XML ones are placed by element, numbered within its own kind,
    // with the line in brackets: the second optical is #2 while the first radar is #1. With no
    // option the first non-position ends the run with status 2. Both options pass over all four
    // and then exit 1, because the one observation left is too few for a fit; only --keep-going
    // counts them in the last line.
    const Row rows[] = {
        {{"--skip-non-positions"},
         "ades-kinds.psv",
         1,
         "trasel-cli: line 4 skipped: no ra/dec\n"
         "trasel-cli: line 6 skipped: radar observation\n"
         "trasel-cli: line 8 skipped: offset observation (deltaRA/deltaDec) not supported\n"
         "trasel-cli: line 10 skipped: occultation not supported\n"
         "Se necesitan al menos dos observaciones\n"
         "trasel-cli: 1 observation used\n"},
        {{"--skip-non-positions"},
         "ades-kinds.xml",
         1,
         "trasel-cli: optical #2 (line 12) skipped: no ra/dec\n"
         "trasel-cli: radar #1 (line 19) skipped: radar observation\n"
         "trasel-cli: offset #1 (line 28) skipped: offset observation (deltaRA/deltaDec) not supported\n"
         "trasel-cli: occultation #1 (line 37) skipped: occultation not supported\n"
         "Se necesitan al menos dos observaciones\n"
         "trasel-cli: 1 observation used\n"},
        {{}, "ades-kinds.psv", 2, "trasel-cli: line 4: not a position: no ra/dec\n"},
        {{}, "ades-kinds.xml", 2, "trasel-cli: optical #2 (line 12): not a position: no ra/dec\n"},
        {{"--keep-going"},
         "ades-kinds.psv",
         1,
         "trasel-cli: line 4: not a position: no ra/dec (left out)\n"
         "trasel-cli: line 6: not a position: radar observation (left out)\n"
         "trasel-cli: line 8: not a position: offset observation (deltaRA/deltaDec) not supported (left out)\n"
         "trasel-cli: line 10: not a position: occultation not supported (left out)\n"
         "Se necesitan al menos dos observaciones\n"
         "trasel-cli: 1 observation used, 4 lines left out\n"},
    };
    for (const Row& row : rows) {
        // PrintToString returns a std::string, which is what makes this + a concatenation although
        // row.file is a plain char pointer.
        SCOPED_TRACE(row.file + ::testing::PrintToString(row.options));
        std::vector<std::string> arguments = row.options;
        arguments.insert(arguments.end(), {"--date", "10/01/2014", Fixture(row.file)});
        const CliResult result = Cli(arguments);
        EXPECT_EQ(result.Status, row.status);
        EXPECT_EQ(result.Err, row.err);
        // Every message belongs on the error stream, and a run that fails must not leave part of a
        // listing on the output.
        EXPECT_EQ(result.Out, "");
    }
}

TEST_F(AdesCli, FaultsNameTheirLineOrElement)
{
    const std::string psvHead = "# version=2022\npermID|stn|obsTime|ra|dec\n";
    const std::string good = "433|568|2014-01-09T12:00:00Z|10.5|-3\n433|568|2014-01-10T12:00:00Z|10.6|-3.1\n";
    struct Row {
        const char* name;
        std::string input;
        bool keepGoing;
        int status;
        const char* err;
        const char* row = "";  // the listing's first row, when one is asked
    };
    const Row rows[] = {
        {"wrong number of fields", psvHead + "433|568|2014-01-09T12:00:00Z|10.5\n" + good, false, 2,
         "trasel-cli: line 3: 4 fields where the keyword record of line 2 names 5\n"},
        {"text in ra", psvHead + good + "433|568|2014-01-11T12:00:00Z|ten|-3\n", false, 2,
         "trasel-cli: line 5: ra 'ten' is not a decimal number of degrees\n"},
        {"invalid obsTime left out", psvHead + good + "433|568|2014-01-11 12:00:00|10.7|-3\n", true, 0,
         "trasel-cli: line 5: obsTime '2014-01-11 12:00:00' is not a valid UTC time (yyyy-mm-ddThh:mm:ss.sssZ): not "
         "in that layout (left out)\n"
         "trasel-cli: 2 observations used, 1 line left out\n"},
        {"missing column",
         "# version=2022\npermID|obsTime|ra|dec\n433|2014-01-09T12:00:00Z|10.5|-3\n433|2014-01-10T12:00:00Z|10.6|-3\n",
         false, 2, "trasel-cli: line 3: the keyword record of line 2 has no stn column\n"},
        {"a line beyond any record, left out",
         psvHead + good + "433|568|2014-01-11T12:00:00Z|10.7|-3" + std::string(70000, ' ') + "\n", true, 0,
         "trasel-cli: line 5: a line of 70036 bytes; an ADES PSV record has at most 65536 (left out)\n"
         "trasel-cli: 2 observations used, 1 line left out\n"},
        {"a first record beyond any record, left out: the next names the listing",
         psvHead + "433|568|2014-01-08T12:00:00Z|10.4|-3" + std::string(70000, ' ') + "\n" + good, true, 0,
         "trasel-cli: line 3: a line of 70036 bytes; an ADES PSV record has at most 65536 (left out)\n"
         "trasel-cli: 2 observations used, 1 line left out\n",
         "433  10/01/2014 00:00:00"},
        {"a keyword record beyond any record",
         "# version=2022\npermID|stn|obsTime|ra|dec|" + std::string(70000, 'x') + "\n" + good, false, 2,
         "trasel-cli: line 3: the keyword record of line 2 has 70026 bytes; an ADES PSV record has at most 65536\n"},
        {"malformed XML", "<?xml version='1.0'?>\n<ades>\n<optical>\n</ades>\n", true, 2,
         "trasel-cli: line 4: malformed XML: mismatched tag\n"},
        // The first fault in the document decides, wherever the reading's pieces end.
        {"a bad observation before malformed XML",
         "<ades>\n<optical><trkSub>K1</trkSub><stn>568</stn><obsTime>2014-01-09T00:00:00Z</obsTime>"
         "<ra>abc</ra><dec>1</dec></optical>\n"
         "<optical><trkSub>K1</trkSub><stn>568</stn><obsTime>2014-01-09T01:00:00Z</obsTime>"
         "<ra>2</ra><dec>1</dec></optical>\n</wrong>\n",
         false, 2, "trasel-cli: optical #1 (line 2): ra 'abc' is not a decimal number of degrees\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = (folder / "input").string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the program reads it. Binary mode keeps each newline one byte on every platform. The
        // name has no extension, which leaves only the content to tell PSV from XML.
        std::ofstream(path, std::ios::binary) << row.input;
        std::vector<std::string> arguments = {"--date", "10/01/2014", "--count", "000", path};
        if (row.keepGoing)
            arguments.insert(arguments.begin(), "--keep-going");
        const CliResult result = Cli(arguments);
        EXPECT_EQ(result.Status, row.status);
        EXPECT_EQ(result.Err, row.err);
        // The newline put before the expected text ties it to the start of a line, so the same
        // characters further along a row do not count. Rows that leave the field at its empty
        // default skip this check.
        if (*row.row != '\0') {
            EXPECT_NE(result.Out.find(std::string("\n") + row.row), std::string::npos) << result.Out;
        }
    }
}

// One fit over several objects' records warns once, with each name
// counted once however the records of the names come: in runs, taking
// turns, or one name throughout.
TEST_F(AdesCli, AFitOfSeveralObjectsCountsEachNameOnce)
{
    // The error stream is compared whole, so these two pieces also prove that the warning comes
    // once and that nothing else is written.
    const std::string several = "trasel-cli: warning: the lines hold ";
    const std::string fitted = " objects, fitted here as one; --each-object lists each on its own\n";
    struct Row {
        const char* name;
        std::vector<const char*> permIds;  // one record each, an hour apart
        std::string err;
    };
    // Taking turns is the case that tells counting names from counting changes: 433, 434, 433,
    // 435, 434, 433 makes six runs but only three names.
    const Row rows[] = {
        {"in runs", {"433", "433", "433", "434", "434"}, several + "2" + fitted},
        {"taking turns", {"433", "434", "433", "435", "434", "433"}, several + "3" + fitted},
        {"one name throughout", {"433", "433", "433"}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string input = "# version=2022\npermID|stn|obsTime|ra|dec\n";
        // The index serves as the hour's second digit and as the decimal of ra, so record 2 reads
        // T02:00:00Z and 10.2. This holds for at most ten records; an index of 10 would give an
        // hour of three digits.
        for (std::size_t i = 0; i < row.permIds.size(); ++i)
            input += std::string(row.permIds[i]) + "|568|2014-01-09T0" + std::to_string(i) + ":00:00Z|10." +
                     std::to_string(i) + "|-3\n";
        const std::string path = (folder / "several.psv").string();
        std::ofstream(path, std::ios::binary) << input;
        const CliResult result = Cli({"--date", "10/01/2014", "--count", "000", path});
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(result.Err, row.err);
    }
}

TEST_F(AdesCli, TheInputFormatOptionOverridesTheContent)
{
    // Read as 80-column records, the PSV file's keyword record (line 10,
    // longer than 80) has no date in columns 16-25.
    const CliResult asRecords = Cli({"--input-format", "obs80", "--date", "10/01/2014", Fixture("ades-night.psv")});
    EXPECT_EQ(asRecords.Status, 2);
    // Only the start of the message is checked: the line and the first column are what matter
    // here, not the wording that follows.
    EXPECT_TRUE(asRecords.Err.starts_with("trasel-cli: line 10, columns 16")) << asRecords.Err;

    // A PSV file without its version line nor an ADES name first is read as
    // ADES when told: half-way between the two, ra 10.55 and dec -3.05.
    const std::string path = (folder / "bare.psv").string();
    std::ofstream(path, std::ios::binary) << "stn|trkSub|obsTime|ra|dec\n568|K1|2014-01-09T12:00:00Z|10.5|-3\n"
                                             "568|K1|2014-01-10T12:00:00Z|10.6|-3.1\n";
    // Without the option the same file exits 1 in spite of its .psv name, so the success below
    // comes from the option and not from the extension.
    EXPECT_EQ(Cli({"--date", "10/01/2014", path}).Status, 1);
    // The option is joined to its value with = here and given as two arguments above, so both
    // spellings are covered.
    const CliResult told = Cli({"--input-format=ades", "--date", "10/01/2014", "--count", "000", path});
    EXPECT_EQ(told.Status, 0) << told.Err;
    // In the listing's units, 10.55 degrees divided by 15 is 0.70333 hours, 00 42 12.0, and -3.05
    // degrees is -03 03 00.
    EXPECT_NE(told.Out.find("K1  10/01/2014 00:00:00  00 42 12.0  -03 03 00"), std::string::npos) << told.Out;

    // The name xml is refused although XML files are read: ades stands for both of its layouts.
    // The wrong value has a status of its own, 64, apart from the 1 and 2 that the tests above
    // expect for problems with the observations.
    const CliResult unknown = Cli({"--input-format", "xml", path});
    EXPECT_EQ(unknown.Status, 64);
    EXPECT_TRUE(unknown.Err.starts_with("trasel-cli: unknown input format 'xml' (obs80 or ades)\n")) << unknown.Err;
}

}  // namespace
}  // namespace trasel::testing
