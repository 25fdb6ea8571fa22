// The ephemeris calculation: which lines are observations, reading them,
// the least-squares fit of the linear motion, and the listing.
//
// Every quantity is stored as a double; each formula is carried in the
// extended format and rounded where the quantity is stored.
//
// The same calculation a line at a time: input_lines.h splits a text into
// lines, track_accumulator.h takes them one by one, listing_rows.h makes
// the rows and listing_frame.h runs the listing's steps in their order for
// every front end. CalculateEphemeris below is the window's loop over those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "textconv/textconv.h"

namespace trasel {

// The project's web address: the link label shows and opens it and the
// listing ends with it.
inline constexpr std::string_view kProjectWebAddress = "https://trasel.example.org/";

// The caption of the window and the last-but-one line of the listing.
inline constexpr std::string_view kProgramCaption = "Trasel (09/01/2011-b)";

// The program's one message of its own.
inline constexpr std::string_view kTooFewObservationsMessage = "Se necesitan al menos dos observaciones";

// ------------------------------------------------------ observation lines

// One observation read from an 80-column record.
struct Observation {
    DateTimeValue Time;     // absolute; the date of columns 16-25 plus the day fraction
    double RightAscension;  // degrees (hours * 15), not reduced to any range
    double Declination;     // degrees, signed
};

// True when the line has at least 80 characters.
bool IsObservationLine(std::string_view line);

// Columns first..last of a record, counted from 1.
struct FieldColumns {
    int First = 0;
    int Last = 0;
};

// Where a record's field refused its conversion: the line's index in the
// input (from 0) and the field's columns (from 1).
struct FieldLocation {
    std::size_t LineIndex = 0;
    int FirstColumn = 0;
    int LastColumn = 0;
};

// Which digits of a record are read. The listing's: the day to 5 decimals
// (columns 27-31), right ascension seconds to 2 (39-43), declination
// seconds to 1 (52-55). Full: a digit in column 32, 44 or 56 extends its
// field by that column; a blank one leaves the field as the listing reads it.
enum class RecordDigits : unsigned char { Listing, Full };

// Reads the fields of an observation line in their fixed columns; the first
// conversion that fails ends the reading with its error. The second form
// also tells which field was being read when the error came.
Observation ReadObservation(std::string_view line);
Observation ReadObservation(std::string_view line, FieldColumns& field, RecordDigits digits = RecordDigits::Listing);

namespace detail {
// Whether the line's column (counted from 1) holds a character other than a blank.
inline bool ColumnFilled(std::string_view line, std::size_t column)
{
    return line.size() >= column && line[column - 1] != ' ';
}
}  // namespace detail

// Whether the record holds digits the listing does not read: column 32, 44
// or 56 not blank. Inline: a run asks it of every record until one has them.
inline bool HasDigitsBeyondListing(std::string_view line)
{
    return detail::ColumnFilled(line, 32) || detail::ColumnFilled(line, 44) || detail::ColumnFilled(line, 56);
}

// The first field of an observation line whose value is out of its range
// (a day fraction of 1 or more, right ascension hours 24 or more, minutes
// or seconds 60 or more, declination beyond 90 degrees, its minutes or
// seconds 60 or more), or
// First == 0 when all are in range. The reader takes such values as they
// are; this says where a record is suspect. Fields that do not convert are
// not judged.
FieldColumns FieldOutOfRange(std::string_view line);

// ReadObservation, and FieldOutOfRange of the same line into outOfRange:
// the common record's digits are judged as they are read, not read twice.
Observation ReadAndJudgeObservation(std::string_view line, FieldColumns& field, RecordDigits digits,
                                    FieldColumns& outOfRange);

// Columns 1-12 of the first line of the input (all of it when shorter), trimmed.
std::string ReadDesignation(std::string_view firstLine);

// --------------------------------------------------------------- the fit

struct MotionFit {
    double TimeOrigin;    // T0, a DateTimeValue
    double RaSlope;       // degrees per day
    double RaIntercept;   // degrees at T0
    double DecSlope;      // degrees per day
    double DecIntercept;  // degrees at T0
};

// Least-squares straight lines of right ascension and declination against
// time - timeOrigin, over at least two observations in input order. Each
// right ascension is first brought within half a turn of the first one
// (UnwrapRightAscension), so a track across 0h is fitted as the motion it is.
// A zero denominator (all times equal) throws EInvalidOp or EZeroDivide.
MotionFit FitMotion(double timeOrigin, std::span<const Observation> observations);

namespace detail {
// UnwrapRightAscension of a value outside the half turn around reference.
double MoveByWholeTurns(double rightAscension, double reference);
}  // namespace detail

// The right ascension moved by whole turns of 360 degrees into the range
// (reference - 180, reference + 180], rounded to double; one already in that
// range comes back unchanged. Works in bounded time for any finite value.
// Inline: every observation of a run is unwrapped, and nearly all are
// already within the half turn.
inline double UnwrapRightAscension(double rightAscension, double reference)
{
    const long double offset = static_cast<long double>(rightAscension) - reference;
    if (offset > -180.0L && offset <= 180.0L)
        return rightAscension;  // kept bit for bit
    return detail::MoveByWholeTurns(rightAscension, reference);
}

namespace detail {

// The running sums of FitMotion, taken one observation at a time, so that a
// run over millions of records need not keep the observations. FitMotion is
// Add over every observation, then Fit.
class MotionSums {
public:
    // The first observation's right ascension is the reference of the unwrap.
    MotionSums(double timeOrigin, double firstRightAscension);
    // Throws EOverflow when a sum does not fit a double, leaving the sums
    // as they were.
    void Add(const Observation& observation);
    MotionFit Fit() const;

private:
    double timeOrigin_;
    double firstRightAscension_;
    std::int64_t n_ = 0;
    double sumT_ = 0.0, sumTT_ = 0.0;
    double sumRa_ = 0.0, sumRaT_ = 0.0;
    double sumDec_ = 0.0, sumDecT_ = 0.0;
};

}  // namespace detail

// ----------------------------------------------------------------- a run

enum class StepUnit { Days, Hours, Minutes };

// The four texts of the run settings, exactly as the window's fields hold
// them, and the step unit.
struct RunSettings {
    std::string StartDate;  // "dd/mm/yyyy"
    std::string StartTime;  // "hh:mm:ss" with the time separator in force
    std::string Step;       // two characters, "01"
    std::string Count;      // three characters, "048"
    StepUnit Unit = StepUnit::Hours;
};

// Where the listing goes: the result box of the window, standard output of
// the command line.
class ResultBox {
public:
    virtual ~ResultBox() = default;
    virtual void Clear() = 0;
    virtual void Append(std::string_view line) = 0;
};

// The plain message dialog: shows one text and returns when it is closed.
class MessageDialog {
public:
    virtual ~MessageDialog() = default;
    virtual void ShowMessage(std::string_view text) = 0;
};

// The whole calculation behind the calculate button. With fewer than two
// observation lines it shows kTooFewObservationsMessage and leaves the
// result box alone; every other failure is thrown where it arises, leaving
// the result box as far as the run had written it. The time origin of the
// fit is the time of the first observation line, wherever it stands.
void CalculateEphemeris(std::span<const std::string_view> lines, const RunSettings& settings, ResultBox& resultBox,
                        MessageDialog& dialog);

// As above; when a line's conversion ends the run, the field's place is put
// into failedField before the error is thrown on.
void CalculateEphemeris(std::span<const std::string_view> lines, const RunSettings& settings, ResultBox& resultBox,
                        MessageDialog& dialog, std::optional<FieldLocation>& failedField);

}  // namespace trasel
