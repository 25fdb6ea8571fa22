#include "textconv/textconv.h"

#include <cmath>

namespace trasel {

long double Divide(long double num, long double den)
{
    if (std::isnan(num) || std::isnan(den))
        throw EInvalidOp();
    if (den == 0.0L) {
        if (num == 0.0L)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    const long double quotient = num / den;
    if (std::isinf(quotient))
        throw EOverflow();
    return quotient;
}

std::int64_t TruncToInt64(long double value)
{
    // -2^63 and 2^63 are exact in the extended format, so the bounds are too;
    // near them every value is whole, so the value itself is checked.
    constexpr long double lowest = -0x1p63L;
    constexpr long double beyond = 0x1p63L;
    if (std::isnan(value) || value < lowest || value >= beyond)
        throw EInvalidOp();
    // From 2^62 up a half may round to 2^63, beyond the range: cast, which
    // truncates by switching the x87 unit's rounding mode twice.
    if (std::fabs(value) >= 0x1p62L)
        return static_cast<std::int64_t>(value);
    // Below, rounded to nearest by the current mode, then stepped toward
    // zero where that went away from it: exact, as every int64 is a long
    // double.
    std::int64_t whole = std::llrint(value);
    if (value >= 0 && static_cast<long double>(whole) > value)
        --whole;
    else if (value < 0 && static_cast<long double>(whole) < value)
        ++whole;
    return whole;
}

}  // namespace trasel
