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
#include <string_view>
#include <vector>

#include "records/ades_record.h"

namespace trasel::records {

// Feed the document's bytes in pieces of any size, then Finish. Each
// observation's record goes to each, invalid ones included. Feed and
// Finish throw AdesInputError, located at a line, when the document is not
// well-formed XML, is not in UTF-8, declares an entity, or its root element
// is not "ades"; and whatever each throws. Nothing may be fed after a throw.
class AdesXmlReader {
public:
    explicit AdesXmlReader(std::function<void(AdesRecord&&)> each);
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
    std::unique_ptr<State> state_;
};

// The whole document (UTF-8; a byte order mark is passed over) at once.
void ReadAdesXml(std::string_view document, const std::function<void(AdesRecord&&)>& each);

// The records of ReadAdesXml, all of them.
std::vector<AdesRecord> ReadAdesXml(std::string_view document);

}  // namespace trasel::records
