/*
 * Checks the summary of one station's night: its window, the twilight times, the spells when an
 * object can be observed and the object's highest point. SummarizeNight gets the object's place
 * from a callback that takes a time and returns right ascension and declination in degrees, so a
 * fixed star is a callback that ignores the time. The results are held against an astropy table,
 * and runs over a shared StationSky against runs with the station alone. NightWindow and
 * IsObservable are also tested directly.
 */
#include "sky/observing_night.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace trasel::sky {
namespace {

constexpr double kSecond = 1.0 / 86400;
// Marks a time that should not exist. The real times in the table are day counts near 44,000, so
// -1 cannot be mistaken for one.
constexpr double kNone = -1.0;

Observatory Station(const std::string& code)
{
    // From data/ObsCodes.html.
    if (code == "568")
        return {"568", 204.5278, 0.94171, +0.33725, "Maunakea"};
    if (code == "W84")
        return {"W84", 289.19358, 0.865572, -0.499793, "Cerro Tololo-DECam"};
    if (code == "259")
        return {"259", 19.22586, 0.349828, +0.933688, "EISCAT Tromso UHF"};
    throw std::logic_error("no such test station " + code);
}

// Takes kNone to mean that actual must be empty. The ASSERT leaves only this function, so after a
// missing time the caller goes on to its next check.
void ExpectTime(const std::optional<DateTimeValue>& actual, double expected, double tolerance, const char* what)
{
    SCOPED_TRACE(what);
    if (expected == kNone) {
        EXPECT_FALSE(actual.has_value()) << *actual;
        return;
    }
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(*actual, expected, tolerance) << "off by " << (*actual - expected) / kSecond << " s";
}

TEST(ObservingNight, TwilightSpellsAndHighestAgreeWithAstropy)
{
    // Expected values: tests/sky/station_reference.py, its second table
    // (astropy 5.2.1: the Sun and a fixed star on a one-minute grid, each
    // crossing bisected to 0.01 s). To regenerate, run
    //   /usr/bin/python3 tests/sky/station_reference.py
    // and paste the rows here. Maunakea and Cerro Tololo in their winters,
    // Tromso at midwinter (the Sun stays below the horizon) and at
    // midsummer (it stays above -12 deg all night).
    struct Row {
        const char* Code;
        DateTimeValue Start;
        double Ra, Dec, MinAltitude, MaxSunAltitude;
        double NauticalDusk, NauticalDawn, AstronomicalDusk, AstronomicalDawn;
        double SpellFrom, SpellTo, Highest, HighestTime, LowestSun;
    };
    // The limits cut the spells in different ways. In the first row the object climbs past 20 deg
    // at .2516, after nautical dusk at .1906, and the spell ends with nautical dawn at .6505,
    // where the Sun reaches the row's -12 deg. In the second both ends lie inside the astronomical
    // night, so the 30 deg altitude limit sets them. In the third the Sun sets both, and in the
    // last it never gets low enough.
    const Row rows[] = {
        {"568", 44505.833333333336, 56.75, 24.1167, 20.0, -12.0, 44506.19064488302, 44506.65047366245,
         44506.208752742314, 44506.632346644896, 44506.25155483243, 44506.65047366245, 85.64193, 44506.462953776936,
         -86.2752},
        // window 2021-11-05T22:21:53.328 .. 2021-11-06T22:21:53.328
        {"W84", 44727.666666666664, 266.4, -28.9, 30.0, -18.0, 44727.948877993316, 44728.44545264948, 44727.96922211291,
         44728.42510395225, 44728.008801462, 44728.397427730175, 88.73946, 44728.203114568256, -83.1755},
        // window 2022-06-15T16:43:13.540 .. 2022-06-16T16:43:13.540
        {"259", 44550.375, 200.0, 60.0, 20.0, -12.0, 44550.60889176428, 44551.28138991627, 44550.663117177275,
         44551.22715365257, 44550.60889176428, 44551.28138991627, 80.29512, 44551.2526265738, -43.8507},
        // window 2021-12-20T10:43:05.793 .. 2021-12-21T10:43:05.793
        {"259", 44367.375, 200.0, 60.0, 20.0, -12.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.00000, -1.0, 3.0214},
        // window 2021-06-20T10:43:05.793 .. 2021-06-21T10:43:05.793
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Code) + " " + std::to_string(row.Start));
        const double ra = row.Ra, dec = row.Dec;
        int calls = 0;
        const NightSummary night = SummarizeNight(Station(row.Code), row.Start,
                                                  [&](DateTimeValue) {
                                                      ++calls;
                                                      return std::pair{ra, dec};
                                                  },
                                                  {row.MinAltitude, row.MaxSunAltitude});
        EXPECT_GT(calls, 0);
        EXPECT_FALSE(night.TimeScaleDubious);
        EXPECT_EQ(night.Limits.MinAltitude, row.MinAltitude);

        ExpectTime(night.Nautical.Ends, row.NauticalDusk, 5 * kSecond, "nautical dusk");
        ExpectTime(night.Nautical.Begins, row.NauticalDawn, 5 * kSecond, "nautical dawn");
        ExpectTime(night.Astronomical.Ends, row.AstronomicalDusk, 5 * kSecond, "astronomical dusk");
        ExpectTime(night.Astronomical.Begins, row.AstronomicalDawn, 5 * kSecond, "astronomical dawn");
        // With no crossing the Sun stays on one side: astropy's lowest Sun says which.
        if (row.NauticalDusk == kNone && row.NauticalDawn == kNone) {
            EXPECT_EQ(night.Nautical.AlwaysAbove, row.LowestSun > -12);
        }
        if (row.AstronomicalDusk == kNone && row.AstronomicalDawn == kNone) {
            EXPECT_EQ(night.Astronomical.AlwaysAbove, row.LowestSun > -18);
        }

