#include "ephemeris/track_accumulator.h"

#include <algorithm>

namespace trasel {

std::string LineFailure::Message() const
{
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& error) {
        return ErrorMessage(error);
    } catch (...) {
        return "unknown error";
    }
}

TrackAccumulator::TrackAccumulator(Failures failures, ObservationSpool* keepIn, bool judgeRanges, RecordDigits digits)
    : failures_(failures), judgeRanges_(judgeRanges), digits_(digits), spool_(keepIn)
{
    if (spool_ != nullptr)
        spoolTrack_ = spool_->NewTrack();
}

void TrackAccumulator::Name(std::string_view designationSource, bool isLine)
{
    if (named_)
        return;
    named_ = true;
    designation_ = isLine ? ReadDesignation(designationSource) : std::string(designationSource);
}

ParsedLine ParseObservationLine(std::string_view line, bool judgeRanges, RecordDigits digits)
{
    ParsedLine parsed;
    try {
        parsed.Reading = judgeRanges ? ReadAndJudgeObservation(line, parsed.Field, digits, parsed.OutOfRange)
                                     : ReadObservation(line, parsed.Field, digits);
        parsed.Read = true;
    } catch (const TraselError&) {
        parsed.Error = std::current_exception();
    }
    return parsed;
}

bool TrackAccumulator::NeedsReading(std::string_view line, std::size_t length)
{
    Name(line, true);
    if (length < 80)
        return false;  // not an observation line: never converted
    // Once the run's outcome is a failure, later lines are only counted.
    if (Ended()) {
        ++observationLines_;
        return false;
    }
    return true;
}

const LineFailure* TrackAccumulator::AddLine(std::size_t lineIndex, std::string_view line, std::size_t length)
{
    return NeedsReading(line, length) ? Take(lineIndex, line, ParseObservationLine(line, judgeRanges_, digits_))
                                      : nullptr;
}

// Flattened: the common way of a record read on the other thread.
[[gnu::flatten]] const LineFailure* TrackAccumulator::AddParsedLine(std::size_t lineIndex, std::string_view line,
                                                                    std::size_t length, const ParsedLine& parsed)
{
    return NeedsReading(line, length) ? Take(lineIndex, line, parsed) : nullptr;
}

const LineFailure* TrackAccumulator::Take(std::size_t lineIndex, std::string_view line, const ParsedLine& parsed)
{
    if (!parsed.Read)
        return Fail({{lineIndex, parsed.Field.First, parsed.Field.Last}, parsed.Error});
    ++observationLines_;
    // Columns 78-80 of the line: the station code as it stands. Only a huge
    // day fraction (columns 27-31) makes the sums overflow.
    const LineFailure* failed =
        Add(parsed.Reading, line.size() > 77 ? line.substr(77, 3) : std::string_view(), {lineIndex, 27, 31});
    // A line left out is no value the fit takes as it is.
    if (failed == nullptr && parsed.OutOfRange.First != 0 && outOfRangeLines_++ == 0)
        firstOutOfRange_ = FieldLocation{lineIndex, parsed.OutOfRange.First, parsed.OutOfRange.Last};
    return failed;
}

const LineFailure* TrackAccumulator::AddReading(std::size_t lineIndex, std::string_view designation,
                                                const Observation& reading, std::string_view station)
{
    Name(designation, false);
    ++observationLines_;
    if (Ended())
        return nullptr;
    return Add(reading, station, {lineIndex, 0, 0});
}

const LineFailure* TrackAccumulator::AddFailure(std::string_view designation, LineFailure failure)
{
    // A record too broken to name its object names no track either.
    if (!designation.empty())
        Name(designation, false);
    if (Ended()) {
        ++observationLines_;
        return nullptr;
    }
    return Fail(std::move(failure));
}

const LineFailure* TrackAccumulator::Fail(LineFailure failure)
{
    if (failures_ == Failures::EndTheRun) {
        ++observationLines_;
        firstFailure_ = failure;
    }
    lastFailure_ = std::move(failure);
    return &lastFailure_;
}

// The origin and the unwrap's reference are the first observation read; a
// sum's overflow waits until every line has been read, since a later line's
// conversion error comes first; under Failures::LeaveOut the reading that
// overflows is left out instead, as a line whose conversion failed.
const LineFailure* TrackAccumulator::Add(const Observation& reading, std::string_view station,
                                         const FieldLocation& where)
{
    const bool first = !sums_;
    if (first)
        sums_.emplace(reading.Time, reading.RightAscension);
    if (!sumsFailure_) {
        try {
            sums_->Add(reading);  // leaves the sums as they were when it throws
        } catch (const TraselError&) {
            if (failures_ == Failures::LeaveOut) {
                if (first)
                    sums_.reset();
                --observationLines_;
                return Fail({where, std::current_exception()});
            }
            sumsFailure_ = std::current_exception();
            sumsFailureWhere_ = where;
        }
    }
    firstTime_ = first ? reading.Time : std::min(firstTime_, reading.Time);
    lastTime_ = first ? reading.Time : std::max(lastTime_, reading.Time);
    if (spool_ != nullptr) {
        if (first)
            firstRightAscension_ = reading.RightAscension;
        Observation unwrapped = reading;
        unwrapped.RightAscension = UnwrapRightAscension(reading.RightAscension, firstRightAscension_);
        spool_->Add(spoolTrack_, unwrapped, station);
    }
    return nullptr;
}

MotionFit TrackAccumulator::Fit() const
{
    if (firstFailure_)
        firstFailure_->Rethrow();
    if (sumsFailure_)
        std::rethrow_exception(sumsFailure_);
    if (!sums_)
        throw TraselError(std::string(kTooFewObservationsMessage));
    return sums_->Fit();
}

}  // namespace trasel
