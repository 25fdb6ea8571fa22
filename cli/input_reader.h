// The input of trasel-cli, read in fixed-size blocks and split into lines
// by the calculation's own rule: however large the input, only one block
// and the head of one line are held at a time.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ephemeris/input_lines.h"

namespace trasel::cli {

// A file that cannot be opened or read; the message names it and the reason.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

    // Every line, in order: onLine(head, length) with the line's first 80
    // characters and its whole length.
    template <class OnLine>
    void ForEachLine(OnLine&& onLine)
    {
        LineSplitter splitter;
        for (std::string_view block; !(block = NextBlock()).empty();)
            splitter.Feed(block, onLine);
        splitter.Finish(onLine);
    }

private:
    std::string name_;
    std::string peeked_;
    bool peekedPending_ = false;
    int descriptor_;
    char* buffer_;
};

}  // namespace trasel::cli
