// Any extended value by any pattern through the number formatting, under
// "." and under ",": where the short way writes, it writes the general
// way's text, and FormatNumber gives that text; infinity and NaN are
// refused with EInvalidOp, which the short way never writes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "textconv/detail_short_ways.h"

using namespace trasel;

namespace {

// The value's ten bytes, then the pattern; a longer pattern only repeats
// what a short one shows, at the general way's cost.
constexpr std::size_t kValueBytes = 10;
constexpr std::size_t kMostPatternBytes = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + kValueBytes)
        return -1;
    fuzz::UseSettings((data[0] & 1) != 0);
    // Only the encodings arithmetic makes: the significand's leading bit
    // is written out, set exactly when the exponent is not zero.
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, data + 1, sizeof significand);
    std::memcpy(&signAndExponent, data + 1 + sizeof significand, sizeof signAndExponent);
    if (((significand >> 63) != 0) != ((signAndExponent & 0x7FFF) != 0))
        return -1;
    long double value = 0;
    std::memcpy(&value, data + 1, kValueBytes);
    const std::string_view pattern(reinterpret_cast<const char*>(data) + 1 + kValueBytes,
                                   std::min(size - 1 - kValueBytes, kMostPatternBytes));

    std::string general;
    try {
        general = detail::GeneralFormatNumber(pattern, value);
    } catch (const EInvalidOp&) {
        fuzz::Require(!std::isfinite(value), "a finite value refused", pattern);
        std::string text = "untouched";
        fuzz::Require(!detail::TryShortNumber(pattern, value, text) && text == "untouched",
                      "the short way wrote infinity or NaN", text);
        return 0;
    }
    fuzz::Require(std::isfinite(value), "infinity or NaN written", general);
    std::string text;
    if (detail::TryShortNumber(pattern, value, text))
        fuzz::Require(text == general, "the short way differs from the general way", text + " != " + general);
    fuzz::Require(FormatNumber(pattern, value) == general, "FormatNumber differs from the general way", general);
    return 0;
}
