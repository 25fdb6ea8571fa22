// What trasel-cli says on standard error, and lines written to a stream.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "ephemeris/ephemeris.h"

namespace trasel::cli {

// The line and a "\n".
void WriteLine(std::FILE* file, std::string_view line);

// "trasel-cli: " and the text, in one write. Control bytes of quoted record
// text (a NUL, an escape) are shown as \xHH, so nothing is cut and nothing
// reaches the terminal as a command.
void Notice(std::FILE* err, std::string_view text);

// Whether out and err end up in one place (a terminal, a file, a pipe),
// where a notice must come after the listing written before it. Output
// that is thrown away (/dev/null) has no order to keep.
bool OneSink(std::FILE* out, std::FILE* err);

// "line 17, columns 39–43: " for an error that a record's field raised;
// empty for an ADES record's, whose message names its place.
std::string FieldPlacePrefix(const std::optional<FieldLocation>& where);

// Standard output refused a write: the listing cannot go on.
struct OutputClosed {};

}  // namespace trasel::cli
