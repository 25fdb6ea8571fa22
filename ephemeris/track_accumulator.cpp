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

TrackAccumulator::TrackAccumulator(Failures failures, ObservationSpool* keepIn, bool judgeRanges)
    : failures_(failures), spool_(keepIn), judgeRanges_(judgeRanges)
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

ParsedLine ParseObservationLine(std::string_view line, bool judgeRanges)
{
    ParsedLine parsed;
    try {
        parsed.Reading = ReadObservation(line, parsed.Field);
        parsed.Read = true;
        if (judgeRanges)
            parsed.OutOfRange = FieldOutOfRange(line);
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
    if (failures_ == Failures::EndTheRun && firstFailure_) {
        ++observationLines_;
        return false;
    }
    return true;
}

const LineFailure* TrackAccumulator::AddLine(std::size_t lineIndex, std::string_view line, std::size_t length)
{
    return NeedsReading(line, length) ? Take(lineIndex, line, ParseObservationLine(line, judgeRanges_)) : nullptr;
}

const LineFailure* TrackAccumulator::AddParsedLine(std::size_t lineIndex, std::string_view line, std::size_t length,
                                                   const ParsedLine& parsed)
{
    return NeedsReading(line, length) ? Take(lineIndex, line, parsed) : nullptr;
}

const LineFailure* TrackAccumulator::Take(std::size_t lineIndex, std::string_view line, const ParsedLine& parsed)
{
    if (!parsed.Read)
        return Fail({{lineIndex, parsed.Field.First, parsed.Field.Last}, parsed.Error});
    ++observationLines_;
    if (parsed.OutOfRange.First != 0 && outOfRangeLines_++ == 0)
        firstOutOfRange_ = FieldLocation{lineIndex, parsed.OutOfRange.First, parsed.OutOfRange.Last};
    // Columns 78-80 of the line: the station code as it stands.
    Add(parsed.Reading, line.size() > 77 ? line.substr(77, 3) : std::string_view());
    return nullptr;
}

void TrackAccumulator::AddReading(std::string_view designation, const Observation& reading, std::string_view station)
{
    Name(designation, false);
    ++observationLines_;
    if (failures_ == Failures::EndTheRun && firstFailure_)
        return;
    Add(reading, station);
}

const LineFailure* TrackAccumulator::AddFailure(std::string_view designation, LineFailure failure)
{
    Name(designation, false);
    if (failures_ == Failures::EndTheRun && firstFailure_) {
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
// conversion error comes first.
void TrackAccumulator::Add(const Observation& reading, std::string_view station)
{
    if (!sums_) {
        sums_.emplace(reading.Time, reading.RightAscension);
        firstTime_ = lastTime_ = reading.Time;
    }
    firstTime_ = std::min(firstTime_, reading.Time);
    lastTime_ = std::max(lastTime_, reading.Time);
    if (spool_ != nullptr) {
        if (spool_->Count(spoolTrack_) == 0)
            firstRightAscension_ = reading.RightAscension;
        Observation unwrapped = reading;
        unwrapped.RightAscension = UnwrapRightAscension(reading.RightAscension, firstRightAscension_);
        spool_->Add(spoolTrack_, unwrapped, station);
    }
    if (sumsFailure_)
        return;
    try {
        sums_->Add(reading);
    } catch (const TraselError&) {
        sumsFailure_ = std::current_exception();
    }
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
