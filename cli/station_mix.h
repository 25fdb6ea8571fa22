// Whether one fit mixes observations made from space with ground-based
// ones: the straight line knows no parallax, so a satellite's positions lie
// off a ground-based track by as much as the parallax of its orbit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sky/observatory_codes.h"

namespace trasel::cli {

class StationMix {
public:
    // A position fitted: its station code (columns 78-80, or stn) and the
    // observation type of column 15 ('S' made from space, 'V' by a roving
    // observer on the ground; ' ' for a record that has none).
    // Inline for the common case, the station of the positions before.
    void Note(std::string_view code, char type)
    {
        Code& seen = firstSet_ && first_.View() == code.substr(0, first_.Name.size()) ? first_ : CodeFor(code);
        std::uint32_t& count = type == 'S' ? seen.FromSpace : type == 'V' ? seen.Roving : seen.Other;
        if (count != UINT32_MAX)
            ++count;
    }
    // Whether the positions could mix the two: more than one code, or a
    // position marked as made from space beside one that is not.
    bool MayMix() const;
    // The warning when they do, the codes looked up in list (nullptr: only
    // the marks of column 15 count); nothing otherwise.
    std::optional<std::string> Warning(const sky::ObservatoryList* list) const;

private:
    // A code of up to seven characters, as observatory codes are; a longer
    // one is no code of the list and is kept as its first seven.
    struct Code {
        std::array<char, 7> Name{};
        std::uint8_t Size = 0;
        std::uint32_t FromSpace = 0;  // marked 'S'
        std::uint32_t Roving = 0;     // marked 'V': on the ground wherever the code says
        std::uint32_t Other = 0;      // told by the code list
        std::string_view View() const { return {Name.data(), Size}; }
    };
    // Most fits see one station: it is kept in place, the others apart. A
    // run of --each-object keeps one of these per object.
    Code& CodeFor(std::string_view code);
    Code first_;
    bool firstSet_ = false;
    std::unique_ptr<std::vector<Code>> others_;
    static constexpr std::size_t kMostCodes = 4096;  // beyond this many, further codes are not told apart
};

}  // namespace trasel::cli
