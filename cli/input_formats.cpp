#include "cli/input_formats.h"

#include <string>
#include <string_view>

#include "cli/observer/ades_psv.h"
#include "cli/observer/ades_xml.h"
#include "cli/read_ahead.h"

namespace trasel::cli {
namespace {

// Whole lines of a PSV text arriving in blocks, by the calculation's rule:
// LF, CRLF and a lone CR each end a line; an empty rest is no line.
class PsvLines {
public:
    explicit PsvLines(observer::ObserverRun& run) : run_(run) {}

    void Feed(std::string_view block)
    {
        for (const char c : block) {
            if (afterCarriageReturn_) {
                afterCarriageReturn_ = false;
                if (c == '\n')
                    continue;
            }
            if (c == '\n' || c == '\r') {
                EndLine();
                afterCarriageReturn_ = c == '\r';
            } else {
                line_ += c;
                open_ = true;
            }
        }
    }

    void Finish()
    {
        if (open_)
            EndLine();
    }

private:
    void EndLine()
    {
        if (std::optional<observer::AdesRecord> record = reader_.ReadLine(line_))
            run_.AddAdesRecord(*record);
        line_.clear();
        open_ = false;
    }

    observer::ObserverRun& run_;
    observer::AdesPsvReader reader_;
    std::string line_;
    bool open_ = false;
    bool afterCarriageReturn_ = false;
};

}  // namespace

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
        PsvLines lines(run);
        for (std::string_view block; !(block = input.NextBlock()).empty();)
            lines.Feed(block);
        lines.Finish();
        return;
    }
    case observer::InputFormat::AdesXml: {
        std::string document;
        for (std::string_view block; !(block = input.NextBlock()).empty();)
            document += block;
        observer::ReadAdesXml(document, [&run](observer::AdesRecord&& record) { run.AddAdesRecord(record); });
        return;
    }
    }
}

}  // namespace trasel::cli
