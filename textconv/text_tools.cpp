#include "textconv/textconv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace trasel {

namespace {

// The text without its leading and trailing codes 0..32.
std::string_view Trimmed(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlankOrControl(text[first]))
        ++first;
    while (last > first && IsBlankOrControl(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

std::string Trim(std::string_view text)
{
    return std::string(Trimmed(text));
}

void detail::TrimPaddedInPlace(std::string& text)
{
    const std::string_view kept = Trimmed(text);
    const auto first = static_cast<std::size_t>(kept.data() - text.data());
    text.erase(first + kept.size());
    text.erase(0, first);
}

bool HasDigitShape(std::string_view text, std::string_view pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

namespace {

// Whether any of the eight bytes of the word is a control byte (below 0x20,
// or 0x7F). A byte below n borrows into its high bit in word - n*0x0101...,
// which ~word keeps only for bytes below 0x80; a byte 0x7F is a zero byte,
// a byte below 1, of word ^ 0x7F7F....
bool HasControlByte(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    const std::uint64_t delAsZero = word ^ (0x7F * kOnes);
    return ((((word - 0x20 * kOnes) & ~word) | ((delAsZero - kOnes) & ~delAsZero)) & kHighBits) != 0;
}

}  // namespace

std::string EscapeControlBytes(std::string_view text)
{
    std::string shown;
    AppendEscapingControlBytes(shown, text);
    return shown;
}

void AppendEscapingControlBytes(std::string& shown, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto isControl = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    };
    shown.reserve(shown.size() + text.size());
    // The runs between control bytes are appended whole, and the next
    // control byte is looked for eight bytes at a time: a run's notices and
    // warnings rarely hold any.
    const auto nextControl = [&](std::string_view::const_iterator from) {
        for (std::uint64_t word; text.end() - from >= 8; from += 8) {
            std::memcpy(&word, &*from, 8);
            if (HasControlByte(word))
                break;
        }
        return std::find_if(from, text.end(), isControl);
    };
    auto from = text.begin();
    for (auto control = nextControl(from); control != text.end(); control = nextControl(from)) {
        shown.append(from, control);
        const auto byte = static_cast<unsigned char>(*control);
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 15];
        from = control + 1;
    }
    shown.append(from, text.end());
}

std::string Joined(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts)
        text += part;
    return text;
}

std::string Substring(std::string_view text, std::int64_t position, std::int64_t count)
{
    const auto length = static_cast<std::int64_t>(text.size());
    if (position < 1)
        position = 1;
    if (position > length || count <= 0)
        return {};
    const std::int64_t available = length - position + 1;
    const std::int64_t taken = count < available ? count : available;
    return std::string(text.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(taken)));
}

}  // namespace trasel

namespace trasel {

std::string ErrorMessage(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const TraselError*>(&error))
        return own->Message();
    return error.what();
}

}  // namespace trasel
