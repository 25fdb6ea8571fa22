// The conversions of ADES texts: obsTime to the day number, ra and dec to
// degrees. Expected values are the exact fractions rounded as the comments
// say (extended, then double), worked out apart from the program.
#include <gtest/gtest.h>

#include "records/ades_record.h"
#include "tests/support/record_lines.h"

namespace trasel::records {
namespace {

// Checks the conversions from ADES texts to numbers, and the records made from them. ReadObsTime
// turns a UTC text into a day number with its fraction, and ReadDegrees turns ra or dec into
// degrees; both throw EConvertError with the text quoted when they refuse it. MakeAdesRecord does
// not throw on such faults in these cases but stores a kind and a reason, which RequirePosition
// later turns into an AdesInputError. Results are compared exactly, so a change in the order or
// number of roundings shows up here. Tests that depend on the settings pin them first.
struct TimeRow {
    const char* text;
    double expected;
};

TEST(AdesObsTime, DayNumberPlusTheExactFractionRoundedOnce)
{
    testing::PinSettings();
    // Day 0 is 30/12/1899, so 18:00 on the day before is -1 + 0.75 = -0.25. Doubles near 693593
    // are 2^-33 apart, about 1.2e-10 of a day, and a microsecond is about 1.2e-11, so the first
    // date comes out whole. The last date rounds up in the same way, from just under 2958466 to
    // that number.
    const TimeRow rows[] = {
        // 41648 + 29483136/86400000 (0.34124 exactly).
        {"2014-01-09T08:11:23.136Z", 0x1.4560aeb702603p+15},
        {"2014-01-09T12:00:00.000Z", 41648.5},
        {"2011-01-09T12:00:00Z", 40552.5},
        // Before 30/12/1899 the day counts down and the time of day forward.
        {"1899-12-29T18:00:00Z", -0.25},
        // The example of the ADES description: 42611 + 4515412/8640000.
        {"2016-08-29T12:32:34.12Z", 0x1.4ce70b9478f03p+15},
        // A leap second runs into the next day: 42735 + 864005/864000.
        {"2016-12-31T23:59:60.5Z", 0x1.4de00000c22e4p+15},
        // The first and last days of the calendar, 14 digits of seconds.
        {"0001-01-01T00:00:00.000001Z", -693593.0},
        {"9999-12-31T23:59:59.99999999999999Z", 2958466.0},
        // Trailing zeros beyond the 14th digit change nothing.
        {"2024-02-29T00:00:00.1000000000000000000Z", 0x1.624e000026d61p+15},
    };
    for (const TimeRow& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ReadObsTime(row.text), row.expected);
    }
}

TEST(AdesObsTime, TheFractionIsOneCorrectlyRoundedDivision)
{
    // The day number is kept apart from the fraction: in a single sum, 41648 would take 16 of the
    // 64 bits. For the first row, 04:36:54.261 is 16614.261 seconds, hence 16614261/86400000.
    struct Row {
        const char* text;
        std::int64_t dayNumber;
        long double fraction;
    };
    // Each fraction is N/D exactly, rounded once to 64 bits; seconds and
    // their decimals converted apart and added round differently here.
    const Row rows[] = {
        {"2014-01-09T04:36:54.261Z", 41648, 0xc.4e8e60807357e67p-6L},  // 16614261/86400000
        {"2014-01-09T20:24:50.096Z", 41648, 0xd.9bf9947447217e4p-4L},  // 73490096/86400000
        {"2014-01-09T00:41:34.961Z", 41648, 0xe.c8f2c00d02968b7p-9L},  // 2494961/86400000
        {"2014-01-09T12:00:00Z", 41648, 0.5L},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const UtcInstant instant = ReadUtcInstant(row.text);
        EXPECT_EQ(instant.DayNumber, row.dayNumber);
        // Compared as long double without narrowing, so that an error in the last of the 64 bits
        // is not hidden by rounding to double.
        EXPECT_EQ(instant.DayFraction, row.fraction);
    }
}

// The same instant must give the same double whichever format it came in. The times are whole
// multiples of 0.00001 day, which is 0.864 s, so the five decimals of the 80-column date state
// them exactly: 0.34124 day is 29483.136 s, or 08:11:23.136.
TEST(AdesObsTime, EqualsTheEightyColumnDayOfTheSameInstant)
{
    testing::PinSettings();
    struct Pair {
        const char* obsTime;
        const char* date80;  // columns 16-31
    };
    const Pair pairs[] = {
        {"2011-01-09T12:00:00.000Z", "2011 01 09.50000"}, {"2014-01-09T08:11:23.136Z", "2014 01 09.34124"},
        {"2014-01-10T07:30:00Z", "2014 01 10.31250"},     {"2003-08-22T00:00:00.864Z", "2003 08 22.00001"},
        {"2003-08-22T23:59:59.136Z", "2003 08 22.99999"},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.obsTime);
        // Only the date differs between these lines; the other fields are there to make a record
        // that ReadObservation can read.
        const std::string line = testing::Record("K14A00A", pair.date80, "06 53 03.69", "+12 30 18.0");
        EXPECT_EQ(ReadObsTime(pair.obsTime), ReadObservation(line).Time);
    }
}

