// The conversions' short ways, which read the common texts in place, apart
// so that tests can hold each against the general way bit for bit.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "textconv/textconv.h"

namespace trasel::detail {

// The short way: a text of the conversion's grammar with at most 19
// significant digits and a scale of at most 27 powers of ten either way.
// Its digits fit a uint64 and 10^k for k <= 27 is exact in the 64-bit
// significand, so the value is one correctly rounded extended product or
// quotient of two exact operands. False, with `value` untouched, for any
// other text, which the general way then reads or refuses.
bool TryShortDecimal(std::string_view text, char separator, long double& value);

// The general way: any number of digits and any exponent, correctly rounded
// by the C library; refuses with EConvertError.
long double GeneralTextToDecimal(std::string_view text, char separator);

// The date of a record's day, month and year columns ("09", "01", "2011"),
// as TextToDate gives it for "09/01/2011", read in place: false (and
// `value` untouched) unless the fields are 2, 2 and 4 digits of a valid
// date and the settings are the program's "/" with the day first; the
// caller then assembles the text for TextToDate, which reads or refuses it.
bool TryPlainDate(std::string_view day, std::string_view month, std::string_view year, DateTimeValue& value);

// A magnitude's first 18 significant digits, correctly rounded (ties to
// even) from its exact binary value, and the power of ten of the first:
// 0.125L gives "125000000000000000" and -1, 0 gives all zeros and 0.
struct SignificantDigits {
    std::array<char, 18> Digits{};
    int Exponent = 0;
};

// The short way: a magnitude from 0.1 up to 10^18 has a 64-bit significand
// whose product with 10^k (k <= 19) fits 128 bits, so the digits are one
// exact integer division by a power of two. False, with `digits`
// untouched, for any other magnitude, which the general way writes.
bool TryShortSignificantDigits(long double magnitude, SignificantDigits& digits);

// The general way: any finite magnitude, by std::to_chars.
SignificantDigits GeneralSignificantDigits(long double magnitude);

// The short way: FormatNumber by a pattern of "0" places (one at least),
// an optional "." and "0" places, then literal text with no place, point
// or quote in it ("00 ", "00.0", "0.00", "00h "), of a whole value below
// 10^18 or of a magnitude from 0.1 up to 10^18 whose last place falls
// within its 18 significant digits. False, with `text` untouched, for any
// other pattern or value.
bool TryShortNumber(std::string_view pattern, long double value, std::string& text);

// The general way: any pattern and any finite value; refuses infinity and
// NaN with EInvalidOp.
std::string GeneralFormatNumber(std::string_view pattern, long double value);

}  // namespace trasel::detail
