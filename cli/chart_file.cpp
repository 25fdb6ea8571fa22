#include "cli/chart_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace trasel::cli {
namespace {

// An SVG picture names its root element within its first few lines.
bool LooksLikeSvg(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string start(4096, '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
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
    if (inputPath != "-" && fs::equivalent(chart, fs::path(inputPath), error))
        return "the chart '" + chartPath + "' is the input file; it is not overwritten";
    if (fs::is_directory(chart, error))
        return "the chart '" + chartPath + "' is a folder";
    if (!LooksLikeSvg(chart))
        return "'" + chartPath + "' exists and is not an SVG picture; it is not overwritten";
    return std::nullopt;
}

std::string NumberedPath(const std::string& path, std::size_t number)
{
    const std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace trasel::cli
