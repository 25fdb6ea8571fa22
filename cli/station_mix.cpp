/*
 * Counts a fit's positions by station code and by their mark, then words a warning when some were
 * made from space and others on the ground. Note finds the entry to count in through CodeFor;
 * MayMix is a quick test that needs no code list, and Warning decides with the list when it has
 * one.
 */
#include "cli/station_mix.h"

#include <algorithm>

namespace trasel::cli {
namespace {

std::string_view Kept(std::string_view code)
{
    return code.substr(0, 7);
}

}  // namespace

StationMix::Code& StationMix::CodeFor(std::string_view code)
{
    code = Kept(code);
    // The first code seen takes first_, even an empty one, so firstSet_ and not the size tells
    // whether it is taken.
    if (!firstSet_ || first_.View() == code) {
        if (!firstSet_) {
            firstSet_ = true;
            std::copy(code.begin(), code.end(), first_.Name.begin());
            first_.Size = static_cast<std::uint8_t>(code.size());
        }
        return first_;
    }
    if (!others_)
        others_ = std::make_unique<std::vector<Code>>();
    const auto found =
        std::find_if(others_->begin(), others_->end(), [&](const Code& other) { return other.View() == code; });
    if (found != others_->end())
        return *found;
    if (others_->size() >= kMostCodes)
        return others_->back();
    Code added;
    std::copy(code.begin(), code.end(), added.Name.begin());
    added.Size = static_cast<std::uint8_t>(code.size());
    // The reference holds only until another code is added, since the vector may then move its
    // entries.
    return others_->emplace_back(added);
}

bool StationMix::MayMix() const
{
    // A second code is enough here: whether its unmarked positions came from space is for the list
    // to tell.
    if (others_ && !others_->empty())
        return true;
    return firstSet_ && first_.FromSpace > 0 && first_.Roving + first_.Other > 0;
}

std::optional<std::string> StationMix::Warning(const sky::ObservatoryList* list) const
{
    if (!firstSet_)
        return std::nullopt;
    std::size_t fromSpace = 0, onGround = 0;
    std::string spaceCodes;
    const auto count = [&](const Code& code) {
        // A code the list holds without a place on the Earth is a telescope
        // in space (or a roving observer, whose records are marked 'V').
        bool placeless = false;
        if (list != nullptr) {
            const auto entry = list->find(code.View());
            placeless = entry != list->end() && !entry->second.LongitudeEast;
        }
        // For 3 positions marked 'S', 1 marked 'V' and 2 unmarked, a placeless code gives 5 from
        // space and 1 on the ground; a code with a longitude gives 3 and 3.
        const std::size_t space = code.FromSpace + (placeless ? code.Other : 0);
        fromSpace += space;
        onGround += code.Roving + (placeless ? 0 : code.Other);
        if (space > 0)
            spaceCodes += (spaceCodes.empty() ? "" : ", ") + std::string(code.View());
    };
    count(first_);
    if (others_)
        std::for_each(others_->begin(), others_->end(), count);
    if (fromSpace == 0 || onGround == 0)
        return std::nullopt;
    return std::to_string(fromSpace) + " of the " + std::to_string(fromSpace + onGround) +
           " observations were made from space (" + spaceCodes +
           ") and are fitted with ground-based ones: the straight line knows no parallax, so their residuals "
           "can reach arcseconds or more";
}

}  // namespace trasel::cli
