/*
 * Decides whether a chart may be written to a path, giving the reason against it or nothing. A
 * path where no file is found passes at once; an existing one must be neither the input nor a
 * folder, and must hold an SVG tag near its start.
 */
#include "cli/observer/observer.h"

#include <filesystem>
#include <fstream>

namespace trasel::observer {
namespace {

// An SVG picture names its root element within its first few lines.
bool LooksLikeSvg(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string start(4096, '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    // Cut to the bytes really read; a file that cannot be opened leaves "" and so counts as no
    // SVG.
    start.resize(static_cast<std::size_t>(file.gcount()));
    return start.find("<svg") != std::string::npos;
}

}  // namespace

std::optional<std::string> ChartPathProblem(const std::string& chartPath, const std::string& inputPath)
{
    namespace fs = std::filesystem;
    if (chartPath == "-")
        return "the chart cannot go to standard output ('-'); name an .svg file";
    std::error_code error;
    const fs::path chart(chartPath);
    if (!fs::exists(chart, error))
        return std::nullopt;
    // Compares the files, not the spellings, so "./a" matches "a".
    if (inputPath != "-" && fs::equivalent(chart, fs::path(inputPath), error))
        return "the chart '" + chartPath + "' is the input file; it is not overwritten";
    if (fs::is_directory(chart, error))
        return "the chart '" + chartPath + "' is a folder";
    if (!LooksLikeSvg(chart))
        return "'" + chartPath + "' exists and is not an SVG picture; it is not overwritten";
    return std::nullopt;
}

}  // namespace trasel::observer
