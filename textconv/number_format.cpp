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
    // A whole magnitude below 10^18 is its own 18 significant digits: its
    // digits and the decimals' zeros, nothing to round. Most of a row's
    // numbers are whole (degrees, minutes). It is told and converted by
    // rounding to nearest, exact for a whole value: a cast would switch the
    // x87 unit's rounding mode twice.
    if (magnitude < 1e18L && std::rint(magnitude) == magnitude) {
        const auto whole = static_cast<std::uint64_t>(std::llrint(magnitude));
        char text[20];
        char* const end = std::to_chars(text, text + sizeof text, whole).ptr;
        std::string digits(text, end);
        digits.append(static_cast<std::size_t>(decimals), '0');
        return digits;
    }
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

bool TryShortWholeNumber(std::string_view pattern, long double value, std::string& text)
{
    const long double magnitude = std::fabs(value);
    if (!(magnitude < 1e18L) || std::rint(magnitude) != magnitude)
        return false;
    std::size_t places = 0;
    while (places < pattern.size() && pattern[places] == '0')
        ++places;
    const std::string_view textAfter = pattern.substr(places);
    const auto special = [](char c) { return c == '0' || c == '.' || c == '\'' || c == '"'; };
    if (places == 0 || std::any_of(textAfter.begin(), textAfter.end(), special))
        return false;
    // Whole: rounding to nearest converts it exactly, without the cast's
    // two switches of the x87 unit's rounding mode.
    const auto whole = static_cast<std::uint64_t>(std::llrint(magnitude));
    // A zero integer part is not written: the places alone show it.
    char digits[20];
    const std::size_t count =
        whole == 0 ? 0 : static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, whole).ptr - digits);
    const std::size_t padding = count < places ? places - count : 0;
    const bool negative = value < 0 && whole != 0;
    text.assign((negative ? 1 : 0) + padding + count + textAfter.size(), '0');
    char* to = text.data();
    if (negative)
        *to++ = '-';
    to = std::copy(digits, digits + count, to + padding);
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
    if (detail::TryShortWholeNumber(pattern, value, text))
        return text;
    return detail::GeneralFormatNumber(pattern, value);
}

}  // namespace trasel
