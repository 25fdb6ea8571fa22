// The input of trasel-cli, read in fixed-size blocks and split into lines
// by the calculation's own rule: however large the input, only one block
// and the head of one line are held at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ephemeris/input_lines.h"
#include "textconv/utf8_text.h"

namespace trasel::cli {

// A file that cannot be opened or read; the message names it and the reason.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether some byte of the text is above 127: the words of eight bytes
// or-ed together and tested once, as nearly every line is plain ASCII.
inline bool HasByteAbove127(std::string_view text)
{
    std::uint64_t all = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        all |= word;
    }
    for (; i < text.size(); ++i)
        all |= static_cast<unsigned char>(text[i]);
    return (all & 0x8080808080808080ULL) != 0;
}

// An open file, or standard input for "-", read a block at a time.
class InputFile {
public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 18;

    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The next block of bytes; empty at the end. Valid until the next call.
    std::string_view NextBlock();

    // The first bytes of the input (at least that many, or all of a shorter
    // input), read ahead to tell its format; NextBlock gives them again
    // first. Call before any NextBlock.
    std::string_view Peek(std::size_t bytes);

    // Every line, in order: onLine(head, length, utf8) with the line's first
    // 80 characters and its whole length. A line whose first 80 bytes hold a
    // byte above 127 and that is UTF-8 is read as characters, as the window
    // reads it (utf8 true: head in Latin-1, length in characters); any other
    // line as Latin-1 bytes.
    template <class OnLine>
    void ForEachLine(OnLine&& onLine)
    {
        ForEachLine(onLine, [&onLine](std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                onLine(std::string_view(), 0, false);
        });
    }
    // The same, with each run of empty lines handed on as its count.
    template <class OnLine, class OnEmptyLines>
    void ForEachLine(OnLine&& onLine, OnEmptyLines&& onEmptyLines)
    {
        ForEachLineOf([this] { return NextBlock(); }, onLine, onEmptyLines);
    }

    // Up to size bytes of the input into to (the bytes Peek read first);
    // 0 at the end. For a reader that keeps its own buffer.
    std::size_t ReadInto(char* to, std::size_t size);

    // The lines of the blocks that nextBlock() gives until an empty one, as
    // ForEachLine hands them on.
    template <class NextBlock, class OnLine, class OnEmptyLines>
    static void ForEachLineOf(NextBlock&& nextBlock, OnLine&& onLine, OnEmptyLines&& onEmptyLines)
    {
        constexpr std::size_t kColumns = LineSplitter::kKeptColumns;
        LineSplitter splitter(4 * kColumns);  // 80 characters of up to four bytes
        std::string latin1;
        const auto each = [&](std::string_view head, std::size_t length) {
            std::size_t characters = 0;
            if (HasByteAbove127(head.substr(0, kColumns)) &&
                Utf8LineAsLatin1(head, length, kColumns, latin1, characters))
                onLine(std::string_view(latin1), characters, true);
            else
                onLine(head.substr(0, kColumns), length, false);
        };
        for (std::string_view block; !(block = nextBlock()).empty();)
            splitter.Feed(block, each, onEmptyLines);
        splitter.Finish(each);
    }

private:
    std::string name_;
    std::string peeked_;
    bool peekedPending_ = false;
    std::size_t peekedFrom_ = 0;  // what ReadInto has given of it
    int descriptor_;
    char* buffer_;
};

}  // namespace trasel::cli
