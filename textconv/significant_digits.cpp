#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "textconv/detail_short_ways.h"

namespace trasel::detail {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr int kDigits = 18;

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// "00" to "99", each number's two digits.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

}  // namespace

bool TryShortSignificantDigits(long double magnitude, SignificantDigits& digits)
{
    if (!(magnitude >= 0.1L && magnitude < 1e18L))
        return false;
    // magnitude = significand / 2^shift exactly, shift from 4 to 67, read
    // from the extended format's bits: the 64-bit significand with its
    // leading one, then the biased exponent beside the sign.
    static_assert(std::numeric_limits<long double>::digits == 64, "the x87 extended format");
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &magnitude, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&magnitude) + sizeof significand,
                sizeof signAndExponent);
    const int shift = 16383 + 63 - (signAndExponent & 0x7FFF);

    // The power of ten of the first digit: from the whole part's digits,
    // one lower where the scaled value shows fewer than 18 (near 0.1).
    int exponent = -1;
    const std::uint64_t whole = shift >= 64 ? 0 : significand >> shift;
    while (exponent + 1 < kDigits && whole >= kPowersOfTen[static_cast<std::size_t>(exponent + 1)])
        ++exponent;
    Uint128 product = 0;
    Uint128 quotient = 0;
    for (;;) {
        product = static_cast<Uint128>(significand) * kPowersOfTen[static_cast<std::size_t>(kDigits - 1 - exponent)];
        quotient = product >> shift;
        if (quotient >= kPowersOfTen[kDigits - 1] || exponent < -1)
            break;
        --exponent;
    }
    const Uint128 remainder = product & ((static_cast<Uint128>(1) << shift) - 1);
    const Uint128 half = static_cast<Uint128>(1) << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0))
        ++quotient;
    if (quotient == kPowersOfTen[kDigits]) {  // 99...95 rounded up to the next power
        quotient = kPowersOfTen[kDigits - 1];
        ++exponent;
    }
    // Two digits at a time, from the last.
    static_assert(kDigits % 2 == 0, "whole pairs of digits");
    auto value = static_cast<std::uint64_t>(quotient);
    for (std::size_t i = kDigits; i >= 2; i -= 2, value /= 100) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        digits.Digits[i - 2] = kDigitPairs[pair];
        digits.Digits[i - 1] = kDigitPairs[pair + 1];
    }
    digits.Exponent = exponent;
    return true;
}

SignificantDigits GeneralSignificantDigits(long double magnitude)
{
    // Always "d.ddddddddddddddddde[+-]XX", with a "." whatever the C
    // library's locale says.
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, kDigits - 1);
    const std::string text(buffer, written.ptr);
    SignificantDigits digits;
    digits.Digits[0] = text[0];
    text.copy(digits.Digits.data() + 1, kDigits - 1, 2);
    digits.Exponent = std::stoi(text.substr(text.find('e') + 1));
    return digits;
}

}  // namespace trasel::detail
