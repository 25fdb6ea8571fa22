#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/input_reader.h"
#include "tests/cli/temporary_file.h"

namespace trasel::cli {
namespace {

using testing::WriteTemporaryFile;

struct SeenLine {
    std::string Head;
    std::size_t Length;
    bool operator==(const SeenLine&) const = default;
};

std::vector<SeenLine> LinesOfFile(const std::string& path)
{
    std::vector<SeenLine> lines;
    InputFile input(path);
    input.ForEachLine([&](std::string_view head, std::size_t length, bool) {
        lines.push_back({std::string(head), length});
    });
    return lines;
}

// Lines that straddle the reader's blocks arrive whole: their first 80
// characters and their full length, however long they are.
TEST(InputReaderTest, LinesAcrossBlocksKeepTheirHeadAndLength)
{
    const std::size_t block = InputFile::kBlockSize;
    const std::string record(80, 'r');
    const std::string longLine = std::string(100, 'a') + std::string(3 * block, 'b');
    // A CR as a block's last byte with its LF in the next block is one line end.
    const std::string start = record + "\n" + longLine + "\n";
    const std::size_t boundary = (start.size() / block + 1) * block;
    const std::string beforeSplitCrLf(boundary - 1 - start.size(), 'c');
    const std::string bytes = start + beforeSplitCrLf + "\r\n" + "tail";
    const std::string path = WriteTemporaryFile(bytes);
    const std::vector<SeenLine> lines = LinesOfFile(path);
    std::remove(path.c_str());

    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (SeenLine{record, 80}));
    EXPECT_EQ(lines[1], (SeenLine{std::string(80, 'a'), longLine.size()}));
    EXPECT_EQ(lines[2].Length, beforeSplitCrLf.size());
    EXPECT_EQ(lines[3], (SeenLine{"tail", 4}));
}

// A file whose size the system reports as 0 although it has bytes (the
// kernel's /proc files) is read to its end, not taken as empty.
TEST(InputReaderTest, ReadsToTheEndWhateverTheSizeSays)
{
    const std::vector<SeenLine> lines = LinesOfFile("/proc/self/status");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().Head.substr(0, 5), "Name:");
}

// Read into a reader's own buffer, the input comes whole and in order: the
// bytes looked at to tell its format first, in pieces of the size asked
// for, then the rest; then 0.
TEST(InputReaderTest, ReadIntoGivesThePeekedBytesThenTheRest)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 3 * InputFile::kBlockSize; ++i)
        bytes += std::to_string(i) + "\n";
    const std::string path = WriteTemporaryFile(bytes);
    for (const std::size_t peek : {std::size_t{0}, std::size_t{10}, std::size_t{65536}}) {
        for (const std::size_t piece : {std::size_t{3}, std::size_t{4096}, InputFile::kBlockSize}) {
            SCOPED_TRACE("peek " + std::to_string(peek) + ", pieces of " + std::to_string(piece));
            InputFile input(path);
            if (peek > 0) {
                ASSERT_GE(input.Peek(peek).size(), peek);
            }
            std::string read;
            std::vector<char> buffer(piece);
            for (std::size_t got; (got = input.ReadInto(buffer.data(), piece)) > 0;) {
                ASSERT_LE(got, piece);
                read.append(buffer.data(), got);
            }
            EXPECT_EQ(input.ReadInto(buffer.data(), piece), 0u);
            EXPECT_TRUE(read == bytes) << read.size() << " bytes of " << bytes.size();
        }
    }
    std::remove(path.c_str());
}

TEST(InputReaderTest, NamesAFileThatCannotBeOpened)
{
    try {
        InputFile input("/nonexistent/records.obs");
        FAIL() << "no error";
    } catch (const InputError& error) {
        EXPECT_STREQ(error.what(), "cannot open '/nonexistent/records.obs': No such file or directory");
    }
}

// A byte above 127 is found wherever it stands: in a whole word of eight,
// in the tail after the last one, at either end.
TEST(InputReaderTest, ByteAbove127FoundAnywhere)
{
    EXPECT_FALSE(HasByteAbove127(""));
    EXPECT_FALSE(HasByteAbove127(std::string(80, '~')));  // 126, the highest ASCII
    EXPECT_FALSE(HasByteAbove127(std::string(13, '\x7F')));
    for (const std::size_t size : {std::size_t{1}, std::size_t{8}, std::size_t{13}, std::size_t{80}}) {
        for (std::size_t at = 0; at < size; ++at) {
            std::string text(size, 'A');
            text[at] = '\x80';
            EXPECT_TRUE(HasByteAbove127(text)) << size << " bytes, at " << at;
            text[at] = '\xFF';
            EXPECT_TRUE(HasByteAbove127(text)) << size << " bytes, at " << at;
        }
    }
}

}  // namespace
}  // namespace trasel::cli
