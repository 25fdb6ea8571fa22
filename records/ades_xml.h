// The ADES XML reader, on expat: every observation element of the document
// in document order, whether it stands in ades/obsBlock/obsData or directly
// in ades, given as soon as its end tag is read.
//
// optical elements are read into positions (or found invalid); radar,
// offset and occultation elements are given as non-positions with their
// reason. Other elements (obsContext, the residual elements, localUse) are
// passed over. Leading and trailing blanks of every element's text are
// ignored, as ADES says. Each record's location names its element and the
// line it starts on: "optical #3 (line 42)", counted from 1 per element
// name.
//
// The document is read in pieces as they come: memory holds one piece and
// one observation, whatever the document's size.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/ades_record.h"

namespace trasel::records {

// An observation as the reader finds it, its texts not yet converted: its
// record with the texts in place (and its Type, Line and ElementNumber),
// the four names it may go by, and what is wrong with its elements (two
// of one name, a text too long), if anything.
struct AdesXmlObservation {
    AdesRecord Record;
    std::string PermId, ProvId, ArtSat, TrkSub;
    std::string Fault;
    bool TextTooLong = false;  // an optical one is then unreadable, even without its ra or dec
};

// Makes its record the one the reader gives a record at a time: the
// designation chosen, the texts converted, and the record invalid with
// the fault as its reason where the fault leaves it unreadable.
void ReadAdesXmlObservation(AdesXmlObservation& observation);

// Feed the document's bytes in pieces of any size, then Finish. Each
// observation's record goes to each, invalid ones included. Feed and
// Finish throw AdesInputError, located at a line, when the document is not
// well-formed XML, is not in UTF-8, declares an entity, or its root element
// is not "ades"; and whatever each throws. Nothing may be fed after a throw.
class AdesXmlReader {
public:
    explicit AdesXmlReader(std::function<void(AdesRecord&&)> each);
    // The observations unconverted instead, in batches in document order:
    // eachBatch(batch, count) is given the first count of batch once
    // kBatchObservations are read, at the end of each Feed, FeedRead or
    // Finish that leaves no observation half read, and before what those
    // throw. It may swap the vector for another of any size; the reader
    // reads the next ones into whatever it then holds, their texts keeping
    // their room. The conversion (ReadAdesXmlObservation) can then run on
    // another thread.
    using BatchReceiver = std::function<void(std::vector<AdesXmlObservation>& batch, std::size_t count)>;
    static constexpr std::size_t kBatchObservations = 256;
    explicit AdesXmlReader(BatchReceiver eachBatch);
    ~AdesXmlReader();
    AdesXmlReader(const AdesXmlReader&) = delete;
    AdesXmlReader& operator=(const AdesXmlReader&) = delete;

    void Feed(std::string_view piece);
    void Finish();

    // Feed of the next piece, read straight into the parser's own buffer
    // (no copy of the document on its way): read(to, size) puts up to size
    // bytes at to and says how many, 0 at the end. At the end it Finishes
    // and returns false.
    static constexpr std::size_t kReadBytes = std::size_t{1} << 18;
    bool FeedRead(const std::function<std::size_t(char*, std::size_t)>& read);

    struct State;

private:
    AdesXmlReader();
    std::unique_ptr<State> state_;
};

// The whole document (UTF-8; a byte order mark is passed over) at once.
void ReadAdesXml(std::string_view document, const std::function<void(AdesRecord&&)>& each);

// The records of ReadAdesXml, all of them.
std::vector<AdesRecord> ReadAdesXml(std::string_view document);

}  // namespace trasel::records
