// The observer's options of trasel-cli, through the built program.
#include "tests/cli/cli_runner.h"
#include "cli/options.h"
#include "tests/cli/run_capture.h"

#include <nlohmann/json.hpp>

namespace trasel::cli {
namespace {

using testing::Record;

// Only text closed by a line break counts as a line. For "a\n\nb\n" the result is "a", "" and "b":
// blank lines keep their place, and the fixed indexes used by the tests below rely on that. Empty
// text gives no lines at all.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The condition itself sets end, and the step moves start just past the line break found. For
    // "a\nb\n" start goes 0, 2, 4.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // After the last break start equals the size only if nothing follows that break. A rest
    // without a break is left out of the result, so it has to be reported here.
    EXPECT_EQ(start, text.size()) << "text without a final line break";
    return lines;
}

// The lines of a listing whose rows have added columns, without the line
// of the columns' names, which stands right before the rows.
std::vector<std::string> LinesWithoutNames(const std::string& text)
{
    std::vector<std::string> lines = Lines(text);
    EXPECT_GT(lines.size(), 3u);
    // EXPECT_GT records a failure but does not leave the function, so the size is tested again
    // before the third line is touched.
    if (lines.size() > 3) {
        // Blank under the plain part of the rows: designation, date, time, RA, Dec.
        EXPECT_GE(lines[2].find_first_not_of(' '), 40u) << lines[2];
        // With the names gone, the first row is back at index 2, where the plain listing has it,
        // and both can be compared index by index.
        lines.erase(lines.begin() + 2);
    }
    return lines;
}

// The synopsis shown after a usage error, as the program holds it.
const std::string kSynopsis(trasel::cli::UsageSynopsis());

class ObserverCli : public testing::CliTest {
protected:
    // Takes the half-open range [from, to) of the fixture's lines, counted from 0: (0, 6) is the
    // first six, and (6) is everything after them. Only the upper end is clamped to the file, so
    // from must not exceed the number of lines.
    std::vector<std::string> Fixture(const std::string& name, std::size_t from = 0, std::size_t to = SIZE_MAX)
    {
        const std::vector<std::string> all = testing::ReadFixture(name);
        // The upper end is clamped before the cast. The default SIZE_MAX therefore becomes the
        // file's length and is never turned into a signed offset itself.
        return {all.begin() + static_cast<std::ptrdiff_t>(from),
                all.begin() + static_cast<std::ptrdiff_t>(std::min(to, all.size()))};
    }
};

// Runs the same input and settings plain, then with added columns, then with residuals, and
// measures the later outputs against the plain one. Options may add text after a row or after the
// listing, but must not alter what was there.
TEST_F(ObserverCli, NewColumnsOnlyExtendTheRowsOfThePlainListing)
{
    const std::string input = WriteInput("23662.obs", Fixture("tracklets-23662-65558.obs", 0, 6));
    // The input's name stands last, so the extra options are put before the whole of these
    // settings in the later runs.
    const std::vector<std::string> settings = {"--date", "13/11/2025", "--time", "18:00:00", input};
    const testing::CliResult plain = Cli(settings);
    ASSERT_EQ(plain.Status, 0);
    const std::vector<std::string> plainLines = Lines(plain.Out);
    // 49 rows, with two lines before them and three after: a blank line, the caption and the web
    // address. The rows therefore have the indexes 2 to 50.
    ASSERT_EQ(plainLines.size(), 49u + 5u);

    std::vector<std::string> arguments = {"--rates", "--uncertainty"};
    arguments.insert(arguments.end(), settings.begin(), settings.end());
    const testing::CliResult extended = Cli(arguments);
    EXPECT_EQ(extended.Status, 0);
    EXPECT_EQ(extended.Err, testing::kDigitsNoteLine);
    std::vector<std::string> lines = Lines(extended.Out);
    ASSERT_EQ(lines.size(), plainLines.size() + 1);
    // The columns are named once, the line before the rows, each name over
    // the start of its column.
    const std::size_t plainWidth = plainLines[2].size();
    EXPECT_EQ(lines[2], std::string(plainWidth, ' ') +
                            "  RA*cos(Dec) \"/min  Dec \"/min  PA deg  sigma RA*cos(Dec) \"  sigma Dec \"");
    // The line of names is checked first and removed afterwards, so that lines[i] and
    // plainLines[i] speak of the same row in the loop.
    lines.erase(lines.begin() + 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // Rows must begin with the plain row followed by two blanks. The lines around them gain
        // nothing and must be equal in full.
        if (i >= 2 && i < 51)
            EXPECT_EQ(lines[i].rfind(plainLines[i] + "  ", 0), 0u) << lines[i];
        else
            EXPECT_EQ(lines[i], plainLines[i]);
    }
    // Rates and sigmas from reference_extras.py; the first row 3.7 h after the last observation.
    EXPECT_EQ(lines[2].substr(plainWidth), "  -0.63  -0.23  249.5  1.66  0.44");

    arguments = {"--residuals"};
    arguments.insert(arguments.end(), settings.begin(), settings.end());
    const testing::CliResult residuals = Cli(arguments);
    EXPECT_EQ(residuals.Status, 0);
    // The residuals follow the complete plain output, closing caption and address included, so
    // everything from plain.Out.size() on is the new block.
    EXPECT_EQ(residuals.Out.rfind(plain.Out, 0), 0u);
    // The RMS divides by the number of observations. The squares of the six RA residuals add up to
    // 0.0250; a sixth of that is 0.0042, and its root 0.06. The total joins both axes: the root of
    // 0.06^2 + 0.08^2 is 0.10.
    EXPECT_EQ(residuals.Out.substr(plain.Out.size()),
              "\nResiduals, observed - fitted (\"): RA*cos(Dec), Dec\n"
              "13/11/2025 14:08:06  D29  -0.03  -0.15\n"
              "13/11/2025 14:28:27  D29  -0.04  +0.11\n"
              "13/11/2025 14:48:49  D29  +0.10  +0.06\n"
              "13/11/2025 17:10:45  D29  -0.05  +0.04\n"
              "13/11/2025 17:31:06  D29  -0.06  -0.01\n"
              "13/11/2025 17:51:28  D29  +0.08  -0.05\n"
              "RMS (\"): RA*cos(Dec) 0.06  Dec 0.08  total 0.10\n"
              "Note: linearity not judged: two clusters of observations cannot show curvature.\n");
}

// East and west move 4 minutes of RA, which is 1 degree, on the equator, where cos(Dec) is 1.
// South moves 24', or 1440", in 1440 minutes, hence -1.00. The pair across 0h must take the short
// way: unwrapped, 00 02 to 23 58 would be 359 degrees east and a rate near +897.5 instead of
// -2.50.
TEST_F(ObserverCli, RatesAndPositionAngleOfSimpleMotions)
{
    // Two records a day apart; 1 deg/day is 2.5 "/min.
    const struct {
        const char* name;
        const char* ra1;
        const char* dec1;
        const char* ra2;
        const char* dec2;
        // The exact text added to a row: rate in RA*cos(Dec), rate in Dec, and the position angle,
        // counted from north through east, so that east is 90 and west 270.
        const char* columns;
    } rows[] = {
        {"east", "00 00 00.00", "+00 00 00.0", "00 04 00.00", "+00 00 00.0", "  +2.50  +0.00  90.0"},
        {"west", "00 04 00.00", "+00 00 00.0", "00 00 00.00", "+00 00 00.0", "  -2.50  +0.00  270.0"},
        {"west across 0h", "00 02 00.00", "+00 00 00.0", "23 58 00.00", "+00 00 00.0", "  -2.50  +0.00  270.0"},
        {"north", "10 00 00.00", "+00 00 00.0", "10 00 00.00", "+01 00 00.0", "  +0.00  +2.50  0.0"},
        {"south", "10 00 00.00", "+10 00 00.0", "10 00 00.00", "+09 36 00.0", "  +0.00  -1.00  180.0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string input = WriteInput("two.obs", {Record("2011 AB", "2011 01 09.00000", row.ra1, row.dec1),
                                                         Record("2011 AB", "2011 01 10.00000", row.ra2, row.dec2)});
        const testing::CliResult plain = Cli({"--date", "09/01/2011", "--count", "002", input});
        const testing::CliResult rates = Cli({"--date", "09/01/2011", "--count", "002", "--rates", input});
        EXPECT_EQ(rates.Status, 0);
        const std::vector<std::string> plainLines = Lines(plain.Out), lines = LinesWithoutNames(rates.Out);
        ASSERT_EQ(lines.size(), 8u);
        // A count of 2 gives three rows, the start and two steps. The fitted motion is a straight
        // line, so all three carry the same rates.
        for (std::size_t i = 2; i <= 4; ++i)
            EXPECT_EQ(lines[i], plainLines[i] + row.columns);
    }
}

