// The lines split and read on the other thread reach the run in input
// order, each with its own reading, across more batches than are ever in
// flight; a failure of the run, or of the input's reading, comes back to
// the caller.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/read_ahead.h"
#include "tests/cli/temporary_file.h"

namespace trasel::cli {
namespace {

// 50,000 lines, more than the batches in flight hold: records whose day
// fraction counts the line, a short line every 97th, a bad RA every 1,009th,
// and after every 250th three empty lines ended by CRLF, LF and a lone CR.
std::string ManyLines(std::vector<std::string>& lines)
{
    std::string bytes;
    for (int i = 0; i < 50000; ++i) {
        char line[96];
        if (i % 97 == 0)
            std::snprintf(line, sizeof line, "short line %d", i);
        else
            std::snprintf(line, sizeof line, "%-12s  C2025 11 13.%05d %s 54 32.05 +22 24 23.0          17.6 RV~9KD2D29",
                          "K25A00A", i % 100000, i % 1009 == 0 ? "9x" : "02");
        lines.emplace_back(line);
        bytes += lines.back() + "\n";
        if (i % 250 == 0) {
            lines.insert(lines.end(), 3, std::string());
            bytes += "\r\n\n\r";
        }
    }
    return bytes;
}

// Read as the run reads them (the head looked at first to tell the format,
// then every line) or without the look, the lines are the same.
class ReadAhead : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReadAhead, LinesArriveInOrderWithTheirOwnReading)
{
    Settings() = RegionalSettings{};
    FixProgramSettings();
    std::vector<std::string> lines;
    const std::string path = testing::WriteTemporaryFile(ManyLines(lines));
    std::size_t seen = 0, read = 0, refused = 0;
    InputFile input(path);
    if (GetParam() > 0)
        input.Peek(GetParam());
    ForEachParsedLine(
        input, RecordDigits::Listing,
        [&](std::string_view head, std::size_t length, const ParsedLine& parsed, bool) {
            ASSERT_LT(seen, lines.size());
            const std::string& expected = lines[seen];
            EXPECT_EQ(head, std::string_view(expected).substr(0, 80)) << "line " << seen + 1;
            EXPECT_EQ(length, expected.size());
            if (length >= 80) {
                const ParsedLine direct = ParseObservationLine(expected, true);
                EXPECT_EQ(parsed.Read, direct.Read) << "line " << seen + 1;
                if (parsed.Read)
                    EXPECT_EQ(std::memcmp(&parsed.Reading, &direct.Reading, sizeof parsed.Reading), 0)
                        << "line " << seen + 1;
                else
                    EXPECT_EQ(parsed.Field.First, 33) << "line " << seen + 1;
                ++(parsed.Read ? read : refused);
            }
            ++seen;
        },
        [&](std::size_t count) {
            for (std::size_t i = 0; i < count; ++i, ++seen) {
                ASSERT_LT(seen, lines.size());
                EXPECT_EQ(lines[seen], "") << "line " << seen + 1;
            }
        });
    std::remove(path.c_str());
    EXPECT_EQ(seen, lines.size());
    // 516 short lines (every 97th from 0); 49 bad ones (every 1,009th but 0).
    EXPECT_EQ(read, 50000u - 516u - 49u);
    EXPECT_EQ(refused, 49u);
}

// Nothing looked at; a look within the first block; a look of the format's
// 64 KB, which reads a whole block.
INSTANTIATE_TEST_SUITE_P(PeekedFirst, ReadAhead, ::testing::Values(0, 100, 64 * 1024));

TEST(ReadAheadEnds, AnEmptyInputHasNoLines)
{
    const std::string path = testing::WriteTemporaryFile("");
    InputFile input(path);
    std::size_t calls = 0;
    ForEachParsedLine(
        input, RecordDigits::Listing, [&](std::string_view, std::size_t, const ParsedLine&, bool) { ++calls; },
        [&](std::size_t) { ++calls; });
    std::remove(path.c_str());
    EXPECT_EQ(calls, 0u);
}

// A directory opens, and its reading fails: the failure comes back.
TEST(ReadAheadEnds, AFailureToReadComesBack)
{
    InputFile input(::testing::TempDir());
    std::size_t calls = 0;
    try {
        ForEachParsedLine(
            input, RecordDigits::Listing, [&](std::string_view, std::size_t, const ParsedLine&, bool) { ++calls; },
            [&](std::size_t) { ++calls; });
        ADD_FAILURE() << "no failure";
    } catch (const InputError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("cannot read")) << error.what();
    }
    EXPECT_EQ(calls, 0u);
}

TEST(ReadAheadEnds, TheRunsFailureStopsTheLinesAndComesBack)
{
    std::vector<std::string> lines;
    const std::string path = testing::WriteTemporaryFile(ManyLines(lines));
    std::size_t seen = 0;
    InputFile input(path);
    EXPECT_THROW(ForEachParsedLine(
                     input, RecordDigits::Listing,
                     [&](std::string_view, std::size_t, const ParsedLine&, bool) {
                         if (++seen == 30000)
                             throw std::runtime_error("output closed");
                     },
                     [&](std::size_t count) { seen += count; }),
                 std::runtime_error);
    std::remove(path.c_str());
    EXPECT_EQ(seen, 30000u);
}

}  // namespace
}  // namespace trasel::cli
