/*
 * Decides whether a chart may go to a given path, builds the numbered names for several charts,
 * and writes the finished text. The checks return a message when a path is refused and nothing
 * when it is acceptable; RunCommandLine asks them before it reads any input. NumberedPath and
 * NumberedChartsProblem both split the name with NumberPlace, so the scan looks for the same names
 * that the numbering produces. WriteFile repeats none of these checks and replaces whatever file
 * has the name.
 */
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
    // A file shorter than 4096 bytes fails the read, but gcount still gives what arrived. An empty
    // or unreadable file leaves an empty text and so does not count as SVG.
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
    // Compares the files themselves, not their spelling, so "./a.svg" and "a.svg" are recognized
    // as one. An input of "-" has no path to compare.
    if (inputPath != "-" && fs::equivalent(chart, fs::path(inputPath), error))
        return "the chart '" + chartPath + "' is the input file; it is not overwritten";
    if (fs::is_directory(chart, error))
        return "the chart '" + chartPath + "' is a folder";
    // A pipe or a device would hang the run or take the picture away.
    if (!fs::is_regular_file(chart, error))
        return "the chart '" + chartPath + "' is not a regular file; it is not written to";
    // Opens the file, so it has to come after the regular-file check: opening a pipe could block.
    if (!LooksLikeSvg(chart))
        return "'" + chartPath + "' exists and is not an SVG picture; it is not overwritten";
    return std::nullopt;
}

namespace {

// Where NumberedPath puts the number: before the extension, if any.
std::size_t NumberPlace(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot inside a folder's name is no extension, as in "runs.d/chart", nor is one that starts
    // the file's name. Without a slash, npos + 1 wraps to 0, so ".svg" is caught too and becomes
    // ".svg-2".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path.size();
    return dot;
}

}  // namespace

std::string NumberedPath(const std::string& path, std::size_t number)
{
    const std::size_t place = NumberPlace(path);
    return path.substr(0, place) + "-" + std::to_string(number) + path.substr(place);
}

std::optional<std::string> NumberedChartsProblem(const std::string& chartPath, const std::string& inputPath)
{
    namespace fs = std::filesystem;
    const std::size_t place = NumberPlace(chartPath);
    // "out/chart.svg" gives "out/chart-" and ".svg"; the entry "out/chart-12.svg" then leaves "12"
    // between them.
    const std::string before = chartPath.substr(0, place) + "-";
    const std::string after = chartPath.substr(place);
    const std::size_t slash = chartPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : chartPath.substr(0, slash + 1);
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // The entry as the run would name it: the folder as given, then the name.
        const std::string name = entry->path().filename().string();
        const std::string path = slash == std::string::npos ? name : folder + name;
        // The length test demands at least one character between the two parts, which
        // number.front() below relies on.
        if (path.size() <= before.size() + after.size() || path.compare(0, before.size(), before) != 0 ||
            path.compare(path.size() - after.size(), after.size(), after) != 0)
            continue;
        const std::string number = path.substr(before.size(), path.size() - before.size() - after.size());
        // NumberedPath writes plain decimal numbers, so "chart-02.svg" or "chart-old.svg" is not a
        // name it gives for numbers from 1 up.
        if (number.front() == '0' || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (std::optional<std::string> problem = ChartPathProblem(path, inputPath))
            return problem;
    }
    return std::nullopt;
}

bool WriteFile(const std::string& path, const std::string& text)
{
    // Written beside the file and renamed over it once whole: a write that
    // fails half-way (a full disk) leaves the previous file as it was.
    std::string temporary = path + ".tmp-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    // The mask can only be read by setting it, so it is put back at once. mkstemp creates the file
    // for its owner alone; with a mask of 022 the mode becomes 0644, as for an ordinarily created
    // file.
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(descriptor, 0666 & ~mask) == 0;
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        // Without a stream, the descriptor is still this function's to close; after fdopen
        // succeeds, fclose closes it.
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && written;
    // Buffered bytes may reach the disk only here, so a failure to close counts as a failed write.
    // The call stands before "&& written" so that the stream is closed even after an earlier
    // failure.
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace trasel::cli
