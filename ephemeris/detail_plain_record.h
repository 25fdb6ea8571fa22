// The reader's short way for the common record, apart so that tests can
// hold it against the conversions bit for bit, and the arithmetic it
// shares with the general way.
#pragma once

#include <cstdint>
#include <string_view>

#include "ephemeris/ephemeris.h"
#include "textconv/textconv.h"

namespace trasel::detail {

// A record whose date, day fraction, right ascension and declination are
// plain digits in their columns (the listing's digits: columns 32, 44 and
// 56 not read), read in place with the operations the conversions make of
// such texts: each decimal field's digits as one integer over its exact
// power of ten, one rounding. False, with `observation` untouched, for any
// other line or when the settings' decimal separator is not "." or their
// date is not day first with "/"; the conversions then read it or refuse it.
// Given inRange, a record read sets it to whether each of its values lies
// within its range (FieldOutOfRange finds none); false may also mean only
// that the judgement is left to FieldOutOfRange (declination 90).
bool TryPlainRecord(std::string_view line, Observation& observation, bool* inRange = nullptr);

// The reader's arithmetic, one for both ways. Hours + minutes/60 +
// seconds/3600 in extended, stored, then times 15 stored again: 23 59 60.00
// is 24 hours, exactly 360 degrees. Each term is rounded to extended on its
// own (WholeAndMinutes, SecondsTerm), then they are added.
// Inline: both ways run once per record.
constexpr long double WholeAndMinutes(std::int32_t whole, std::int32_t minutes)
{
    return whole + minutes / 60.0L;
}
constexpr long double SecondsTerm(long double seconds)
{
    return seconds / 3600.0L;
}
inline double RightAscensionFromTerms(long double hoursAndMinutes, long double secondsTerm)
{
    const double inHours = StoreDouble(hoursAndMinutes + secondsTerm);
    return StoreDouble(inHours * 15.0L);
}
inline double RightAscensionDegrees(std::int32_t hours, std::int32_t minutes, long double seconds)
{
    return RightAscensionFromTerms(WholeAndMinutes(hours, minutes), SecondsTerm(seconds));
}

// Degrees + minutes/60 + seconds/3600 in extended, stored, negative when
// the line's column 45 is "-".
inline double DeclinationFromTerms(long double degreesAndMinutes, long double secondsTerm, std::string_view line)
{
    const double declination = StoreDouble(degreesAndMinutes + secondsTerm);
    return line.size() >= 45 && line[44] == '-' ? -declination : declination;
}
inline double DeclinationDegrees(std::int32_t degrees, std::int32_t minutes, long double seconds, std::string_view line)
{
    return DeclinationFromTerms(WholeAndMinutes(degrees, minutes), SecondsTerm(seconds), line);
}

}  // namespace trasel::detail
