// trasel-cli --station and its companions, through the built program.
#include "tests/cli/cli_runner.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

namespace trasel::cli {
namespace {

using testing::CliResult;

// Several tests share one night seen from D29 and differ only in the options they add to it, so
// that the outputs of two runs can be compared row by row.
class StationCli : public testing::CliTest {
protected:
    const std::string Tracklets = std::string(TRASEL_FIXTURES) + "/tracklets-23662-65558.obs";
    // The night after the tracklets at their own station, hourly from 10:00 UTC.
    const std::vector<std::string> NextNight = {"--station", "D29",      "--each-object", "--date", "14/11/2025",
                                                "--time",    "10:00:00", "--step",        "01",     "--count",
                                                "014"};

    // Copies the shared options, adds the extra ones after them and puts the tracklets file last,
    // as the one argument without an option name. NextNight itself stays as it is, since other
    // tests build their own argument lists from it.
    CliResult RunNextNight(std::vector<std::string> extra)
    {
        std::vector<std::string> arguments = NextNight;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back(Tracklets);
        return Cli(arguments);
    }
};

// Splits on line feeds. A final line feed gives no extra empty line: "a\nb\n" gives two lines, and
// empty text gives none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The rows of a listing: the lines that start with the designation and a date.
std::vector<std::string> Rows(const std::string& text, const std::string& designation)
{
    std::vector<std::string> rows;
    // A row needs both the designation with its two blanks at the very start and more than 60
    // characters, so a shorter line that begins with the same designation is left out.
    for (const std::string& line : Lines(text))
        if (line.rfind(designation + "  ", 0) == 0 && line.size() > 60)
            rows.push_back(line);
    return rows;
}

// The six station columns at the end of a row, split on blanks; the airmass
// is blank below the horizon, which leaves five.
std::vector<std::string> StationFields(const std::string& row, std::size_t width)
{
    // Only the last width characters are split, so the blanks inside the date, the right ascension
    // and the declination do not count as separators. The row must be at least width long: for a
    // shorter one the unsigned difference would wrap and substr would throw.
    std::istringstream stream(row.substr(row.size() - width));
    std::vector<std::string> fields;
    // Extraction skips a run of blanks of whatever length, so a blank airmass leaves no empty
    // field but moves the later ones down by one.
    for (std::string field; stream >> field;)
        fields.push_back(field);
    return fields;
}

// Looks up four of the hourly rows by their time in the JSON listing, from dusk to after sunrise,
// and compares their unrounded figures with the reference table.
TEST_F(StationCli, RowsAgreeWithAstropyAtTheirOwnStation)
{
    // (23662) from D29, the night after its tracklet: the rows' figures
    // against astropy along the exactly fitted track. Expected values: the
    // last table of tests/sky/station_reference.py (regenerate with
    //   /usr/bin/python3 tests/sky/station_reference.py).
    struct Row {
        const char* Time;
        double Altitude, Azimuth, SunAltitude, MoonSeparation, MoonIllumination;
    };
    const Row rows[] = {
        {"2025-11-14T10:00:00", 18.69110, 74.84039, -11.71031, 119.80247, 0.28591},
        {"2025-11-14T15:00:00", 78.27538, 150.04837, -71.70444, 123.21769, 0.26112},
        {"2025-11-14T20:00:00", 29.02898, 279.28296, -32.79383, 125.93308, 0.24254},
        {"2025-11-14T23:00:00", -6.42353, 301.86988, 3.79737, 127.10965, 0.23519},
    };
    const CliResult result = RunNextNight({"--format", "json"});
    // The status is asserted before parsing: the output of a failed run need not be JSON, and the
    // parse would then throw and hide the message on standard error.
    ASSERT_EQ(result.Status, 0) << result.Err;
    const nlohmann::json document = nlohmann::json::parse(result.Out);
    const nlohmann::json& object = document.at("objects").at(0);
    ASSERT_EQ(object.at("designation"), "23662");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Time);
        // The JSON times carry milliseconds and a Z, which the reference table leaves out.
        const std::string time = std::string(row.Time) + ".000Z";
        // A pointer, so that a missing time ends in a failed assertion that names it instead of in
        // an exception.
        const nlohmann::json* found = nullptr;
        for (const nlohmann::json& item : object.at("rows"))
            if (item.at("time") == time)
                found = &item;
        ASSERT_NE(found, nullptr);
        const nlohmann::json& station = found->at("station");
        // Angles may differ by 0.05 degrees, the illuminated fraction by 0.001. The azimuth is
        // compared as a plain number, which holds because no reference azimuth lies near the step
        // from 360 to 0.
        EXPECT_NEAR(station.at("altitude").get<double>(), row.Altitude, 0.05);
        EXPECT_NEAR(station.at("azimuth").get<double>(), row.Azimuth, 0.05);
        EXPECT_NEAR(station.at("sunAltitude").get<double>(), row.SunAltitude, 0.05);
        EXPECT_NEAR(station.at("moonSeparation").get<double>(), row.MoonSeparation, 0.05);
        EXPECT_NEAR(station.at("moonIllumination").get<double>(), row.MoonIllumination, 0.001);
        // The airmass must be null exactly when the object is below the horizon. Of the four rows
        // only the one at 23:00, at -6.42 degrees, is such a case; the others must have a number.
        EXPECT_EQ(station.at("airmass").is_null(), row.Altitude < 0);
    }
    const nlohmann::json& night = object.at("night");
    // This run passes no --min-altitude, so the 20 degrees are the program's default. The object
    // stays above it in one unbroken spell of the dark hours.
    EXPECT_EQ(night.at("minAltitude"), 20.0);
    EXPECT_EQ(night.at("observable").size(), 1u);
}

