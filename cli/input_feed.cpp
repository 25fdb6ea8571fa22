#include "cli/input_feed.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/ades_psv.h"
#include "records/ades_xml.h"
#include "cli/read_ahead.h"

namespace trasel::cli {

void FeedInput(InputFile& input, std::optional<records::InputFormatChoice> choice, ObserverRun& run)
{
    // The head that decides the format: the first 64 KB, or all of a
    // shorter input; each reader below gets it again as its first block.
    const std::string_view head = input.Peek(records::kFormatDetectionBytes);
    switch (records::ResolveInputFormat(choice, head)) {
    case records::InputFormat::Obs80:
        ForEachParsedLine(input, [&run](std::string_view line, std::size_t length, const ParsedLine& parsed) {
            run.AddLine(line, length, &parsed);
        });
        return;
    case records::InputFormat::AdesPsv: {
        // Lines by the same rule as the records' lines, whole up to a bound.
        records::AdesPsvReader reader;
        const auto onLine = [&](std::string_view line, std::size_t length) {
            if (std::optional<records::AdesRecord> record = reader.ReadLine(line, length))
                run.AddAdesRecord(*record);
        };
        LineSplitter splitter(records::AdesPsvReader::kMostLineBytes + 1);
        for (std::string_view block; !(block = input.NextBlock()).empty();)
            splitter.Feed(block, onLine);
        splitter.Finish(onLine);
        return;
    }
    case records::InputFormat::AdesXml: {
        records::AdesXmlReader reader([&run](records::AdesRecord&& record) { run.AddAdesRecord(record); });
        for (std::string_view block; !(block = input.NextBlock()).empty();)
            reader.Feed(block);
        reader.Finish();
        return;
    }
    }
}

}  // namespace trasel::cli