        // Without a spell there is no highest point either, even with the object well up: in the
        // last row a star at +60 deg seen from 69.5 deg north never sinks below about 69.5 + 60 -
        // 90 = 39.5 deg, yet the Sun rules the night out.
        if (row.SpellFrom == kNone) {
            EXPECT_TRUE(night.Observable.empty());
            EXPECT_FALSE(night.HighestAltitude.has_value());
            continue;
        }
        ASSERT_EQ(night.Observable.size(), 1u);
        EXPECT_NEAR(night.Observable[0].From, row.SpellFrom, 5 * kSecond);
        EXPECT_NEAR(night.Observable[0].To, row.SpellTo, 5 * kSecond);
        ASSERT_TRUE(night.HighestAltitude.has_value());
        EXPECT_NEAR(*night.HighestAltitude, row.Highest, 0.005);
        // The top of the arc is flat: a minute either way changes little.
        EXPECT_NEAR(*night.HighestTime, row.HighestTime, 30 * kSecond);
    }
}

// The objects of a run share one sky: each one's night is the night it
// would have alone, exactly.
TEST(ObservingNight, ASharedSkyGivesEachObjectItsOwnNight)
{
    const Observatory station = Station("W84");
    StationSky sky(station);
    const double start = 44727.666666666664;
    // The third object repeats the first, so the same night is asked of a sky that has since
    // served another object.
    const double positions[][2] = {{266.4, -28.9}, {80.0, -20.0}, {266.4, -28.9}};
    for (const auto& position : positions) {
        SCOPED_TRACE(position[0]);
        const TrackFunction track = [&](DateTimeValue) { return std::pair{position[0], position[1]}; };
        const NightSummary shared = SummarizeNight(sky, start, track);
        const NightSummary alone = SummarizeNight(station, start, track);
        // Compared with no tolerance: sharing may save work but must not change the result. An
        // empty time equals only another empty one.
        EXPECT_EQ(shared.Nautical.Ends, alone.Nautical.Ends);
        EXPECT_EQ(shared.Nautical.Begins, alone.Nautical.Begins);
        EXPECT_EQ(shared.Astronomical.Ends, alone.Astronomical.Ends);
        EXPECT_EQ(shared.Astronomical.Begins, alone.Astronomical.Begins);
        ASSERT_EQ(shared.Observable.size(), alone.Observable.size());
        for (std::size_t i = 0; i < shared.Observable.size(); ++i) {
            EXPECT_EQ(shared.Observable[i].From, alone.Observable[i].From);
            EXPECT_EQ(shared.Observable[i].To, alone.Observable[i].To);
        }
        EXPECT_EQ(shared.HighestAltitude, alone.HighestAltitude);
        EXPECT_EQ(shared.HighestTime, alone.HighestTime);
    }
}

TEST(ObservingNight, WindowIsTheNightInProgressBeforeSixInTheMorning)
{
    // Maunakea, 204.5278 deg east = -155.4722: local mean time is UTC - 0.431867 d.
    // The night of 5/6 Nov 2021 runs from local noon on the 5th,
    // 44505.5 + 0.431867 = 44505.931867 UTC, to a day later.
    const Observatory station = Station("568");
    // UTC is local mean time plus this offset, so the rows write a local time as day + offset +
    // fraction.
    const double offset = 155.4722 / 360;
    struct Row {
        const char* Name;
        DateTimeValue Start;
        DateTimeValue WindowStart;
    };
    // The switch comes at 06:00 local. A minute before it on the 6th, the window still starts at
    // noon on the 5th, 44505.931867; a minute after, it starts at noon on the 6th, 44506.931867,
    // which is later than the time asked about.
    const Row rows[] = {
        {"local 09:38 on the 5th: the coming night", 44505.5 + offset + 0.4, 44505.5 + offset},
        {"local 06:01 on the 5th: the coming night", 44505.0 + offset + 0.25 + 60 * kSecond, 44505.5 + offset},
        {"local 05:59 on the 6th: the night in progress", 44506.0 + offset + 0.25 - 60 * kSecond, 44505.5 + offset},
        {"local 23:00 on the 5th: the night in progress", 44505.0 + offset + 23.0 / 24, 44505.5 + offset},
        {"local 06:01 on the 6th: the next night", 44506.0 + offset + 0.25 + 60 * kSecond, 44506.5 + offset},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const TimeInterval window = NightWindow(station, row.Start);
        EXPECT_NEAR(window.From, row.WindowStart, 1e-6);
        EXPECT_NEAR(window.To - window.From, 1.0, 1e-9);
    }
}

TEST(ObservingNight, ObservableNeedsBothLimits)
{
    const ObservingLimits limits{20.0, -12.0};
    struct Row {
        const char* Name;
        double Altitude, SunAltitude;
        bool Observable;
    };
    // Both limits are inclusive: exactly 20 deg and exactly -12 deg pass, while 0.001 deg beyond
    // either fails.
    const Row rows[] = {
        {"high in the dark", 60.0, -30.0, true},
        {"at the altitude limit", 20.0, -30.0, true},
        {"just below it", 19.999, -30.0, false},
        {"Sun at its limit", 60.0, -12.0, true},
        {"Sun just above its limit", 60.0, -11.999, false},
        {"below the horizon", -5.0, -30.0, false},
        {"daylight", 60.0, 10.0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Only the two altitudes change from row to row. The airmass is left empty even in the
        // rows that must pass, so it has no say in the answer.
        const StationView view{row.Altitude, 100.0, std::nullopt, row.SunAltitude, 50.0, 0.5, false};
        EXPECT_EQ(IsObservable(view, limits), row.Observable);
    }
}

}  // namespace
}  // namespace trasel::sky
