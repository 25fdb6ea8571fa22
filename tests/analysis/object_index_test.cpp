// The objects' index: each key, numbered or not, keeps the number it got
// when first seen, however many keys come and whatever their length.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "analysis/object_index.h"

namespace trasel::analysis {
namespace {

TEST(ObjectIndex, EachKeyKeepsItsFirstNumber)
{
    ObjectIndex index;
    std::map<std::pair<std::string, bool>, std::size_t> expected;
    const auto see = [&](const std::string& key, bool numbered) {
        SCOPED_TRACE(key + (numbered ? " numbered" : ""));
        const auto [known, inserted] = expected.try_emplace({key, numbered}, expected.size());
        bool added = false;
        EXPECT_EQ(index.FindOrAdd(key, numbered, expected.size() - (inserted ? 1 : 0), added), known->second);
        EXPECT_EQ(added, inserted);
    };
    // Keys that differ only in kind, in length (a NUL byte, seven against
    // eight bytes) or not at all, then enough of them to grow the table
    // many times, each seen again after the others.
    const std::string keys[] = {"03666",    "K10F61M",      "",      std::string("AB\0", 3), "AB",
                                "K10F61MX", "2014 AB12345", "K10F61"};
    for (const std::string& key : keys)
        for (const bool numbered : {false, true})
            see(key, numbered);
    for (int i = 0; i < 20000; ++i)
        see("X" + std::to_string(i * 7919 % 100000), i % 3 == 0);
    for (int i = 0; i < 20000; ++i)
        see("X" + std::to_string(i * 7919 % 100000), i % 3 == 0);
    for (const std::string& key : keys)
        for (const bool numbered : {false, true})
            see(key, numbered);
}

}  // namespace
}  // namespace trasel::analysis
