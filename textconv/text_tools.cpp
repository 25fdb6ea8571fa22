#include "textconv/textconv.h"

#include <algorithm>

namespace trasel {

namespace {

// The text without its leading and trailing codes 0..32.
std::string_view Trimmed(std::string_view text)
{
    auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlankOrControl(text[first]))
        ++first;
    while (last > first && isBlankOrControl(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

std::string Trim(std::string_view text)
{
    return std::string(Trimmed(text));
}

void TrimInPlace(std::string& text)
{
    const std::string_view kept = Trimmed(text);
    if (kept.size() == text.size())
        return;  // most texts: nothing to erase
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

std::string EscapeControlBytes(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto isControl = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    };
    std::string shown;
    shown.reserve(text.size());
    // The runs between control bytes are appended whole: a run's notices
    // and warnings rarely hold any.
    auto from = text.begin();
    for (auto control = std::find_if(from, text.end(), isControl); control != text.end();
         control = std::find_if(from, text.end(), isControl)) {
        shown.append(from, control);
        const auto byte = static_cast<unsigned char>(*control);
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 15];
        from = control + 1;
    }
    shown.append(from, text.end());
    return shown;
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
