// One observation read from an ADES file (PSV or XML): what it names, where
// it stood, and either the position it gives, the reason it gives none, or
// the error that makes it unreadable.
//
// The texts of obsTime, ra and dec are converted exactly as the 80-column
// record fields are, so an ADES file and the 80-column file that says the
// same observations with the same digits give the same doubles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ephemeris/ephemeris.h"

namespace trasel::records {

// An ADES observation that cannot be read, or is not a position where one
// is needed. The message begins with the location ("line 12: ...",
// "optical #3 (line 42): ..."), which Location() also gives alone.
class AdesInputError : public EConvertError {
public:
    AdesInputError(std::string location, const std::string& message);
    const std::string& Location() const { return location_; }

private:
    std::string location_;
};

enum class AdesRecordKind {
    Position,     // an optical observation with ra and dec, read
    NonPosition,  // radar, offset, occultation, or no ra/dec: Reason says which
    Invalid,      // unreadable: Reason is the error
};

// The four observation types of ADES. A PSV data record's type is told by
// its non-empty fields, an XML element's by its name.
enum class AdesObservationType { Optical, Offset, Occultation, Radar };

// What an observation says of its observer and its precision, as texts:
// a satellite's or roving observer's place (sys ICRF_KM, ICRF_AU or WGS84;
// ctr; pos1-pos3), the position's rms (arcseconds, RA times cos Dec), the
// magnitude and its band. Empty where the file gives none.
struct AdesObserverTexts {
    std::string Sys, Ctr, Pos1, Pos2, Pos3;
    std::string RmsRa, RmsDec;
    std::string Mag, Band;
};

struct AdesRecord {
    // permID, else provID, else artSat, else trkSub: the object the record
    // is about, and the key its observations are grouped by.
    std::string Designation;
    std::string Station;  // stn
    std::string Mode;     // mode
    std::string ObsTime;  // the texts as they stand, padding trimmed
    std::string Ra;
    std::string Dec;
    std::size_t Line = 0;  // the line it stood on, counted from 1
    // XML: its element's count among those of its name, from 1; 0 in PSV.
    std::size_t ElementNumber = 0;
    AdesObservationType Type = AdesObservationType::Optical;
    AdesRecordKind Kind = AdesRecordKind::Invalid;
    std::string Reason;      // NonPosition: why; Invalid: the error message
    std::string Deprecated;  // the deprecated field: not empty for a deprecated observation
    Observation Position{};  // Kind == Position only
    AdesObserverTexts Observer;

    // Where it stood, for messages: "line 12" (PSV) or "optical #3 (line
    // 42)" (XML). Made when asked: most records are never named.
    std::string Location() const;
};

// The texts of one observation as its file holds them, padding trimmed. An
// element missing from an XML observation is an empty text; a PSV column
// missing from the keyword record is refused by the PSV reader before.
struct AdesFieldTexts {
    std::string PermId, ProvId, ArtSat, TrkSub;
    std::string Mode, Station;
    std::string ObsTime, Ra, Dec;
    std::string Deprecated;  // "X" (any text) marks a deprecated observation
    std::string Sys, Ctr, Pos1, Pos2, Pos3, RmsRa, RmsDec, Mag, Band;
};

// The name an observation goes by: permID, else provID, else artSat, else
// trkSub (empty when all are).
std::string_view FirstDesignation(std::string_view permId, std::string_view provId, std::string_view artSat,
                                  std::string_view trkSub);

// The record of one observation: an optical one with ra and dec is read
// into a position (or found invalid); every other one is a non-position
// with its reason: "radar observation", "offset observation
// (deltaRA/deltaDec) not supported", "occultation not supported", "no
// ra/dec". Never throws.
// line and elementNumber say where it stood (AdesRecord).
AdesRecord MakeAdesRecord(AdesObservationType type, AdesFieldTexts&& texts, std::size_t line,
                          std::size_t elementNumber = 0);
// The same for a record whose texts, designation, type and place are
// already its own: sets its kind, and its position or its reason. A reader
// that keeps one record for all its observations writes each text straight
// into it, and allocates nothing for the texts that fit the room they had.
void ReadAdesRecordTexts(AdesRecord& record);

// The position of a record; throws AdesInputError naming its location for
// an invalid record ("line 7: ra 'abc' is not a decimal number of
// degrees") or a non-position ("line 9: not a position: radar
// observation").
Observation RequirePosition(const AdesRecord& record);

// ----------------------------------------------------- the conversions

// obsTime "yyyy-mm-ddThh:mm:ss[.s...]Z" as a DateTimeValue: the day number
// of the date plus the day fraction, rounded once to double.
//
// The fraction is (h*3600 + m*60 + s)*10^k + F over 86400*10^k, F the k
// digits after the point (trailing zeros dropped, k <= 14): both integers
// are below 2^64, exact in the extended format, so their one division is
// the correctly rounded extended fraction, just as the 80-column reader
// converts the text "0.ddddd". "2011-01-09T12:00:00.000Z" is
// 40552 + 43200000/86400000 = 40552.5, the value of "2011 01 09.50000";
// "2011-01-09T08:11:23.136Z" is 40552 + 29483136/86400000, exactly the
// fraction 0.34124 of "2011 01 09.34124".
//
// 23:59:60 (a leap second) is read as the first second of the next day.
// Throws EConvertError quoting the text for anything else: another layout,
// a date outside 1..9999 or not in the calendar, no "Z", more than 14
// significant digits after the point.
DateTimeValue ReadObsTime(std::string_view text);

// The two parts ReadObsTime adds: the day number of the date and the time
// of day as the correctly rounded extended fraction. "...T04:36:54.261Z"
// gives 16614261/86400000 = 0xc.4e8e60807357e67p-6L (seconds and
// milliseconds converted apart and added would give ...e66p-6L).
struct UtcInstant {
    std::int64_t DayNumber;
    long double DayFraction;
};
UtcInstant ReadUtcInstant(std::string_view text);

// ra or dec: a decimal number ([+-]digits[.digits], no exponent) of
// degrees, converted by TextToDecimal (correctly rounded to extended) and
// stored as a double; ra must lie in [0, 360), dec in [-90, +90]. name is
// "ra" or "dec" for the message. Throws EConvertError.
double ReadDegrees(std::string_view name, std::string_view text);

}  // namespace trasel::records