TEST(AdesObsTime, RefusesAnythingButTheUtcLayout)
{
    // Most rows break one rule of the layout or the calendar. Second 60 is refused at 08:11,
    // although 23:59:60.5 is accepted above as a leap second. A 15th decimal that is not zero is
    // refused, while zeros beyond the 14th are accepted.
    const char* const refused[] = {
        "",
        "2014-01-09",
        "2014-01-09T08:11Z",
        "2014-01-09 08:11:23Z",
        "2014-01-09T08:11:23",
        "2014-01-09T08:11:23+00:00",
        "2014-01-09T08:11:23.Z",
        "2014-01-09T08:11:23.5z",
        "2014-01-09T08:11:23.5Z ",
        "14-01-09T08:11:23Z",
        "2014-1-09T08:11:23Z",
        "2014-13-09T08:11:23Z",
        "2014-02-29T08:11:23Z",
        "0000-01-01T00:00:00Z",
        "2014-01-09T24:00:00Z",
        "2014-01-09T08:60:00Z",
        "2014-01-09T08:11:60Z",
        "2014-01-09T00:00:00.123456789012345Z",
        "2014-01-09T08:11:2x.5Z",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        try {
            ReadObsTime(text);
            ADD_FAILURE() << "read";
        } catch (const EConvertError& error) {
            // The message must quote the text as given, trailing blank included, so that the user
            // can find it in the input.
            EXPECT_TRUE(std::string(error.what()).starts_with("obsTime '" + std::string(text) + "'")) << error.what();
        }
    }
}

// A document's observations share their dates, and the last date read is
// kept: each text in this order must still get its own day, or its own
// reason, whatever came before it.
TEST(AdesObsTime, EachTextItsOwnDayOrReasonWhateverCameBefore)
{
    struct Row {
        const char* text;
        double expected;     // when read
        const char* reason;  // when refused: the end of the message
    };
    // The order of the rows is the test. The third goes back to a date read two rows earlier, and
    // the fourth repeats that date with a bad hour, so a kept date must not skip the check of the
    // time. Layout is judged before the calendar: 2014-02-30T08:11:2xZ is "not in that layout",
    // not "no such date".
    const Row rows[] = {
        {"2014-01-09T12:00:00Z", 41648.5, nullptr},
        {"2014-01-10T12:00:00Z", 41649.5, nullptr},
        {"2014-01-09T18:00:00Z", 41648.75, nullptr},
        // The same date, then a refusal of what follows it.
        {"2014-01-09T24:00:00Z", 0, "no such time of day"},
        {"2014-01-09", 0, "not in that layout"},
        {"2014-01-09X12:00:00Z", 0, "not in that layout"},
        {"2014-01-09T12:00:00", 0, "it must end in Z (UTC)"},
        // A date refused is not kept: asked twice, refused twice.
        {"2014-02-29T12:00:00Z", 0, "no such date"},
        {"2014-02-29T12:00:00Z", 0, "no such date"},
        // A date out of its layout is told before a time of day out of range.
        {"2014-1x-09T25:00:00Z", 0, "not in that layout"},
        {"2014-02-30T08:11:2xZ", 0, "not in that layout"},
        {"2014-02-28T00:00:00Z", 41698.0, nullptr},
        {"2014-02-28T06:00:00Z", 41698.25, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            const double day = ReadObsTime(row.text);
            // A row with a reason should have thrown, so arriving here with one is a failure.
            EXPECT_EQ(row.reason, nullptr) << "read as " << day;
            EXPECT_EQ(day, row.expected);
        } catch (const EConvertError& error) {
            // This has to be an assertion that stops the test: ends_with on a null pointer is
            // undefined.
            ASSERT_NE(row.reason, nullptr) << error.what();
            EXPECT_TRUE(std::string(error.what()).ends_with(row.reason)) << error.what();
        }
    }
}

