#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

#include "ephemeris/detail_plain_record.h"
#include "ephemeris/ephemeris.h"
#include "textconv/detail_short_ways.h"

namespace trasel {
namespace {

// The text of columns first..last, counted from 1 as the record layout names
// them; a short line gives what it has. A view, not a copy: the reader runs
// once per record of files with millions of them.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last)
{
    if (first > line.size())
        return {};
    return line.substr(first - 1, last - first + 1);
}

// Joins the pieces into the fixed buffer and views the result; the texts
// the reader assembles are at most 10 characters.
template <std::size_t Capacity>
std::string_view Assemble(std::array<char, Capacity>& buffer, std::initializer_list<std::string_view> pieces)
{
    std::size_t length = 0;
    for (const std::string_view piece : pieces) {
        piece.copy(buffer.data() + length, piece.size());
        length += piece.size();
    }
    return {buffer.data(), length};
}

// "0." and columns 27 to last, the text the day fraction is converted from,
// written straight into its buffer: "0.50000".
std::string_view DayFractionText(std::string_view line, std::size_t last, std::array<char, 8>& buffer)
{
    const std::string_view digits = Columns(line, 27, last);
    buffer[0] = '0';
    buffer[1] = '.';
    std::size_t length = 2;
    for (const char c : digits)
        buffer[length++] = c;
    return {buffer.data(), length};
}

// A field of two digits is the number they write, as the integer conversion
// reads it; any other text goes through the conversion, which reads it or
// refuses it quoting the field.
std::int32_t ReadInteger(std::string_view field)
{
    if (field.size() == 2 && field[0] >= '0' && field[0] <= '9' && field[1] >= '0' && field[1] <= '9')
        return (field[0] - '0') * 10 + (field[1] - '0');
    return TextToInteger(field);
}

// Columns 24-25, 21-22 and 16-19 as the date conversion reads "DD/MM/YYYY";
// the plain digits of a valid date are read in place, anything else goes
// through the conversion with the assembled text.
DateTimeValue ReadDate(std::string_view line)
{
    const std::string_view day = Columns(line, 24, 25);
    const std::string_view month = Columns(line, 21, 22);
    const std::string_view year = Columns(line, 16, 19);
    DateTimeValue date = 0.0;
    if (detail::TryPlainDate(day, month, year, date))
        return date;
    std::array<char, 10> dateText;
    return TextToDate(Assemble(dateText, {day, "/", month, "/", year}));
}

}  // namespace

bool IsObservationLine(std::string_view line)
{
    return line.size() >= 80;
}

Observation ReadObservation(std::string_view line)
{
    FieldColumns unused;
    return ReadObservation(line, unused);
}

namespace {

// One statement per conversion: the fields are converted in this order, so a
// line with several bad fields reports the first of them. The field's columns
// are noted before each conversion; on an error they name the field refused.
// Made twice: the listing's digits, with fixed columns, is the common case.
// Given inRange, the short way judges the values it reads (TryPlainRecord);
// the general way leaves it false.
template <bool kFull>
Observation ReadFields(std::string_view line, FieldColumns& field, bool* inRange)
{
    Observation observation{};
    if ((!kFull || !HasDigitsBeyondListing(line)) && detail::TryPlainRecord(line, observation, inRange)) {
        field = {52, 55};  // the last field read, as below
        return observation;
    }
    // The last column of each field with decimals.
    const int fractionLast = kFull && detail::ColumnFilled(line, 32) ? 32 : 31;
    const int raSecondsLast = kFull && detail::ColumnFilled(line, 44) ? 44 : 43;
    const int decSecondsLast = kFull && detail::ColumnFilled(line, 56) ? 56 : 55;

    // The day fraction stays extended until it is added to the date:
    // "0.50000" and 2011 01 09 give 40552.5.
    std::array<char, 8> fractionText;
    field = {27, fractionLast};
    const long double dayFraction = TextToDecimal(DayFractionText(line, fractionLast, fractionText));
    field = {16, 25};
    const DateTimeValue day = ReadDate(line);
    field = {27, fractionLast};  // only a huge day fraction overflows the sum
    observation.Time = StoreDouble(day + dayFraction);

    field = {33, 34};
    const std::int32_t raHours = ReadInteger(Columns(line, 33, 34));
    field = {36, 37};
    const std::int32_t raMinutes = ReadInteger(Columns(line, 36, 37));
    field = {39, raSecondsLast};
    const long double raSeconds = TextToDecimal(Columns(line, 39, static_cast<std::size_t>(raSecondsLast)));
    observation.RightAscension = detail::RightAscensionDegrees(raHours, raMinutes, raSeconds);

    field = {46, 47};
    const std::int32_t decDegrees = ReadInteger(Columns(line, 46, 47));
    field = {49, 50};
    const std::int32_t decMinutes = ReadInteger(Columns(line, 49, 50));
    field = {52, decSecondsLast};
    const long double decSeconds = TextToDecimal(Columns(line, 52, static_cast<std::size_t>(decSecondsLast)));
    observation.Declination = detail::DeclinationDegrees(decDegrees, decMinutes, decSeconds, line);
    return observation;
}

}  // namespace

Observation ReadObservation(std::string_view line, FieldColumns& field, RecordDigits digits)
{
    return digits == RecordDigits::Full ? ReadFields<true>(line, field, nullptr)
                                        : ReadFields<false>(line, field, nullptr);
}

namespace {

// The value of a field as the conversions read it, or nothing when they
// refuse it. Two plain digits, the common case, are read in place.
std::optional<long double> FieldValue(std::string_view field)
{
    // "SS.dd" counts as its whole seconds, plus a half when a decimal is
    // not zero: enough to judge it against 60, or against zero at the pole.
    if (field.size() >= 2 && field[0] >= '0' && field[0] <= '9' && field[1] >= '0' && field[1] <= '9' &&
        (field.size() == 2 || (field[2] == '.' && field.find_first_not_of("0123456789", 3) == std::string_view::npos)))
        return (field[0] - '0') * 10 + (field[1] - '0') +
               (field.find_first_of("123456789", 3) != std::string_view::npos ? 0.5L : 0.0L);
    try {
        return TextToDecimal(field);
    } catch (const TraselError&) {
        return std::nullopt;
    }
}

}  // namespace

namespace {

// Two digits at that offset as their number, or -1.
int TwoDigits(std::string_view line, std::size_t at)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return digit(line[at]) && digit(line[at + 1]) ? (line[at] - '0') * 10 + (line[at + 1] - '0') : -1;
}

// Seconds "SS.d..." filling their columns: their whole seconds, or -1.
int PlainSeconds(std::string_view line, std::size_t at, std::size_t width)
{
    if (line[at + 2] != '.')
        return -1;
    for (std::size_t i = at + 3; i < at + width; ++i)
        if (line[i] < '0' || line[i] > '9')
            return -1;
    return TwoDigits(line, at);
}

}  // namespace

