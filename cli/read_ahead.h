// The input's lines read on two threads: this one reads the blocks and adds
// each line to the run in input order, while the other splits the blocks
// into lines and reads the observation lines' fields ahead of it. The sums
// are still added one line at a time, in file order, on this thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "cli/input_reader.h"
#include "ephemeris/track_accumulator.h"

namespace trasel::cli {

// onLine(head, length, parsed, utf8): parsed is ParseObservationLine(head)
// with those digits for a line of 80 characters or more, and unspecified
// for a shorter one; utf8 tells a line read as UTF-8 characters
// (InputFile::ForEachLine).
using ParsedLineHandler =
    std::function<void(std::string_view head, std::size_t length, const ParsedLine& parsed, bool utf8)>;

// onEmptyLines(count): a run of that many empty lines, in its place among
// the others.
using EmptyLinesHandler = std::function<void(std::size_t count)>;

// A handler's exception stops the reading and comes out of this; so does a
// failure to read, after the lines before it.
void ForEachParsedLine(InputFile& input, RecordDigits digits, const ParsedLineHandler& onLine,
                       const EmptyLinesHandler& onEmptyLines);

}  // namespace trasel::cli
