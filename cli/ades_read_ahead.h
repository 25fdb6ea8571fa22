// An ADES XML document read on two threads: the other thread reads the
// input and parses it, this one converts each observation's texts and
// hands its record on, in document order. The parsing is most of the
// work; the conversion no longer waits for it, nor it for the conversion.
#pragma once

#include <memory>
#include <span>

#include "cli/input_reader.h"
#include "records/ades_xml.h"

namespace trasel::cli {

// The document's observations in batches, in document order, their texts
// not yet converted. The input is not to be touched while this lasts.
class AdesReadAhead {
public:
    explicit AdesReadAhead(InputFile& input);
    // Stops the other thread when the observations were not all taken.
    ~AdesReadAhead();
    AdesReadAhead(const AdesReadAhead&) = delete;
    AdesReadAhead& operator=(const AdesReadAhead&) = delete;

    // The next batch, the one before given back; empty after the last.
    // Then throws what failed the reading or the parsing (after the
    // observations before it).
    std::span<records::AdesXmlObservation> Next();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// onRecord(record): each observation's record, as AdesXmlReader gives it
// a record at a time. What onRecord throws stops the reading and comes out
// of this; so does a failure to read or parse, after the records before it.
template <class OnRecord>
void ForEachAdesXmlRecord(InputFile& input, OnRecord&& onRecord)
{
    AdesReadAhead observations(input);
    for (std::span<records::AdesXmlObservation> batch; !(batch = observations.Next()).empty();) {
        for (records::AdesXmlObservation& observation : batch) {
            records::ReadAdesXmlObservation(observation);
            onRecord(observation.Record);
        }
    }
}

}  // namespace trasel::cli
