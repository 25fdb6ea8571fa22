// Line breaks counted as XML counts them, whatever stretch of bytes, line
// endings and alignment.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "records/xml_line_breaks.h"

namespace trasel::records {
namespace {

std::size_t Count(const std::string& text)
{
    return CountXmlLineBreaks(text.data(), text.data() + text.size());
}

TEST(XmlLineBreaks, EachEndingCountsOnce)
{
    const struct {
        const char* name;
        std::string text;
        std::size_t breaks;
    } rows[] = {
        {"nothing", "", 0},
        {"no ending", "<ades>", 0},
        {"LF", "a\nb", 1},
        {"CR LF", "a\r\nb", 1},
        {"lone CR", "a\rb", 1},
        {"LF CR: two", "a\n\rb", 2},
        {"CR CR LF: two", "\r\r\n", 2},
        {"CR last", "ab\r", 1},
        // The CR in the sixteenth byte, its LF in the seventeenth.
        {"CR LF across sixteen bytes", std::string(15, 'x') + "\r\n" + std::string(20, 'x'), 1},
        {"LF after a long stretch", std::string(40, ' ') + "\n", 1},
        // More line feeds than one byte can count, in every lane.
        {"10,000 LF", std::string(10000, '\n'), 10000},
        {"5,000 CR LF",
         [] {
             std::string text;
             for (int i = 0; i < 5000; ++i)
                 text += "\r\n";
             return text;
         }(),
         5000},
        {"5,000 lone CR", std::string(5000, '\r'), 5000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Count(row.text), row.breaks);
    }
}

// Any stretch of a text made of line ends and other bytes, counted by the
// rule byte by byte: LF, or CR not followed by LF within the stretch.
TEST(XmlLineBreaks, AgreesWithTheRuleOnAnyStretch)
{
    std::mt19937 random(20261214);
    const char bytes[] = {'\n', '\r', 'a', '<', ' '};
    for (int trial = 0; trial < 2000; ++trial) {
        std::string text(std::uniform_int_distribution<std::size_t>(0, 300)(random), ' ');
        for (char& c : text)
            c = bytes[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
        const std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        std::size_t expected = 0;
        for (std::size_t i = from; i < text.size(); ++i)
            expected += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
        ASSERT_EQ(CountXmlLineBreaks(text.data() + from, text.data() + text.size()), expected) << trial;
    }
}

}  // namespace
}  // namespace trasel::records
