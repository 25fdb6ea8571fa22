#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ephemeris/input_lines.h"

namespace trasel {
namespace {

std::string Repeated(const std::string& text, std::size_t times)
{
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// first, then that many empty lines, then last (none when last is empty).
std::vector<std::string> Lines(const std::string& first, std::size_t emptyLines, const std::string& last)
{
    std::vector<std::string> lines{first};
    lines.insert(lines.end(), emptyLines, std::string());
    if (!last.empty())
        lines.push_back(last);
    return lines;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

const SplitCase kSplitCases[] = {
    {"empty text", "", {}},
    {"no final line end", "a\nb", {"a", "b"}},
    {"final LF adds no line", "a\nb\n", {"a", "b"}},
    {"CRLF", "a\r\nb\r\n", {"a", "b"}},
    {"lone CR ends a line", "a\rb\rc", {"a", "b", "c"}},
    {"mixed ends", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
    {"CR CR is an empty line between", "a\r\rb", {"a", "", "b"}},
    {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
    {"empty lines kept", "\n\nx\n", {"", "", "x"}},
    {"lone CRs before an LF", "a\rb\rc\r\nd\re\n", {"a", "b", "c", "d", "e"}},
    {"lone CRs after the last LF", "a\nb\rc\rd", {"a", "b", "c", "d"}},
    {"byte order mark dropped", "\xEF\xBB\xBFheading\nx", {"heading", "x"}},
    {"byte order mark alone", "\xEF\xBB\xBF", {}},
    {"byte order mark only at the start", "a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}},
    {"a run of empty lines of every kind", "a\n\r\n\n\r\r\n\rb\r\r", {"a", "", "", "", "", "", "b", ""}},
    {"empty lines at the end", "a\n\n\n", {"a", "", ""}},
    // Long runs, whose lines are counted eight bytes at a time.
    {"a long run of LFs", "a\n" + std::string(19, '\n') + "b", Lines("a", 19, "b")},
    {"a long run of CRLFs", "a\n" + Repeated("\r\n", 9) + "b", Lines("a", 9, "b")},
    {"a long run of lone CRs", "a\n" + std::string(17, '\r') + "b", Lines("a", 17, "b")},
    {"eight CRs and an LF are eight lines", "a\n" + std::string(8, '\r') + "\nb", Lines("a", 8, "b")},
    {"sixteen CRs and an LF", "a\n" + std::string(16, '\r') + "\nb", Lines("a", 16, "b")},
    {"LFs, CRLFs and CRs in one run", "a\n" + std::string(5, '\n') + Repeated("\r\n", 6) + std::string(10, '\r') + "b",
     Lines("a", 21, "b")},
    {"a run of LFs to the end", "a\n" + std::string(20, '\n'), Lines("a", 20, "")},
};

std::vector<std::string> Whole(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(text))
        lines.emplace_back(line);
    return lines;
}

// The text cut into blocks of the given size and fed one by one.
std::vector<std::string> InBlocks(const std::string& text, std::size_t blockSize)
{
    std::vector<std::string> lines;
    LineSplitter splitter;
    const auto onLine = [&](std::string_view head, std::size_t length) {
        EXPECT_EQ(head.size(), std::min(length, LineSplitter::kKeptColumns));
        lines.emplace_back(head);
    };
    for (std::size_t at = 0; at < text.size(); at += blockSize)
        splitter.Feed(std::string_view(text).substr(at, blockSize), onLine);
    splitter.Finish(onLine);
    return lines;
}

// The same with runs of empty lines handed on as their counts.
std::vector<std::string> InBlocksCountingEmptyRuns(const std::string& text, std::size_t blockSize)
{
    std::vector<std::string> lines;
    LineSplitter splitter;
    const auto onLine = [&](std::string_view head, std::size_t) { lines.emplace_back(head); };
    const auto onEmptyLines = [&](std::size_t count) {
        EXPECT_GT(count, 0u);
        lines.insert(lines.end(), count, std::string());
    };
    for (std::size_t at = 0; at < text.size(); at += blockSize)
        splitter.Feed(std::string_view(text).substr(at, blockSize), onLine, onEmptyLines);
    splitter.Finish(onLine);
    return lines;
}

// One rule, whole or in blocks of any size: a CRLF or a byte order mark
// cut between two blocks is still one line end, and no mark.
TEST(InputLinesTest, OneRuleWholeAndInBlocks)
{
    for (const SplitCase& row : kSplitCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Whole(row.text), row.lines);
        for (std::size_t blockSize : {1u, 2u, 3u, 7u, 1024u}) {
            EXPECT_EQ(InBlocks(row.text, blockSize), row.lines) << "blocks of " << blockSize;
            EXPECT_EQ(InBlocksCountingEmptyRuns(row.text, blockSize), row.lines) << "blocks of " << blockSize;
        }
    }
}

// A line longer than the kept columns is handed on as its first 80
// characters with its whole length, whether it arrives in one block or many.
TEST(InputLinesTest, LongLinesKeepTheirHeadAndLength)
{
    const std::string line = std::string(80, 'x') + std::string(50, 'y');
    for (std::size_t blockSize : {1u, 13u, 200u}) {
        std::vector<std::pair<std::string, std::size_t>> seen;
        LineSplitter splitter;
        const auto onLine = [&](std::string_view head, std::size_t length) { seen.emplace_back(head, length); };
        const std::string text = "\xEF\xBB\xBF" + line + "\n" + line;
        for (std::size_t at = 0; at < text.size(); at += blockSize)
            splitter.Feed(std::string_view(text).substr(at, blockSize), onLine);
        splitter.Finish(onLine);
        ASSERT_EQ(seen.size(), 2u);
        for (const auto& [head, length] : seen) {
            EXPECT_EQ(head, std::string(80, 'x'));
            EXPECT_EQ(length, 130u);
        }
    }
}

// Asked for whole lines (ADES text lines), the splitter hands on all of
// each, across blocks, by the same rule.
TEST(InputLinesTest, WholeLinesWhenAsked)
{
    const std::string line = std::string(300, 'p') + "|end";
    const std::string text = "\xEF\xBB\xBF" + line + "\r" + line + "\r\n";
    for (std::size_t blockSize : {1u, 17u, 4096u}) {
        std::vector<std::string> seen;
        LineSplitter splitter(SIZE_MAX);
        const auto onLine = [&](std::string_view whole, std::size_t length) {
            EXPECT_EQ(whole.size(), length);
            seen.emplace_back(whole);
        };
        for (std::size_t at = 0; at < text.size(); at += blockSize)
            splitter.Feed(std::string_view(text).substr(at, blockSize), onLine);
        splitter.Finish(onLine);
        EXPECT_EQ(seen, (std::vector<std::string>{line, line})) << "blocks of " << blockSize;
    }
}

}  // namespace
}  // namespace trasel
