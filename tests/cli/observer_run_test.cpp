/*
 * Drives the observer run from record lines to its outcome, standard output and standard error.
 * Expected listings mostly come from PlainListing on the same lines, so the tests pin down what
 * surrounds a listing: notices, the order of objects, the JSON document, the chart files, and how
 * much has been written when an error ends the run. An object with too few observations lets the
 * others be listed, while a failure stops the run. One test opens both streams on a single file to
 * check their order, and the last goes below the run to a single row and its JSON.
 */
#include "tests/cli/run_capture.h"

#include "cli/json_values.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace trasel::cli {
namespace {

using testing::Record;

using testing::kThreeHours;
using testing::Options;
using testing::PlainListing;
using testing::RunResult;
using testing::RunWith;

TEST(ObserverRun, SkipsSecondLinesAndSaysSo)
{
    const std::vector<std::string> lines = testing::ReadFixture("eros-two-line-records.txt");
    // Rows a day after the last observation: no warning of a far extrapolation.
    const RunSettings nextDay = testing::MakeRunSettings("27/08/2023", "04:00:00", "01", StepUnit::Hours, "003");
    const RunResult result = RunWith(lines, Options([](ObserverOptions& o) { o.SkipNonPositions = true; }), nextDay);
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed);
    // The order is part of the check: skipped lines first, then the warning, the number of
    // observations used and the closing note.
    EXPECT_EQ(result.Err,
              "trasel-cli: line 4 skipped: second line of a satellite record (column 15 's')\n"
              "trasel-cli: line 7 skipped: second line of a roving-observer record (column 15 'v')\n"
              "trasel-cli: warning: 1 of the 3 observations were made from space (275) and are fitted with "
              "ground-based ones: the straight line knows no parallax, so their residuals can reach arcseconds or "
              "more\n"
              "trasel-cli: 3 observations used\n" +
                  testing::kDigitsNoteLine);
    const std::vector<std::string> positions = {lines[0], lines[2], lines[5]};
    EXPECT_EQ(result.Out, PlainListing(positions, nextDay));
}

TEST(ObserverRun, WithoutSkippingASecondLineStopsTheRunAsBefore)
{
    const std::vector<std::string> lines = testing::ReadFixture("eros-two-line-records.txt");
    const RunResult result = RunWith(lines, Options([](ObserverOptions& o) { o.Extras.Rates = true; }));
    EXPECT_EQ(result.Outcome, ObserverOutcome::Failed);
    // The conversion fails before anything is listed, so standard output stays empty although
    // rates were asked for.
    EXPECT_EQ(result.Out, "");
    // The satellite's second line holds its position offsets where the
    // right ascension's hours stand: " 1" and blanks.
    EXPECT_EQ(result.Err.rfind("trasel-cli: line 4, columns 33–34: '", 0), 0u) << result.Err;
    EXPECT_NE(result.Err.find("is not a valid integer value"), std::string::npos) << result.Err;
}

TEST(ObserverRun, InterleavedObjectsGiveTheListingsOfEachAlone)
{
    const std::vector<std::string> file = testing::ReadFixture("tracklets-23662-65558.obs");
    const std::vector<std::string> first(file.begin(), file.begin() + 6), second(file.begin() + 6, file.end());
    std::vector<std::string> interleaved;
    // The loop relies on the fixture holding six lines for each object. The second object's line
    // goes first in each pair, so its listing is expected first although it stands later in the
    // fixture.
    for (std::size_t i = 0; i < 6; ++i) {
        interleaved.push_back(second[i]);
        interleaved.push_back(first[i]);
    }
    const RunResult result = RunWith(interleaved, Options([](ObserverOptions& o) { o.EachObject = true; }));
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed);
    EXPECT_EQ(result.Err, testing::kDigitsNoteLine);
    EXPECT_EQ(result.Out,
              testing::EachObjectListing({PlainListing(second, kThreeHours), PlainListing(first, kThreeHours)}));
}

