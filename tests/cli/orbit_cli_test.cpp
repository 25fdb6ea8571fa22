// trasel-cli --model orbit through the built program: the WISE satellite's
// records fitted with its own places, the default model unchanged, and
// each failure named.
#include "tests/cli/cli_runner.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace trasel::cli {
namespace {

class OrbitCli : public testing::CliTest {
protected:
    const std::string Wise = std::string(TRASEL_FIXTURES) + "/j4767-wise-excerpt.txt";
    const std::string Tracklets = std::string(TRASEL_FIXTURES) + "/tracklets-23662-65558.obs";
    const std::string Holman = std::string(TRASEL_FIXTURES) + "/holman-2019-autumn.obs";
};

// Seven weeks of (3666) Holman from ten stations, each placed where it
// stands: within 1.5" RMS, no position set aside, and H from the records'
// magnitudes (G = 0.15) beside each row's distances and V.
TEST_F(OrbitCli, FitsSevenWeeksFromTenStations)
{
    const testing::CliResult run =
        Cli({"--model", "orbit", "--format", "json", "--residuals", "--date", "01/11/2019", "--count", "001", Holman});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const nlohmann::json document = nlohmann::json::parse(run.Out);
    EXPECT_LE(document["orbit"]["rms"].get<double>(), 1.5);
    EXPECT_EQ(document["orbit"]["rejected"], 0);
    EXPECT_EQ(document["orbit"]["observations"], 70);
    ASSERT_TRUE(document["orbit"]["H"].is_number());
    for (const nlohmann::json& row : document["rows"]) {
        const nlohmann::json& geometry = row["geometry"];
        ASSERT_TRUE(geometry["magnitude"].is_number());
        // r delta and the phase angle bound V: it lies 5 log10(r delta) and
        // at most a magnitude and a half of phase above H.
        const double floor = document["orbit"]["H"].get<double>() +
                             5 * std::log10(geometry["r"].get<double>() * geometry["delta"].get<double>());
        EXPECT_GE(geometry["magnitude"].get<double>(), floor);
        EXPECT_LE(geometry["magnitude"].get<double>(), floor + 1.5);
    }
}

// --geometry prints the same numbers as columns; without the orbit it has none.
TEST_F(OrbitCli, GeometryNeedsTheOrbit)
{
    const testing::CliResult listed =
        Cli({"--model", "orbit", "--geometry", "--date", "01/11/2019", "--count", "000", Holman});
    ASSERT_EQ(listed.Status, 0) << listed.Err;
    EXPECT_NE(listed.Out.find("delta au  r au  elong deg  phase deg  V"), std::string::npos);
    const testing::CliResult refused = Cli({"--geometry", Holman});
    EXPECT_EQ(refused.Status, 64);
    EXPECT_NE(refused.Err.find("--geometry needs --model orbit"), std::string::npos);
}

// The excerpt's twelve satellite positions, each with its second line: the
// straight line leaves residuals of up to 17" (the satellite's parallax),
// the orbit fits them within 1".
TEST_F(OrbitCli, FitsTheSatellitesRecordsFromItsOwnPlaces)
{
    const testing::CliResult run =
        Cli({"--model", "orbit", "--skip-non-positions", "--format", "json", "--residuals", "--uncertainty", "--date",
             "29/03/2010", "--time", "00:00:00", "--count", "002", Wise});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const nlohmann::json document = nlohmann::json::parse(run.Out);
    EXPECT_EQ(document["orbit"]["determination"], "least squares");
    EXPECT_LE(document["orbit"]["rms"].get<double>(), 1.0);
    EXPECT_EQ(document["residuals"]["observations"].size(), 12u);
    EXPECT_LT(document["orbit"]["e"].get<double>(), 1.0);
    ASSERT_EQ(document["rows"].size(), 3u);
    for (const nlohmann::json& row : document["rows"]) {
        EXPECT_GT(row["geometry"]["delta"].get<double>(), 0);
        EXPECT_GT(row["uncertainty"]["raCosDec"].get<double>(), 0);
    }
}

// The same satellite records in ADES: its place from sys, ctr and pos1-pos3.
TEST_F(OrbitCli, FitsAdesSatelliteRecordsFromTheirPlaces)
{
    const testing::CliResult run = Cli({"--model", "orbit", "--format", "json", "--date", "29/03/2010", "--count",
                                        "000", std::string(TRASEL_FIXTURES) + "/j4767-wise-excerpt.psv"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const nlohmann::json document = nlohmann::json::parse(run.Out);
    EXPECT_LE(document["orbit"]["rms"].get<double>(), 1.0);
    EXPECT_EQ(document["orbit"]["observations"], 12);

    // A place about another centre is not read: said, and the orbit refused.
    std::string text = testing::ReadWholeFile(std::string(TRASEL_FIXTURES) + "/j4767-wise-excerpt.psv");
    text.replace(text.find("|399|"), 5, "|10 |");
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    const testing::CliResult refused =
        Cli({"--model", "orbit", "--count", "000", WriteInput("about-the-sun.psv", lines)});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_NE(
        refused.Err.find("line 5: ctr '10' is not read (399, the Earth's centre) (the observer's place is unread)"),
        std::string::npos)
        << refused.Err;
    EXPECT_NE(refused.Err.find("no orbit could be fitted: line 5: the observer's place"), std::string::npos)
        << refused.Err;
}

// The straight line stays the default, byte for byte.
TEST_F(OrbitCli, LineIsTheDefault)
{
    const std::vector<std::string> settings = {"--date",  "14/11/2025", "--step",       "06",
                                               "--count", "004",        "--each-object"};
    std::vector<std::string> plain = settings, line = settings;
    plain.push_back(Tracklets);
    line.insert(line.end(), {"--model", "line", Tracklets});
    const testing::CliResult a = Cli(plain), b = Cli(line);
    EXPECT_EQ(a.Status, 0);
    EXPECT_EQ(a.Out, b.Out);
    EXPECT_EQ(a.Err, b.Err);
}

TEST_F(OrbitCli, NamesWhyThereIsNoOrbit)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Lines;
        const char* Message;
    };
    const Case cases[] = {
        {"a satellite's record without its second line",
         {"j4767K10F61M  S2010 03 26.79569 06 54 24.99 +42 59 21.9                L~0KAAC51",
          "j4767K10F61M  S2010 03 26.92800 06 54 29.02 +42 58 38.6                L~0FofC51",
          "j4767K10F61M  s2010 03 26.92800 1 +  491.8912 + 5054.7590 + 4675.9257   ~0FofC51",
          "j4767K10F61M  S2010 03 27.06030 06 54 33.00 +42 57 52.4                L~0FofC51",
          "j4767K10F61M  s2010 03 27.06030 1 +  478.6864 + 5063.2272 + 4667.7874   ~0FofC51"},
         "no orbit could be fitted: line 1: the observer's place (the record's second line, or ADES sys and pos) is "
         "missing"},
        {"two observations nights apart",
         {"     ZZ0001A  C2008 05 31.35234 16 58 21.07 +22 08 35.4          22.1 Rcg5125568",
          "     ZZ0001A  C2008 06 08.21180 16 57 40.09 +22 17 09.8          22.5 Rcg5125568"},
         "no orbit could be fitted: 2 observations 8 days apart; an orbit needs a third, or a tracklet of one night"},
        {"an unknown station",
         {"     ZZ0001A  C2008 05 31.35234 16 58 21.07 +22 08 35.4          22.1 Rcg5125Q9Q",
          "     ZZ0001A  C2008 05 31.39301 16 58 20.82 +22 08 38.1          22.5 Rcg5125Q9Q",
          "     ZZ0001A  C2008 05 31.43440 16 58 20.57 +22 08 40.9          22.6 Rcg5125Q9Q"},
         "no orbit could be fitted: line 1: unknown observatory code 'Q9Q'"},
    };
    for (const Case& c : cases) {
        const testing::CliResult run = Cli({"--model", "orbit", "--count", "001", WriteInput("in.obs", c.Lines)});
        EXPECT_EQ(run.Status, 2) << c.Name;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_EQ(run.Out, "") << c.Name;
    }
}

TEST_F(OrbitCli, RefusesAnUnknownModel)
{
    const testing::CliResult run = Cli({"--model", "parabola", Tracklets});
    EXPECT_EQ(run.Status, 64);
    EXPECT_NE(run.Err.find("unknown model 'parabola' (line or orbit)"), std::string::npos);
}

}  // namespace
}  // namespace trasel::cli
