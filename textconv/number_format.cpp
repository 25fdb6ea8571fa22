#include "textconv/detail_short_ways.h"
#include "textconv/textconv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace trasel {
namespace {

// What a number pattern asks for, with its literal text split around the
// place where the number goes.
struct NumberPattern {
    int integerPlaces = 0;  // "0" places before the "."
    int decimalPlaces = 0;  // "0" places after the "."
    bool hasDecimalPoint = false;
    std::string textBefore;  // literals before the first digit place or "."
    std::string textAfter;   // every literal after it, in order
};

// "0" and the first "." are places of the number; a second "." is ignored;
// "'" or '"' open literal text up to the same quote (or the pattern's end);
// every other character is copied where it stands.
NumberPattern ParsePattern(std::string_view pattern)
{
    NumberPattern parsed;
    bool numberPlaced = false;
    auto literal = [&](char c) { (numberPlaced ? parsed.textAfter : parsed.textBefore) += c; };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            for (std::size_t j = i + 1; j < end; ++j)
                literal(pattern[j]);
            i = end;
        } else if (c == '0') {
            numberPlaced = true;
            ++(parsed.hasDecimalPoint ? parsed.decimalPlaces : parsed.integerPlaces);
        } else if (c == '.') {
            numberPlaced = true;
            parsed.hasDecimalPoint = true;
        } else {
            literal(c);
        }
    }
    return parsed;
}

// Adds one unit in the last place of a string of decimal digits.
void IncrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The magnitude times 10^decimals as a whole number in decimal digits, in two
// roundings: first to 18 significant digits (nearest, ties to even, from
// the exact binary value), then that digit string at the last decimal,
// a first dropped digit of 5 or more rounding up.
// 0.125 with 2 decimals: "1.25000000000000000e-01" -> "13".
// 0.125 - 2^-67 (0.1249999999999999999932...): 18 digits give
// "1.25000000000000000e-01" as well, so also "13", not the "12" that
// rounding the binary value itself would give.
std::string ScaledDigits(long double magnitude, int decimals)
{
    detail::SignificantDigits first;
    if (!detail::TryShortSignificantDigits(magnitude, first))
        first = detail::GeneralSignificantDigits(magnitude);
    const std::string_view significand(first.Digits.data(), first.Digits.size());
    const int exponent = first.Exponent;

    // How many of the 18 digits stand before the pattern's last place ends.
    const long long kept = static_cast<long long>(exponent) + 1 + decimals;
    constexpr long long kSignificantDigits = 18;
    if (kept >= kSignificantDigits)
        return std::string(significand) + std::string(static_cast<std::size_t>(kept - kSignificantDigits), '0');
    if (kept < 0)
        return "0";
    std::string digits(significand.substr(0, static_cast<std::size_t>(kept)));
    if (significand[static_cast<std::size_t>(kept)] >= '5')
        IncrementDigits(digits);
    return digits.empty() ? "0" : digits;
}

}  // namespace

