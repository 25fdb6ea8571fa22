#include "cli/chart_file.h"

#include <sys/stat.h>
#include <unistd.h>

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
    // A pipe or a device would hang the run or take the picture away.
    if (!fs::is_regular_file(chart, error))
        return "the chart '" + chartPath + "' is not a regular file; it is not written to";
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
    // Written beside the file and renamed over it once whole: a write that
    // fails half-way (a full disk) leaves the previous file as it was.
    std::string temporary = path + ".tmp-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(descriptor, 0666 & ~mask) == 0;
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace trasel::cli
