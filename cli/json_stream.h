// A JSON document written a piece at a time, so that a listing of any
// length goes out as it is made: objects and arrays are opened and closed
// explicitly, and each member or element is one nlohmann value. The text
// is indented two spaces per level, as nlohmann's dump(2) writes it.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace trasel::cli {

class JsonStream {
public:
    explicit JsonStream(std::FILE* out) : out_(out) {}

    // key is the member's name inside an object; empty at the top or in an array.
    void BeginObject(std::string_view key = {});
    void BeginArray(std::string_view key = {});
    void Value(std::string_view key, const nlohmann::ordered_json& value);
    void End();
    // Closes every level still open, so that the document is whole.
    void EndAll();
    bool Begun() const { return begun_; }
    std::size_t Depth() const { return levels_.size(); }

private:
    void Open(std::string_view key, char opening, char closing);
    void Separate(std::string_view key);
    void Write(std::string_view text);

    struct Level {
        char Closing;
        bool HasItems;
    };
    std::FILE* out_;
    std::vector<Level> levels_;
    bool begun_ = false;
};

}  // namespace trasel::cli