namespace detail {

bool TryShortNumber(std::string_view pattern, long double value, std::string& text)
{
    // The pattern: places before the point (one at least), the point and
    // places after it, then literal text with no place, point or quote.
    std::size_t at = 0;
    while (at < pattern.size() && pattern[at] == '0')
        ++at;
    const std::size_t integerPlaces = at;
    const bool point = at < pattern.size() && pattern[at] == '.';
    if (point)
        ++at;
    const std::size_t decimalsFrom = at;
    while (at < pattern.size() && pattern[at] == '0')
        ++at;
    const std::size_t decimals = at - decimalsFrom;
    const std::string_view textAfter = pattern.substr(at);
    const auto special = [](char c) { return c == '0' || c == '.' || c == '\'' || c == '"'; };
    if (integerPlaces == 0 || std::any_of(textAfter.begin(), textAfter.end(), special))
        return false;

    const long double magnitude = std::fabs(value);
    if (!(magnitude < 1e18L))
        return false;
    // The magnitude times 10^decimals in digits, as ScaledDigits makes
    // them: the integer part's digits (no leading zeros), then the
    // fraction's, after fractionZeros zeros.
    char buffer[20];
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::size_t fractionZeros = decimals;
    if (std::rint(magnitude) == magnitude) {
        // Whole, its decimals zeros. Rounding to nearest converts it
        // exactly, without the cast's two switches of the x87 unit's
        // rounding mode; a zero integer part is not written.
        const auto whole = static_cast<std::uint64_t>(std::llrint(magnitude));
        if (whole != 0)
            integerDigits = {
                buffer, static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, whole).ptr - buffer)};
    } else {
        // The first 18 significant digits, cut at the last place and
        // rounded up by the first dropped digit of 5 or more.
        SignificantDigits first;
        if (!TryShortSignificantDigits(magnitude, first))
            return false;
        const long long kept = static_cast<long long>(first.Exponent) + 1 + static_cast<long long>(decimals);
        if (kept >= static_cast<long long>(first.Digits.size()))
            return false;
        char* begin = buffer + 1;  // buffer[0]: room for a carry
        char* end = std::copy_n(first.Digits.begin(), kept, begin);
        if (first.Digits[static_cast<std::size_t>(kept)] >= '5') {
            char* last = end;
            while (last != begin && last[-1] == '9')
                *--last = '0';
            if (last == begin)
                *--begin = '1';
            else
                ++last[-1];
        }
        const auto count = static_cast<std::size_t>(end - begin);
        const std::size_t inFraction = std::min(count, decimals);
        integerDigits = {begin, count - inFraction};
        fractionDigits = {end - inFraction, inFraction};
        fractionZeros = decimals - inFraction;
    }
    const bool roundsToZero = integerDigits.empty() && fractionDigits.empty();
    const bool negative = value < 0 && !roundsToZero;
    const std::size_t integerZeros = integerDigits.size() < integerPlaces ? integerPlaces - integerDigits.size() : 0;
    const bool withDecimals = point && decimals > 0;

    // Made at its length and its parts copied in: the padding is the
    // zeros it is made of.
    text.assign(
        (negative ? 1 : 0) + integerZeros + integerDigits.size() + (withDecimals ? 1 + decimals : 0) + textAfter.size(),
        '0');
    char* to = text.data();
    if (negative)
        *to++ = '-';
    to = std::copy(integerDigits.begin(), integerDigits.end(), to + integerZeros);
    if (withDecimals) {
        *to++ = Settings().DecimalSeparator;
        to = std::copy(fractionDigits.begin(), fractionDigits.end(), to + fractionZeros);
    }
    std::copy(textAfter.begin(), textAfter.end(), to);
    return true;
}

std::string GeneralFormatNumber(std::string_view pattern, long double value)
{
    if (!std::isfinite(value))
        throw EInvalidOp();
    const NumberPattern parsed = ParsePattern(pattern);

    std::string digits = ScaledDigits(std::fabs(value), parsed.decimalPlaces);
    const bool roundsToZero = digits.find_first_not_of('0') == std::string::npos;

    // Split off the decimals, padding with zeros where the number is short.
    const auto decimals = static_cast<std::size_t>(parsed.decimalPlaces);
    if (digits.size() < decimals + 1)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    const std::string_view allDigits(digits);
    std::string_view integerPart = allDigits.substr(0, allDigits.size() - decimals);
    const std::string_view fractionPart = allDigits.substr(allDigits.size() - decimals);

    // The integer part has no leading zeros of its own; the pattern's places
    // set its least length (none: a zero integer part is not written).
    integerPart.remove_prefix(std::min(integerPart.find_first_not_of('0'), integerPart.size()));
    const auto places = static_cast<std::size_t>(parsed.integerPlaces);
    const std::size_t padding = integerPart.size() < places ? places - integerPart.size() : 0;

    // The text is made at its length and its parts copied in: the padding
    // is the zeros it is made of.
    const bool negative = value < 0 && !roundsToZero;
    const bool withDecimals = parsed.hasDecimalPoint && decimals > 0;
    std::string result((negative ? 1 : 0) + parsed.textBefore.size() + padding + integerPart.size() +
                           (withDecimals ? 1 + decimals : 0) + parsed.textAfter.size(),
                       '0');
    char* to = result.data();
    if (negative)
        *to++ = '-';
    to = std::copy(parsed.textBefore.begin(), parsed.textBefore.end(), to) + padding;
    to = std::copy(integerPart.begin(), integerPart.end(), to);
    if (withDecimals) {
        *to++ = Settings().DecimalSeparator;
        to = std::copy(fractionPart.begin(), fractionPart.end(), to);
    }
    std::copy(parsed.textAfter.begin(), parsed.textAfter.end(), to);
    return result;
}

}  // namespace detail

std::string FormatNumber(std::string_view pattern, long double value)
{
    std::string text;
    if (detail::TryShortNumber(pattern, value, text))
        return text;
    return detail::GeneralFormatNumber(pattern, value);
}

}  // namespace trasel