// Runs the same night twice, in full and with limits, and works out from the full listing which
// rows the limited one must hold. The expected rows thus need no reference values of their own.
TEST_F(StationCli, ObservableListsExactlyTheRowsInsideTheLimits)
{
    const CliResult all = RunNextNight({});
    const CliResult observable = RunNextNight({"--observable", "--min-altitude", "25", "--max-sun-altitude=-18"});
    ASSERT_EQ(all.Status, 0) << all.Err;
    ASSERT_EQ(observable.Status, 0) << observable.Err;
    // The columns' names on standard output, the line before the rows, each
    // over its column.
    const std::string names = "   alt     az  airmass  sun_alt  moon_sep  moon_ill";
    // Finds the line feed in front of the first row; the header is the line that ends there.
    const std::size_t firstRow = all.Out.find("\n23662  ");
    ASSERT_NE(firstRow, std::string::npos);
    // Searching backwards from just before that line feed gives the one in front of the header.
    // Were the header the very first line, rfind would return npos, and adding 1 would wrap to 0,
    // the start of the text.
    const std::size_t headerStart = all.Out.rfind('\n', firstRow - 1) + 1;
    const std::string header = all.Out.substr(headerStart, firstRow - headerStart);
    const std::string row = all.Out.substr(firstRow + 1, all.Out.find('\n', firstRow + 1) - firstRow - 1);
    // The names must end flush with the row, with nothing but blanks in front of them, so the
    // header is as long as the row.
    EXPECT_EQ(header, std::string(row.size() - names.size(), ' ') + names) << row;
    // A listing redirected to a file keeps its header only if the header goes to standard output,
    // so it must not turn up on standard error.
    EXPECT_EQ(all.Err.find("alt     az"), std::string::npos) << all.Err;

    const std::size_t width = names.size();
    for (const char* designation : {"23662", "65558"}) {
        SCOPED_TRACE(designation);
        const std::vector<std::string> rows = Rows(all.Out, designation);
        // A count of 014 gives 15 rows, because row 0 at the start time is listed as well.
        ASSERT_EQ(rows.size(), 15u);
        // The rows the limits keep, read from the full listing's own columns
        // (no row stands within 0.1 deg of a limit).
        std::vector<std::string> expected;
        // Counted to make sure that the blank airmass really occurs in the data; without such a
        // row the check of five fields would prove nothing.
        std::size_t belowHorizon = 0;
        for (const std::string& row : rows) {
            const std::vector<std::string> fields = StationFields(row, width);
            ASSERT_TRUE(fields.size() == 6 || fields.size() == 5) << row;
            const double altitude = std::stod(fields[0]);
            // Counted from the end, because a blank airmass shifts the fields after it: of six
            // fields this is index 3, of five it is index 2, and both are sun_alt.
            const double sunAltitude = std::stod(fields[fields.size() - 3]);
            EXPECT_EQ(fields.size() == 5, altitude < 0) << row;  // the airmass blank below the horizon
            belowHorizon += altitude < 0;
            // Both limits are inclusive here, which the data do not put to the test, as no row
            // stands that close to one.
            if (altitude >= 25 && sunAltitude <= -18)
                expected.push_back(row);
        }
        EXPECT_GT(belowHorizon, 0u);
        // The limits must keep some rows and drop others; otherwise the comparison below would
        // also pass for an option that lists nothing or everything.
        EXPECT_GT(expected.size(), 0u);
        EXPECT_LT(expected.size(), rows.size());
        // Compares whole lines in their order, so a kept row must be printed just as in the full
        // listing.
        EXPECT_EQ(Rows(observable.Out, designation), expected);
    }
    // The summary follows each listing, with the limits asked for.
    EXPECT_NE(observable.Out.find("Night at D29 Purple Mountain Observatory, XuYi Station (times UTC):"),
              std::string::npos);
    EXPECT_NE(observable.Out.find("  above 25.0 deg with the Sun below -18.0 deg: 14/11/2025 "), std::string::npos)
        << observable.Out;
}

