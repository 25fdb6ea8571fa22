#include "cli/station_mix.h"

#include <algorithm>

namespace trasel::cli {

void StationMix::Note(std::string_view code, char type)
{
    if (last_ >= codes_.size() || codes_[last_].Name != code) {
        const auto found = std::find_if(codes_.begin(), codes_.end(), [&](const Code& c) { return c.Name == code; });
        if (found != codes_.end()) {
            last_ = static_cast<std::size_t>(found - codes_.begin());
        } else if (codes_.size() < kMostCodes) {
            codes_.push_back({std::string(code)});
            last_ = codes_.size() - 1;
        } else {
            return;
        }
    }
    Code& seen = codes_[last_];
    ++(type == 'S' ? seen.FromSpace : type == 'V' ? seen.Roving : seen.Other);
}

bool StationMix::MayMix() const
{
    if (codes_.size() != 1)
        return codes_.size() > 1;
    const Code& only = codes_.front();
    return only.FromSpace > 0 && only.Roving + only.Other > 0;
}

std::optional<std::string> StationMix::Warning(const sky::ObservatoryList* list) const
{
    std::size_t fromSpace = 0, onGround = 0;
    std::string spaceCodes;
    for (const Code& code : codes_) {
        // A code the list holds without a place on the Earth is a telescope
        // in space (or a roving observer, whose records are marked 'V').
        bool placeless = false;
        if (list != nullptr) {
            const auto entry = list->find(code.Name);
            placeless = entry != list->end() && !entry->second.LongitudeEast;
        }
        const std::size_t space = code.FromSpace + (placeless ? code.Other : 0);
        fromSpace += space;
        onGround += code.Roving + (placeless ? 0 : code.Other);
        if (space > 0)
            spaceCodes += (spaceCodes.empty() ? "" : ", ") + code.Name;
    }
    if (fromSpace == 0 || onGround == 0)
        return std::nullopt;
    return std::to_string(fromSpace) + " of the " + std::to_string(fromSpace + onGround) +
           " observations were made from space (" + spaceCodes +
           ") and are fitted with ground-based ones: the straight line knows no parallax, so their residuals "
           "can reach arcseconds or more";
}

}  // namespace trasel::cli
