// What the records say of their observers: second lines read (lines of
// tests/fixtures/eros-two-line-records.txt and j4767-wise-excerpt.txt),
// their first lines matched, each record's digits and magnitude.
#include <gtest/gtest.h>

#include <string>

#include "orbit/observer_sites.h"

namespace trasel::orbit {
namespace {

// Kilometres in one astronomical unit, the divisor for places given in km.
constexpr double kAu = 149597870.7;

// The date fills columns 16-32 and the right ascension follows without a blank: this is day
// 23.341240 and then 06 53 03.495.
const std::string kSatellite = "00433         S2011 10 23.34124006 53 03.495+46 43 06.69               X~7lwF275";
// The "1" straight after the date is column 33, the unit, and not a digit of the day. Blanks may
// stand between a sign and its number, as in "-  481.6100".
const std::string kSatelliteSecond = "00433         s2011 10 23.3412401 + 4353.0030 -  481.6100 + 1382.3400   ~7lwF275";
const std::string kRoving = "00433         V2023 08 26.19193220 55 41.10 -08 18 29.6          15.1 VV~7811270";
const std::string kRovingSecond = "00433         v2023 08 26.1919321 237.76096  +38.11385      0           ~7811270";

TEST(SecondLines, GiveTheObserversPlace)
{
    const sky::ObserverSite satellite = SecondLinePlace(kSatelliteSecond, 3);
    EXPECT_EQ(satellite.Type, sky::ObserverSite::Kind::Offset);
    EXPECT_DOUBLE_EQ(satellite.Values[0], 4353.0030 / kAu);
    EXPECT_DOUBLE_EQ(satellite.Values[1], -481.6100 / kAu);
    EXPECT_DOUBLE_EQ(satellite.Values[2], 1382.3400 / kAu);

    const sky::ObserverSite roving = SecondLinePlace(kRovingSecond, 6);
    EXPECT_EQ(roving.Type, sky::ObserverSite::Kind::Geodetic);
    // For a roving observer the values are longitude and latitude in degrees, then the height, and
    // none is divided by kAu.
    EXPECT_DOUBLE_EQ(roving.Values[0], 237.76096);
    EXPECT_DOUBLE_EQ(roving.Values[1], 38.11385);
    EXPECT_DOUBLE_EQ(roving.Values[2], 0);

    // Column 33 "2": the place in au.
    std::string inAu = kSatelliteSecond;
    // Index 32 is column 33. With unit 2 the number must come back undivided; that 4353 au is no
    // real orbit does not matter here.
    inAu[32] = '2';
    EXPECT_DOUBLE_EQ(SecondLinePlace(inAu, 0).Values[0], 4353.0030);
}

TEST(SecondLines, FollowOnlyTheirOwnRecord)
{
    EXPECT_TRUE(SecondLineFollows(kSatellite, kSatelliteSecond));
    EXPECT_TRUE(SecondLineFollows(kRoving, kRovingSecond));
    EXPECT_FALSE(SecondLineFollows(kSatellite, kRovingSecond));  // another time and station
    std::string otherStation = kSatelliteSecond;
    // Offset 77 is column 78, where the station code starts. The time stays the same, so the
    // station alone must make the match fail.
    otherStation.replace(77, 3, "C51");
    EXPECT_FALSE(SecondLineFollows(kSatellite, otherStation));
}

TEST(SecondLines, NameAFieldThatIsNoNumber)
{
    struct Case {
        // Counted from 1 as in the messages, hence the - 1 when the character is replaced.
        int Column;
        const char* Message;
    };
    const Case cases[] = {
        {33, "line 4, column 33: 'x' is no unit of a satellite's place (1 km, 2 au)"},
        {40, "line 4, columns 35-45: '+ 435x.0030' is not a number"},
        {50, "line 4, columns 47-57: '-  x81.6100' is not a number"},
    };
    for (const Case& c : cases) {
        std::string line = kSatelliteSecond;
        line[c.Column - 1] = 'x';
        try {
            SecondLinePlace(line, 3);
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.Message;
        } catch (const TraselError& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
}

// The unit of the last digit given: 0.001 s of time and 0.01" here, 0.01 s
// and 0.1" there; an RA given in minutes to 0.1 is 6 s of time.
TEST(RecordNotes, PrecisionAndMagnitude)
{
    const SiteNote satellite = NoteOf(kSatellite, 2);
    EXPECT_EQ(satellite.Type, 'S');
    // A second of time is 15 arcseconds, so three decimals in the RA seconds give 0.015". No
    // cos(dec) is applied.
    EXPECT_NEAR(satellite.PrecisionRa, 15 * 0.001, 1e-12);
    EXPECT_NEAR(satellite.PrecisionDec, 0.01, 1e-12);
    EXPECT_FALSE(satellite.Magnitude);

    const SiteNote roving = NoteOf(kRoving, 5);
    EXPECT_NEAR(roving.PrecisionRa, 15 * 0.01, 1e-12);
    EXPECT_NEAR(roving.PrecisionDec, 0.1, 1e-12);
    // An absent magnitude is an empty optional, so this must hold before the value is read.
    ASSERT_TRUE(roving.Magnitude);
    EXPECT_DOUBLE_EQ(*roving.Magnitude, 15.1);
    EXPECT_EQ(roving.Band, 'V');

    // The RA ends in "50.1" minutes, so its unit is 0.1 minute, or 6 s and 90"; the declination
    // ends in whole arcminutes, hence 60".
    const SiteNote old = NoteOf("03666J38W00Q* X1938 11 28.972   04 50.1     +19 48               14.7   BZ020024", 0);
    EXPECT_NEAR(old.PrecisionRa, 15 * 6.0, 1e-9);
    EXPECT_NEAR(old.PrecisionDec, 60.0, 1e-9);
}

// An ADES observation's own fields: a satellite's place in km or au about
// the Earth's centre, a roving observer's in WGS84, the rms and magnitude.
TEST(AdesNotes, ReadTheObserversFields)
{
    // The texts are, in order, the system, the centre, three coordinates, the rms in RA and Dec,
    // the magnitude and its band. A given rms becomes the precision as it stands, and the band
    // "Rc" is noted as 'R'.
    const SiteNote satellite =
        NoteOf({"ICRF_KM", "399", "4353.0030", "-481.61", "1382.34", "0.4", "0.3", "17.2", "Rc"}, 9, "line 10");
    EXPECT_EQ(satellite.Type, 'S');
    ASSERT_TRUE(satellite.Given);
    EXPECT_DOUBLE_EQ(satellite.Given->Values[0], 4353.0030 / kAu);
    EXPECT_DOUBLE_EQ(satellite.PrecisionRa, 0.4);
    EXPECT_DOUBLE_EQ(satellite.PrecisionDec, 0.3);
    EXPECT_EQ(satellite.Band, 'R');
    EXPECT_DOUBLE_EQ(*satellite.Magnitude, 17.2);

    // Places in au are taken over undivided, exponents are accepted, and an empty magnitude means
    // none.
    const SiteNote inAu = NoteOf({"ICRF_AU", "399", "1e-4", "0", "0", "", "", "", ""}, 0, "line 1");
    EXPECT_DOUBLE_EQ(inAu.Given->Values[0], 1e-4);
    EXPECT_FALSE(inAu.Magnitude);

    const SiteNote roving = NoteOf({"WGS84", "399", "237.76096", "38.11385", "0", "", "", "", ""}, 0, "line 1");
    EXPECT_EQ(roving.Type, 'V');
    EXPECT_EQ(roving.Given->Type, sky::ObserverSite::Kind::Geodetic);

    // With all the fields empty the observation is an ordinary one: no place of its own, type ' ',
    // and no error.
    const SiteNote plain = NoteOf({"", "", "", "", "", "", "", "", ""}, 0, "line 1");
    EXPECT_EQ(plain.Type, ' ');
    EXPECT_FALSE(plain.Given);
}

TEST(AdesNotes, NameWhatTheyCannotRead)
{
    struct Case {
        ObserverTexts Texts;
        const char* Message;
    };
    // Each case spoils one field. The last has no system at all, so the rms must be checked even
    // without a place.
    const Case cases[] = {
        {{"ICRF_KM", "10", "1", "2", "3", "", "", "", ""}, "line 7: ctr '10' is not read (399, the Earth's centre)"},
        {{"ECLIPTIC", "399", "1", "2", "3", "", "", "", ""},
         "line 7: sys 'ECLIPTIC' is not read (ICRF_KM, ICRF_AU or WGS84)"},
        {{"ICRF_KM", "399", "1", "2x", "3", "", "", "", ""}, "line 7: pos2 '2x' is not a number"},
        {{"", "", "", "", "", "0.4\"", "", "", ""}, "line 7: rmsRA '0.4\"' is not a number"},
    };
    for (const Case& c : cases) {
        try {
            NoteOf(c.Texts, 6, "line 7");
            ADD_FAILURE() << c.Message;
        } catch (const TraselError& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
}

}  // namespace
}  // namespace trasel::orbit