// The name is passed to ReadDegrees with the text: it picks the range to check and is quoted in
// the message.
struct DegreesRow {
    const char* name;
    const char* text;
    double expected;
};

// The hexadecimal values pin the last bit. For the two rows that round differently by way of
// extended precision, a parser going straight to double would be off by one unit in the last
// place. Both poles are accepted, with or without a plus sign on the number elsewhere in the
// table.
TEST(AdesDegrees, DecimalTextCorrectlyRoundedThenStored)
{
    testing::PinSettings();
    const DegreesRow rows[] = {
        {"ra", "103.265375", 0x1.9d0fbe76c8b44p+6},
        {"ra", "215.6560501", 0x1.af4fe5cc78133p+7},
        {"ra", "359.999999999", 0x1.67fffffffbb48p+8},
        {"ra", "0", 0.0},
        {"ra", "0.1", 0x1.999999999999ap-4},
        {"dec", "-13.5478723", -0x1.b1882b7d5c4c3p+3},
        {"dec", "-5.258750", -0x1.508f5c28f5c29p+2},
        // Rounded to extended first, then to double: the direct rounding
        // to double would end in ...7a5p+7 and ...5f5p+7.
        {"ra", "139.589835377", 0x1.172dfee70c7a4p+7},
        {"ra", "246.367917190", 0x1.ecbc5fa4555f6p+7},
        {"dec", "+90", 90.0},
        {"dec", "-90", -90.0},
    };
    for (const DegreesRow& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ReadDegrees(row.name, row.text), row.expected);
    }
}

// ADES writes a decimal point whatever the reader's settings say.
TEST(AdesDegrees, ThePointHoldsWhateverTheDecimalSeparatorIsSet)
{
    testing::PinSettings();
    Settings().DecimalSeparator = ',';
    const double ra = ReadDegrees("ra", "103.265375");
    const double dec = ReadDegrees("dec", "-13.5478723");
    // The settings are shared, so they are pinned again before the checks, and the comma is not
    // left behind for later tests.
    testing::PinSettings();
    EXPECT_EQ(ra, 0x1.9d0fbe76c8b44p+6);
    EXPECT_EQ(dec, -0x1.b1882b7d5c4c3p+3);
}

TEST(AdesDegrees, RefusesTextExponentsAndValuesOutOfRange)
{
    testing::PinSettings();
    struct Refused {
        const char* name;
        const char* text;
        const char* message;
    };
    // Layout is checked before range: 1.5e2 would be 150, a valid ra, but is refused for its
    // exponent, while -0.5 is a proper number and gets the range message. The upper limit of ra is
    // excluded, so 360 is refused, whereas dec includes both of its limits.
    const Refused rows[] = {
        {"ra", "abc", "ra 'abc' is not a decimal number of degrees"},
        {"ra", "1.5e2", "ra '1.5e2' is not a decimal number of degrees"},
        {"ra", ".5", "ra '.5' is not a decimal number of degrees"},
        {"ra", "12h30m", "ra '12h30m' is not a decimal number of degrees"},
        {"ra", "1,5", "ra '1,5' is not a decimal number of degrees"},
        {"ra", "360", "ra '360' is outside 0 <= ra < 360"},
        {"ra", "-0.5", "ra '-0.5' is outside 0 <= ra < 360"},
        {"dec", "90.000001", "dec '90.000001' is outside -90 <= dec <= +90"},
        {"dec", "-91", "dec '-91' is outside -90 <= dec <= +90"},
        {"dec", "+", "dec '+' is not a decimal number of degrees"},
    };
    for (const Refused& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            ReadDegrees(row.name, row.text);
            ADD_FAILURE() << "read";
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), row.message);
        }
    }
}