// Two points determine the line, so the residuals are zero and offer no scatter to estimate an
// error from; the 0.5" in the formula below takes its place. The middle row lies at the mean time,
// where the second term vanishes: 0.5 sqrt(1/2) is 0.35 on both axes.
TEST_F(ObserverCli, TwoObservationsFitWithZeroResidualsAndTheFloor)
{
    const std::string input =
        WriteInput("two.obs", {Record("2011 AB", "2011 01 09.00000", "00 00 00.00", "+00 00 00.0"),
                               Record("2011 AB", "2011 01 10.00000", "00 04 00.00", "+00 00 00.0")});
    // Rows at w = 0, 0.5, 1 day: 0.5 sqrt(1/2 + (w - 1/2)^2 / (1/2)) = 0.50,
    // 0.35, 0.50, and the motion of 3600"/day east (listing_extras_test) at
    // w = 0 and 1: 24.76 and 9.97.
    const testing::CliResult result =
        Cli({"--date", "09/01/2011", "--step", "12", "--count", "002", "--uncertainty", "--residuals", input});
    EXPECT_EQ(result.Status, 0);
    const std::vector<std::string> lines = LinesWithoutNames(result.Out);
    // Eight lines of listing (two before, three rows, three after), then six of residuals: a blank
    // line, the heading, two observations, the RMS and the note. The indexes 10 to 13 below follow
    // from this.
    ASSERT_EQ(lines.size(), 8u + 6u);
    // Only the end of the row is compared, so the length passed to substr must match the expected
    // text: 13 characters here, 12 for the middle row with its shorter numbers.
    EXPECT_EQ(lines[2].substr(lines[2].size() - 13), "  24.76  9.97");
    EXPECT_EQ(lines[3].substr(lines[3].size() - 12), "  0.35  0.35");
    EXPECT_EQ(lines[4].substr(lines[4].size() - 13), "  24.76  9.97");
    EXPECT_EQ(lines[10], "09/01/2011 00:00:00  500  +0.00  +0.00");
    EXPECT_EQ(lines[11], "10/01/2011 00:00:00  500  +0.00  +0.00");
    EXPECT_EQ(lines[12], "RMS (\"): RA*cos(Dec) 0.00  Dec 0.00  total 0.00");
    EXPECT_EQ(lines[13], "Note: linearity not judged: two observations fit exactly and cannot show curvature.");
}