// Standard output and standard error into one file (2>&1): each object's
// notices follow its own listing, before the next object's.
TEST(ObserverRun, NoticesFollowTheirListingWhereBothMeet)
{
    const std::vector<std::string> file = testing::ReadFixture("tracklets-23662-65558.obs");
    const std::vector<std::string> first(file.begin(), file.begin() + 6), second(file.begin() + 6, file.end());
    std::vector<std::string> lines = first;
    // A single observation between the two tracklets: it gets a message but no listing, and the
    // message has to land between the two listings.
    lines.push_back(Record("     K10F61M", "2025 11 13.60310", "02 54 31.13", "+22 24 18.5"));
    lines.insert(lines.end(), second.begin(), second.end());
    // Rows eleven days on: a warning after each listing.
    const RunSettings later = testing::MakeRunSettings("25/11/2025", "00:00:00", "01", StepUnit::Hours, "001");

    // This test calls RunObserver itself, to hand it its own streams, and so pins the settings
    // here.
    testing::PinSettings();
    const std::string path = ::testing::TempDir() + "one-sink.txt";
    // Empties a file left by an earlier run; the append mode used below would keep its old text.
    std::fclose(std::fopen(path.c_str(), "w"));
    // In append mode each write goes to the current end of the file, whichever stream it comes
    // from. Two streams opened with "w" would each keep a position of their own and overwrite one
    // another.
    std::FILE* out = std::fopen(path.c_str(), "a");
    std::FILE* err = std::fopen(path.c_str(), "a");
    ASSERT_TRUE(out != nullptr && err != nullptr);
    // Standard output stays buffered here while errors are written at once. The expected order
    // therefore holds only if the run flushes a listing before it writes that listing's notices.
    std::setvbuf(err, nullptr, _IONBF, 0);  // as standard error is
    const std::vector<std::string_view> views = testing::Views(lines);
    // One object with too few observations decides the outcome, even though the other two are
    // listed.
    EXPECT_EQ(RunObserver(views, later, Options([](ObserverOptions& o) { o.EachObject = true; }), out, err),
              ObserverOutcome::TooFewObservations);
    // Closing writes out what the buffer still holds, so it has to come before the file is read
    // back.
    std::fclose(err);
    std::fclose(out);
    std::ifstream written(path, std::ios::binary);
    const std::string both((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());

    const auto farWarning = [](const char* object, const char* last) {
        return std::string("trasel-cli: warning: ") + object +
               ": from row 0 (25/11/2025 00:00:00) on, the rows lie more "
               "than 10 days outside the observed arc (13/11/2025 14:08:06 to 13/11/2025 " +
               last + "): the straight line and its uncertainty are no longer reliable there\n";
    };
    // Objects come in the order of their first line.
    const auto rowsOnly = [](const std::string& listing) {
        return listing.substr(0, listing.size() - testing::kListingFooter.size());
    };
    // The empty line that parts the two listings comes after the message of the object without a
    // listing, directly before the next listing.
    EXPECT_EQ(both, rowsOnly(PlainListing(first, later)) + farWarning("23662", "17:51:28") +
                        "trasel-cli: K10F61M: Se necesitan al menos dos observaciones\n" + "\n" +
                        rowsOnly(PlainListing(second, later)) + farWarning("65558", "17:51:28") +
                        testing::kListingFooter + testing::kDigitsNoteLine);
}

TEST(ObserverRun, ObjectWithOneObservationIsNamedAndTheOthersListed)
{
    const std::vector<std::string> file = testing::ReadFixture("tracklets-23662-65558.obs");
    std::vector<std::string> lines(file.begin(), file.begin() + 6);
    lines.push_back(Record("     K10F61M", "2025 11 13.60310", "02 54 31.13", "+22 24 18.5"));
    const RunResult result = RunWith(lines, Options([](ObserverOptions& o) { o.EachObject = true; }));
    // The outcome reports the object left out, though standard output is the same as if its line
    // were absent: no empty line or heading stands in for it.
    EXPECT_EQ(result.Outcome, ObserverOutcome::TooFewObservations);
    EXPECT_EQ(result.Err, "trasel-cli: K10F61M: Se necesitan al menos dos observaciones\n" + testing::kDigitsNoteLine);
    EXPECT_EQ(result.Out, PlainListing({lines.begin(), lines.begin() + 6}, kThreeHours));
}

TEST(ObserverRun, TooFewObservationsInOneRun)
{
    // The heading is no observation and is passed over without a notice, which leaves one
    // observation where a fit needs two.
    const std::vector<std::string> lines = {"heading",
                                            Record("2011 AB", "2011 01 09.00000", "00 00 00.00", "+00 00 00.0")};
    const RunResult result = RunWith(lines, Options([](ObserverOptions& o) { o.Extras.Residuals = true; }));
    EXPECT_EQ(result.Outcome, ObserverOutcome::TooFewObservations);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "Se necesitan al menos dos observaciones\n");
}

