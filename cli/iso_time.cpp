/*
 * Splits a count of milliseconds into a day number and a time within that day, and prints both as
 * UTC text; a date value is first rounded to such a count.
 */
#include "cli/iso_time.h"

#include <cstdio>

namespace trasel::cli {

std::string IsoDateTime(std::int64_t wholeMilliseconds)
{
    constexpr std::int64_t kMsPerDay = 86400000;
    std::int64_t day = wholeMilliseconds / kMsPerDay;
    std::int64_t ofDay = wholeMilliseconds % kMsPerDay;
    if (ofDay < 0) {  // dates before 30/12/1899 still count their time of day forward
        // Division truncates toward zero: -1 gives day 0 and -1 ms, corrected here to day -1 and
        // 86399999 ms, which is 23:59:59.999 on 29/12/1899.
        ofDay += kMsPerDay;
        --day;
    }
    const CivilDate date = DecodeDayNumber(day);
    if (date.Year < 1 || date.Year > 9999)
        throw EConvertError("Date outside the years 1 to 9999");
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.Year, date.Month, date.Day,
                  static_cast<int>(ofDay / 3600000), static_cast<int>(ofDay / 60000 % 60),
                  static_cast<int>(ofDay / 1000 % 60), static_cast<int>(ofDay % 1000));
    return text;
}

std::string IsoDateTime(DateTimeValue value)
{
    return IsoDateTime(WholeMilliseconds(value));
}

}  // namespace trasel::cli
