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
    default:
        return std::nullopt;
    }
}

}  // namespace trasel::records
