#include "analysis/object_key.h"

namespace trasel::analysis {
namespace {

// Columns first..last (from 1) without the characters up to blank around them.
std::string_view TrimmedColumns(std::string_view line, std::size_t first, std::size_t last)
{
    if (line.size() < first)
        return {};
    std::string_view field = line.substr(first - 1, last - first + 1);
    while (!field.empty() && static_cast<unsigned char>(field.front()) <= ' ')
        field.remove_prefix(1);
    while (!field.empty() && static_cast<unsigned char>(field.back()) <= ' ')
        field.remove_suffix(1);
    return field;
}

}  // namespace

std::string_view ObjectKeyView(std::string_view line, bool& numbered)
{
    // Most records name a provisional designation: five blanks first,
    // told at once.
    if (line.size() >= 12 && line.substr(0, 5) == "     ") {
        numbered = false;
        return TrimmedColumns(line, 6, 12);
    }
    const std::string_view number = TrimmedColumns(line, 1, 5);
    numbered = !number.empty();
    return numbered ? number : TrimmedColumns(line, 6, 12);
}

}  // namespace trasel::analysis