Observation ReadAndJudgeObservation(std::string_view line, FieldColumns& field, RecordDigits digits,
                                    FieldColumns& outOfRange)
{
    bool inRange = false;
    const Observation observation = digits == RecordDigits::Full ? ReadFields<true>(line, field, &inRange)
                                                                 : ReadFields<false>(line, field, &inRange);
    outOfRange = inRange ? FieldColumns{} : FieldOutOfRange(line);
    return observation;
}

FieldColumns FieldOutOfRange(std::string_view line)
{
    // The common record, every field plain digits within its range, is
    // judged in place; anything else by the fields' values below.
    const auto digits = [&](std::size_t from, std::size_t to) {
        return std::all_of(line.begin() + from, line.begin() + to, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (line.size() >= 55 && digits(26, 31)) {
        const int raHours = TwoDigits(line, 32), raMinutes = TwoDigits(line, 35), raSeconds = PlainSeconds(line, 38, 5);
        const int decDegrees = TwoDigits(line, 45), decMinutes = TwoDigits(line, 48);
        const int decSeconds = PlainSeconds(line, 51, 4);
        if (raHours >= 0 && raHours < 24 && raMinutes >= 0 && raMinutes < 60 && raSeconds >= 0 && raSeconds < 60 &&
            decDegrees >= 0 && decDegrees < 90 && decMinutes >= 0 && decMinutes < 60 && decSeconds >= 0 &&
            decSeconds < 60)
            return {};
    }
    // Each value must lie in [0, bound); seconds with decimals are judged
    // by their whole seconds plus a half, which is all the bound needs.
    struct Limit {
        FieldColumns Field;
        long double Bound;
    };
    static constexpr Limit kLimits[] = {{{33, 34}, 24}, {{36, 37}, 60}, {{39, 43}, 60},
                                        {{46, 47}, 91}, {{49, 50}, 60}, {{52, 55}, 60}};
    // The day fraction is read as "0." and its columns: a fraction of a day below 1.
    if (const std::optional<long double> fraction = FieldValue("0." + std::string(Columns(line, 27, 31)));
        fraction && !(*fraction < 1))
        return {27, 31};
    long double decParts[3] = {};
    for (std::size_t i = 0; i < std::size(kLimits); ++i) {
        const Limit& limit = kLimits[i];
        const std::optional<long double> value = FieldValue(
            Columns(line, static_cast<std::size_t>(limit.Field.First), static_cast<std::size_t>(limit.Field.Last)));
        if (!value)
            continue;
        if (!(*value >= 0 && *value < limit.Bound))
            return limit.Field;
        if (i >= 3)
            decParts[i - 3] = *value;
    }
    // 90 degrees is the pole; with minutes or seconds it is beyond it.
    if (decParts[0] >= 90 && (decParts[1] > 0 || decParts[2] > 0))
        return {46, 55};
    return {};
}

std::string ReadDesignation(std::string_view firstLine)
{
    return Trim(Substring(firstLine, 1, 12));
}

}  // namespace trasel
