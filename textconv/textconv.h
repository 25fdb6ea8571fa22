// Text conversions, formatting, regional settings and the error types.
//
// Every number the calculation reads from a text, and every number it writes
// into the listing, passes through the routines declared here. They read the
// process-wide regional settings at every call.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <initializer_list>
#include <string_view>

static_assert(std::numeric_limits<long double>::digits == 64, "Trasel needs the 80-bit extended format as long double");

namespace trasel {

// ---------------------------------------------------------------- errors
// Every failure of the program is one of these, carrying the message that
// the user is shown. Nothing in the core catches them.

class TraselError : public std::runtime_error {
public:
    explicit TraselError(const std::string& message) : std::runtime_error(message), message_(message) {}
    explicit TraselError(const char* message) : TraselError(std::string(message)) {}
    // The whole message, a NUL of a quoted text included (what() stops at it).
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// The whole message of any error: a TraselError's own, else what().
std::string ErrorMessage(const std::exception& error);

// A text that a conversion refuses; the message quotes the text as passed.
class EConvertError : public TraselError {
public:
    using TraselError::TraselError;
};

// 0/0 and every other invalid operation, truncation outside int64 included.
class EInvalidOp : public TraselError {
public:
    EInvalidOp() : TraselError("Invalid floating point operation") {}
};

// A non-zero value divided by zero.
class EZeroDivide : public TraselError {
public:
    EZeroDivide() : TraselError("Floating point division by zero") {}
};

// A result too large for its destination.
class EOverflow : public TraselError {
public:
    EOverflow() : TraselError("Floating point overflow") {}
};

// ------------------------------------------------- checked floating point
// No calculation may produce an infinity or a NaN. Rather than unmask the
// x87 exceptions (whose traps fire at the next FPU instruction, far from the
// cause, and differ between optimisation levels), each place where one of
// these conditions can arise calls a helper that checks it and throws.

// Rounds an extended value to double where a quantity is stored.
// Throws EOverflow when the rounded value does not fit a double
// (1e309L -> EOverflow; 0x1.fffffffffffff7p+1023L rounds to DBL_MAX and fits).
// A NaN (which checked arithmetic never produces) throws EInvalidOp.
// Inline: a record takes ten stores, and a call passes the extended value
// through memory.
inline double StoreDouble(long double value)
{
    if (std::isnan(value))
        throw EInvalidOp();
    const double stored = static_cast<double>(value);
    if (std::isinf(stored))
        throw EOverflow();
    return stored;
}

// num / den in extended precision: den == 0 throws EZeroDivide, or
// EInvalidOp when num is 0 as well.
long double Divide(long double num, long double den);

// The whole part toward zero as int64; outside [-2^63, 2^63) or NaN it
// throws EInvalidOp.
std::int64_t TruncToInt64(long double value);

// ------------------------------------------------------ regional settings

struct RegionalSettings {
    char DecimalSeparator = '.';
    char DateSeparator = '/';
    std::string ShortDateFormat = "m/d/yy";
    char TimeSeparator = ':';
    std::string TimeAMString = "am";
    std::string TimePMString = "pm";
};

// The process-wide settings that every conversion reads at every call.
// Before anything loads them they hold the fallbacks above. Inline: a
// record's reading asks for them twice.
inline RegionalSettings& Settings()
{
    static RegionalSettings settings;
    return settings;
}

// Reads the settings a locale gives: the decimal point of its numpunct, the
// date and time separators and the day/month/year order from its date and
// time formats, the AM/PM strings. Where the locale gives none, the
// fallback of RegionalSettings stands.
RegionalSettings SettingsFromLocale(const std::locale& locale);

// Settings() := SettingsFromLocale of the user's locale (the environment's).
void LoadSettingsFromUserLocale();

// The three values the program fixes for the whole run: decimal separator
// ".", date separator "/", short date format "dd/mm/yyyy". The time
// separator and the AM/PM strings keep the locale's.
void FixProgramSettings();

// ------------------------------------------------------------ date values

// Days since 30 December 1899 00:00 local time; the fraction is the time of
// day. Every value is decoded linearly: its date is the floor of the value
// and its time of day the remainder (-0.75 is 29/12/1899 06:00, -1.25 is
// 28/12/1899 18:00). Dates run from 1 January 1 to 31 December 9999 in the
// proleptic Gregorian calendar.
using DateTimeValue = double;

struct CivilDate {
    int Year;
    int Month;
    int Day;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The day number (days since 30/12/1899) of a date; false when the year is
// outside 1..9999, the month outside 1..12 or the day not in that month.
bool TryEncodeDate(int year, int month, int day, std::int64_t& dayNumber);

// The date of a day number; years outside 1..9999 come out as computed by
// the proleptic calendar (callers check the range).
CivilDate DecodeDayNumber(std::int64_t dayNumber);

// The local clock, as a DateTimeValue with milliseconds. Tests pin it with
// SetLocalClockForTesting; an empty function restores the real clock.
DateTimeValue LocalNow();
void SetLocalClockForTesting(std::function<DateTimeValue()> clock);

// ------------------------------------------------------- text conversions
// Each refuses a text with EConvertError, whose message quotes the text
// exactly as it was passed, blanks included.

// Text to int32: leading spaces; then an optional "+" or "-" directly before
// decimal digits, or one of "$", "x", "X", "0x", "0X" before hexadecimal
// digits (at most eight significant, read as a two's-complement pattern).
// Nothing may follow the digits. "048" is 48, "$FFFFFFFF" is -1.
// Message: "'%s' is not a valid integer value".
std::int32_t TextToInteger(std::string_view text);

// Text to the correctly rounded extended value: leading spaces, optional
// sign, digits, optional decimal separator and digits, optional "E"/"e" with
// an optional sign and digits (a bare exponent letter is exponent 0),
// trailing spaces. "." is 0; "5." and ".5" are accepted. Values beyond the
// extended range are refused; tiny ones become subnormal or zero.
// Message: "'%s' is not a valid floating point value".
long double TextToDecimal(std::string_view text);
// The same with the given decimal separator, whatever the settings: for
// formats that fix it.
long double TextToDecimalWith(std::string_view text, char separator);

// Text to the DateTimeValue of that day at 00:00, in the order of the short
// date format. Message: "'%s' is not a valid date".
DateTimeValue TextToDate(std::string_view text);

// Text to a fraction of a day. Message: "'%s' is not a valid time".
DateTimeValue TextToTime(std::string_view text);

// ------------------------------------------------------------- formatting

// Writes a value by a number pattern such as "00 ", "00.0", "0.00", "00s"
// or "00\xB0 ". The value is first expressed with 18 significant digits
// (round to nearest), then rounded at the pattern's last place with halves
// away from zero; "0" places before the "." set the least number of integer
// digits; "." is written as the decimal separator; other characters are
// copied; "'" and '"' delimit literal text. A "-" is written only when the
// rounded value is not zero.
// FormatNumber("0.00", 0.125L) == "0.13"; FormatNumber("00 ", 123) == "123 ".
std::string FormatNumber(std::string_view pattern, long double value);

// Writes a DateTimeValue by "dd/mm/yyyy" or "dd/mm/yyyy hh:mm:ss": the value
// is turned into whole milliseconds (halves to even), the seconds are the
// whole seconds of that count (leftover milliseconds dropped). "/" is the
// date separator and ":" the time separator in force. A date outside the
// years 1..9999 throws EConvertError.
std::string FormatDateTime(std::string_view pattern, DateTimeValue value);

// The whole milliseconds that FormatDateTime writes a value from: the exact
// product value * 86,400,000 rounded to nearest, halves to even. A value
// more than a day outside the years 1..9999 throws EConvertError.
std::int64_t WholeMilliseconds(DateTimeValue value);

// The pattern of a listing's times, which FormatDateTime writes the
// shortest way.
inline constexpr std::string_view kListingDateTimePattern = "dd/mm/yyyy hh:mm:ss";

// FormatDateTime of a count of whole milliseconds since 30/12/1899 00:00.
std::string FormatMilliseconds(std::string_view pattern, std::int64_t milliseconds);

// ------------------------------------------------------------- text tools

// A character that Trim removes from the ends: a code 0..32.
inline bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Removes leading and trailing characters with codes 0..32.
std::string Trim(std::string_view text);

namespace detail {
void TrimPaddedInPlace(std::string& text);
}  // namespace detail

// The same, in the string itself (no copy). Inline: its ends are looked at
// first, and most texts have nothing to remove.
inline void TrimInPlace(std::string& text)
{
    if (!text.empty() && (IsBlankOrControl(text.front()) || IsBlankOrControl(text.back())))
        detail::TrimPaddedInPlace(text);
}

// Whether text has the shape of the pattern: of its length, a decimal digit
// where the pattern has "9", the pattern's own character everywhere else.
// "2025 11 13" has the shape "9999 99 99"; "14/11/2025" has "99/99/9999".
bool HasDigitShape(std::string_view text, std::string_view pattern);

// The text with each control byte (codes 0..31 and 127) written as \xHH,
// so that a text read from a file can be shown on a terminal whole and
// harmless: "a\x1B[2Jb" shows its escape as "\x1B".
std::string EscapeControlBytes(std::string_view text);

// EscapeControlBytes(text) appended to `shown`.
void AppendEscapingControlBytes(std::string& shown, std::string_view text);

// The parts one after another, in one text made at its length.
std::string Joined(std::initializer_list<std::string_view> parts);

// Characters from position (counted from 1); never fails: a position of 0 or
// less counts as 1, past the end or a negative count gives "".
std::string Substring(std::string_view text, std::int64_t position, std::int64_t count);

}  // namespace trasel