// The rows stand six hours apart, and the sigma in RA grows almost evenly from one to the next:
// 6.74, 11.84, 16.98, about 5.1" a step.
TEST_F(ObserverCli, UncertaintyFromTheScatterOfARealTracklet)
{
    // (65558) with --sigma 0.05; expected from reference_extras.py.
    const std::string input = WriteInput("65558.obs", Fixture("tracklets-23662-65558.obs", 6));
    const testing::CliResult result =
        Cli({"--date", "14/11/2025", "--step", "06", "--count", "002", "--uncertainty", "--sigma", "0.05", input});
    EXPECT_EQ(result.Status, 0);
    const std::vector<std::string> lines = LinesWithoutNames(result.Out);
    ASSERT_EQ(lines.size(), 8u);
    const std::string expected[] = {"  6.74  1.45", "  11.84  2.63", "  16.98  3.91"};
    // The expected texts differ in length, so each one's own size decides how much of the row's
    // end is cut out for the comparison.
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(lines[k + 2].substr(lines[k + 2].size() - expected[k].size()), expected[k]) << lines[k + 2];
}

TEST_F(ObserverCli, LongArcAcrossZeroHoursWarnsOfNonLinearMotion)
{
    // (3666) Holman over two weeks; reference_extras.py.
    const std::string input = WriteInput("holman.obs", Fixture("holman-0h-crossing.txt"));
    const testing::CliResult result = Cli(
        {"--date", "06/09/2003", "--unit", "days", "--count", "002", "--rates", "--uncertainty", "--residuals", input});
    EXPECT_EQ(result.Status, 0);
    const std::vector<std::string> lines = LinesWithoutNames(result.Out);
    // Eight lines of listing, a blank line and a heading, 23 observations, then the RMS and the
    // verdict on linearity. That puts the RMS at index 8 + 2 + 23 = 33 and the warning at 34.
    ASSERT_EQ(lines.size(), 8u + 2u + 23u + 2u);
    const char* columns[] = {"  -0.35  -0.18  242.7  128.03  98.08", "  -0.35  -0.18  242.7  152.38  119.31",
                             "  -0.35  -0.18  242.7  178.78  142.55"};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string& row = lines[k + 2];
        EXPECT_EQ(row.substr(row.size() - std::string(columns[k]).size()), columns[k]) << row;
    }
    // The total is the root of the summed squares of both axes: 93.07^2 + 32.05^2 is about 9689,
    // whose root is 98.43.
    EXPECT_EQ(lines[33], "RMS (\"): RA*cos(Dec) 93.07  Dec 32.05  total 98.43");
    EXPECT_EQ(lines[34], analysis::kNonLinearWarning);
}