TEST_F(StationCli, WithoutStationTheListingIsUnchanged)
{
    // Skips the first two entries, "--station" and its code, so that pair must stay at the front
    // of NextNight. The date, the step and the count remain the same.
    std::vector<std::string> plain(NextNight.begin() + 2, NextNight.end());
    plain.push_back(Tracklets);
    const CliResult result = Cli(plain);
    ASSERT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out.find("Night at"), std::string::npos);
    for (const std::string& row : Rows(result.Out, "23662"))
        EXPECT_EQ(row.size(), std::string("23662  14/11/2025 10:00:00  02 53 38.2  +22 19 45").size()) << row;
}

// Each wrong argument must end the run with status 64, an empty standard output and a message that
// starts as given. The last part shows that a sound list is accepted.
TEST_F(StationCli, BadStationsAndListsExitWithUsage)
{
    // The bad longitude is in the line of D29, while the run asks for 568, whose own line is
    // sound: one malformed line makes the whole list fail, whichever station is wanted.
    const std::string malformed = WriteInput(
        "ObsCodes.html", {"<pre>", "Code  Long.   cos      sin    Name", "568 204.5278 0.94171 +0.33725 Maunakea",
                          "D29 118.46x9 0.84204 +0.53767 Purple Mountain", "</pre>"});
    // Holds D29 alone, so asking for 568 with this list fails although the program knows that code
    // without it. A given list is used in place of the program's own, not in addition to it.
    const std::string good =
        WriteInput("good.html", {"<pre>", "D29 118.4639 0.84204 +0.53767 Purple Mountain", "</pre>"});
    struct Row {
        const char* Name;
        std::vector<std::string> Arguments;
        const char* Message;
    };
    const Row rows[] = {
        {"unknown code", {"--station", "XYZ"}, "trasel-cli: unknown observatory code 'XYZ'\n"},
        {"roving observer",
         {"--station", "247"},
         "trasel-cli: observatory code 247 (Roving Observer) has no fixed place on Earth"},
        {"space telescope",
         {"--station", "250"},
         "trasel-cli: observatory code 250 (Hubble Space Telescope) has no fixed place on Earth"},
        {"malformed list",
         {"--station", "568", "--obscodes", malformed},
         "trasel-cli: ObsCodes.html line 4: longitude '118.46x9' is not a number\n"},
        {"missing list",
         {"--station", "568", "--obscodes", (folder / "none.html").string()},
         "trasel-cli: cannot read the observatory code list "},
        {"code not in the given list",
         {"--station", "568", "--obscodes", good},
         "trasel-cli: unknown observatory code '568'\n"},
        {"altitude beyond 90",
         {"--station", "568", "--min-altitude", "95"},
         "trasel-cli: option '--min-altitude' needs an altitude from -90 to 90 degrees, not '95'\n"},
        {"altitude not a number",
         {"--station", "568", "--max-sun-altitude", "low"},
         "trasel-cli: 'low' is not a valid floating point value\n"},
        {"limits without a station",
         {"--observable"},
         "trasel-cli: --obscodes, --min-altitude, --max-sun-altitude and --observable need --station CODE\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        std::vector<std::string> arguments = row.Arguments;
        arguments.push_back(Tracklets);
        const CliResult result = Cli(arguments);
        EXPECT_EQ(result.Status, 64);
        // Tests for a prefix only, since more text, such as the path of the missing list, may
        // follow the message.
        EXPECT_EQ(result.Err.rfind(row.Message, 0), 0u) << result.Err;
        EXPECT_EQ(result.Out, "");
    }
    // The same station from a list given with --obscodes.
    std::vector<std::string> arguments = NextNight;
    // The station's name tells which list was read: this one calls D29 "Purple Mountain", while
    // the runs without --obscodes print "Purple Mountain Observatory, XuYi Station".
    arguments.insert(arguments.end(), {"--obscodes", good, Tracklets});
    const CliResult result = Cli(arguments);
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find("Night at D29 Purple Mountain (times UTC):"), std::string::npos);
}

