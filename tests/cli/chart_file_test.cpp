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

// The chart a run writes takes the listing's rows with their ellipses and
// the fitted line across the observations.
TEST(ChartFile, RunDrawsItsRowsAndFitOnARealTracklet)
{
    const std::vector<std::string> all = testing::ReadFixture("tracklets-23662-65558.obs");
    const std::vector<std::string> lines(all.begin(), all.begin() + 6);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "trasel-chart-file-test.svg";
    std::filesystem::remove(path);
    ObserverOptions options;
    options.ChartPath = path.string();
    options.Extras.Uncertainty = true;
    const testing::RunResult result = testing::RunWith(
        lines, options, testing::MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "048"));
    ASSERT_EQ(result.Outcome, ObserverOutcome::Listed) << result.Err;

    std::ifstream file(path, std::ios::binary);
    const std::string svg{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(svg.c_str()));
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
