// The input's lines read on two threads: the other thread reads the input
// and splits it into lines, either thread reads the observation lines'
// fields a batch at a time (whichever is free), and this one adds each line
// to the run in input order. The sums are still added one line at a time,
// in file order, on this thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "cli/input_reader.h"
#include "ephemeris/track_accumulator.h"

namespace trasel::cli {

// A run of lines: the heads side by side in fixed slots, what the splitting
// thread told of each, then their fields once either thread has read them.
// Nothing is cleared: a short input touches only the memory of its own
// lines.
struct LineBatch {
    static constexpr std::size_t kColumns = LineSplitter::kKeptColumns;
    static constexpr std::size_t kLines = 8192;
    std::unique_ptr<char[]> Heads = std::make_unique_for_overwrite<char[]>(kLines * kColumns);
    std::unique_ptr<std::size_t[]> HeadSizes = std::make_unique_for_overwrite<std::size_t[]>(kLines);
    std::unique_ptr<std::size_t[]> Lengths = std::make_unique_for_overwrite<std::size_t[]>(kLines);
    std::unique_ptr<char[]> Utf8 = std::make_unique_for_overwrite<char[]>(kLines);  // read as UTF-8 characters
    // Above 0: the entry is a run of that many empty lines, not a line.
    std::unique_ptr<std::size_t[]> EmptyRun = std::make_unique_for_overwrite<std::size_t[]>(kLines);
    // One for each line once its fields are read; made as lines first need them.
    std::vector<ParsedLine> Parsed;
    std::size_t Count = 0;

    LineBatch() { Parsed.reserve(kLines); }
    std::string_view Head(std::size_t i) const { return {Heads.get() + i * kColumns, HeadSizes[i]}; }
};

// The input's lines in batches, in input order. The input is not to be
// touched while this lasts.
class ReadAhead {
public:
    ReadAhead(InputFile& input, RecordDigits digits);
    // Stops the other thread when the lines were not all taken.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next batch, the one before given back; nullptr after the last.
    // Then throws what failed the splitting, or the reading (after the
    // lines before it).
    const LineBatch* Next();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// onLine(head, length, parsed, utf8): parsed is ParseObservationLine(head)
// with those digits for a line of 80 characters or more, and unspecified
// for a shorter one; utf8 tells a line read as UTF-8 characters
// (InputFile::ForEachLine). onEmptyLines(count): a run of that many empty
// lines, in its place among the others. A handler's exception stops the
// reading and comes out of this; so does a failure to read, after the
// lines before it. A template: the handlers are called once a line.
template <class OnLine, class OnEmptyLines>
void ForEachParsedLine(InputFile& input, RecordDigits digits, OnLine&& onLine, OnEmptyLines&& onEmptyLines)
{
    ReadAhead lines(input, digits);
    while (const LineBatch* batch = lines.Next()) {
        for (std::size_t i = 0; i < batch->Count; ++i) {
            if (batch->EmptyRun[i] > 0)
                onEmptyLines(batch->EmptyRun[i]);
            else
                onLine(batch->Head(i), batch->Lengths[i], batch->Parsed[i], batch->Utf8[i] != 0);
        }
    }
}

}  // namespace trasel::cli
