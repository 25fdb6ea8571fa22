#include "sky/station_sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sky/observatory_codes.h"

namespace trasel::sky {
namespace {

// Places from data/ObsCodes.html (code, longitude east, rho cos phi', rho sin phi').
Observatory Station(const std::string& code)
{
    struct Place {
        const char* Code;
        double Longitude, RhoCos, RhoSin;
    };
    static const Place places[] = {
        {"568", 204.5278, 0.94171, +0.33725},     // Maunakea
        {"G96", 249.21128, 0.845107, +0.533611},  // Mt. Lemmon
        {"J95", 358.55301, 0.624152, +0.778715},  // Great Shefford
        {"W84", 289.19358, 0.865572, -0.499793},  // Cerro Tololo
        {"309", 289.59569, 0.909943, -0.414336},  // Cerro Paranal
        {"259", 19.22586, 0.349828, +0.933688},   // EISCAT Tromso, 69.5 deg north
        {"P48", 123.32403, 0.258064, -0.963413},  // Concordia Station, 75 deg south
    };
    for (const Place& place : places)
        if (code == place.Code)
            return {place.Code, place.Longitude, place.RhoCos, place.RhoSin, place.Code};
    throw std::logic_error("no such test station " + code);
}

// The smaller angle between two azimuths, degrees.
double AzimuthDifference(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

constexpr double kDegreeTolerance = 0.05;

TEST(StationSky, AgreesWithAstropyAcrossStationsDatesAndPositions)
{
    // Expected values: tests/sky/station_reference.py (astropy 5.2.1,
    // its bundled IERS tables, no refraction). To regenerate, run
    //   /usr/bin/python3 tests/sky/station_reference.py
    // and paste its first table here. Rows cover both hemispheres, 69.5 deg
    // north and 75 deg south, both celestial poles, positions between 0.2 and
    // 2 deg above the horizon and below it, new and full Moon.
    struct Row {
        const char* Name;
        const char* Code;
        DateTimeValue Utc;
        double Ra, Dec;
        double Altitude, Azimuth, SunAltitude, MoonSeparation, MoonIllumination;
    };
    const Row rows[] = {
        {"568 ecliptic evening", "568", 43545.25, 150.000000000, 12.000000000, 53.37653, 96.74267, -21.23293, 35.94103,
         0.99737},
        {"568 north pole", "568", 43545.25, 37.950000000, 89.260000000, 20.05577, 359.34506, -21.23293, 87.65811,
         0.99737},
        {"568 near horizon", "568", 44422.4375, 242.314351359, -18.533175497, 0.50000, 250.00000, -55.94510, 28.72964,
         0.35942},
        {"G96 high", "G96", 44571.34375, 120.500000000, 25.250000000, 82.54476, 193.81879, -75.60470, 92.19476,
         0.55114},
        {"G96 below horizon", "G96", 44571.34375, 300.000000000, -60.000000000, -62.45729, 177.45705, -75.60470,
         93.44103, 0.55114},
        {"J95 circumpolar low", "J95", 44186.958333333336, 10.000000000, 80.000000000, 54.82136, 344.45326, -59.34808,
         85.63123, 0.49175},
        {"J95 just above horizon", "J95", 44003.895833333336, 38.396858538, 38.740887826, 1.00000, 10.00000, -7.48309,
         52.77819, 0.00380},
        {"W84 south pole", "W84", 43225.125, 320.000000000, -89.500000000, 29.79718, 179.47604, -63.22549, 69.42396,
         0.76112},
        {"W84 full moon sky", "W84", 44873.166666666664, 30.000000000, 15.000000000, 44.32532, 351.60687, -42.83862,
         9.29244, 0.99920},
        {"309 near horizon east", "309", 42979.041666666664, 15.023570329, -5.473558290, 2.00000, 95.00000, -34.78468,
         94.38927, 0.74595},
        {"309 galactic centre", "309", 42979.041666666664, 266.400000000, -28.900000000, 73.12486, 251.30468, -34.78468,
         14.54325, 0.74595},
        {"259 winter noon", "259", 44551.458333333336, 200.000000000, 60.000000000, 59.10993, 289.82418, -3.08780,
         65.62578, 0.95349},
        {"259 midnight sun", "259", 44368.958333333336, 280.000000000, 38.800000000, 59.08764, 171.48212, 3.05825,
         73.72261, 0.88688},
        {"P48 south", "P48", 42186.666666666664, 83.800000000, -69.300000000, 54.88072, 168.48034, -37.98051, 92.84744,
         0.99506},
        {"P48 north horizon", "P48", 42186.666666666664, 282.531987778, 14.677649764, 0.20000, 0.00000, -37.98051,
         33.35221, 0.99506},
        {"568 near new moon", "568", 36531.5, 283.000000000, -22.000000000, -64.78713, 99.73202, -68.28376, 1.36839,
         0.00072},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const StationView view = ViewFrom(Station(row.Code), row.Utc, row.Ra, row.Dec);
        EXPECT_NEAR(view.Altitude, row.Altitude, kDegreeTolerance);
        EXPECT_LE(AzimuthDifference(view.Azimuth, row.Azimuth), kDegreeTolerance) << view.Azimuth;
        EXPECT_GE(view.Azimuth, 0.0);
        EXPECT_LT(view.Azimuth, 360.0);
        EXPECT_NEAR(view.SunAltitude, row.SunAltitude, kDegreeTolerance);
        EXPECT_NEAR(view.MoonSeparation, row.MoonSeparation, kDegreeTolerance);
        EXPECT_NEAR(view.MoonIllumination, row.MoonIllumination, 0.001);
        EXPECT_EQ(view.Airmass.has_value(), row.Altitude >= 0);
        EXPECT_FALSE(view.TimeScaleDubious);
    }
}

TEST(StationSky, AirmassFollowsKastenAndYoungAndIsBlankBelowTheHorizon)
{
    // X = 1 / (sin h + 0.50572 (h + 6.07995)^-1.6364), worked out apart in
    // station_reference.py (its last table).
    struct Row {
        double Altitude, Airmass;
    };
    const Row rows[] = {
        {90.0, 0.999712}, {60.0, 1.153992}, {30.0, 1.994293}, {10.0, 5.586036}, {1.0, 26.310555}, {0.0, 37.919608},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Altitude);
        const std::optional<double> airmass = KastenYoungAirmass(row.Altitude);
        ASSERT_TRUE(airmass.has_value());
        EXPECT_NEAR(*airmass, row.Airmass, 5e-6);
    }
    for (double below : {-0.001, -1.0, -90.0, std::nan("")}) {
        SCOPED_TRACE(below);
        EXPECT_FALSE(KastenYoungAirmass(below).has_value());
    }
    // Through the whole view: the G96 row whose position stands 62 deg below.
    const StationView view = ViewFrom(Station("G96"), 44571.34375, 300.0, -60.0);
    EXPECT_LT(view.Altitude, 0.0);
    EXPECT_FALSE(view.Airmass.has_value());
}

TEST(StationSky, TimesOutsideTheLeapSecondTableAreMarked)
{
    // ERFA knows the leap seconds from 1960 to its release and trusts its
    // table for five years beyond; before 1960 and well after, TT - UTC is
    // a guess.
    struct Row {
        const char* Name;
        DateTimeValue Utc;
        bool Dubious;
    };
    const Row rows[] = {
        {"1950-01-01", 18264.0, true},  {"1959-12-31 23:59", 21916.0 - 1.0 / 1440, true},
        {"1960-01-01", 21916.0, false}, {"2019-03-21", 43545.25, false},
        {"2040-01-01", 51136.0, true},  {"2100-06-01", 73202.0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const StationView view = ViewFrom(Station("568"), row.Utc, 150.0, 12.0);
        EXPECT_EQ(view.TimeScaleDubious, row.Dubious);
        EXPECT_GE(view.Altitude, -90.0);
        EXPECT_LE(view.Altitude, 90.0);
    }
    EXPECT_NE(std::string(kTimeScaleDubiousWarning).find("leap-second table"), std::string::npos);
}

TEST(StationSky, TimesOutsideTheCalendarAreRefused)
{
    // Day -693593 is 1/1/0001 and 2958466 is 1/1/10000.
    for (double utc : {-693594.0, 2958466.0, 1e300, std::nan("")}) {
        SCOPED_TRACE(utc);
        EXPECT_THROW(ViewFrom(Station("568"), utc, 150.0, 12.0), TraselError);
    }
    EXPECT_NO_THROW(ViewFrom(Station("568"), -693593.0, 150.0, 12.0));
    EXPECT_NO_THROW(ViewFrom(Station("568"), 2958465.99, 150.0, 12.0));
}

void ExpectSameView(const StationView& a, const StationView& b)
{
    EXPECT_EQ(a.Altitude, b.Altitude);
    EXPECT_EQ(a.Azimuth, b.Azimuth);
    EXPECT_EQ(a.Airmass, b.Airmass);
    EXPECT_EQ(a.SunAltitude, b.SunAltitude);
    EXPECT_EQ(a.MoonSeparation, b.MoonSeparation);
    EXPECT_EQ(a.MoonIllumination, b.MoonIllumination);
    EXPECT_EQ(a.TimeScaleDubious, b.TimeScaleDubious);
}

// A run's sky keeps each time's frame for every object listed at that
// time; what it gives is what a frame worked out afresh gives, bit for bit,
// before and after its store is full.
TEST(StationSky, KeptFramesGiveTheSameViews)
{
    const Observatory station = Station("W84");
    StationSky sky(station);
    const double times[] = {44727.666666666664, 44727.75, 18000.5};  // the last one dubious (1949)
    const double positions[][2] = {{266.4, -28.9}, {10.0, -75.0}, {150.0, 12.0}};
    for (const double utc : times) {
        for (const auto& position : positions) {
            SCOPED_TRACE(std::to_string(utc) + " " + std::to_string(position[0]));
            ExpectSameView(sky.View(utc, position[0], position[1]), ViewFrom(station, utc, position[0], position[1]));
        }
    }

    for (std::size_t i = 0; i < StationSky::kMostMoments; ++i)
        sky.View(45000.0 + static_cast<double>(i) / 1440.0, 0.0, 0.0);
    const double unkept[] = {46000.25, 46000.5, 46000.25};
    for (const double utc : unkept) {
        SCOPED_TRACE(utc);
        ExpectSameView(sky.View(utc, 100.0, -20.0), ViewFrom(station, utc, 100.0, -20.0));
    }
    ExpectSameView(sky.View(times[0], 100.0, -20.0), ViewFrom(station, times[0], 100.0, -20.0));
    EXPECT_THROW(sky.View(-700000.0, 0.0, 0.0), TraselError);
}

}  // namespace
}  // namespace trasel::sky
