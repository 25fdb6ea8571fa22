/*
 * Reads a file or standard input through one descriptor, with a look-ahead whose bytes are kept
 * and given again. Peek gathers them in a string by calling NextBlock; after that NextBlock and
 * ReadInto both serve the string first and then read on. The two share the pending flag and the
 * offset, so they can follow each other without repeating a byte.
 */
#include "cli/input_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace trasel::cli {
namespace {

std::string Reason(const std::string& what, const std::string& name)
{
    return what + " '" + name + "': " + std::strerror(errno);
}

}  // namespace

InputFile::InputFile(const std::string& path)
    : name_(path == "-" ? "standard input" : path),
      descriptor_(path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC)),
      buffer_(nullptr)
{
    if (descriptor_ < 0)
        throw InputError(Reason("cannot open", name_));
    // Read ahead: the file is read from start to end once.
    posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
    buffer_ = static_cast<char*>(std::malloc(kBlockSize));
    if (buffer_ == nullptr) {
        // The destructor does not run when the constructor throws, so the file is closed here;
        // standard input stays open.
        if (descriptor_ > STDIN_FILENO)
            close(descriptor_);
        throw std::bad_alloc();
    }
}

InputFile::~InputFile()
{
    std::free(buffer_);
    if (descriptor_ > STDIN_FILENO)
        close(descriptor_);
}

std::string_view InputFile::Peek(std::size_t bytes)
{
    // NextBlock reuses its buffer, so each block is copied. The pending flag is set only after the
    // loop: set earlier, it would make NextBlock hand back peeked_ instead of reading.
    for (std::string_view block; peeked_.size() < bytes && !(block = NextBlock()).empty();)
        peeked_ += block;
    peekedPending_ = !peeked_.empty();
    peekedFrom_ = 0;
    return peeked_;
}

std::size_t InputFile::ReadInto(char* to, std::size_t size)
{
    if (peekedPending_) {
        // With 10 bytes peeked and a size of 4, three calls give 4, 4 and 2 bytes; only the next
        // one reads the descriptor.
        const std::size_t taken = peeked_.copy(to, size, peekedFrom_);
        peekedFrom_ += taken;
        peekedPending_ = peekedFrom_ < peeked_.size();
        return taken;
    }
    for (;;) {
        const ssize_t got = read(descriptor_, to, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw InputError(Reason("cannot read", name_));
    }
}

std::string_view InputFile::NextBlock()
{
    if (peekedPending_) {
        peekedPending_ = false;
        // While the flag is set some bytes are left, so this is not the empty block that means the
        // end.
        return std::string_view(peeked_).substr(peekedFrom_);
    }
    for (;;) {
        const ssize_t got = read(descriptor_, buffer_, kBlockSize);
        if (got >= 0)
            return {buffer_, static_cast<std::size_t>(got)};
        if (errno != EINTR)
            throw InputError(Reason("cannot read", name_));
    }
}

}  // namespace trasel::cli
