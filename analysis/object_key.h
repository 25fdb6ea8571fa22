// The key that groups a file's records into objects.
#pragma once

#include <cstddef>
#include <string_view>

namespace trasel::analysis {

namespace detail {

// Columns first..last (from 1) without the characters up to blank around them.
inline std::string_view TrimmedColumns(std::string_view line, std::size_t first, std::size_t last)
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

}  // namespace detail

// The key as observers name an object: the number in columns 1-5 when there
// is one, else the provisional or temporary designation in columns 6-12,
// both trimmed; numbered tells which of the two it is. So "03666" with
// "J38W00Q" in 6-12 is still the numbered object 03666. The key is a view
// into the line. Inline: a run of many objects asks it of every line, and
// numbered then stays in a register rather than being written and read back.
inline std::string_view ObjectKeyView(std::string_view line, bool& numbered)
{
    // Most records name a provisional designation: five blanks first,
    // told at once.
    if (line.size() >= 12 && line.substr(0, 5) == "     ") {
        numbered = false;
        return detail::TrimmedColumns(line, 6, 12);
    }
    const std::string_view number = detail::TrimmedColumns(line, 1, 5);
    numbered = !number.empty();
    return numbered ? number : detail::TrimmedColumns(line, 6, 12);
}

}  // namespace trasel::analysis
