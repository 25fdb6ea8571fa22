// The lines of an input text, by one rule for the window and trasel-cli:
// LF, CRLF and a lone CR each end a line; a UTF-8 byte order mark at the
// very start is not part of the first line; an empty rest after the last
// line end is no line. "a\r\nb\rc\n" -> {"a", "b", "c"}.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace trasel {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Every line of a text held whole, as views into it.
std::vector<std::string_view> SplitLines(std::string_view text);

// The same rule over a text that arrives in blocks of any size. Each line
// is handed on as its first kKeptColumns characters (or as many as asked
// for) and its whole length: a line costs nothing once those are known,
// however long it is.
//   LineSplitter splitter;
//   splitter.Feed(block, onLine)...; splitter.Finish(onLine);
// onLine(std::string_view head, std::size_t length) is called once per line
// in order; head is a view valid only during the call.
class LineSplitter {
public:
    static constexpr std::size_t kKeptColumns = 80;

    // keptColumns: how much of each line to hand on; SIZE_MAX for all of it.
    explicit LineSplitter(std::size_t keptColumns = kKeptColumns) : kept_(keptColumns) {}

    template <class OnLine>
    void Feed(std::string_view block, OnLine&& onLine)
    {
        Feed(block, onLine, [&onLine](std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                onLine(std::string_view(), 0);
        });
    }
    // The same, with each run of empty lines that follow a line's end handed
    // on at once, as their count: onEmptyLines(count). A file of millions of
    // empty lines then costs little more than reading it.
    template <class OnLine, class OnEmptyLines>
    void Feed(std::string_view block, OnLine&& onLine, OnEmptyLines&& onEmptyLines);
    template <class OnLine>
    void Finish(OnLine&& onLine);

private:
    // Appends the start of a line that the block ends within.
    void Keep(std::string_view piece);
    // The kept head without a byte order mark when it is the input's first line.
    std::string_view KeptHead(std::size_t& length);

    std::size_t kept_;
    std::string pending_;  // head of the line begun in an earlier block
    std::size_t pendingLength_ = 0;
    bool pendingOpen_ = false;          // a line has begun and not ended
    bool afterCarriageReturn_ = false;  // the last block ended with CR: an LF next is its pair
    bool firstLine_ = true;
};

// ------------------------------------------------------------------ inline

template <class OnLine, class OnEmptyLines>
void LineSplitter::Feed(std::string_view block, OnLine&& onLine, OnEmptyLines&& onEmptyLines)
{
    const char* at = block.data();
    const char* const end = at + block.size();
    if (afterCarriageReturn_ && at != end) {
        afterCarriageReturn_ = false;
        if (*at == '\n')
            ++at;
    }
    // The next LF is searched for once and kept while the lines before it
    // (ended by lone CRs) are handed on: each byte is scanned once for it.
    const char* lineFeed = nullptr;
    bool lineFeedKnown = false;
    while (at != end) {
        // Empty lines (LF, CRLF or a lone CR right after a line's end),
        // counted in one pass.
        if (!pendingOpen_ && !firstLine_ && (*at == '\n' || *at == '\r')) {
            std::size_t empty = 0;
            while (at != end && (*at == '\n' || *at == '\r')) {
                // Eight bytes at a time through a long run: eight LFs, four
                // CRLFs, or eight CRs that no LF follows (it would pair with
                // the last).
                if (end - at > 8) {
                    if (std::memcmp(at, "\n\n\n\n\n\n\n\n", 8) == 0 ||
                        (std::memcmp(at, "\r\r\r\r\r\r\r\r", 8) == 0 && at[8] != '\n')) {
                        empty += 8;
                        at += 8;
                        continue;
                    }
                    if (std::memcmp(at, "\r\n\r\n\r\n\r\n", 8) == 0) {
                        empty += 4;
                        at += 8;
                        continue;
                    }
                }
                ++empty;
                if (*at++ == '\r') {
                    if (at == end)
                        afterCarriageReturn_ = true;
                    else if (*at == '\n')
                        ++at;
                }
            }
            onEmptyLines(empty);
            continue;
        }
        // The next LF, then a CR before it if any.
        if (!lineFeedKnown || (lineFeed != nullptr && lineFeed < at)) {
            lineFeed = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            lineFeedKnown = true;
        }
        const char* stop = lineFeed != nullptr ? lineFeed : end;
        const char* carriageReturn =
            static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(stop - at)));
        const char* lineEnd = carriageReturn != nullptr ? carriageReturn : lineFeed;
        if (lineEnd == nullptr) {  // the line goes on in the next block
            Keep({at, static_cast<std::size_t>(end - at)});
            return;
        }
        const std::string_view piece(at, static_cast<std::size_t>(lineEnd - at));
        if (pendingOpen_ || firstLine_) {
            Keep(piece);
            std::size_t length = 0;
            const std::string_view head = KeptHead(length);
            onLine(head, length);
            pending_.clear();
            pendingLength_ = 0;
            pendingOpen_ = false;
        } else {
            onLine(piece.substr(0, kept_), piece.size());
        }
        at = lineEnd + 1;
        if (*lineEnd == '\r') {
            if (at == end)
                afterCarriageReturn_ = true;
            else if (*at == '\n')
                ++at;
        }
    }
}

template <class OnLine>
void LineSplitter::Finish(OnLine&& onLine)
{
    if (pendingOpen_) {
        std::size_t length = 0;
        const std::string_view head = KeptHead(length);
        if (length > 0)  // a byte order mark alone is no line
            onLine(head, length);
    }
    pending_.clear();
    pendingLength_ = 0;
    pendingOpen_ = false;
    afterCarriageReturn_ = false;
}

}  // namespace trasel
