/*
 * Writes JSON text directly to the file while a stack of open levels remembers each closing
 * character and whether the level has items yet. Every value or opening bracket first passes
 * through Separate, which places the comma, the indentation and the name; End takes a level off
 * the stack and writes its bracket.
 */
#include "cli/json_stream.h"

#include <string>

namespace trasel::cli {

void JsonStream::Write(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), out_);
}

// The comma and line break before an item, its indentation and its name.
void JsonStream::Separate(std::string_view key)
{
    begun_ = true;
    if (levels_.empty())
        return;
    Level& level = levels_.back();
    Write(level.HasItems ? ",\n" : "\n");
    level.HasItems = true;
    Write(std::string(2 * levels_.size(), ' '));
    if (level.Closing == '}') {
        // dump() adds the quotes and escapes; in an array the key is ignored.
        Write(nlohmann::ordered_json(std::string(key)).dump());
        Write(": ");
    }
}

void JsonStream::Open(std::string_view key, char opening, char closing)
{
    // Must come before the push: the new level is an item of the one around it and is indented as
    // such.
    Separate(key);
    std::fputc(opening, out_);
    levels_.push_back({closing, false});
}

void JsonStream::BeginObject(std::string_view key)
{
    Open(key, '{', '}');
}

void JsonStream::BeginArray(std::string_view key)
{
    Open(key, '[', ']');
}

void JsonStream::Value(std::string_view key, const nlohmann::ordered_json& value)
{
    Separate(key);
    // The value's own lines, moved in to this level.
    const std::string text = value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    const std::string indent = "\n" + std::string(2 * levels_.size(), ' ');
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1) {
        Write(std::string_view(text).substr(start, at - start));
        Write(indent);
    }
    Write(std::string_view(text).substr(start));
}

void JsonStream::End()
{
    if (levels_.empty())
        return;
    const Level level = levels_.back();
    levels_.pop_back();
    // A level without items closes on the same line, as [] or {}.
    if (level.HasItems) {
        Write("\n");
        Write(std::string(2 * levels_.size(), ' '));
    }
    std::fputc(level.Closing, out_);
    if (levels_.empty())
        Write("\n");
}

void JsonStream::EndAll()
{
    while (!levels_.empty())
        End();
}

}  // namespace trasel::cli
