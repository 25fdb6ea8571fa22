// One object's observations taken line by line: the count of observation
// lines, the designation of the first line, the running sums of the fit and
// the first line that a conversion refused, with where it stood. The
// outcome of a run over the lines is decided by the same rules, in the same
// order, as when every line was held: fewer than two observation lines is
// the message even when a line would not convert; then the first failing
// line's error; then an overflow of the sums; then the fit's own.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/ephemeris.h"
#include "ephemeris/observation_spool.h"

namespace trasel {

// A line whose conversion failed: where it stood and the error raised.
struct LineFailure {
    FieldLocation Where;
    std::exception_ptr Error;

    // The error's own message, as it would be shown.
    std::string Message() const;
    [[noreturn]] void Rethrow() const { std::rethrow_exception(Error); }
};

// An observation line read on its own, ahead of the accumulator (another
// thread may read lines while the sums are added in order).
struct ParsedLine {
    bool Read = false;  // false: Error holds the conversion's error
    Observation Reading{};
    FieldColumns Field;  // the field that failed
    std::exception_ptr Error;
    FieldColumns OutOfRange;  // FieldOutOfRange of a line read; First == 0: none
};

// ReadObservation of an observation line, its error kept instead of thrown;
// with judgeRanges, FieldOutOfRange of a line read too.
ParsedLine ParseObservationLine(std::string_view line, bool judgeRanges = false,
                                RecordDigits digits = RecordDigits::Listing);

class TrackAccumulator {
public:
    enum class Failures : unsigned char {
        EndTheRun,  // the first failure is the run's outcome (the window's rule)
        LeaveOut,   // a failing line is left out and not counted; the run goes on
    };

    // keepIn: where the observations read are kept for what needs each one
    // (residuals, the chart), each with its right ascension within half a
    // turn of the first one and its station (columns 78-80 as they stand);
    // none are kept without it. judgeRanges: note the lines whose values are
    // out of their range (FieldOutOfRange), for a warning; the window's run
    // does not ask. digits: which of a record's digits are read.
    explicit TrackAccumulator(Failures failures = Failures::EndTheRun, ObservationSpool* keepIn = nullptr,
                              bool judgeRanges = false, RecordDigits digits = RecordDigits::Listing);

    // One line of the input, its first 80 characters (or all of it) and its
    // whole length. The first line given names the track, whatever it holds.
    // Returns the failure when this line's conversion failed.
    const LineFailure* AddLine(std::size_t lineIndex, std::string_view line, std::size_t length);
    // The same with the line already read by ParseObservationLine (used
    // only when length is 80 or more).
    const LineFailure* AddParsedLine(std::size_t lineIndex, std::string_view line, std::size_t length,
                                     const ParsedLine& parsed);

    // An observation read elsewhere (another record format), counted as an
    // observation line; designation names the track when it comes first.
    // Returns the failure when the reading was left out (its sums overflow).
    const LineFailure* AddReading(std::size_t lineIndex, std::string_view designation, const Observation& reading,
                                  std::string_view station);
    // A record of another format that failed; counted and handled as a line
    // that failed. designation, when not empty, names the track when it
    // comes first.
    const LineFailure* AddFailure(std::string_view designation, LineFailure failure);

    // Observation lines counted (those left out excluded).
    std::size_t ObservationLines() const { return observationLines_; }
    const std::string& Designation() const { return designation_; }
    // Whether a line or record has named the track yet.
    bool Named() const { return named_; }
    // The first failure that ends the run, under Failures::EndTheRun.
    const std::optional<LineFailure>& FirstFailure() const { return firstFailure_; }
    // Where the reading stood whose sums overflowed, under Failures::EndTheRun
    // (its columns are the time's; none for another format's record).
    const std::optional<FieldLocation>& SumsFailurePlace() const { return sumsFailureWhere_; }
    // The kept observations, in input order (none unless asked for).
    std::size_t KeptCount() const { return spool_ != nullptr ? spool_->Count(spoolTrack_) : 0; }
    void ForEachKept(const std::function<void(const Observation& observation, std::string_view station)>& each) const
    {
        if (spool_ != nullptr)
            spool_->ForEach(spoolTrack_, each);
    }
    // The earliest and latest time observed (valid once one was read).
    DateTimeValue FirstTime() const { return firstTime_; }
    DateTimeValue LastTime() const { return lastTime_; }
    // Lines read with a value out of its range, and the first of them.
    std::size_t OutOfRangeLines() const { return outOfRangeLines_; }
    const std::optional<FieldLocation>& FirstOutOfRange() const { return firstOutOfRange_; }

    // The fit over every observation. Throws the first failing line's error
    // (FirstFailure), then a sum's overflow, then the fit's own error. Needs
    // two observation lines or more; the caller shows the message otherwise.
    MotionFit Fit() const;

private:
    void Name(std::string_view designationSource, bool isLine);
    // Names the track; true when the line is an observation line whose fields
    // are to be read (after the run's first failure such a line is only counted).
    bool NeedsReading(std::string_view line, std::size_t length);
    const LineFailure* Add(const Observation& reading, std::string_view station, const FieldLocation& where);
    const LineFailure* Take(std::size_t lineIndex, std::string_view line, const ParsedLine& parsed);
    const LineFailure* Fail(LineFailure failure);
    // A line failed under EndTheRun (the only rule that keeps a first
    // failure): later lines are only counted.
    bool Ended() const { return firstFailure_.has_value(); }

    // What every line touches comes first, close together: with many
    // objects each line goes to another track, and loading that track's
    // lines is much of its cost. (Aligning a track to cache lines cost a
    // fifth more memory with 100,000 objects and was no faster.)
    Failures failures_;
    bool judgeRanges_;
    RecordDigits digits_;
    bool named_ = false;
    ObservationSpool* spool_;
    std::size_t observationLines_ = 0;
    DateTimeValue firstTime_ = 0, lastTime_ = 0;
    std::exception_ptr sumsFailure_;
    std::optional<detail::MotionSums> sums_;
    std::optional<LineFailure> firstFailure_;
    std::size_t spoolTrack_ = 0;
    double firstRightAscension_ = 0;  // of the first observation kept
    std::size_t outOfRangeLines_ = 0;
    std::optional<FieldLocation> sumsFailureWhere_;
    std::string designation_;
    LineFailure lastFailure_;
    std::optional<FieldLocation> firstOutOfRange_;
};

}  // namespace trasel
