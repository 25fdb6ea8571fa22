/*
 * Turns the texts of one observation into a record that is either a position, a valid observation
 * without one, or invalid with a reason. The texts are moved into the record first, then
 * classified by type, and only optical ones with both coordinates have their time and angles
 * parsed. The parsers throw on bad text; the classification catches that and stores the message,
 * so a bad observation becomes a record, and an exception is raised again only when a caller
 * demands a position. The last calendar date read is cached per thread.
 */
#include "records/ades_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace trasel::records {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of text[at .. at+count), all decimal digits, or -1.
int DigitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    // Text too short for the digits counts as a failure like any other. No sign is accepted, so a
    // good value is never negative and callers can test for < 0.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool CharAt(std::string_view text, std::size_t at, char expected)
{
    return at < text.size() && text[at] == expected;
}

[[noreturn]] void RefuseTime(std::string_view text, std::string_view why)
{
    throw EConvertError("obsTime '" + std::string(text) +
                        "' is not a valid UTC time (yyyy-mm-ddThh:mm:ss.sssZ): " + std::string(why));
}

// [+-]digits[.digits]: the decimal numbers ADES writes.
bool IsAdesDecimal(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t integerStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    // At least one digit must precede the point: ".5" is refused, while "5." passes. Exponents and
    // blanks fail at the final length test.
    if (i == integerStart)
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
    }
    return i == text.size();
}

constexpr std::string_view kNotInLayout = "not in that layout";

// Reads the day number of the "yyyy-mm-dd" that text begins with. Returns
// why it is refused (kNotInLayout, or "no such date"), or nothing.
std::optional<std::string_view> ReadDay(std::string_view text, std::int64_t& dayNumber)
{
    // A document's observations share their dates: the last date read on
    // this thread is kept, checked already, with its day number.
    constexpr std::size_t kDateLength = 10;
    struct LastDay {
        std::array<char, kDateLength> Text{};
        std::int64_t DayNumber = 0;
        bool Known = false;
    };
    thread_local LastDay last;
    // The length is checked before substr, and only the first ten characters are compared, so the
    // time of day does not spoil a match.
    if (last.Known && text.size() >= kDateLength &&
        text.substr(0, kDateLength) == std::string_view(last.Text.data(), kDateLength)) {
        dayNumber = last.DayNumber;
        return std::nullopt;
    }
    const int year = DigitsAt(text, 0, 4);
    const int month = DigitsAt(text, 5, 2);
    const int day = DigitsAt(text, 8, 2);
    // The layout is settled before the calendar is consulted, so that malformed text is not
    // reported as a missing date.
    if (year < 0 || month < 0 || day < 0 || !CharAt(text, 4, '-') || !CharAt(text, 7, '-'))
        return kNotInLayout;
    if (!TryEncodeDate(year, month, day, dayNumber))
        return "no such date";
    // Stored only once the date is accepted, so a refused date is never answered from the cache.
    // The text has ten characters by now, since the day's digits were read at 8 and 9.
    text.copy(last.Text.data(), kDateLength);
    last.DayNumber = dayNumber;
    last.Known = true;
    return std::nullopt;
}

// The first failure of an optical observation that has ra and dec, or
// nothing when it reads; the position goes to record.Position.
std::optional<std::string> ReadPosition(AdesRecord& record)
{
    // The checks run in a fixed order and the first failure wins. Position is filled member by
    // member, so a bad dec leaves the time and ra already set: Kind, not Position, tells whether
    // the values count.
    if (record.Designation.empty())
        return "no permID, provID or trkSub";
    if (record.Station.empty())
        return "no stn";
    if (record.ObsTime.empty())
        return "no obsTime";
    try {
        record.Position.Time = ReadObsTime(record.ObsTime);
        record.Position.RightAscension = ReadDegrees("ra", record.Ra);
        record.Position.Declination = ReadDegrees("dec", record.Dec);
    } catch (const TraselError& error) {
        return error.what();
    }
    return std::nullopt;
}

}  // namespace

// The base is initialised before the member, so location is still whole when the message is built
// and is moved from only afterwards.
AdesInputError::AdesInputError(std::string location, const std::string& message)
    : EConvertError(location + ": " + message), location_(std::move(location))
{}

