/*
 * Turns each observation element of an XML tree into one record and hands it to a callback.
 * ReadAdesXml checks the encoding and the root first, so a document refused there yields no
 * records. DocumentReader then walks the blocks, numbers the elements by type and gathers their
 * child texts, from which MakeAdesRecord builds the record. A repeated child element becomes that
 * record's reason, not an exception, so the walk goes on. Line numbers come from byte offsets into
 * the document, so parsing must not shift its bytes.
 */
#include "cli/observer/ades_xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <cstring>
#include <string>

#include "cli/observer/input_format.h"

namespace trasel::observer {
namespace {

// Line numbers of byte offsets, for offsets that mostly come in increasing
// order (the elements in document order): counts from the last one.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}

    std::size_t LineAt(std::size_t offset)
    {
        // The iterators below are built from this offset, so it must not pass the end of the text.
        offset = std::min(offset, text_.size());
        if (offset < offset_) {
            offset_ = 0;
            line_ = 1;
        }
        line_ += static_cast<std::size_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(offset_),
                                                     text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        offset_ = offset;
        return line_;
    }

private:
    // A view, not a copy: the document must outlive the counter.
    std::string_view text_;
    // Changed together with line_, which is the line this offset stands on.
    std::size_t offset_ = 0;
    std::size_t line_ = 1;
};

struct ElementCounts {
    std::size_t Optical = 0, Offset = 0, Occultation = 0, Radar = 0;
};

// Names match exactly, case included. Nothing returned means the walk passes the element over
// without looking inside it.
std::optional<AdesObservationType> ObservationType(std::string_view name)
{
    if (name == "optical")
        return AdesObservationType::Optical;
    if (name == "offset")
        return AdesObservationType::Offset;
    if (name == "occultation")
        return AdesObservationType::Occultation;
    if (name == "radar")
        return AdesObservationType::Radar;
    return std::nullopt;
}

// Gives a reference, so the caller can raise the counter in place.
std::size_t& CountOf(ElementCounts& counts, AdesObservationType type)
{
    switch (type) {
    case AdesObservationType::Optical:
        return counts.Optical;
    case AdesObservationType::Offset:
        return counts.Offset;
    case AdesObservationType::Occultation:
        return counts.Occultation;
    case AdesObservationType::Radar:
        break;
    }
    return counts.Radar;
}

// The trimmed text of the child element of that name ("" when it has
// none); a second one is an error.
std::string ChildText(const pugi::xml_node& element, const char* name, std::string& error)
{
    // A missing child is a null node whose text reads as "", so absence needs no test of its own.
    const pugi::xml_node child = element.child(name);
    // Only the first repeated name is kept across the calls for one element; the text returned is
    // still that of the first child.
    if (child && child.next_sibling(name) && error.empty())
        error = std::string("two ") + name + " elements";
    return Trim(child.text().get());
}

class DocumentReader {
public:
    DocumentReader(std::string_view text, const std::function<void(AdesRecord&&)>& each)
        : lines_(text), each_(each)
    {
    }

    void ReadObservations(const pugi::xml_node& parent)
    {
        for (const pugi::xml_node& element : parent.children()) {
            if (element.type() != pugi::node_element)
                continue;
            const std::string_view name = element.name();
            if (name == "obsBlock") {
                // The same reader and counters serve every block, so numbering runs on: after
                // three optical elements in one block, the next block's first is #4.
                for (const pugi::xml_node& data : element.children("obsData"))
                    ReadObservations(data);
            } else if (const std::optional<AdesObservationType> type = ObservationType(name)) {
                ReadElement(element, *type);
            }
        }
    }

private:
    void ReadElement(const pugi::xml_node& element, AdesObservationType type)
    {
        // Raised before it is used, so numbers start at 1, and elements that turn out invalid take
        // a number too.
        const std::size_t number = ++CountOf(counts_, type);
        // offset_debug is negative when no offset is known; without the clamp, the cast would make
        // it a huge value.
        const std::size_t line = lines_.LineAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, element.offset_debug())));
        std::string location = std::string(element.name()) + " #" + std::to_string(number) + " (line " +
                               std::to_string(line) + ")";
        std::string error;
        AdesFieldTexts texts;
        texts.PermId = ChildText(element, "permID", error);
        texts.ProvId = ChildText(element, "provID", error);
        texts.ArtSat = ChildText(element, "artSat", error);
        texts.TrkSub = ChildText(element, "trkSub", error);
        texts.Mode = ChildText(element, "mode", error);
        texts.Station = ChildText(element, "stn", error);
        texts.ObsTime = ChildText(element, "obsTime", error);
        texts.Ra = ChildText(element, "ra", error);
        texts.Dec = ChildText(element, "dec", error);
        AdesRecord record = MakeAdesRecord(type, std::move(texts), std::move(location), line);
        // Only a would-be position is made invalid here. A non-position, or a record already
        // invalid, keeps the reason it has.
        if (!error.empty() && record.Kind == AdesRecordKind::Position) {
            record.Kind = AdesRecordKind::Invalid;
            record.Reason = error;
        }
        each_(std::move(record));
    }

    LineCounter lines_;
    // A reference to the caller's function, so the reader must not outlive the call that made it.
    const std::function<void(AdesRecord&&)>& each_;
    ElementCounts counts_;
};

bool IsUtf8Name(std::string name)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "utf-8" || name == "utf8";
}

}  // namespace

void ReadAdesXml(std::string_view document, const std::function<void(AdesRecord&&)>& each)
{
    // Tested ahead of the parse, which is told to take the bytes as UTF-8 whatever they are.
    if (document.starts_with("\xFE\xFF") || document.starts_with("\xFF\xFE"))
        throw AdesInputError("line 1", "the XML document is in UTF-16; ADES files are read in UTF-8");
    // Without end-of-line normalisation pugixml leaves the bytes where they
    // stood, so its offsets are offsets into the document. It expands no
    // external entity and fetches nothing.
    constexpr unsigned int kOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_declaration;
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(document.data(), document.size(), kOptions, pugi::encoding_utf8);
    LineCounter lines(document);
    if (!parsed) {
        const std::size_t line = lines.LineAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, parsed.offset)));
        throw AdesInputError("line " + std::to_string(line), std::string("malformed XML: ") + parsed.description());
    }
    // parse_declaration keeps the XML declaration in the tree, where it is the first child;
    // without that option the encoding could not be read.
    const pugi::xml_node declaration = xml.first_child();
    if (declaration.type() == pugi::node_declaration) {
        const pugi::xml_attribute encoding = declaration.attribute("encoding");
        if (encoding && !IsUtf8Name(encoding.value()))
            throw AdesInputError("line 1", std::string("the XML document declares encoding '") + encoding.value() +
                                               "'; ADES files are read in UTF-8");
    }
    const pugi::xml_node root = xml.document_element();
    // An exact comparison, so "ADES" or a name with a namespace prefix is refused.
    if (std::strcmp(root.name(), "ades") != 0) {
        const std::size_t line = lines.LineAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, root.offset_debug())));
        throw AdesInputError("line " + std::to_string(line),
                             std::string("the root element is '") + root.name() + "', not 'ades'");
    }
    DocumentReader reader(document, each);
    reader.ReadObservations(root);
}

std::vector<AdesRecord> ReadAdesXml(std::string_view document)
{
    std::vector<AdesRecord> records;
    ReadAdesXml(document, [&](AdesRecord&& record) { records.push_back(std::move(record)); });
    return records;
}

}  // namespace trasel::observer
