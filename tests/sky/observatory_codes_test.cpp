/*
 * Checks the reading of the fixed-column observatory code list and the lookup of a station in it.
 * ParseObservatoryCodes turns text into a list and FindObservatory takes one station out of it by
 * code; refusals from both arrive as TraselError, whose wording the tests compare. Parsing keeps
 * codes that have no constants, and the lookup is what refuses them. The last two tests go through
 * ReadObservatoryCodes and a path, the others work on text held here.
 */
#include "sky/observatory_codes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "textconv/textconv.h"

namespace trasel::sky {
namespace {

// Lines of the Minor Planet Center's observatory code list (data/ObsCodes.html,
// see data/SOURCES.md), with the page's <pre> block around them.
constexpr const char* kExcerpt =
    "<pre>\n"
    "Code  Long.   cos      sin    Name\n"
    "000   0.0000 0.62411 +0.77873 Greenwich\n"
    "247                           Roving Observer\n"
    "250                           Hubble Space Telescope\n"
    "309 289.595690.909943-0.414336Cerro Paranal\n"
    "500   0.000000.000000+0.000000Geocentric\n"
    "568 204.5278 0.94171 +0.33725 Maunakea\n"
    "H32 263.6334 0.86174 +0.50567 Texas A&M Physics Observatory, College Station\n"
    "</pre>\n";

TEST(ObservatoryCodes, ExcerptReadsEveryColumn)
{
    const ObservatoryList list = ParseObservatoryCodes(kExcerpt, "excerpt");
    // The heading and the lines of the page's block are not counted: seven code lines remain, two
    // of them without constants.
    ASSERT_EQ(list.size(), 7u);

    struct Row {
        const char* Code;
        double Longitude, RhoCos, RhoSin;
        const char* Name;
    };
    // The 309 line has no blanks between its numbers, so it can be read only by column: 289.59569
    // takes the nine characters after the code and its blank, 0.909943 the next eight, -0.414336
    // the next nine, and the name starts at the 31st.
    const Row rows[] = {
        {"000", 0.0, 0.62411, 0.77873, "Greenwich"},
        {"309", 289.59569, 0.909943, -0.414336, "Cerro Paranal"},
        {"568", 204.5278, 0.94171, 0.33725, "Maunakea"},
        {"H32", 263.6334, 0.86174, 0.50567, "Texas A&M Physics Observatory, College Station"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Code);
        const Observatory station = FindObservatory(list, row.Code);
        EXPECT_EQ(station.Code, row.Code);
        EXPECT_EQ(station.LongitudeEast, row.Longitude);
        EXPECT_EQ(station.RhoCosPhi, row.RhoCos);
        EXPECT_EQ(station.RhoSinPhi, row.RhoSin);
        EXPECT_EQ(station.Name, row.Name);
    }
    const ObservatoryEntry& roving = list.at("247");
    EXPECT_FALSE(roving.LongitudeEast || roving.RhoCosPhi || roving.RhoSinPhi);
    EXPECT_EQ(roving.Name, "Roving Observer");
}

TEST(ObservatoryCodes, CodesWithoutAPlaceOnTheGroundAreRefused)
{
    const ObservatoryList list = ParseObservatoryCodes(kExcerpt, "excerpt");
    struct Row {
        const char* Code;
        const char* MessagePart;
    };
    // 247 and 250 have blank constants, while 500 has three zeros, which are numbers but put it at
    // the Earth's centre. The last two rows show that a code must match whole: neither a leading
    // part nor an added blank finds 568.
    const Row rows[] = {
        {"247", "observatory code 247 (Roving Observer) has no fixed place on Earth"},
        {"250", "observatory code 250 (Hubble Space Telescope) has no fixed place on Earth"},
        {"500", "observatory code 500 (Geocentric) is the Earth's centre"},
        {"XYZ", "unknown observatory code 'XYZ'"},
        {"56", "unknown observatory code '56'"},
        {"568 ", "unknown observatory code '568 '"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Code);
        try {
            FindObservatory(list, row.Code);
            // FAIL() returns from the test rather than throwing, so the catch below does not take
            // it, and the rows after it are not run.
            FAIL() << "accepted";
        } catch (const TraselError& error) {
            EXPECT_NE(std::string(error.what()).find(row.MessagePart), std::string::npos) << error.what();
        }
    }
}

TEST(ObservatoryCodes, MalformedLinesAreNamedByNumber)
{
    struct Row {
        const char* Name;
        std::string Text;
        const char* Message;
    };
    const std::string head = "<pre>\nCode  Long.   cos      sin    Name\n000   0.0000 0.62411 +0.77873 Greenwich\n";
    // In the "columns shifted" row the longitude field takes 204.52780, still a number, and the
    // next eight characters are '.94171 +', so the error names rho cos phi' and not the longitude.
    // The line cut short has 20 characters and ends before the rho sin phi' field starts.
    const Row rows[] = {
        {"letter in the longitude", head + "005   2.2x1000.659891+0.748875Meudon\n</pre>\n",
         "list line 4: longitude '2.2x100' is not a number"},
        {"sign inside the number", head + "309 289.595690.909943-0.41-336Cerro Paranal\n</pre>\n",
         "list line 4: rho sin phi' '-0.41-336' is not a number"},
        {"one constant blank", head + "568 204.5278         +0.33725 Maunakea\n</pre>\n",
         "list line 4: code 568 has some of its three constants blank"},
        {"four-character code", head + "5680 204.5278 0.94171 +0.33725 Maunakea\n</pre>\n",
         "list line 4: '5680' is not a three-character code"},
        {"cut short", head + "568 204.5278 0.94171\n</pre>\n",
         "list line 4: too short for a code line ('568 204.5278 0.94171')"},
        {"listed twice", head + "000   0.0000 0.62411 +0.77873 Greenwich\n</pre>\n",
         "list line 4: code 000 is listed twice"},
        {"longitude beyond 360", head + "568 404.5278 0.94171 +0.33725 Maunakea\n</pre>\n",
         "list line 4: code 568 has a longitude outside 0 to 360 degrees"},
        {"columns shifted", head + "568 204.52780.94171 +0.33725  Maunakea\n</pre>\n",
         "list line 4: rho cos phi' '.94171 +' is not a number"},
        {"constants outside the Earth", head + "568 204.5278 9.94171 +0.33725 Maunakea\n</pre>\n",
         "list line 4: code 568 has parallax constants outside the Earth"},
        {"no codes", "<html><pre>\nCode  Long.   cos      sin    Name\n</pre>\n", "list holds no observatory codes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        try {
            ParseObservatoryCodes(row.Text, "list");
            FAIL() << "accepted";
        } catch (const TraselError& error) {
            EXPECT_EQ(std::string(error.what()), row.Message);
        }
    }
}

TEST(ObservatoryCodes, BareTableAndWindowsLineEndsRead)
{
    // There is no page block here, and each line ends in CR LF. The name comes last on its line,
    // so comparing it whole shows that the CR is not left on it.
    const ObservatoryList list = ParseObservatoryCodes(
        "Code  Long.   cos      sin    Name\r\n568 204.5278 0.94171 +0.33725 Maunakea\r\n", "bare");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(FindObservatory(list, "568").Name, "Maunakea");
    EXPECT_EQ(FindObservatory(list, "568").RhoSinPhi, 0.33725);
}

TEST(ObservatoryCodes, ShippedListReadsWhole)
{
    // data/SOURCES.md: 2,704 codes as of June 2026.
    const std::string path = DefaultObservatoryCodesPath();
    // A missing file stops the test here with its path, before ReadObservatoryCodes can throw.
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const ObservatoryList list = ReadObservatoryCodes(path);
    EXPECT_EQ(list.size(), 2704u);
    const Observatory lemmon = FindObservatory(list, "G96");
    EXPECT_EQ(lemmon.LongitudeEast, 249.21128);
    EXPECT_EQ(lemmon.RhoCosPhi, 0.845107);
    EXPECT_EQ(lemmon.RhoSinPhi, 0.533611);
    EXPECT_EQ(lemmon.Name, "University of Arizona Mt. Lemmon Survey");
    EXPECT_THROW(FindObservatory(list, "C51"), TraselError);  // WISE
}

TEST(ObservatoryCodes, MissingFileIsNamed)
{
    try {
        ReadObservatoryCodes("/nonexistent/ObsCodes.html");
        FAIL() << "accepted";
    } catch (const TraselError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot read the observatory code list /nonexistent/ObsCodes.html");
    }
}

}  // namespace
}  // namespace trasel::sky
