// Any bytes as an ADES XML document, read whole and again in pieces whose
// size the first byte picks. Both readings give the same records (location,
// kind, reason, designation, the position's bits) and end the same way (a
// malformed document in both, though the parser's wording may differ); a
// refusal is AdesInputError located at a line; a position is finite.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "records/ades_xml.h"
#include "fuzz/fuzz_support.h"

using namespace trasel;
using records::AdesRecord;

namespace {

struct Reading {
    std::vector<AdesRecord> Records;
    std::string Error;  // empty: the document was read to its end
};

template <class Read>
Reading ReadWith(Read&& read)
{
    Reading reading;
    try {
        read([&](AdesRecord&& record) { reading.Records.push_back(std::move(record)); });
    } catch (const records::AdesInputError& error) {
        fuzz::Require(error.Location().starts_with("line "), "a refusal not located at a line", error.what());
        reading.Error = error.what();
        fuzz::Require(!reading.Error.empty(), "an empty refusal");
    }
    return reading;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return -1;
    fuzz::UseSettings(false);
    const std::size_t pieceSize = data[0] % 16 + 1;
    const std::string_view document(reinterpret_cast<const char*>(data) + 1, size - 1);

    const Reading whole = ReadWith([&](auto each) { records::ReadAdesXml(document, each); });
    const Reading pieces = ReadWith([&](auto each) {
        records::AdesXmlReader reader(each);
        for (std::size_t at = 0; at < document.size(); at += pieceSize)
            reader.Feed(document.substr(at, pieceSize));
        reader.Finish();
    });

    // The parser may word a malformed document's error by where the piece
    // it was given ends; every other ending is the same.
    const auto malformed = [](const std::string& error) {
        return error.find(": malformed XML: ") != std::string::npos;
    };
    fuzz::Require(whole.Error == pieces.Error || (malformed(whole.Error) && malformed(pieces.Error)),
                  "pieces end otherwise than the whole", whole.Error + " | " + pieces.Error);
    fuzz::Require(whole.Records.size() == pieces.Records.size(), "pieces give another number of records");
    for (std::size_t i = 0; i < whole.Records.size(); ++i) {
        const AdesRecord& a = whole.Records[i];
        const AdesRecord& b = pieces.Records[i];
        fuzz::Require(a.Location() == b.Location() && a.Kind == b.Kind && a.Reason == b.Reason &&
                          a.Designation == b.Designation && a.Line == b.Line,
                      "pieces give another record", b.Location());
        if (a.Kind != records::AdesRecordKind::Position)
            continue;
        fuzz::Require(SameBits(a.Position.Time, b.Position.Time) &&
                          SameBits(a.Position.RightAscension, b.Position.RightAscension) &&
                          SameBits(a.Position.Declination, b.Position.Declination),
                      "pieces give another position", b.Location());
        fuzz::RequireFinite(a.Position.Time, "Time");
        fuzz::RequireFinite(a.Position.RightAscension, "RightAscension");
        fuzz::RequireFinite(a.Position.Declination, "Declination");
    }
    return 0;
}
