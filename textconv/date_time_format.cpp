#include "textconv/textconv.h"

#include <cmath>
#include <string>

namespace trasel {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// Day numbers of 01/01/0001 and 31/12/9999.
constexpr std::int64_t kFirstDay = -693593;
constexpr std::int64_t kLastDay = 2958465;

[[noreturn]] void ThrowOutsideYears()
{
    throw EConvertError("Date outside the years 1 to 9999");
}

// The value in whole milliseconds, the exact product rounded to nearest with
// halves to even. The product of a double and 86,400,000 = 84,375 * 2^10 can
// need 70 bits, more than the extended format holds, so it is carried as the
// rounded product plus its exact error (fma); the error decides only when the
// rounded product is itself a half.
// 0x1.3cd1ce1907c53p+15 is 3503770778999.49999992 ms (21:39:38.999); its
// extended product rounds to ...999.5, which alone would give 21:39:39.
}  // namespace

std::int64_t WholeMilliseconds(DateTimeValue value)
{
    // Beyond a day either side of the calendar, nothing needs rounding;
    // this also keeps the count far inside int64 (and refuses NaN).
    if (!(value > kFirstDay - 1 && value < kLastDay + 2))
        ThrowOutsideYears();
    constexpr long double kOddPart = 84375.0L;
    const long double wide = value;
    const long double product = wide * kOddPart;
    const long double scaledProduct = product * 1024.0L;  // exact: a power of two, far inside the range

    // rint is nearbyint without keeping the inexact flag, which nothing
    // reads: the library's nearbyint saves and restores the whole x87
    // environment for it.
    long double whole = std::rint(scaledProduct);
    const long double rest = scaledProduct - whole;  // exact: |rest| <= 1/2
    // Only a rounded product at a half needs its error, whose fma is done
    // in software: most values never ask for it.
    if (rest == 0.5L || rest == -0.5L) {
        const long double error = std::fma(wide, kOddPart, -product);  // the sign survives the scaling by 2^10
        if (rest == 0.5L && error > 0)
            whole += 1;
        else if (rest == -0.5L && error < 0)
            whole -= 1;
    }
    // Whole already: rounding to nearest converts it exactly, where a cast
    // would switch the x87 unit's rounding mode twice.
    return std::llrint(whole);
}

// The value is decoded linearly: the date is the floor of the day count and
// the time of day the remainder, so -1.25 is 28/12/1899 18:00:00, six hours
// before -1.0. Leftover milliseconds are dropped, never rounded into the
// seconds: 0.5 day + 999 ms is 12:00:00.
std::string FormatDateTime(std::string_view pattern, DateTimeValue value)
{
    return FormatMilliseconds(pattern, WholeMilliseconds(value));
}

std::string FormatMilliseconds(std::string_view pattern, std::int64_t ms)
{
    std::int64_t day = ms / kMsPerDay;
    std::int64_t msOfDay = ms % kMsPerDay;
    if (msOfDay < 0) {
        day -= 1;
        msOfDay += kMsPerDay;
    }
    if (day < kFirstDay || day > kLastDay)
        ThrowOutsideYears();
    const CivilDate date = DecodeDayNumber(day);
    const std::int64_t hours = msOfDay / 3600000;
    const std::int64_t minutes = msOfDay / 60000 % 60;
    const std::int64_t seconds = msOfDay / 1000 % 60;

    // "mm" is the minutes when an "hh" precedes it with nothing but ":" between.
    const RegionalSettings& settings = Settings();
    bool afterHours = false;
    // Each part of the pattern writes as many characters as it has: the
    // text is written in place, at its full length from the start.
    std::string out(pattern.size(), ' ');
    char* to = out.data();
    const auto writeTwoDigits = [&to](std::int64_t number) {
        *to++ = static_cast<char>('0' + number / 10);
        *to++ = static_cast<char>('0' + number % 10);
    };
    // Every row of a listing and every warning's arc is written with this
    // one pattern: its parts are known, so they are written without
    // reading it.
    if (pattern == kListingDateTimePattern) {
        writeTwoDigits(date.Day);
        *to++ = settings.DateSeparator;
        writeTwoDigits(date.Month);
        *to++ = settings.DateSeparator;
        writeTwoDigits(date.Year / 100);
        writeTwoDigits(date.Year % 100);
        *to++ = ' ';
        writeTwoDigits(hours);
        *to++ = settings.TimeSeparator;
        writeTwoDigits(minutes);
        *to++ = settings.TimeSeparator;
        writeTwoDigits(seconds);
        return out;
    }
    for (std::size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        const char c = rest[0];
        const bool pair = rest.size() >= 2 && rest[1] == c;
        if (c == 'y' && rest.starts_with("yyyy")) {
            // A year of the calendar, 1 to 9999, in four digits.
            writeTwoDigits(date.Year / 100);
            writeTwoDigits(date.Year % 100);
            i += 4;
            afterHours = false;
        } else if (pair && (c == 'd' || c == 'm' || c == 'h' || c == 's')) {
            writeTwoDigits(c == 'd'   ? date.Day
                           : c == 'm' ? (afterHours ? minutes : date.Month)
                           : c == 'h' ? hours
                                      : seconds);
            i += 2;
            afterHours = c == 'h';
        } else if (c == ':') {
            *to++ = settings.TimeSeparator;
            i += 1;
        } else {
            *to++ = c == '/' ? settings.DateSeparator : c;
            i += 1;
            afterHours = false;
        }
    }
    return out;
}

}  // namespace trasel
