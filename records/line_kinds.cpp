/*
 * Judges 80-column lines by fixed character positions: one function reads the type letter of
 * full-length lines, the other looks for a date in lines too short to be records.
 */
#include "records/line_kinds.h"

#include "textconv/textconv.h"

namespace trasel::records {

std::optional<std::string> NonPositionReason(std::string_view line, std::size_t length)
{
    // The caller gives the length apart from the text, which itself need only reach index 14.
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
    return line.size() >= 25 && line.size() < 80 && HasDigitShape(line.substr(15, 10), "9999 99 99");
}

}  // namespace trasel::records
