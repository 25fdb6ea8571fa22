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
        {"  a", "a"},  // padded at one end only
        {"a\n", "a"},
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
        // Appended, the text before stays as it was.
        std::string shown = "kept\x01";
        AppendEscapingControlBytes(shown, row.text);
        EXPECT_EQ(shown, "kept\x01" + std::string(row.expected));
    }
}

// Every byte value at every place of a text longer than a word: only the
// codes below 0x20 and 0x7F are shown as \xHH.
TEST(EscapeControlBytes, EveryByteAtEveryPlace)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int code = 0; code < 256; ++code) {
        const bool control = code < 0x20 || code == 0x7F;
        for (std::size_t place = 0; place < 20; ++place) {
            std::string text(20, 'a');
            text[place] = static_cast<char>(code);
            std::string expected = text;
            if (control)
                expected.replace(place, 1, std::string("\\x") + kHex[code >> 4] + kHex[code & 15]);
            ASSERT_EQ(EscapeControlBytes(text), expected) << "code " << code << " at " << place;
        }
    }
    // Two in one word, and a word of nothing but high bytes.
    EXPECT_EQ(EscapeControlBytes("ab\x01"
                                 "cdef\x7F"
                                 "gh"),
              "ab\\x01cdef\\x7Fgh");
    EXPECT_EQ(EscapeControlBytes("\xFF\xFE\x80\x81\xA0\xC2\xB0\x9F"), "\xFF\xFE\x80\x81\xA0\xC2\xB0\x9F");
}

}  // namespace
}  // namespace trasel
