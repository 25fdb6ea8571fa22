#include "cli/input_formats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/observer/ades_psv.h"
#include "cli/observer/ades_xml.h"
#include "cli/read_ahead.h"

namespace trasel::cli {

void FeedInput(InputFile& input, std::optional<observer::InputFormatChoice> choice, observer::ObserverRun& run)
{
    // The head that decides the format: the first 64 KB, or all of a
    // shorter input; each reader below gets it again as its first block.
    const std::string_view head = input.Peek(observer::kFormatDetectionBytes);
    switch (observer::ResolveInputFormat(choice, head)) {
    case observer::InputFormat::Obs80:
        ForEachParsedLine(input, [&run](std::string_view line, std::size_t length, const ParsedLine& parsed) {
            run.AddLine(line, length, &parsed);
        });
        return;
    case observer::InputFormat::AdesPsv: {
        // Lines by the same rule as the records' lines, whole up to a bound.
        observer::AdesPsvReader reader;
        const auto onLine = [&](std::string_view line, std::size_t length) {
            if (std::optional<observer::AdesRecord> record = reader.ReadLine(line, length))
                run.AddAdesRecord(*record);
        };
        LineSplitter splitter(observer::AdesPsvReader::kMostLineBytes + 1);
        for (std::string_view block; !(block = input.NextBlock()).empty();)
            splitter.Feed(block, onLine);
        splitter.Finish(onLine);
        return;
    }
    case observer::InputFormat::AdesXml: {
        observer::AdesXmlReader reader([&run](observer::AdesRecord&& record) { run.AddAdesRecord(record); });
        for (std::string_view block; !(block = input.NextBlock()).empty();)
            reader.Feed(block);
        reader.Finish();
        return;
    }
    }
}

}  // namespace trasel::cli
