#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ephemeris/observation_spool.h"

namespace trasel {
namespace {

struct Seen {
    Observation Reading;
    std::string Station;
};

std::vector<Seen> Read(const ObservationSpool& spool, std::size_t track)
{
    std::vector<Seen> seen;
    spool.ForEach(track, [&](const Observation& o, std::string_view station) {
        seen.push_back({o, std::string(station)});
    });
    return seen;
}

void ExpectSame(const std::vector<Seen>& got, const std::vector<Seen>& added)
{
    ASSERT_EQ(got.size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].Reading.Time, added[i].Reading.Time);
        EXPECT_EQ(got[i].Reading.RightAscension, added[i].Reading.RightAscension);
        EXPECT_EQ(got[i].Reading.Declination, added[i].Reading.Declination);
        EXPECT_EQ(got[i].Station, added[i].Station);
    }
}

// Tracks added to in turn come back each in its own order and whole,
// whether they stayed in memory or went to the file in several pieces, and
// as often as they are read.
TEST(ObservationSpool, EachTrackComesBackInOrderFromMemoryAndFile)
{
    const std::vector<std::string> stations = {"568", "", "G96", "a station code far longer than any", "X"};
    for (const std::size_t inMemory : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{1000}}) {
        SCOPED_TRACE("in memory " + std::to_string(inMemory));
        ObservationSpool spool(inMemory);
        const std::size_t first = spool.NewTrack(), empty = spool.NewTrack(), second = spool.NewTrack();
        std::vector<Seen> addedFirst, addedSecond;
        for (int i = 0; i < 40; ++i) {
            // Values a text conversion would never give, to show every bit is kept.
            const Seen one{{45974.0 + i / 3.0, -0.1 * i, 1e-300 * i}, stations[i % stations.size()]};
            const Seen two{{-1e300, 359.999999 + i, -90.0 + i / 7.0}, stations[(i + 2) % stations.size()]};
            spool.Add(first, one.Reading, one.Station);
            addedFirst.push_back(one);
            if (i % 3 == 0) {
                spool.Add(second, two.Reading, two.Station);
                addedSecond.push_back(two);
            }
        }
        EXPECT_EQ(spool.Count(first), 40u);
        EXPECT_EQ(spool.Count(empty), 0u);
        EXPECT_EQ(spool.Count(second), addedSecond.size());
        ExpectSame(Read(spool, first), addedFirst);
        ExpectSame(Read(spool, second), addedSecond);
        ExpectSame(Read(spool, first), addedFirst);
        EXPECT_TRUE(Read(spool, empty).empty());
    }
}

}  // namespace
}  // namespace trasel