// Separates what is sound but not a position from what is faulty. The type decides first: a radar
// record is NonPosition even though its ra and dec are filled in. For an optical one, a missing ra
// is NonPosition, while a missing designation, station or time, or an ra that cannot be read, is
// Invalid.
TEST(AdesRecord, KindsAndReasons)
{
    testing::PinSettings();
    AdesFieldTexts optical;
    optical.PermId = "433";
    optical.ProvId = "2014 AA";
    optical.TrkSub = "a1";
    optical.Mode = "CCD";
    optical.Station = "568";
    optical.ObsTime = "2014-01-09T12:00:00Z";
    optical.Ra = "10.5";
    optical.Dec = "-3.25";
    struct Row {
        const char* name;
        AdesObservationType type;
        AdesFieldTexts texts;
        AdesRecordKind kind;
        const char* reason;
    };
    AdesFieldTexts noRa = optical;
    noRa.Ra.clear();
    AdesFieldTexts noDesignation = optical;
    // All three names are cleared, since any one of them left would serve as the designation.
    noDesignation.PermId.clear();
    noDesignation.ProvId.clear();
    noDesignation.TrkSub.clear();
    AdesFieldTexts noStation = optical;
    noStation.Station.clear();
    AdesFieldTexts noTime = optical;
    noTime.ObsTime.clear();
    AdesFieldTexts textRa = optical;
    textRa.Ra = "ten";
    const Row rows[] = {
        {"optical", AdesObservationType::Optical, optical, AdesRecordKind::Position, ""},
        {"radar", AdesObservationType::Radar, optical, AdesRecordKind::NonPosition, "radar observation"},
        {"offset", AdesObservationType::Offset, optical, AdesRecordKind::NonPosition,
         "offset observation (deltaRA/deltaDec) not supported"},
        {"occultation", AdesObservationType::Occultation, optical, AdesRecordKind::NonPosition,
         "occultation not supported"},
        {"no ra", AdesObservationType::Optical, noRa, AdesRecordKind::NonPosition, "no ra/dec"},
        {"no designation", AdesObservationType::Optical, noDesignation, AdesRecordKind::Invalid,
         "no permID, provID or trkSub"},
        {"no stn", AdesObservationType::Optical, noStation, AdesRecordKind::Invalid, "no stn"},
        {"no obsTime", AdesObservationType::Optical, noTime, AdesRecordKind::Invalid, "no obsTime"},
        {"text in ra", AdesObservationType::Optical, textRa, AdesRecordKind::Invalid,
         "ra 'ten' is not a decimal number of degrees"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy of the texts is handed over, because the row is const and its own texts must stay
        // as they are.
        const AdesRecord record = MakeAdesRecord(row.type, AdesFieldTexts(row.texts), 4);
        EXPECT_EQ(record.Kind, row.kind);
        EXPECT_EQ(record.Reason, row.reason);
        EXPECT_EQ(record.Location(), "line 4");
        if (row.kind == AdesRecordKind::Position) {
            EXPECT_EQ(RequirePosition(record).Time, 41648.5);
            EXPECT_EQ(RequirePosition(record).RightAscension, 10.5);
            EXPECT_EQ(RequirePosition(record).Declination, -3.25);
        } else {
            try {
                RequirePosition(record);
                ADD_FAILURE() << "a position";
            } catch (const AdesInputError& error) {
                EXPECT_EQ(error.Location(), "line 4");
                const std::string prefix = row.kind == AdesRecordKind::NonPosition ? "not a position: " : "";
                EXPECT_EQ(std::string(error.what()), "line 4: " + prefix + row.reason);
            }
        }
    }
}

// The names of an observation at station 568, the rest empty.
AdesFieldTexts Named(const char* permId, const char* provId, const char* artSat, const char* trkSub)
{
    // ObsTime, Ra and Dec are left unset, so records made from these texts are not positions.
    AdesFieldTexts texts;
    texts.PermId = permId;
    texts.ProvId = provId;
    texts.ArtSat = artSat;
    texts.TrkSub = trkSub;
    texts.Mode = "CCD";
    texts.Station = "568";
    return texts;
}

// The rows drop the leading names one after another, with a trkSub present throughout, so it must
// give way to each of the others. The designation is filled in even though the records lack a time
// and a position, which lets a faulty record still be named.
TEST(AdesRecord, DesignationIsPermIdElseProvIdElseArtSatElseTrkSub)
{
    struct Row {
        AdesFieldTexts texts;
        const char* designation;
    };
    const Row rows[] = {
        {Named("433", "1898 DQ", "", "a1"), "433"},
        {Named("", "2014 AA", "", "a1"), "2014 AA"},
        {Named("", "", "1998-067A", "s1"), "1998-067A"},
        {Named("", "", "", "K1"), "K1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.designation);
        EXPECT_EQ(MakeAdesRecord(AdesObservationType::Optical, AdesFieldTexts(row.texts), 1).Designation,
                  row.designation);
    }
}

}  // namespace
}  // namespace trasel::records
