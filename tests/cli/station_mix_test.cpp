// Whether a fit mixes positions made from space with ground-based ones.
#include <gtest/gtest.h>

#include "cli/station_mix.h"

namespace trasel::cli {
namespace {

// A list as the code list gives it: Maunakea on the ground, WISE without a
// place on the Earth, the roving observer's code likewise.
sky::ObservatoryList SmallList()
{
    // The lines of C51 and 247 leave the place columns blank, which is how the list marks a code
    // without a fixed place. Only the first of them counts as space in the tests below.
    return sky::ParseObservatoryCodes(
        "<pre>\n"
        "568 204.5278 0.94171 +0.33725 Maunakea\n"
        "C51                           WISE\n"
        "247                           Roving Observer\n"
        "</pre>\n",
        "test list");
}

TEST(StationMix, SpaceAndGroundTogetherAreWarnedOf)
{
    // The rows hold pointers to this list, so it has to outlive them.
    const sky::ObservatoryList list = SmallList();
    struct Note {
        const char* code;
        char type;
    };
    struct Row {
        const char* name;
        std::vector<Note> notes;
        const sky::ObservatoryList* list;
        const char* warning;  // nullptr: none
    };
    // An observation counts as made from space if its type is 'S', even with no list at hand, or
    // if the list gives its code no place. Type 'V' keeps the roving observer on the ground, and a
    // code the list lacks is ground too: XYZ beside two of C51 gives 2 of 3.
    const Row rows[] = {
        {"ground alone", {{"568", 'C'}, {"568", 'C'}}, &list, nullptr},
        {"space alone", {{"C51", 'S'}, {"C51", 'S'}}, &list, nullptr},
        {"a placeless code beside a ground one",
         {{"568", 'C'}, {"C51", ' '}, {"568", 'C'}},
         &list,
         "1 of the 3 observations were made from space (C51) and are fitted with ground-based ones"},
        {"marked from space, the list unread",
         {{"568", 'C'}, {"275", 'S'}},
         nullptr,
         "1 of the 2 observations were made from space (275) and are fitted with ground-based ones"},
        {"a placeless code, the list unread: not told", {{"568", 'C'}, {"C51", ' '}}, nullptr, nullptr},
        {"a roving observer is on the ground", {{"247", 'V'}, {"568", 'C'}}, &list, nullptr},
        {"an unknown code counts as ground",
         {{"XYZ", 'C'}, {"C51", 'S'}, {"C51", 'S'}},
         &list,
         "2 of the 3 observations were made from space (C51) and are fitted with ground-based ones"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StationMix mix;
        for (const Note& note : row.notes)
            mix.Note(note.code, note.type);
        // The list is needed only here, after the notes are taken, and may be null.
        const std::optional<std::string> warning = mix.Warning(row.list);
        if (row.warning == nullptr) {
            // The text behind << is evaluated only when the check fails, that is when there is a
            // warning to dereference.
            EXPECT_FALSE(warning.has_value()) << *warning;
        } else {
            ASSERT_TRUE(warning.has_value());
            EXPECT_EQ(warning->rfind(row.warning, 0), 0u) << *warning;
            // MayMix must hold whenever a warning results; the rows without a warning say nothing
            // about it.
            EXPECT_TRUE(mix.MayMix());
        }
    }
}

}  // namespace
}  // namespace trasel::cli
