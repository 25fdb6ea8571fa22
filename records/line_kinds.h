// The kinds of 80-column lines that hold no position of the object.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace trasel::records {

// Why an observation line holds no position of the object, or nothing when
// it does. Column 15 decides: "s", "v" and "r" mark the second line of a
// satellite, roving-observer or radar record, "R" a radar record, "x" or
// "X" a deprecated observation. Lines shorter than 80 characters are not
// observations and get nothing.
std::optional<std::string> NonPositionReason(std::string_view line, std::size_t length);

// Whether a line shorter than 80 characters looks like a record cut short:
// a date "YYYY MM DD" in columns 16-25.
bool LooksLikeCutRecord(std::string_view line);

}  // namespace trasel::records