TEST_F(StationCli, TimesBeyondTheLeapSecondTableAreWarnedOnce)
{
    // A count of 003 gives several times beyond the table, and the warning must still be printed
    // once. It does not change the status, which stays 0.
    std::vector<std::string> arguments = {"--station", "D29", "--date", "14/11/2045", "--count", "003", Tracklets};
    const CliResult result = Cli(arguments);
    EXPECT_EQ(result.Status, 0) << result.Err;
    const std::string warning = "trasel-cli: warning: a time lies outside the years of ERFA's leap-second table";
    const std::size_t first = result.Err.find(warning);
    ASSERT_NE(first, std::string::npos) << result.Err;
    // The search goes on one character after the first hit, so a second warning anywhere later is
    // found.
    EXPECT_EQ(result.Err.find(warning, first + 1), std::string::npos);

    // Index 3 is the value of --date. With a date inside the table the same run must not warn.
    arguments[3] = "14/11/2025";
    EXPECT_EQ(Cli(arguments).Err.find(warning), std::string::npos);
}

// A night that runs past 31/12/9999 cannot be searched: that failure is
// named and ends the run with status 2, and the listing written before it
// keeps its warnings.
TEST_F(StationCli, ANightPastTheCalendarKeepsTheListingsWarnings)
{
    // The first and last records of (23662) in the tracklets fixture.
    const std::string tracklet =
        WriteInput("23662.obs", {"23662         C2025 11 13.58896302 54 32.05 +22 24 23.0          17.6 RV~9KD2D29",
                                 "23662         C2025 11 13.74408702 54 21.97 +22 23 30.9          17.7 RV~9KD2D29"});
    // The rows themselves, at 12:00 and 13:00, still fit into the calendar. Only the night around
    // them runs into the year 10000, so the failure comes after the listing has been made.
    const CliResult result =
        Cli({"--station", "D29", "--date", "31/12/9999", "--time", "12:00:00", "--count", "001", tracklet});
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(Rows(result.Out, "23662").size(), 2u) << result.Out;
    EXPECT_NE(result.Err.find("lies outside the years 1 to 9999"), std::string::npos) << result.Err;
    EXPECT_NE(
        result.Err.find("trasel-cli: warning: from row 0 (31/12/9999 12:00:00) on, the rows lie more than 10 days "
                        "outside the observed arc"),
        std::string::npos)
        << result.Err;
    EXPECT_NE(result.Err.find("trasel-cli: warning: from row 0 (31/12/9999 12:00:00) on, the declination leaves"),
              std::string::npos)
        << result.Err;
}

}  // namespace
}  // namespace trasel::cli
