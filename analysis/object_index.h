// The objects of a run by their key, for --each-object: each key, numbered
// or not, gets the number of its object in the order first seen.
//
// The keys of the 80-column records (five characters of number, seven of
// provisional designation) fit in one machine word with their length and
// kind; they are kept in an open-addressed table, looked up once per line
// with a multiplication and mostly one compare. Longer keys (ADES
// designations) go to an ordinary map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trasel::analysis {

// The longest key that packs into a word.
inline constexpr std::size_t kMostPackedKeyBytes = 7;

// PackedObjectKey of a key too long to pack: no key's word, whose top byte
// is its length (up to 7) and its kind (0x80).
inline constexpr std::uint64_t kUnpackedKey = ~std::uint64_t{0};

// The key of an 80-column record packed into one word with its length and
// kind, as the index keeps it: up to seven bytes, their count in the eighth
// and the kind in its top bit, so two keys are the same exactly when their
// words are; kUnpackedKey for a longer key. Inline, a plain word, built
// byte by byte in place: a run of many objects asks it of every line, and
// a word written in pieces and read back at once stalls on the pieces.
inline std::uint64_t PackedObjectKey(std::string_view key, bool numbered)
{
    if (key.size() > kMostPackedKeyBytes)
        return kUnpackedKey;
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < key.size(); ++i)
        word |= std::uint64_t{static_cast<unsigned char>(key[i])} << (8 * i);
    return word | static_cast<std::uint64_t>(key.size()) << 56 | static_cast<std::uint64_t>(numbered) << 63;
}

class ObjectIndex {
public:
    // The number of the key's object; a key not seen before gets `next`
    // and added is set.
    std::size_t FindOrAdd(std::string_view key, bool numbered, std::size_t next, bool& added);
    // Whether the key has its object already.
    bool Contains(std::string_view key, bool numbered);

private:
    struct Slot {
        std::uint64_t Key = 0;
        std::size_t Object = kEmpty;
    };
    static constexpr std::size_t kEmpty = SIZE_MAX;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using LongKeys = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;

    Slot& SlotOf(std::uint64_t key);
    void Grow();

    std::vector<Slot> slots_ = std::vector<Slot>(64);
    std::size_t used_ = 0;
    LongKeys longKeys_[2];  // not numbered, numbered
};

}  // namespace trasel::analysis
