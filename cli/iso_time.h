// Times as ISO 8601 texts, for the JSON document.
#pragma once

#include <cstdint>
#include <string>

#include "textconv/textconv.h"

namespace trasel::cli {

// "2011-01-09T12:00:00.000Z" from whole milliseconds since 30/12/1899, as a
// row carries them (the records' times are UTC); the second form rounds the
// value as the listing's times are rounded. Throws EConvertError outside the
// years 1 to 9999.
std::string IsoDateTime(std::int64_t wholeMilliseconds);
std::string IsoDateTime(DateTimeValue value);

}  // namespace trasel::cli