TEST(ObserverRun, LaterFailureLeavesWhatTheResultBoxHeld)
{
    // A bad count: the speed line and the empty line, then the error.
    const std::vector<std::string> file = testing::ReadFixture("tracklets-23662-65558.obs");
    const std::vector<std::string> lines(file.begin(), file.begin() + 6);
    // The count is converted only after the speed has been written, so "4x" fails with two lines
    // already out. The speed agrees with the tracklet's rates of -0.63 and -0.23: sqrt(0.3969 +
    // 0.0529) = 0.67. The rates asked for add nothing to the output, since no row is reached.
    const RunResult result = RunWith(lines, Options([](ObserverOptions& o) { o.Extras.Rates = true; }),
                                     testing::MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "4x"));
    EXPECT_EQ(result.Outcome, ObserverOutcome::Failed);
    EXPECT_EQ(result.Out, "Velocidad aparente: 0.67 \"/min\n\n");
    EXPECT_EQ(result.Err, "trasel-cli: '4x' is not a valid integer value\n" + testing::kDigitsNoteLine);
}

TEST(ObserverRun, ErrorOfAnObjectNamesItAndEndsTheRun)
{
    // The second object has both records at one time: the fit's error.
    const std::vector<std::string> file = testing::ReadFixture("tracklets-23662-65558.obs");
    std::vector<std::string> lines(file.begin(), file.begin() + 6);
    lines.push_back(Record("     K11A00B", "2011 01 09.50000", "05 34 31.94", "+22 00 52.2"));
    lines.push_back(Record("     K11A00B", "2011 01 09.50000", "05 34 41.94", "+22 00 52.2"));
    // This object could be fitted, its records being a day apart. That neither its listing nor its
    // name appears shows that the run stops at the failed object before it.
    lines.push_back(Record("     K11C00D", "2011 01 09.50000", "05 34 31.94", "+22 00 52.2"));
    lines.push_back(Record("     K11C00D", "2011 01 10.50000", "05 34 41.94", "+22 00 52.2"));
    const RunResult result = RunWith(lines, Options([](ObserverOptions& o) { o.EachObject = true; }));
    EXPECT_EQ(result.Outcome, ObserverOutcome::Failed);
    const std::vector<std::string> first(file.begin(), file.begin() + 6);
    EXPECT_EQ(result.Out, PlainListing(first, kThreeHours));
    EXPECT_EQ(result.Err,
              "trasel-cli: K11A00B: Invalid floating point operation (the 2 observations are all at one "
              "time: no motion can be fitted)\n" +
                  testing::kDigitsNoteLine);
}

TEST(ObserverRun, JsonDocumentAndNothingOnFailure)
{
    const std::vector<std::string> file = testing::ReadFixture("tracklets-23662-65558.obs");
    const RunResult result = RunWith(file, Options([](ObserverOptions& o) {
                                         o.Json = true;
                                         o.EachObject = true;
                                         o.Extras.Rates = true;
                                     }));
    EXPECT_EQ(result.Outcome, ObserverOutcome::Listed);
    const nlohmann::json document = nlohmann::json::parse(result.Out);
    // The document is const, and reading past the end of a const array is undefined, so the size
    // is asserted before elements are read.
    ASSERT_EQ(document["objects"].size(), 2u);
    EXPECT_EQ(document["objects"][0]["designation"], "23662");
    EXPECT_EQ(document["objects"][1]["designation"], "65558");
    EXPECT_EQ(document["objects"][0]["rows"].size(), 4u);
    EXPECT_EQ(document["objects"][0]["rows"][0]["timeText"], "13/11/2025 18:00:00");

    // A failure after the document has begun closes it, with the error.
    const std::vector<std::string> one(file.begin(), file.begin() + 6);
    const RunResult failed = RunWith(one, Options([](ObserverOptions& o) { o.Json = true; }),
                                     testing::MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "4x"));
    EXPECT_EQ(failed.Outcome, ObserverOutcome::Failed);
    // Parsing succeeds only if the document was closed properly after the failure. It keeps the
    // designation already written, has no rows, and gives the message without the program's
    // prefix, which appears on standard error only.
    const nlohmann::json partial = nlohmann::json::parse(failed.Out);
    EXPECT_EQ(partial["designation"], "23662");
    EXPECT_FALSE(partial.contains("rows"));
    EXPECT_EQ(partial["error"]["message"], "'4x' is not a valid integer value");
    EXPECT_EQ(failed.Err, "trasel-cli: '4x' is not a valid integer value\n" + testing::kDigitsNoteLine);

    // Before the document begins (a record that does not convert), nothing
    // goes to standard output and the error names the line.
    std::vector<std::string> bad = one;
    bad[2].replace(32, 2, "2x");
    const RunResult refused = RunWith(bad, Options([](ObserverOptions& o) { o.Json = true; }));
    EXPECT_EQ(refused.Outcome, ObserverOutcome::Failed);
    EXPECT_EQ(refused.Out, "");
    EXPECT_EQ(refused.Err,
              "trasel-cli: line 3, columns 33\u201334: '2x' is not a valid integer value\n" + testing::kDigitsNoteLine);
}

