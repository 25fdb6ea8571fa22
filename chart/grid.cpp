/*
 * Chooses the spacing of the grid lines, lists the values they stand at and writes their labels.
 * The same step serves throughout: it spaces the multiples and decides how many fields a label
 * shows. Right ascension steps are in seconds of time and declination steps in arcseconds, while
 * both text functions take the position itself in degrees.
 */
#include "chart/layout.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace trasel::chart {
namespace {

// The steps must ascend, so that the first fit is the smallest: a declination span of 100 with
// most 5 passes over 15 (6.7 intervals) and takes 30. If none fits, the largest is returned and
// most is exceeded.
long double SmallestStep(std::span<const long double> steps, long double span, int most)
{
    for (const long double step : steps)
        if (span / step <= most)
            return step;
    return steps.back();
}

std::string TwoDigits(std::int64_t value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

}  // namespace

long double DecGridStep(long double spanArcsec, int most)
{
    static constexpr long double kSteps[] = {0.1L, 0.2L, 0.5L, 1,    2,    5,    10,    15,    30,    60,    120,
                                             300,  600,  900,  1800, 3600, 7200, 18000, 36000, 54000, 108000};
    return SmallestStep(kSteps, spanArcsec, most);
}

long double RaGridStep(long double spanSeconds, int most)
{
    static constexpr long double kSteps[] = {0.01L, 0.02L, 0.05L, 0.1L, 0.2L, 0.5L, 1,    2,    5,    10,    15,   30,
                                             60,    120,   300,   600,  900,  1200, 1800, 3600, 7200, 10800, 21600};
    return SmallestStep(kSteps, spanSeconds, most);
}

std::vector<long double> GridValues(long double low, long double high, long double step)
{
    std::vector<long double> values;
    // Written as a negation so that a NaN step is refused too. The cap of 1000 intervals bounds
    // the vector.
    if (!(step > 0) || !std::isfinite(low) || !std::isfinite(high) || (high - low) / step > 1000)
        return values;
    // Multiplying k each time avoids the error that repeated addition would build up.
    for (long double k = std::ceil(low / step); k * step <= high; ++k)
        values.push_back(k * step);
    return values;
}

std::string RaGridText(long double degrees, long double stepSeconds)
{
    // Counted in hundredths of a second of time, a whole day being 8640000.
    constexpr std::int64_t kDay = 8640000;
    // One degree is 240 seconds of time. Rounding once, before the split, lets carries reach every
    // field, so no label reads 60 seconds.
    std::int64_t hundredths = std::llround(degrees * 240 * 100);
    // The remainder of a negative number is negative in C++, hence the added day: -1 degree
    // becomes 8616000, or 23h56m.
    hundredths = ((hundredths % kDay) + kDay) % kDay;
    const std::int64_t hours = hundredths / 360000;
    const std::int64_t minutes = hundredths / 6000 % 60;
    const std::int64_t seconds = hundredths / 100 % 60;
    const std::int64_t fraction = hundredths % 100;
    std::string text = std::to_string(hours) + "h";
    if (stepSeconds >= 3600)
        return text;
    text += TwoDigits(minutes) + "m";
    if (stepSeconds >= 60)
        return text;
    text += TwoDigits(seconds);
    if (stepSeconds < 0.1L)
        text += "." + TwoDigits(fraction);
    else if (stepSeconds < 1)
        text += "." + std::to_string(fraction / 10);
    return text + "s";
}

std::string DecGridText(long double degrees, long double stepArcsec)
{
    // Counted in tenths of an arcsecond.
    const std::int64_t tenths = std::llround(degrees * 36000);
    // The sign comes from the rounded count, so a tiny negative value that rounds to 0 gets none.
    const std::int64_t size = tenths < 0 ? -tenths : tenths;
    std::string text = tenths < 0 ? "-" : tenths > 0 ? "+" : "";
    text += std::to_string(size / 36000) + "\u00B0";
    if (stepArcsec >= 3600)
        return text;
    text += TwoDigits(size / 600 % 60) + "'";
    if (stepArcsec >= 60)
        return text;
    text += TwoDigits(size / 10 % 60);
    if (stepArcsec < 1)
        text += "." + std::to_string(size % 10);
    return text + "\"";
}

}  // namespace trasel::chart
