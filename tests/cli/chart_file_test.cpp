#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/chart_file.h"
#include "tests/cli/run_capture.h"

namespace trasel::cli {
namespace {

std::size_t Count(const pugi::xml_document& document, const char* xpath)
{
    return document.select_nodes(xpath).size();
}

// The chart a run over these lines writes, read back as XML.
void ChartOfRun(const std::vector<std::string>& lines, ObserverOptions options, const RunSettings& settings,
                pugi::xml_document& document)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "trasel-chart-file-test.svg";
    std::filesystem::remove(path);
    options.ChartPath = path.string();
    const testing::RunResult result = testing::RunWith(lines, options, settings);
    ASSERT_EQ(result.Outcome, ObserverOutcome::Listed) << result.Err;
    std::ifstream file(path, std::ios::binary);
    const std::string svg{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    ASSERT_TRUE(document.load_string(svg.c_str()));
}

// The chart a run writes takes the listing's rows with their ellipses and
// the fitted line across the observations.
TEST(ChartFile, RunDrawsItsRowsAndFitOnARealTracklet)
{
    const std::vector<std::string> all = testing::ReadFixture("tracklets-23662-65558.obs");
    const std::vector<std::string> lines(all.begin(), all.begin() + 6);
    ObserverOptions options;
    options.Extras.Uncertainty = true;
    pugi::xml_document document;
    ChartOfRun(lines, options, testing::MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "048"),
               document);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Count(document, "//g[@class='observations']/circle"), 6u);
    EXPECT_EQ(Count(document, "//g[@class='predicted']/circle"), 49u);
    EXPECT_EQ(Count(document, "//g[@class='uncertainty']/ellipse"), 49u);
    std::vector<std::string> times;
    for (const pugi::xpath_node& node : document.select_nodes("//g[@class='times']/text"))
        times.emplace_back(node.node().child_value());
    EXPECT_NE(std::find(times.begin(), times.end(), "13/11 18:00"), times.end());
    EXPECT_NE(std::find(times.begin(), times.end(), "15/11 18:00"), times.end());
    // The fitted line across the observations starts at the first one's circle.
    const std::string fit = document.select_node("//polyline[@class='fit']").node().attribute("points").value();
    const pugi::xpath_node_set circles = document.select_nodes("//g[@class='observations']/circle");
    EXPECT_NEAR(std::stod(fit.substr(0, fit.find(' '))), circles.first().node().attribute("cx").as_double(), 1.0);
}

// A chart draws a few thousand markers however long the track and the
// listing, evenly spaced, and says so: 6000 observations and 2501 rows.
TEST(ChartFile, LongTracksAndListingsAreThinnedAndSaySo)
{
    std::vector<std::string> lines;
    char date[32], ra[32];
    for (int i = 0; i < 6000; ++i) {
        std::snprintf(date, sizeof date, "2011 01 %02d.%05d", 9 + i / 1440, (i % 1440) * 100000 / 1440);
        std::snprintf(ra, sizeof ra, "05 34 %05.2f", i * 0.01);
        lines.push_back(testing::Record("2011 AB", date, ra, "+22 00 52.2"));
    }
    pugi::xml_document document;
    ChartOfRun(lines, {}, testing::MakeRunSettings("13/01/2011", "00:00:00", "01", StepUnit::Minutes, "2500"),
               document);
    if (HasFatalFailure())
        return;
    // Every second observation (3000, the earliest among them) with the
    // latest; every second row (1251, the last among them).
    EXPECT_EQ(Count(document, "//g[@class='observations']/circle"), 3001u);
    EXPECT_EQ(Count(document, "//g[@class='predicted']/circle"), 1251u);
    std::string notes;
    for (const pugi::xpath_node& node : document.select_nodes("//text[@class='note']"))
        notes += std::string(node.node().child_value()) + "\n";
    EXPECT_NE(notes.find("3001 of the 6000 observations drawn"), std::string::npos) << notes;
    EXPECT_NE(notes.find("1251 of the 2501 predicted positions drawn"), std::string::npos) << notes;
    const std::string caption = document.select_node("//text[@class='caption']").node().child_value();
    EXPECT_EQ(caption.substr(0, 17), "6000 observations");
}

TEST(ChartFile, NumberedPaths)
{
    const struct {
        const char* path;
        std::size_t number;
        const char* numbered;
    } rows[] = {
        {"chart.svg", 2, "chart-2.svg"}, {"charts/night.v1.svg", 12, "charts/night.v1-12.svg"},
        {"chart", 1, "chart-1"},         {"dir.d/chart", 3, "dir.d/chart-3"},
        {".svg", 4, ".svg-4"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NumberedPath(row.path, row.number), row.numbered) << row.path;
}

}  // namespace
}  // namespace trasel::cli
