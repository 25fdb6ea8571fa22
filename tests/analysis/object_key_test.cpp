/*
 * Runs ObjectKeyView over a table of record lines built by Record and checks both of its results,
 * the returned key and the flag it sets through its second argument. The rows cover a number
 * alone, a number beside either kind of designation, a designation alone, and neither, which gives
 * an empty key and a false flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "analysis/object_key.h"
#include "tests/support/record_lines.h"

namespace trasel::analysis {
namespace {

using testing::Record;

// The key of a record's object: its number in columns 1-5 when it has one,
// whatever stands in 6-12; else the designation in 6-12.
TEST(ObjectKey, KeyIsTheNumberElseTheDesignation)
{
    const struct {
        const char* name;
        std::string line;
        std::string key;
        bool numbered;
    } rows[] = {
        {"numbered", Record("03666", "2003 08 22.00000", "00 00 00.00", "+00 00 00.0"), "03666", true},
        {"numbered with its provisional designation",
         Record("03666J38W00Q", "2003 08 22.00000", "00 00 00.00", "+00 00 00.0"), "03666", true},
        {"numbered with a temporary designation",
         Record("j4767K10F61M", "2010 03 28.00000", "00 00 00.00", "+00 00 00.0"), "j4767", true},
        {"provisional only", Record("     K10F61M", "2010 03 28.00000", "00 00 00.00", "+00 00 00.0"), "K10F61M",
         false},
        {"nothing in 1-12", Record("", "2010 03 28.00000", "00 00 00.00", "+00 00 00.0"), "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts as the opposite of the expected flag, so a call that never sets it fails the row.
        bool numbered = !row.numbered;
        EXPECT_EQ(ObjectKeyView(row.line, numbered), row.key);
        EXPECT_EQ(numbered, row.numbered);
    }
}

}  // namespace
}  // namespace trasel::analysis
