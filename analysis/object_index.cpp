#include "analysis/object_index.h"

#include <bit>

namespace trasel::analysis {

std::size_t ObjectIndex::FindOrAdd(std::string_view key, bool numbered, std::size_t next, bool& added)
{
    added = false;
    if (key.size() > kMostPackedKeyBytes) {
        const auto [found, inserted] = longKeys_[numbered].try_emplace(std::string(key), next);
        added = inserted;
        return found->second;
    }
    const std::uint64_t packed = PackedObjectKey(key, numbered);
    Slot* slot = &SlotOf(packed);
    if (slot->Object == kEmpty) {
        if (2 * (used_ + 1) > slots_.size()) {  // at most half full: probes stay short
            Grow();
            slot = &SlotOf(packed);
        }
        *slot = {packed, next};
        ++used_;
        added = true;
    }
    return slot->Object;
}

bool ObjectIndex::Contains(std::string_view key, bool numbered)
{
    if (key.size() > kMostPackedKeyBytes)
        return longKeys_[numbered].find(key) != longKeys_[numbered].end();
    return SlotOf(PackedObjectKey(key, numbered)).Object != kEmpty;
}

// The key's slot, or the empty one where it would go (linear probing).
ObjectIndex::Slot& ObjectIndex::SlotOf(std::uint64_t key)
{
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing: the top bits of the product mix every byte of the key.
    const int bits = std::countr_zero(slots_.size());
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits)) & mask;
    while (slots_[at].Object != kEmpty && slots_[at].Key != key)
        at = (at + 1) & mask;
    return slots_[at];
}

void ObjectIndex::Grow()
{
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.Object != kEmpty)
            SlotOf(slot.Key) = slot;
}

}  // namespace trasel::analysis
