/*
 * Tells UTF-8 from Latin-1 by checking the bytes, and converts between the two. The strict
 * validity check decides both whether a text is kept or re-encoded byte by byte and whether a
 * multi-byte character in a line is accepted. No state is shared, and malformed input gives a
 * false result or the Latin-1 reading, not an exception of its own.
 */
#include "textconv/utf8_text.h"

#include <cstdint>

namespace trasel {

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // The smallest code that needs this length: C0 AF decodes to 0x2F, below 0x80, and is
        // refused as overlong.
        char32_t code = 0, least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return false;  // a continuation byte, or 0xF8..0xFF
        }
        // Keeps text[i + k] below within the text when the last character is incomplete.
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

// Latin-1 bytes that happen to form valid UTF-8 stay as they are: C3 A9 remains one character, not
// two.
std::string DesignationUtf8(std::string_view text)
{
    return IsValidUtf8(text) ? std::string(text) : Latin1ToUtf8(text);
}

std::string Latin1ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Two bytes suffice up to 0xFF: E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// `bytes` may be just the start of a line of `length` bytes. False also means a line with nothing
// but ASCII in the bytes at hand; both outputs are written only on success.
bool Utf8LineAsLatin1(std::string_view bytes, std::size_t length, std::size_t columns, std::string& latin1,
                      std::size_t& characters)
{
    std::size_t i = 0, count = 0;
    bool wide = false;
    std::string head;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            if (count < columns)
                head += static_cast<char>(lead);
            ++i;
            ++count;
            continue;
        }
        // A stray continuation byte gets size 2 here and is refused by the checks below.
        const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const bool cut = i + size > bytes.size();
        if (cut && bytes.size() == length)
            return false;  // the line ends inside a character
        const std::string_view sequence = bytes.substr(i, size);
        if (!cut && !IsValidUtf8(sequence))
            return false;
        if (cut) {
            // The rest of the line is not at hand: the character counts whole.
            for (std::size_t k = 1; k < sequence.size(); ++k)
                if ((static_cast<unsigned char>(sequence[k]) & 0xC0) != 0x80)
                    return false;
            if (lead < 0xC2 || lead > 0xF4)
                return false;
        }
        wide = true;
        std::uint32_t code = lead & (size == 2 ? 0x1F : size == 3 ? 0x0F : 0x07);
        for (std::size_t k = 1; k < sequence.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(sequence[k]) & 0x3F);
        // Characters past `columns` are still checked and counted, just not kept.
        if (count < columns)
            head += code <= 0xFF && !cut ? static_cast<char>(code) : '?';
        // After a cut character this passes the end of `bytes`, which ends the loop and leaves its
        // missing bytes out of the estimate below.
        i += size;
        ++count;
    }
    if (!wide)
        return false;
    latin1 = std::move(head);
    // Bytes past those read (a cut character's rest among them) are at least
    // one character for every four.
    characters = count + (length > i ? (length - i + 3) / 4 : 0);
    return true;
}

}  // namespace trasel
