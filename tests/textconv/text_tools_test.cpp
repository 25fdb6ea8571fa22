#include <gtest/gtest.h>

#include "textconv/textconv.h"

namespace trasel {
namespace {

TEST(Trim, RemovesBlanksAndControlCharactersAtBothEnds)
{
    EXPECT_EQ(Trim("  K11A01A    "), "K11A01A");
    EXPECT_EQ(Trim("\t\x01 a b \r\n"), "a b");
    EXPECT_EQ(Trim("            "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("\xB0x\xB0"), "\xB0x\xB0");  // codes above 127 are kept
}

TEST(TrimInPlace, RemovesBlanksAndControlCharactersAtBothEnds)
{
    const struct {
        const char* text;
        const char* expected;
    } rows[] = {
        {"  K11A01A    ", "K11A01A"},
        {"\t\x01 a b \r\n", "a b"},
        {"            ", ""},
        {"", ""},
        {"x", "x"},
        {" 2014-01-09T00:00:00.136Z\n  ", "2014-01-09T00:00:00.136Z"},  // longer than a string holds in place
        {"\xB0x\xB0", "\xB0x\xB0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        std::string text = row.text;
        TrimInPlace(text);
        EXPECT_EQ(text, row.expected);
    }
}

TEST(Substring, NeverFails)
{
    struct Row {
        const char* name;
        std::int64_t position, count;
        const char* expected;
    };
    const Row rows[] = {
        {"from the start", 1, 3, "abc"},        {"middle", 2, 2, "bc"},
        {"position 0 counts as 1", 0, 2, "ab"}, {"negative position counts as 1", -5, 1, "a"},
        {"runs past the end", 4, 100, "de"},    {"position past the end", 6, 1, ""},
        {"negative count", 2, -1, ""},          {"zero count", 2, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Substring("abcde", row.position, row.count), row.expected);
    }
}

// Control bytes become \xHH wherever they stand; every other byte, UTF-8
// included, stays as it is.
TEST(EscapeControlBytes, ShowsEachControlByteAndKeepsTheRest)
{
    struct Row {
        const char* name;
        std::string_view text;
        const char* expected;
    };
    using namespace std::string_view_literals;
    const Row rows[] = {
        {"empty", ""sv, ""},
        {"none", "K11A01A 568"sv, "K11A01A 568"},
        {"first byte", "\x1B[2J"sv, "\\x1B[2J"},
        {"last byte", "line\r"sv, "line\\x0D"},
        {"two together",
         "a\x00\x1B"
         "b"sv,
         "a\\x00\\x1Bb"},
        {"DEL and a tab", "x\x7F\ty"sv, "x\\x7F\\x09y"},
        {"UTF-8 kept", "Mauna Kea \xC2\xB0"sv, "Mauna Kea \xC2\xB0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EscapeControlBytes(row.text), row.expected);
    }
}

}  // namespace
}  // namespace trasel
