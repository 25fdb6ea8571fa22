/*
 * Checks the conversions between Latin-1 bytes and UTF-8 text in both directions. The rows turn on
 * one decision: bytes that form strict UTF-8 are taken as characters, and anything else is taken
 * as Latin-1, one character a byte. Lines add a second concern, since the caller may hold just the
 * head of a longer line and still needs a count of its characters.
 */
#include <gtest/gtest.h>

#include "textconv/utf8_text.h"

namespace trasel {
namespace {

// One bad sequence makes the whole text Latin-1, and each high byte then becomes two: E9 gives C3
// (C0 + E9 >> 6) and A9 (80 + the low six bits, 29).
TEST(TextEncoding, DesignationUtf8)
{
    const struct {
        const char* name;
        std::string_view text, utf8;
    } rows[] = {
        {"ASCII", "2011 AB", "2011 AB"},
        {"UTF-8 e acute stays", "Ren\xC3\xA9", "Ren\xC3\xA9"},
        {"Latin-1 e acute converted", "Ren\xE9", "Ren\xC3\xA9"},
        {"four-byte UTF-8 stays", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"overlong '/' is Latin-1", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"a surrogate is Latin-1", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"cut sequence is Latin-1", "x\xE2\x82", "x\xC3\xA2\xC2\x82"},
        {"past U+10FFFF is Latin-1", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        {"lone continuation byte", "\x80", "\xC2\x80"},
        {"FF", "\xFF", "\xC3\xBF"},
        {"empty", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DesignationUtf8(row.text), row.utf8);
        EXPECT_TRUE(IsValidUtf8(DesignationUtf8(row.text)));
    }
}

TEST(TextEncoding, Latin1ToUtf8)
{
    EXPECT_EQ(Latin1ToUtf8("+22\xB0 00'"), "+22\xC2\xB0 00'");
    EXPECT_EQ(Latin1ToUtf8("\xFF"), "\xC3\xBF");
    EXPECT_EQ(Latin1ToUtf8("plain"), "plain");
}

// A line is read as characters when it is UTF-8 with a byte above 127, as
// the window reads it; any other line stays Latin-1 bytes.
TEST(TextEncoding, Utf8LineAsLatin1)
{
    // When length exceeds the bytes given, the rest is estimated at four bytes a character,
    // rounded up: C3 A9 x x is 3 characters, the other 13 - 4 = 9 bytes add 3, and the total is 6.
    const struct {
        const char* name;
        std::string bytes;
        std::size_t length;  // of the whole line, in bytes
        bool read;
        std::string latin1;
        std::size_t characters;
    } rows[] = {
        {"plain ASCII stays bytes", "2011 AB", 7, false, "", 0},
        {"e acute", "Caf\xC3\xA9 J6666", 12, true, "Caf\xE9 J6666", 11},
        {"beyond Latin-1 is a question mark", "\xC4\x8C\xC3\xA9x", 5, true, "?\xE9x", 3},
        {"four bytes, one character",
         "a\xF0\x9F\x98\x80"
         "b",
         6, true, "a?b", 3},
        {"Latin-1 bytes stay bytes", "Caf\xE9 J6666", 11, false, "", 0},
        {"an overlong form stays bytes", "\xC0\xAFx", 3, false, "", 0},
        {"a line that ends inside a character", "ab\xC3", 3, false, "", 0},
        {"a head cut inside a character of a longer line", "ab\xC3", 4, true, "ab?", 3},
        {"only the first columns kept", "\xC3\xA9" + std::string(90, 'x'), 92, true, "\xE9" + std::string(79, 'x'), 91},
        {"bytes past the head count at least one a four", "\xC3\xA9xx", 13, true, "\xE9xx", 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A marker value, so that a refused line can be shown to leave the caller's string alone.
        std::string latin1 = "untouched";
        std::size_t characters = 0;
        // The 80 limits the text kept, not the count: the 92-byte row keeps 80 characters and
        // still reports 91.
        EXPECT_EQ(Utf8LineAsLatin1(row.bytes, row.length, 80, latin1, characters), row.read);
        if (row.read) {
            EXPECT_EQ(latin1, row.latin1);
            EXPECT_EQ(characters, row.characters);
        } else {
            EXPECT_EQ(latin1, "untouched");
        }
    }
}

}  // namespace
}  // namespace trasel
