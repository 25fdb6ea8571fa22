// Where the observer stood, against astropy (tests/sky/observer_reference.py):
// the Earth's heliocentric place plus the station's geocentric one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "sky/observer_position.h"

namespace trasel::sky {
namespace {

// Days from 30/12/1899 00:00 UTC of an ISO UTC time "YYYY-MM-DDTHH:MM:SS".
DateTimeValue DayValue(const std::string& iso)
{
    const std::chrono::year_month_day date{std::chrono::year{std::stoi(iso.substr(0, 4))},
                                           std::chrono::month{static_cast<unsigned>(std::stoi(iso.substr(5, 2)))},
                                           std::chrono::day{static_cast<unsigned>(std::stoi(iso.substr(8, 2)))}};
    const std::chrono::year_month_day origin{std::chrono::year{1899}, std::chrono::December, std::chrono::day{30}};
    const double days = (std::chrono::sys_days{date} - std::chrono::sys_days{origin}).count();
    return days +
           (std::stoi(iso.substr(11, 2)) * 3600 + std::stoi(iso.substr(14, 2)) * 60 + std::stoi(iso.substr(17, 2))) /
               86400.0;
}

struct Case {
    const char* Name;
    const char* Utc;
    double TtFromJ2000;
    double Heliocentric[3];  // au, ICRS axes
};

// astropy 5.2 (its bundled IERS tables: UT1 - UTC and polar motion, which
// the program leaves out: under 400 m, 3e-9 au).
const Case kCases[] = {
    {"568", "2020-06-01T10:00:00", 7456.9175, {-0.328568347292, -0.880301424077, -0.381580853563}},
    {"W84", "2015-01-20T03:30:00", 5497.6466, {-0.485000263213, 0.785573966393, 0.340519012825}},
    {"roving", "2021-08-26T04:36:23", 7907.6927, {0.899478140442, -0.422686012664, -0.183193650823}},
    {"500", "2010-03-27T09:23:12", 3737.8919, {-0.991449304936, -0.103048245022, -0.044668532443}},
};

ObserverSite SiteOf(const std::string& name)
{
    if (name == "568")
        return ObserverSite::Of({"568", 204.5278, 0.94171, 0.33725, "Maunakea"});
    if (name == "W84")
        return ObserverSite::Of({"W84", 289.19358, 0.865572, -0.499793, "Cerro Tololo"});
    if (name == "roving")
        return ObserverSite::GeodeticPlace(237.76096, 38.11385, 0);
    return ObserverSite::Geocentre();
}

TEST(ObserverPlaces, AgreeWithAstropy)
{
    ObserverPlaces places;
    for (const Case& c : kCases) {
        const ObserverPlace place = places.At(SiteOf(c.Name), DayValue(c.Utc));
        EXPECT_NEAR(place.Tt, c.TtFromJ2000, 1e-4) << c.Name;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(place.Heliocentric[k], c.Heliocentric[k], 1e-8) << c.Name << " axis " << k;
        EXPECT_FALSE(place.TimeScaleDubious) << c.Name;
    }
}

// A satellite's place is the Earth's centre's plus its own, as given.
TEST(ObserverPlaces, AddASatellitesGeocentricPlace)
{
    ObserverPlaces places;
    const DateTimeValue time = DayValue("2010-03-27T09:23:12");
    const ObserverPlace centre = places.At(ObserverSite::Geocentre(), time);
    const ObserverPlace satellite = places.At(ObserverSite::GeocentricOffset(1e-4, -2e-4, 3e-5), time);
    EXPECT_NEAR(satellite.Heliocentric[0] - centre.Heliocentric[0], 1e-4, 1e-15);
    EXPECT_NEAR(satellite.Heliocentric[1] - centre.Heliocentric[1], -2e-4, 1e-15);
    EXPECT_NEAR(satellite.Heliocentric[2] - centre.Heliocentric[2], 3e-5, 1e-15);
}

}  // namespace
}  // namespace trasel::sky