// The same file is read twice, without and with --skip-non-positions. Without it, one unreadable
// line refuses the whole input: status 2 and nothing on standard output, although lines before it
// were readable.
TEST_F(ObserverCli, SkippingSecondLinesOfRealRecords)
{
    const std::vector<std::string> eros = Fixture("eros-two-line-records.txt");
    const std::string input = WriteInput("eros.obs", eros);
    const testing::CliResult refused = Cli({"--date", "01/01/2020", input});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Out, "");
    EXPECT_EQ(refused.Err,
              "trasel-cli: line 4, columns 33\u201334: '1 ' is not a valid integer value\n" + testing::kDigitsNoteLine);

    const testing::CliResult skipped = Cli({"--date", "01/01/2020", "--skip-non-positions", input});
    EXPECT_EQ(skipped.Status, 0);
    // The whole of standard error is compared, so the order counts as well: skipped lines in file
    // order, the warning about the space-based observation, the number used, the note on digits.
    EXPECT_EQ(skipped.Err,
              "trasel-cli: line 4 skipped: second line of a satellite record (column 15 's')\n"
              "trasel-cli: line 7 skipped: second line of a roving-observer record (column 15 'v')\n"
              "trasel-cli: warning: 1 of the 3 observations were made from space (275) and are fitted with "
              "ground-based ones: the straight line knows no parallax, so their residuals can reach arcseconds or "
              "more\n"
              "trasel-cli: 3 observations used\n" +
                  testing::kDigitsNoteLine);
    const std::string positions = WriteInput("positions.obs", {eros[0], eros[2], eros[5]});
    // The listing must equal that of a file which never held the skipped lines. Only standard
    // output is compared, since the messages about skipping belong to the first run.
    EXPECT_EQ(skipped.Out, Cli({"--date", "01/01/2020", positions}).Out);
}

