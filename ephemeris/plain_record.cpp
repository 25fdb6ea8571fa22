#include <array>
#include <cstdint>

#include "ephemeris/detail_plain_record.h"
#include "textconv/detail_short_ways.h"

namespace trasel::detail {
namespace {

// The number written by `count` digits from `column` (counted from 1), or
// -1 when one is not a digit.
std::int32_t Digits(std::string_view line, std::size_t column, std::size_t count)
{
    std::int32_t value = 0;
    for (std::size_t i = column - 1; i < column - 1 + count; ++i) {
        const char c = line[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The terms that a plain record's digits decide, made at compile time by
// the reader's own arithmetic: a lookup gives the bits of the divisions
// without waiting on them, which was most of a record's reading. In
// read-only memory, paged in as records use them.
constexpr std::size_t kTwoDigitPairs = 100 * 100;
// WholeAndMinutes(whole, minutes) at whole * 100 + minutes.
constexpr auto kWholeAndMinutes = [] {
    std::array<long double, kTwoDigitPairs> terms{};
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(terms.size()); ++i)
        terms[static_cast<std::size_t>(i)] = WholeAndMinutes(i / 100, i % 100);
    return terms;
}();
// SecondsTerm of "SS.hh" at SShh, as its text converts: SShh / 10^2.
constexpr auto kRaSecondsTerms = [] {
    std::array<long double, 10000> terms{};
    for (std::size_t i = 0; i < terms.size(); ++i)
        terms[i] = SecondsTerm(static_cast<long double>(i) / 1e2L);
    return terms;
}();
// SecondsTerm of "SS.t" at SSt, as its text converts: SSt / 10.
constexpr auto kDecSecondsTerms = [] {
    std::array<long double, 1000> terms{};
    for (std::size_t i = 0; i < terms.size(); ++i)
        terms[i] = SecondsTerm(static_cast<long double>(i) / 1e1L);
    return terms;
}();

}  // namespace

bool TryPlainRecord(std::string_view line, Observation& observation, bool* inRange)
{
    if (line.size() < 80 || Settings().DecimalSeparator != '.' || line[40] != '.' || line[53] != '.')
        return false;
    const std::int32_t fraction = Digits(line, 27, 5);
    const std::int32_t raHours = Digits(line, 33, 2);
    const std::int32_t raMinutes = Digits(line, 36, 2);
    const std::int32_t raSeconds = Digits(line, 39, 2);
    const std::int32_t raHundredths = Digits(line, 42, 2);
    const std::int32_t decDegrees = Digits(line, 46, 2);
    const std::int32_t decMinutes = Digits(line, 49, 2);
    const std::int32_t decSeconds = Digits(line, 52, 2);
    const std::int32_t decTenths = Digits(line, 55, 1);
    if ((fraction | raHours | raMinutes | raSeconds | raHundredths | decDegrees | decMinutes | decSeconds | decTenths) <
        0)
        return false;
    DateTimeValue day = 0.0;
    if (!TryPlainDate(line.substr(23, 2), line.substr(20, 2), line.substr(15, 4), day))
        return false;
    if (inRange != nullptr)
        *inRange =
            raHours < 24 && raMinutes < 60 && raSeconds < 60 && decDegrees < 90 && decMinutes < 60 && decSeconds < 60;

    // As ReadObservation computes them from the converted texts: "0.50000"
    // is 50000 / 10^5, "32.05" is 3205 / 10^2, "18.5" is 185 / 10.
    const long double dayFraction = static_cast<long double>(fraction) / 1e5L;
    observation.Time = StoreDouble(day + dayFraction);
    observation.RightAscension =
        RightAscensionFromTerms(kWholeAndMinutes[static_cast<std::size_t>(raHours * 100 + raMinutes)],
                                kRaSecondsTerms[static_cast<std::size_t>(raSeconds * 100 + raHundredths)]);
    observation.Declination =
        DeclinationFromTerms(kWholeAndMinutes[static_cast<std::size_t>(decDegrees * 100 + decMinutes)],
                             kDecSecondsTerms[static_cast<std::size_t>(decSeconds * 10 + decTenths)], line);
    return true;
}

}  // namespace trasel::detail
