#include "records/line_kinds.h"

namespace trasel::records {

std::optional<std::string> NonPositionReason(std::string_view line, std::size_t length)
{
    if (length < 80 || line.size() < 15)
        return std::nullopt;
    // Column 15 is the record's observation type.
    switch (line[14]) {
    case 's':
        return "second line of a satellite record (column 15 's')";
    case 'v':
        return "second line of a roving-observer record (column 15 'v')";
    case 'r':
        return "second line of a radar record (column 15 'r')";
    case 'R':
        return "radar record, no position (column 15 'R')";
    case 'x':
    case 'X':
        return std::string("deprecated observation (column 15 '") + line[14] + "')";
    default:
        return std::nullopt;
    }
}

bool LooksLikeCutRecord(std::string_view line)
{
    if (line.size() < 25 || line.size() >= 80)
        return false;
    constexpr std::string_view kShape = "9999 99 99";  // columns 16-25
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const char c = line[15 + i];
        if (kShape[i] == '9' ? c < '0' || c > '9' : c != kShape[i])
            return false;
    }
    return true;
}

}  // namespace trasel::records