TEST_F(ObserverCli, SkippingRadarRecords)
{
    // The 'R' record has fields that would read as a valid position, so only column 15 gives it
    // away; if it were taken, the count below would be 3 instead of 2. The 'r' record's right
    // ascension is not in the usual form.
    const std::vector<std::string> lines = {
        Record("2011 AB", "2011 01 09.00000", "00 00 00.00", "+00 00 00.0", 'R'),
        Record("2011 AB", "2011 01 09.00000", "1  00 00.00", "+00 00 00.0", 'r'),
        Record("2011 AB", "2011 01 09.00000", "00 00 00.00", "+00 00 00.0"),
        Record("2011 AB", "2011 01 10.00000", "00 04 00.00", "+00 00 00.0"),
    };
    const testing::CliResult result =
        Cli({"--date", "09/01/2011", "--count", "000", "--skip-non-positions", WriteInput("radar.obs", lines)});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err,
              "trasel-cli: line 1 skipped: radar record, no position (column 15 'R')\n"
              "trasel-cli: line 2 skipped: second line of a radar record (column 15 'r')\n"
              "trasel-cli: 2 observations used\n");
    // A count of 000 still lists the start itself, at index 2.
    EXPECT_EQ(Lines(result.Out)[2].substr(0, 30), "2011 AB  09/01/2011 00:00:00  ");
}

// Builds a file in which the records of two objects alternate, and expects the output of
// --each-object to be the two separate listings joined together.
TEST_F(ObserverCli, InterleavedObjectsGiveTheListingsOfEachAlone)
{
    const std::vector<std::string> first = Fixture("tracklets-23662-65558.obs", 0, 6);
    const std::vector<std::string> second = Fixture("tracklets-23662-65558.obs", 6);
    // The file starts with a header line, which is no observation and must not disturb the
    // grouping.
    std::vector<std::string> interleaved = {"COD D29"};
    for (std::size_t i = 0; i < 6; ++i) {
        interleaved.push_back(first[i]);
        interleaved.push_back(second[i]);
    }
    const std::vector<std::string> settings = {"--date", "14/11/2025", "--count", "012"};
    std::vector<std::string> arguments = settings;
    arguments.push_back("--each-object");
    arguments.push_back(WriteInput("both.obs", interleaved));
    const testing::CliResult each = Cli(arguments);
    EXPECT_EQ(each.Status, 0);
    EXPECT_EQ(each.Err, testing::kDigitsNoteLine);

    arguments = settings;
    arguments.push_back(WriteInput("first.obs", first));
    const testing::CliResult alone1 = Cli(arguments);
    // The input's name is the last argument, so replacing it repeats the run for the second object
    // with identical settings.
    arguments.back() = WriteInput("second.obs", second);
    const testing::CliResult alone2 = Cli(arguments);
    // The caption and the web address close the run once.
    const std::string footer = "\nTrasel (09/01/2011-b)\nhttps://trasel.example.org/\n";
    // Stops the test unless the output really ends in the footer, because the next comparison cuts
    // off that many characters.
    ASSERT_EQ(alone1.Out.substr(alone1.Out.size() - footer.size()), footer);
    // The first listing loses its footer, one blank line separates the two, and the second keeps
    // its footer.
    EXPECT_EQ(each.Out, alone1.Out.substr(0, alone1.Out.size() - footer.size()) + "\n" + alone2.Out);
}

// The satellite's record and its temporary designation under the number
// 4767 are one object: every position of the excerpt is in its one listing,
// but for the deprecated one (column 15 'x').
TEST_F(ObserverCli, NumberedObjectUnderTwoSpellingsIsOneObject)
{
    const std::vector<std::string> wise = Fixture("j4767-wise-excerpt.txt");
    const testing::CliResult result =
        Cli({"--date", "28/03/2010", "--skip-non-positions", "--each-object", WriteInput("wise.obs", wise)});
    EXPECT_EQ(result.Status, 0);
    EXPECT_NE(result.Err.find("trasel-cli: line 5 skipped: deprecated observation (column 15 'x')\n"),
              std::string::npos)
        << result.Err;
    EXPECT_NE(result.Err.find("trasel-cli: 12 observations used\n"), std::string::npos) << result.Err;
    // Picks the positions by hand, independently of the program: index 14 is column 15. Their
    // number has to agree with the 12 observations the program reports.
    std::vector<std::string> positions;
    for (const std::string& line : wise)
        if (line[14] != 's' && line[14] != 'x')
            positions.push_back(line);
    ASSERT_EQ(positions.size(), 12u);
    // Grouping must yield a single listing here; had the two spellings been kept apart,
    // --each-object would print two and the texts would differ.
    EXPECT_EQ(result.Out, Cli({"--date", "28/03/2010", WriteInput("alone.obs", positions)}).Out);
}