UtcInstant ReadUtcInstant(std::string_view text)
{
    // yyyy-mm-ddThh:mm:ss at fixed places, then [.digits] and Z.
    const int hours = DigitsAt(text, 11, 2);
    const int minutes = DigitsAt(text, 14, 2);
    const int seconds = DigitsAt(text, 17, 2);
    std::int64_t dayNumber = 0;
    const std::optional<std::string_view> dayRefused = ReadDay(text, dayNumber);
    // A fault of layout in the first 19 characters is reported ahead of a date that does not
    // exist. An accepted day holds no reason and so never equals kNotInLayout.
    if (dayRefused == kNotInLayout || hours < 0 || minutes < 0 || seconds < 0 || !CharAt(text, 10, 'T') ||
        !CharAt(text, 13, ':') || !CharAt(text, 16, ':'))
        RefuseTime(text, kNotInLayout);
    if (dayRefused)
        RefuseTime(text, *dayRefused);
    // Second 60 is taken only at 23:59, on any date. 23:59:60Z gives 86400 / 86400, a day fraction
    // of exactly 1, and a fraction of that second goes above 1.
    const bool leapSecond = hours == 23 && minutes == 59 && seconds == 60;
    if (hours > 23 || minutes > 59 || (seconds > 59 && !leapSecond))
        RefuseTime(text, "no such time of day");

    std::size_t at = 19;
    std::string_view fraction;
    if (CharAt(text, at, '.')) {
        // The increment steps over the point, so first marks the first digit and the empty case
        // can be told.
        const std::size_t first = ++at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        fraction = text.substr(first, at - first);
        if (fraction.empty())
            RefuseTime(text, "no digits after the decimal point");
    }
    // Nothing may follow the Z, not even a blank.
    if (!CharAt(text, at, 'Z') || at + 1 != text.size())
        RefuseTime(text, "it must end in Z (UTC)");

    // Trailing zeros change nothing; up to 14 digits keep both integers
    // below 2^64 (86401 * 10^14 < 2^64 = 1.8e19).
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    constexpr std::size_t kMaxFractionDigits = 14;
    // Counted after the trailing zeros are gone, so a long fraction padded with zeros still
    // passes.
    if (fraction.size() > kMaxFractionDigits)
        RefuseTime(text, "more than 14 significant digits of seconds");
    std::uint64_t scale = 1;
    std::uint64_t digits = 0;
    // Builds the fraction as digits / scale in whole numbers: 00:00:01.25 gives digits 25 and
    // scale 100, hence 125 / 8640000 of a day.
    for (const char c : fraction) {
        scale *= 10;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    const std::uint64_t secondsOfDay = static_cast<std::uint64_t>(hours) * 3600 + minutes * 60 + seconds;
    const std::uint64_t numerator = secondsOfDay * scale + digits;
    const std::uint64_t denominator = 86400 * scale;
    // Both exact in the extended format: one correctly rounded division.
    const long double dayFraction = static_cast<long double>(numerator) / static_cast<long double>(denominator);
    return {dayNumber, dayFraction};
}

DateTimeValue ReadObsTime(std::string_view text)
{
    const UtcInstant instant = ReadUtcInstant(text);
    // The day and its fraction are added in long double, so StoreDouble receives the sum before
    // any narrowing to double.
    return StoreDouble(static_cast<long double>(instant.DayNumber) + instant.DayFraction);
}

double ReadDegrees(std::string_view name, std::string_view text)
{
    // The message is made only for a refusal: most texts read.
    const auto refuse = [&](std::string_view why) {
        // This always throws, so the checks below need no return after calling it.
        throw EConvertError(std::string(name) + " '" + std::string(text) + "' " + std::string(why));
    };
    if (!IsAdesDecimal(text))
        refuse("is not a decimal number of degrees");
    const long double degrees = TextToDecimalWith(text, '.');  // ADES writes a point, whatever the settings
    // The name chooses the range as well as labelling the message; a name other than ra or dec
    // gets no range check. 360 is refused because it repeats 0, whereas both poles are allowed.
    // The negated form refuses a NaN too.
    if (name == "ra" && !(degrees >= 0.0L && degrees < 360.0L))
        refuse("is outside 0 <= ra < 360");
    if (name == "dec" && !(degrees >= -90.0L && degrees <= 90.0L))
        refuse("is outside -90 <= dec <= +90");
    return StoreDouble(degrees);
}

std::string AdesRecord::Location() const
{
    if (ElementNumber == 0)
        return "line " + std::to_string(Line);
    // Indexed by the value of Type, so the names must keep the order of AdesObservationType.
    static constexpr std::string_view kElementNames[] = {"optical", "offset", "occultation", "radar"};
    return std::string(kElementNames[static_cast<std::size_t>(Type)]) + " #" + std::to_string(ElementNumber) +
           " (line " + std::to_string(Line) + ")";
}

void ReadAdesRecordTexts(AdesRecord& record)
{
    // Everything this function decides is reset first, so it can be run again after a record's
    // texts change without an old reason or position surviving. NonPosition stands unless the
    // optical branch changes it.
    record.Kind = AdesRecordKind::NonPosition;
    record.Reason.clear();
    record.Position = {};
    switch (record.Type) {
    case AdesObservationType::Radar:
        record.Reason = "radar observation";
        break;
    case AdesObservationType::Offset:
        record.Reason = "offset observation (deltaRA/deltaDec) not supported";
        break;
    case AdesObservationType::Occultation:
        record.Reason = "occultation not supported";
        break;
    case AdesObservationType::Optical:
        // Tested before the rest, so an optical record lacking a coordinate is a non-position even
        // if its time or station is faulty too.
        if (record.Ra.empty() || record.Dec.empty()) {
            record.Reason = "no ra/dec";
        } else if (std::optional<std::string> failure = ReadPosition(record)) {
            record.Kind = AdesRecordKind::Invalid;
            record.Reason = std::move(*failure);
        } else {
            record.Kind = AdesRecordKind::Position;
        }
        break;
    }
}

std::string_view FirstDesignation(std::string_view permId, std::string_view provId, std::string_view artSat,
                                  std::string_view trkSub)
{
    // The first name that is not empty wins, in this order. trkSub is returned even when empty,
    // which is how a record without any name shows. The result is a view into the caller's text
    // and lasts no longer than it.
    for (const std::string_view name : {permId, provId, artSat})
        if (!name.empty())
            return name;
    return trkSub;
}

AdesRecord MakeAdesRecord(AdesObservationType type, AdesFieldTexts&& texts, std::size_t line, std::size_t elementNumber)
{
    AdesRecord record;
    record.Designation = FirstDesignation(texts.PermId, texts.ProvId, texts.ArtSat, texts.TrkSub);
    record.Line = line;
    record.ElementNumber = elementNumber;
    record.Type = type;
    record.Station = std::move(texts.Station);
    record.Mode = std::move(texts.Mode);
    record.Deprecated = std::move(texts.Deprecated);
    // Filled by position, so the order must match the members of Observer.
    record.Observer = {std::move(texts.Sys),    std::move(texts.Ctr),  std::move(texts.Pos1),
                       std::move(texts.Pos2),   std::move(texts.Pos3), std::move(texts.RmsRa),
                       std::move(texts.RmsDec), std::move(texts.Mag),  std::move(texts.Band)};
    record.ObsTime = std::move(texts.ObsTime);
    record.Ra = std::move(texts.Ra);
    record.Dec = std::move(texts.Dec);
    // Must come after the fields above are set: it reads the type, designation, station, time and
    // coordinates to decide the kind.
    ReadAdesRecordTexts(record);
    return record;
}

Observation RequirePosition(const AdesRecord& record)
{
    switch (record.Kind) {
    case AdesRecordKind::Position:
        return record.Position;
    case AdesRecordKind::NonPosition:
        throw AdesInputError(record.Location(), "not a position: " + record.Reason);
    // Leaves the switch for the throw below, which reports the stored reason and also ends the
    // function for any value not listed.
    case AdesRecordKind::Invalid:
        break;
    }
    throw AdesInputError(record.Location(), record.Reason);
}

}  // namespace trasel::records
