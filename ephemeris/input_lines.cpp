/*
 * Cuts text into lines, either whole (SplitLines) or for LineSplitter, whose Feed and Finish
 * gather an unfinished line or the input's first one with Keep, then take it once through
 * KeptHead.
 */
#include "ephemeris/input_lines.h"

#include <algorithm>
#include <cstdint>

namespace trasel {

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));  // the last line has no line end
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // The LF of a CRLF is skipped here; otherwise "a\r\nb" would give an empty line between
        // "a" and "b".
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

void LineSplitter::Keep(std::string_view piece)
{
    // The first line keeps room for a byte order mark in front of its columns.
    const std::size_t room =
        firstLine_ && kept_ < SIZE_MAX - kUtf8ByteOrderMark.size() ? kept_ + kUtf8ByteOrderMark.size() : kept_;
    // Only the head is limited, the length counts every byte: with kept_ 80, a first line of 200
    // bytes leaves 83 in pending_ and 200 in pendingLength_.
    if (pending_.size() < room)
        pending_.append(piece.substr(0, room - pending_.size()));
    pendingLength_ += piece.size();
    pendingOpen_ = true;
}

// The view points into pending_, so callers clear that only after onLine returns.
std::string_view LineSplitter::KeptHead(std::size_t& length)
{
    std::string_view head = pending_;
    length = pendingLength_;
    if (firstLine_) {
        firstLine_ = false;
        if (head.starts_with(kUtf8ByteOrderMark)) {
            head.remove_prefix(kUtf8ByteOrderMark.size());
            length -= kUtf8ByteOrderMark.size();
        }
    }
    // A first line without the mark may hold 83 bytes; this cuts it back to 80.
    return head.substr(0, std::min(head.size(), kept_));
}

}  // namespace trasel