// Compares the document's texts with a plain listing of the first object alone, then checks that
// failing runs leave standard output empty rather than holding part of a document.
TEST_F(ObserverCli, JsonDocumentHoldsTheListingsTexts)
{
    const std::vector<std::string> file = Fixture("tracklets-23662-65558.obs");
    const std::string input = WriteInput("both.obs", file);
    const testing::CliResult result = Cli({"--date", "14/11/2025", "--count", "003", "--each-object", "--format",
                                           "json", "--rates", "--residuals", "--uncertainty", input});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, testing::kDigitsNoteLine);
    const nlohmann::json document = nlohmann::json::parse(result.Out);
    ASSERT_EQ(document["objects"].size(), 2u);

    // The first six lines are the first object's. No extra columns are asked for, so each row ends
    // with its declination and can be rebuilt from the texts in the document.
    const testing::CliResult plain =
        Cli({"--date", "14/11/2025", "--count", "003", WriteInput("first.obs", {file.begin(), file.begin() + 6})});
    const std::vector<std::string> rows = Lines(plain.Out);
    const nlohmann::json& object = document["objects"][0];
    EXPECT_EQ(object["designation"], "23662");
    EXPECT_EQ(object["observations"], 6);
    ASSERT_EQ(object["rows"].size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        const nlohmann::json& row = object["rows"][k];
        // Joins the designation and the three texts with two blanks, as a listing row does. Any
        // difference in rounding or padding between the two formats shows up here.
        EXPECT_EQ("23662  " + row["timeText"].get<std::string>() + "  " + row["raText"].get<std::string>() + "  " +
                      row["decText"].get<std::string>(),
                  rows[k + 2]);
    }
    EXPECT_EQ(object["rows"][0]["time"], "2025-11-14T00:00:00.000Z");
    EXPECT_EQ(object["residuals"]["observations"].size(), 6u);
    // Two runs of three positions 2.4 hours apart cannot show a bend.
    EXPECT_EQ(object["residuals"]["linear"], false);
    // The false above does not say that the motion is curved: the note gives the reason why it
    // could not be judged.
    EXPECT_EQ(object["residuals"]["linearityNote"], std::string(analysis::kTwoClustersReason));
    EXPECT_TRUE(object["rows"][3].contains("uncertainty"));

    const testing::CliResult tooFew =
        Cli({"--date", "14/11/2025", "--format", "json", WriteInput("one.obs", {file[0]})});
    // Too few observations end with status 1, unlike input that cannot be read (2) or a wrong
    // command line (64).
    EXPECT_EQ(tooFew.Status, 1);
    EXPECT_EQ(tooFew.Out, "");
    EXPECT_EQ(tooFew.Err, "Se necesitan al menos dos observaciones\n" + testing::kDigitsNoteLine);

    // A count the field would not take is a usage error: no document begins.
    const testing::CliResult badCount = Cli({"--date", "14/11/2025", "--count", "x", "--format", "json", input});
    EXPECT_EQ(badCount.Status, 64);
    EXPECT_EQ(badCount.Out, "");
}

TEST_F(ObserverCli, ChartsBesideAnUnchangedListing)
{
    const std::string input = WriteInput("both.obs", Fixture("tracklets-23662-65558.obs"));
    const std::string chart = (folder / "track.svg").string();
    const testing::CliResult result = Cli({"--date", "14/11/2025", "--uncertainty", "--chart", chart, input});
    EXPECT_EQ(result.Status, 0);
    const std::string svg = testing::ReadWholeFile(chart);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<ellipse"), std::string::npos);

    // The chart changes nothing on standard output.
    const testing::CliResult plain = Cli({"--date", "14/11/2025", input});
    const testing::CliResult charted = Cli({"--date", "14/11/2025", "--chart", chart, input});
    EXPECT_EQ(charted.Out, plain.Out);

    // With several objects the chart's name serves as a pattern: each.svg becomes each-1.svg and
    // each-2.svg, in the order of the listings.
    const testing::CliResult each =
        Cli({"--date", "14/11/2025", "--each-object", "--chart", (folder / "each.svg").string(), input});
    EXPECT_EQ(each.Status, 0);
    EXPECT_NE(testing::ReadWholeFile(folder / "each-1.svg").find("<title>23662</title>"), std::string::npos);
    EXPECT_NE(testing::ReadWholeFile(folder / "each-2.svg").find("<title>65558</title>"), std::string::npos);

    const testing::CliResult unwritable =
        Cli({"--date", "14/11/2025", "--chart", (folder / "no" / "such.svg").string(), input});
    EXPECT_EQ(unwritable.Status, 2);
    // A chart that cannot be written changes the status to 2, but the listing still comes out
    // complete.
    EXPECT_EQ(unwritable.Out, plain.Out);
    EXPECT_NE(unwritable.Err.find("trasel-cli: cannot write the chart '"), std::string::npos);
}

