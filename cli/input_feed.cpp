#include "cli/input_feed.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/ades_psv.h"
#include "records/ades_xml.h"
#include "cli/read_ahead.h"

namespace trasel::cli {
namespace {

// Thrown from a line's handler once the run's outcome is decided: the rest
// of the input could change nothing.
struct OutcomeDecided {};

}  // namespace

void FeedInput(InputFile& input, std::optional<records::InputFormatChoice> choice, ObserverRun& run)
{
    // The head that decides the format: the first 64 KB, or all of a
    // shorter input; each reader below gets it again as its first block.
    const std::string_view head = input.Peek(records::kFormatDetectionBytes);
    try {
        FeedFormat(input, records::ResolveInputFormat(choice, head), run);
    } catch (const OutcomeDecided&) {
        // The failure that decided it is the run's to report.
    }
}

void FeedFormat(InputFile& input, records::InputFormat format, ObserverRun& run)
{
    switch (format) {
    case records::InputFormat::Obs80:
        ForEachParsedLine(
            input, run.Digits(),
            [&run](std::string_view line, std::size_t length, const ParsedLine& parsed, bool utf8) {
                run.AddLine(line, length, &parsed, utf8);
                if (run.OutcomeDecided())
                    throw OutcomeDecided{};
            },
            [&run](std::size_t count) { run.AddEmptyLines(count); });
        return;
    case records::InputFormat::AdesPsv: {
        // Lines by the same rule as the records' lines, whole up to a bound.
        records::AdesPsvReader reader;
        const auto onLine = [&](std::string_view line, std::size_t length) {
            if (std::optional<records::AdesRecord> record = reader.ReadLine(line, length))
                run.AddAdesRecord(*record);
            if (run.OutcomeDecided())
                throw OutcomeDecided{};
        };
        LineSplitter splitter(records::AdesPsvReader::kMostLineBytes + 1);
        for (std::string_view block; !(block = input.NextBlock()).empty();)
            splitter.Feed(block, onLine);
        splitter.Finish(onLine);
        return;
    }
    case records::InputFormat::AdesXml: {
        // Asked after each observation, as for a line: the parsing stops
        // there, and no fault of the document after it is reported instead.
        records::AdesXmlReader reader([&run](records::AdesRecord&& record) {
            run.AddAdesRecord(record);
            if (run.OutcomeDecided())
                throw OutcomeDecided{};
        });
        const auto read = [&input](char* to, std::size_t size) { return input.ReadInto(to, size); };
        while (reader.FeedRead(read)) {
        }
        return;
    }
    }
}

}  // namespace trasel::cli
