/*
 * Pins down how a fixed-column observation record becomes a time in days and two angles in
 * degrees. Most tests take a good line, overwrite chosen columns with WithColumns, and compare
 * either the values exactly or the error's type and text. ReadObservation converts without judging
 * ranges, FieldOutOfRange finds the first field outside its range, and ReadAndJudgeObservation
 * must give both results in one pass. RecordDigits decides whether the extra digits in columns 32,
 * 44 and 56 are taken. The fixture resets the shared settings before each test.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ephemeris/ephemeris.h"
#include "tests/ephemeris/k21v32w_fixture.h"

namespace trasel {
namespace {

//                                 1         2         3         4         5         6         7         8
//                        12345678901234567890123456789012345678901234567890123456789012345678901234567890
constexpr std::string_view kHalfDay =
    "              C2011 01 09.50000 00 00 00.00 -00 30 00.0          18.0 V      D29";
// A boundary record: its right ascension is 23 * 15 + 59 / 4 + 60 / 240 = 345 + 14.75 + 0.25 = 360
// degrees. It reads without error, yet its seconds of 60.00 count as out of range.
constexpr std::string_view kFullDay =
    "              C2011 01 09.00000 23 59 60.00 +00 00 00.0          18.0 V      D29";

// The line with `text` written over it from `column` (counted from 1) on.
std::string WithColumns(std::string_view line, std::size_t column, std::string_view text)
{
    std::string changed(line);
    // Overwrites as many characters as the text has, so the columns after it keep their places. A
    // text that runs past the end lengthens the line, and a column beyond the end makes replace
    // throw std::out_of_range.
    changed.replace(column - 1, text.size(), text);
    return changed;
}

// Columns count from 1, as in the ruler above the sample lines.
struct Patch {
    std::size_t column;
    std::string_view text;
};

// Patches are applied in the order given, so a later one wins where two overlap. Since the samples
// are overwritten in place, each column number refers to the original line whatever the order.
std::string WithColumns(std::string_view line, std::initializer_list<Patch> patches)
{
    std::string changed(line);
    for (const Patch& patch : patches)
        changed = WithColumns(changed, patch.column, patch.text);
    return changed;
}

class ObservationReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are shared by the whole program. The reset must come first, or it would
        // wipe out whatever FixProgramSettings puts into them.
        Settings() = RegionalSettings{};
        FixProgramSettings();
    }
};

TEST_F(ObservationReader, ObservationLinesHaveAtLeastEightyCharacters)
{
    const std::string eighty(testdata::kK21V32W[0]);
    struct Row {
        const char* name;
        std::string line;
        bool expected;
    };
    // Length alone decides: 80 blanks count as an observation line although no field in them could
    // be read.
    const Row rows[] = {
        {"empty", "", false},
        {"79 characters", eighty.substr(0, 79), false},
        {"80 characters", eighty, true},
        {"81 characters", eighty + " ", true},
        {"80 blanks", std::string(80, ' '), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsObservationLine(row.line), row.expected);
    }
}

TEST_F(ObservationReader, ReadsTheFieldsFromTheirColumns)
{
    const std::string first(testdata::kK21V32W[0]);
    struct Row {
        const char* name;
        std::string line;
        double time;
        double rightAscension;
        double declination;
    };
    // 2025-11-13 is day 45974; 0.60310 of it, 02 57 02.17 and +22 27 31.0.
    constexpr double kFirstTime = 0x1.672d34c985f07p+15;
    // 02 57 02.17 in degrees is 2 * 15 + 57 / 4 + 2.17 / 240, about 44.25904.
    constexpr double kFirstRa = 0x1.6212846ff513dp+5;
    constexpr double kFirstDec = 0x1.6756789abcdf0p+4;
    // The sign is taken from column 45 by itself, because the degrees of "-00 30 00.0" are 0 and
    // could not carry it; the result is -0.5. Only '-' negates. In the last row 25 hours give 375
    // + 14.75 + 0.25 = 390 degrees, which the reader passes on unchanged.
    const Row rows[] = {
        {"a real record", first, kFirstTime, kFirstRa, kFirstDec},
        {"column 32 is not read", WithColumns(first, 32, "9"), kFirstTime, kFirstRa, kFirstDec},
        {"separator columns are not examined",
         WithColumns(first, {{20, "x"}, {23, "x"}, {26, ","}, {35, ":"}, {38, ":"}, {44, "|"}, {48, ":"}, {51, ":"}}),
         kFirstTime, kFirstRa, kFirstDec},
        {"columns 1-15 and 56-80 are not read",
         WithColumns(first, {{1, "??????????????X"}, {56, "#########################"}}), kFirstTime, kFirstRa,
         kFirstDec},
        {"past column 80 is ignored", first + " 12 34 56 garbage", kFirstTime, kFirstRa, kFirstDec},
        {"50000 is noon; '-' in column 45 negates", std::string(kHalfDay), 40552.5, 0.0, -0.5},
        {"'+' in column 45", WithColumns(kHalfDay, 45, "+"), 40552.5, 0.0, 0.5},
        {"blank in column 45", WithColumns(kHalfDay, 45, " "), 40552.5, 0.0, 0.5},
        {"any other character in column 45", WithColumns(kHalfDay, 45, "x"), 40552.5, 0.0, 0.5},
        {"23 59 60.00 is exactly 360, no carry", std::string(kFullDay), 40552.0, 360.0, 0.0},
        {"hours and degrees out of range are taken as read", WithColumns(kFullDay, {{33, "25"}, {46, "95"}}), 40552.0,
         390.0, 95.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Observation observation = ReadObservation(row.line);
        EXPECT_EQ(observation.Time, row.time);
        EXPECT_EQ(observation.RightAscension, row.rightAscension);
        EXPECT_EQ(observation.Declination, row.declination);
    }
}

TEST_F(ObservationReader, TheFirstFieldThatFailsIsReported)
{
    const std::string first(testdata::kK21V32W[0]);
    struct Row {
        const char* name;
        std::string line;
        bool conversion;  // EConvertError; otherwise the overflow error
        const char* message;
    };
    // Several rows break two fields at once, and the message shows which was reached first. The
    // day fraction is converted as "0." followed by its columns, so the character in column 26
    // plays no part and the error quotes '0.6x310'. "9E999" is a well-formed number but lies above
    // the largest double, about 1.8E308, so it raises the overflow error and not the conversion
    // error.
    const Row rows[] = {
        {"day fraction before a bad RA", WithColumns(first, {{27, "6x310"}, {33, "1 "}}), true,
         "'0.6x310' is not a valid floating point value"},
        {"impossible date before any angle", WithColumns(first, {{24, "31"}, {21, "02"}, {33, "xx"}}), true,
         "'31/02/2025' is not a valid date"},
        {"RA hours of a second line of a pair", WithColumns(first, 33, "1 "), true,
         "'1 ' is not a valid integer value"},
        {"RA minutes before RA seconds", WithColumns(first, {{36, "5x"}, {39, "xx.xx"}}), true,
         "'5x' is not a valid integer value"},
        {"RA seconds", WithColumns(first, 39, "02,17"), true, "'02,17' is not a valid floating point value"},
        {"Dec degrees", WithColumns(first, 46, " x"), true, "' x' is not a valid integer value"},
        {"Dec minutes before Dec seconds", WithColumns(first, {{49, "2 "}, {52, "    "}}), true,
         "'2 ' is not a valid integer value"},
        {"Dec seconds of a low-precision record", WithColumns(first, 52, "    "), true,
         "'    ' is not a valid floating point value"},
        {"day fraction too large for a double", WithColumns(first, 27, "9E999"), false, "Floating point overflow"},
        {"RA seconds too large for a double", WithColumns(first, 39, "9E999"), false, "Floating point overflow"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ReadObservation(row.line);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            // Each handler checks the flag, so the right message under the wrong error type still
            // fails. An error of any other type leaves the test body and fails it too.
            EXPECT_TRUE(row.conversion);
            EXPECT_STREQ(error.what(), row.message);
        } catch (const EOverflow& error) {
            EXPECT_FALSE(row.conversion);
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

// With the record's full digits (columns 32, 44 and 56), through the same
// conversions. Expected values from exact fractions rounded as the reader
// rounds (to 64 bits in extended, to 53 where stored): fullprecision.py
// beside this file.
TEST_F(ObservationReader, FullDigitsExtendTheFieldsThatHaveThem)
{
    //                                1         2         3         4         5         6         7         8
    //                       12345678901234567890123456789012345678901234567890123456789012345678901234567890
    const std::string full = "23662         C2025 11 13.58896302 54 32.054+22 24 23.03         18.5 V      D29";
    // With full digits no blank parts the fields: the day fraction 457338 ends in column 32 and
    // the hours 06 begin in column 33. Fields can therefore be told apart by column only, never by
    // splitting at blanks.
    const std::string south = "j4767         S2010 03 27.45733806 54 45.173-42 55 39.86               L~2heaC51";
    struct Row {
        const char* name;
        std::string line;
        RecordDigits digits;
        double time, ra, dec;
    };
    // The first two rows read the same line. Full takes .588963, 32.054 and 23.03 where Listing
    // takes .58896, 32.05 and 23.0. With the three extra columns blank, Full must give exactly the
    // Listing values, so a shorter record loses nothing.
    const Row rows[] = {
        {"all three fields extended", full, RecordDigits::Full, 0x1.672d2d8c8eef2p+15, 0x1.5d1187080e331p+5,
         0x1.66809a5faa133p+4},
        {"the listing's digits leave them out", full, RecordDigits::Listing, 0x1.672d2d8c2a455p+15,
         0x1.5d117e4b17e4bp+5, 0x1.668091a2b3c4dp+4},
        {"blank last columns read as the listing's", WithColumns(full, {{32, " "}, {44, " "}, {56, " "}}),
         RecordDigits::Full, 0x1.672d2d8c2a455p+15, 0x1.5d117e4b17e4bp+5, 0x1.668091a2b3c4dp+4},
        {"a southern satellite position without gaps", south, RecordDigits::Full, 0x1.3a90ea2834d27p+15,
         0x1.9ec0bcf64e5ecp+6, -0x1.576c025dd80a9p+5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldColumns field;
        const Observation observation = ReadObservation(row.line, field, row.digits);
        EXPECT_EQ(observation.Time, row.time);
        EXPECT_EQ(observation.RightAscension, row.ra);
        EXPECT_EQ(observation.Declination, row.dec);
    }
    EXPECT_TRUE(HasDigitsBeyondListing(full));
    EXPECT_FALSE(HasDigitsBeyondListing(WithColumns(full, {{32, " "}, {44, " "}, {56, " "}})));

    // A refused field is named with its extended columns.
    struct Failure {
        std::string line;
        FieldColumns columns;
        const char* message;
    };
    // The bad character sits in the extra column itself, so the error shows that this column was
    // converted with its field. Under the listing's digits the same character would go unread.
    const Failure failures[] = {
        {WithColumns(full, 32, "x"), {27, 32}, "'0.58896x' is not a valid floating point value"},
        {WithColumns(full, 44, "x"), {39, 44}, "'32.05x' is not a valid floating point value"},
        {WithColumns(full, 56, "x"), {52, 56}, "'23.0x' is not a valid floating point value"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.message);
        // Declared outside the try block because it is read after the exception: ReadObservation
        // must have filled it in before it threw.
        FieldColumns field;
        try {
            ReadObservation(failure.line, field, RecordDigits::Full);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), failure.message);
            EXPECT_EQ(field.First, failure.columns.First);
            EXPECT_EQ(field.Last, failure.columns.Last);
        }
    }
}

// The first field out of its range, in the reading order; plain two-digit
// fields and padded or odd forms are judged alike.
TEST_F(ObservationReader, FieldsOutOfTheirRangeAreFound)
{
    struct Row {
        const char* name;
        std::string line;
        FieldColumns expected;
    };
    // An empty {} stands for no field found. The fraction's text follows "0.", so "5E-1 " is 0.05
    // and in range, while "1E1  " is 0.1E1 = 1, which is already too large. Seconds must stay
    // below 60. Declination is judged twice: 91 fails on the degrees alone, columns 46-47, whereas
    // 90 00 00.1 has each part in range and only the sum too large, so the whole of columns 46-55
    // is named. A field that does not convert is passed over and the search goes on to the next.
    const Row rows[] = {
        {"all in range", std::string(kHalfDay), {}},
        {"a day fraction of 7.29e8 days", WithColumns(kHalfDay, 27, "729E9"), {27, 31}},
        {"a day fraction written with an exponent, below 1", WithColumns(kHalfDay, 27, "5E-1 "), {}},
        {"a padded day fraction", WithColumns(kHalfDay, 27, "5    "), {}},
        {"seconds of 60.00", std::string(kFullDay), {39, 43}},
        {"seconds of 59.99", WithColumns(kFullDay, 39, "59.99"), {}},
        {"hours 24", WithColumns(kHalfDay, 33, "24"), {33, 34}},
        {"hours 23", WithColumns(kHalfDay, 33, "23"), {}},
        {"hours padded", WithColumns(kHalfDay, 33, " 9"), {}},
        {"minutes 60", WithColumns(kHalfDay, 36, "60"), {36, 37}},
        {"seconds padded", WithColumns(kHalfDay, 39, " 5.25"), {}},
        {"seconds padded, 61", WithColumns(kHalfDay, 39, "61.0 "), {39, 43}},
        {"declination 91", WithColumns(kHalfDay, 45, "+91 00 00.0"), {46, 47}},
        {"declination 90 exactly", WithColumns(kHalfDay, 45, "+90 00 00.0"), {}},
        {"declination 90 and a tenth of a second", WithColumns(kHalfDay, 45, "+90 00 00.1"), {46, 55}},
        {"declination -90 and a minute", WithColumns(kHalfDay, 45, "-90 01 00.0"), {46, 55}},
        {"declination minutes 60", WithColumns(kHalfDay, 49, "60"), {49, 50}},
        {"declination seconds 60.0", WithColumns(kHalfDay, 52, "60.0"), {52, 55}},
        {"declination seconds 59.9", WithColumns(kHalfDay, 52, "59.9"), {}},
        {"the first in reading order", WithColumns(kHalfDay, {{33, "99"}, {46, "91"}}), {33, 34}},
        {"the day fraction first of all", WithColumns(kHalfDay, {{27, "1E1  "}, {33, "99"}}), {27, 31}},
        {"a field that does not convert is not judged", WithColumns(kHalfDay, {{36, "ab"}, {46, "91"}}), {46, 47}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The expected columns hold for both kinds of digits below, because columns 32, 44 and 56
        // are blank in these lines.
        const FieldColumns found = FieldOutOfRange(row.line);
        EXPECT_EQ(found.First, row.expected.First);
        EXPECT_EQ(found.Last, row.expected.Last);
        // Judged while read: the same field and the same reading, or the
        // same refusal of a line that does not read.
        for (const RecordDigits digits : {RecordDigits::Listing, RecordDigits::Full}) {
            // No row expects column 99, so the checks below fail if the call leaves the judgement
            // unwritten, also where nothing is out of range.
            FieldColumns field, judged{99, 99};
            // An optional left empty records that the line was refused. Only conversion errors are
            // caught; an overflow would fail the test.
            std::optional<Observation> read, alone;
            try {
                read = ReadAndJudgeObservation(row.line, field, digits, judged);
            } catch (const EConvertError&) {
            }
            try {
                alone = ReadObservation(row.line, field, digits);
            } catch (const EConvertError&) {
            }
            // Both calls must agree on refusal before either value is used; this also guards the
            // access to alone below.
            ASSERT_EQ(read.has_value(), alone.has_value());
            // A refused line gives no reading to compare, and what judged then holds is not
            // checked.
            if (!read)
                continue;
            EXPECT_EQ(judged.First, row.expected.First);
            EXPECT_EQ(judged.Last, row.expected.Last);
            EXPECT_EQ(read->Time, alone->Time);
            EXPECT_EQ(read->RightAscension, alone->RightAscension);
            EXPECT_EQ(read->Declination, alone->Declination);
        }
    }
}

TEST_F(ObservationReader, DesignationIsColumnsOneToTwelveTrimmed)
{
    struct Row {
        const char* name;
        std::string line;
        const char* expected;
    };
    // The line is cut to twelve columns first and trimmed afterwards: "(433) Eros, photographic"
    // is cut to "(433) Eros, " and loses its last blank. Trimming first would let later text move
    // into the field when a line begins with blanks. Tabs and carriage returns go the same way as
    // blanks, and lines shorter than twelve characters, even empty ones, are accepted.
    const Row rows[] = {
        {"provisional designation alone", std::string(testdata::kK21V32W[0]), "K21V32W"},
        {"number alone", "23662         C2025 11 13.58896302 54 32.05", "23662"},
        {"twelve blanks", std::string(kHalfDay), ""},
        {"a heading shorter than 80", "Two records", "Two records"},
        {"a heading longer than 12", "(433) Eros, photographic", "(433) Eros,"},
        {"control characters trimmed", "\t 2011 AB\r", "2011 AB"},
        {"empty line", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReadDesignation(row.line), row.expected);
    }
}

}  // namespace
}  // namespace trasel