TEST(ObserverRun, ChartsWrittenAndNumberedPerObject)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "trasel-observer-run-test";
    // A chart left by an earlier run would make the checks for existing files pass, or the check
    // for an absent one fail, whatever this run did.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::vector<std::string> file = testing::ReadFixture("tracklets-23662-65558.obs");

    ObserverOptions options;
    options.ChartPath = (folder / "one.svg").string();
    // Without EachObject both objects go into one fit, so there is one chart under the very name
    // given.
    EXPECT_EQ(RunWith(file, options).Outcome, ObserverOutcome::Listed);
    EXPECT_TRUE(std::filesystem::exists(folder / "one.svg"));

    options.ChartPath = (folder / "each.svg").string();
    options.EachObject = true;
    EXPECT_EQ(RunWith(file, options).Outcome, ObserverOutcome::Listed);
    // With EachObject the number goes before the extension, counted from 1, and nothing is written
    // under the plain name.
    EXPECT_TRUE(std::filesystem::exists(folder / "each-1.svg"));
    EXPECT_TRUE(std::filesystem::exists(folder / "each-2.svg"));
    EXPECT_FALSE(std::filesystem::exists(folder / "each.svg"));

    // The folder "missing" is not created, so the chart cannot be opened for writing. EachObject
    // is still set; the text searched for starts at the colon, which leaves open what stands
    // before it.
    options.ChartPath = (folder / "missing" / "chart.svg").string();
    const RunResult failed = RunWith(file, options);
    EXPECT_EQ(failed.Outcome, ObserverOutcome::Failed);
    EXPECT_NE(failed.Err.find(": cannot write the chart '"), std::string::npos) << failed.Err;
    std::filesystem::remove_all(folder);
}

// The JSON's time is the listing's own: 0x1.3cd1ce1907c53p+15 days are
// 3,503,770,778,999.4999... ms, so 21:39:38 in the row and .999 in the JSON
// (rounding the extended product instead would give 21:39:39.000).
TEST(ObserverRun, JsonTimeIsTheListingsTime)
{
    testing::PinSettings();
    // The hexadecimal form gives this double exactly, without decimal rounding. Its 40552 whole
    // days take 3,503,692,800,000 ms and leave 77,978,999 ms: 21 h 39 min 38 s and 999 ms.
    const DateTimeValue start = 0x1.3cd1ce1907c53p+15;
    // The slopes are zero because only the time matters here. With 0 as the last argument Next
    // still gives one row, the one at the start.
    ListingRows rows(MotionFit{start, 0.0, 10.0, 0.0, 20.0}, RunStart{start, 0.0}, 0);
    ListingRow row;
    ASSERT_TRUE(rows.Next(row));
    // The row's text drops the fraction of a second instead of rounding it; rounding would show
    // 21:39:39 and disagree with the JSON.
    EXPECT_EQ(row.TimeText, "09/01/2011 21:39:38");
    EXPECT_EQ(RowJson(row, RowExtras{})["time"], "2011-01-09T21:39:38.999Z");
}

}  // namespace
}  // namespace trasel::cli