// Each row is a wrong command line with its status and the exact text of standard error, which
// ends with the synopsis. Values are given both as a separate argument and after '='; the '-1'
// must be taken as the value of --sigma, not as an option.
TEST_F(ObserverCli, BadValuesAndOptions)
{
    const std::string input = WriteInput("both.obs", Fixture("tracklets-23662-65558.obs"));
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } rows[] = {
        {"sigma not a number",
         {"--uncertainty", "--sigma", "abc"},
         64,
         "trasel-cli: 'abc' is not a valid floating point value\n" + kSynopsis},
        {"sigma below zero",
         {"--uncertainty", "--sigma", "-1"},
         64,
         "trasel-cli: '-1' is not a valid sigma (arcseconds above 0)\n" + kSynopsis},
        {"sigma zero",
         {"--uncertainty", "--sigma=0"},
         64,
         "trasel-cli: '0' is not a valid sigma (arcseconds above 0)\n" + kSynopsis},
        {"chart to standard output",
         {"--chart", "-"},
         64,
         "trasel-cli: the chart cannot go to standard output ('-'); name an .svg file\n" + kSynopsis},
        {"flag with a value", {"--rates=1"}, 64, "trasel-cli: option '--rates' takes no value\n" + kSynopsis},
        {"unknown format", {"--format", "xml"}, 64, "trasel-cli: unknown format 'xml' (text or json)\n" + kSynopsis},
        {"format without value", {"--format"}, 64, "trasel-cli: option '--format' needs a value\n" + kSynopsis},
        {"empty chart name", {"--chart="}, 64, "trasel-cli: option '--chart' needs a file name\n" + kSynopsis},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments = {"--date", "14/11/2025"};
        if (row.status != 64)
            arguments.push_back(input);
        // The row's options close the command line. That matters for '--format' without a value:
        // an argument after it would be taken as its value, and the expected message would not
        // appear.
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const testing::CliResult result = Cli(arguments);
        EXPECT_EQ(result.Status, row.status);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, row.err);
    }
}

// Help asked for goes to standard output with status 0, while the text after a usage error goes to
// standard error with status 64. Both must name every option listed here.
TEST_F(ObserverCli, HelpDescribesEveryOption)
{
    const testing::CliResult help = Cli({"--help"});
    EXPECT_EQ(help.Status, 0);
    const testing::CliResult usage = Cli({"--no-such-option"});
    EXPECT_EQ(usage.Status, 64);
    // Some entries include the word that stands for the value, so renaming ARCSEC or FILE.svg in
    // the texts fails here too. A new option has to be added by hand to be checked.
    for (const char* option :
         {"--skip-non-positions", "--each-object", "--keep-going", "--rates", "--residuals", "--uncertainty",
          "--sigma ARCSEC", "--format text|json", "--chart FILE.svg", "--version"}) {
        EXPECT_NE(help.Out.find(option), std::string::npos) << option;
        EXPECT_NE(usage.Err.find(option), std::string::npos) << option;
    }
    const testing::CliResult version = Cli({"--version"});
    EXPECT_EQ(version.Status, 0);
    // Only the start is compared, so a new version number does not break the test.
    EXPECT_EQ(version.Out.rfind("trasel-cli ", 0), 0u) << version.Out;
}

}  // namespace
}  // namespace trasel::cli
