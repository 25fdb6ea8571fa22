// Whether one fit mixes observations made from space with ground-based
// ones: the straight line knows no parallax, so a satellite's positions lie
// off a ground-based track by as much as the parallax of its orbit.
#pragma once

#include <cstddef>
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
    void Note(std::string_view code, char type);
    // Whether the positions could mix the two: more than one code, or a
    // position marked as made from space beside one that is not.
    bool MayMix() const;
    // The warning when they do, the codes looked up in list (nullptr: only
    // the marks of column 15 count); nothing otherwise.
    std::optional<std::string> Warning(const sky::ObservatoryList* list) const;

private:
    struct Code {
        std::string Name;
        std::size_t FromSpace = 0;  // marked 'S'
        std::size_t Roving = 0;     // marked 'V': on the ground wherever the code says
        std::size_t Other = 0;      // told by the code list
    };
    // A file with thousands of stations in one fit is rare; beyond this
    // many codes the further ones are not told apart.
    static constexpr std::size_t kMostCodes = 4096;
    std::vector<Code> codes_;
    std::size_t last_ = 0;  // the code of the previous position: runs of one station are common
};

}  // namespace trasel::cli
