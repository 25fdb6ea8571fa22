// The calculation over the input's lines with the observer's options: the
// listings (or the JSON document) to out, written as they are made;
// "trasel-cli: ..." notices, the two-observation message and errors to err.
// Without any option the output is the plain listing, byte for byte.
//   ObserverRun run(settings, options, out, err);
//   run.AddLine(head, length)...;   // every line of the input, in order
//   ObserverOutcome outcome = run.Finish();
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>

#include "cli/object_listing.h"
#include "cli/observer_options.h"
#include "ephemeris/track_accumulator.h"
#include "records/ades_record.h"

namespace trasel::cli {

// Said once after a run whose records hold digits the listing does not read.
inline constexpr std::string_view kDigitsNote =
    "note: the records hold digits the listing does not read (columns 32, 44 or 56); --full-precision reads them";

class ObserverRun {
public:
    ObserverRun(const RunSettings& settings, const ObserverOptions& options, std::FILE* out, std::FILE* err);
    ~ObserverRun();
    ObserverRun(const ObserverRun&) = delete;
    ObserverRun& operator=(const ObserverRun&) = delete;

    // A line of the input: its first 80 characters (or all of it) and its
    // length; parsed, when given, is ParseObservationLine of it, read ahead.
    // utf8: the line was read as UTF-8 characters into Latin-1, so that a
    // designation it gives is written back in UTF-8.
    void AddLine(std::string_view head, std::size_t length, const ParsedLine* parsed = nullptr, bool utf8 = false);
    // A run of count empty lines: as many AddLine calls with an empty line,
    // at the cost of one.
    void AddEmptyLines(std::size_t count);
    // An observation of an ADES file instead (all of a run's input is one
    // or the other): a position is fitted like a record's; a non-position
    // is reported and passed over under --skip-non-positions; an invalid
    // record, or a non-position without that option, fails as a record
    // whose conversion failed, its message naming where it stood.
    void AddAdesRecord(const records::AdesRecord& record);
    // True once no further line can change the outcome: without
    // --keep-going, the first object (the only one without --each-object)
    // has two observation lines or more and a line that failed, so its fit
    // fails and ends the run.
    bool OutcomeDecided() const { return decided_; }
    // Which digits of a record the run reads (--full-precision).
    RecordDigits Digits() const;
    ObserverOutcome Finish();

private:
    struct Input;
    bool decided_ = false;  // kept by the input side, asked after every line
    std::unique_ptr<Input> input_;
};

// The whole run over lines held in memory.
ObserverOutcome RunObserver(std::span<const std::string_view> lines, const RunSettings& settings,
                            const ObserverOptions& options, std::FILE* out, std::FILE* err);

}  // namespace trasel::cli
