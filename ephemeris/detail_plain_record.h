// The reader's short way for the common record, apart so that tests can
// hold it against the conversions bit for bit.
#pragma once

#include <string_view>

#include "ephemeris/ephemeris.h"

namespace trasel::detail {

// A record whose date, day fraction, right ascension and declination are
// plain digits in their columns (the listing's digits: columns 32, 44 and
// 56 not read), read in place with the operations the conversions make of
// such texts: each decimal field's digits as one integer over its exact
// power of ten, one rounding. False, with `observation` untouched, for any
// other line or when the settings' decimal separator is not "." or their
// date is not day first with "/"; the conversions then read it or refuse it.
bool TryPlainRecord(std::string_view line, Observation& observation);

}  // namespace trasel::detail
