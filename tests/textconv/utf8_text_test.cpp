#include <gtest/gtest.h>

#include "textconv/utf8_text.h"

namespace trasel {
namespace {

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

}  // namespace
}  // namespace trasel
