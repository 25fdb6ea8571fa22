#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "ephemeris/detail_plain_record.h"
#include "ephemeris/ephemeris.h"

namespace trasel {
namespace {

// The first record of the K21V32W tracklet (Smithsonian/mpc-public,
// digest2/digest2/three-hr-tracklets.obs, public domain), as in
// k21v32w_fixture.h.
//                                      1         2         3         4         5         6         7         8
//                             12345678901234567890123456789012345678901234567890123456789012345678901234567890
constexpr const char* kRecord = "     K21V32W  C2025 11 13.60310502 57 02.17 +22 27 31.0          20.5 RV~9JkpD29";

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The fields as the conversions read their texts, by the reader's formula.
Observation ByTheConversions(const std::string& line)
{
    const auto text = [&](std::size_t first, std::size_t last) { return line.substr(first - 1, last - first + 1); };
    Observation expected{};
    const DateTimeValue day = TextToDate(text(24, 25) + "/" + text(21, 22) + "/" + text(16, 19));
    expected.Time = StoreDouble(day + TextToDecimal("0." + text(27, 31)));
    const long double raPartial = TextToInteger(text(33, 34)) + TextToInteger(text(36, 37)) / 60.0L;
    const double raInHours = StoreDouble(raPartial + TextToDecimal(text(39, 43)) / 3600.0L);
    expected.RightAscension = StoreDouble(raInHours * 15.0L);
    const long double decPartial = TextToInteger(text(46, 47)) + TextToInteger(text(49, 50)) / 60.0L;
    expected.Declination = StoreDouble(decPartial + TextToDecimal(text(52, 55)) / 3600.0L);
    if (line[44] == '-')
        expected.Declination = -expected.Declination;
    return expected;
}

// The short way takes the line and gives the conversions' bits.
void ExpectSameAsTheConversions(const std::string& line)
{
    Observation fast{};
    ASSERT_TRUE(detail::TryPlainRecord(line, fast)) << line;
    const Observation expected = ByTheConversions(line);
    ASSERT_TRUE(SameBits(fast.Time, expected.Time)) << line;
    ASSERT_TRUE(SameBits(fast.RightAscension, expected.RightAscension)) << line;
    ASSERT_TRUE(SameBits(fast.Declination, expected.Declination)) << line;
}

class PlainRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings() = RegionalSettings{};
        FixProgramSettings();
    }
    void TearDown() override { Settings() = RegionalSettings{}; }
};

// Every field's digits drawn at random, out of their ranges too, at the
// ends of the day fraction and the seconds: bit for bit the conversions'.
TEST_F(PlainRecord, AgreesWithTheConversionsBitForBit)
{
    std::mt19937 random(20261213);
    const auto digits = [&](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    const char* const edges[] = {"00000", "99999", "00001", "50000"};
    for (int i = 0; i < 20000; ++i) {
        std::string line = kRecord;
        char date[11];
        std::snprintf(date, sizeof date, "%04u %02u %02u", 1 + static_cast<unsigned>(random() % 9999),
                      1 + static_cast<unsigned>(random() % 12), 1 + static_cast<unsigned>(random() % 28));
        line.replace(15, 10, date);
        line.replace(26, 5, i % 10 < 4 ? std::string(edges[i % 10]) : digits(5));
        line.replace(32, 2, digits(2));
        line.replace(35, 2, digits(2));
        line.replace(38, 2, i % 7 == 0 ? "00" : digits(2));
        line.replace(41, 2, i % 7 == 0 ? "00" : digits(2));
        line[44] = "+- "[i % 3];
        line.replace(45, 2, i % 11 == 0 ? "00" : digits(2));
        line.replace(48, 2, i % 11 == 0 ? "00" : digits(2));
        line.replace(51, 2, i % 11 == 0 ? "00" : digits(2));
        line[54] = i % 11 == 0 ? '0' : digits(1)[0];
        ExpectSameAsTheConversions(line);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Every day fraction, right ascension second and declination second the
// columns can write, on dates far apart: a rounding that differs in one
// case in thousands shows.
TEST_F(PlainRecord, EveryValueOfTheDecimalFieldsAgrees)
{
    char text[8];
    for (const char* date : {"1899 12 30", "2025 11 13", "0001 01 01", "9999 12 31"}) {
        std::string line = kRecord;
        line.replace(15, 10, date);
        for (int fraction = 0; fraction < 100000; ++fraction) {
            std::snprintf(text, sizeof text, "%05d", fraction);
            line.replace(26, 5, text);
            ExpectSameAsTheConversions(line);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    for (const char* hoursAndMinutes : {"00 00", "02 57", "23 59", "99 99"}) {
        std::string line = kRecord;
        line.replace(32, 5, hoursAndMinutes);
        line.replace(45, 5, hoursAndMinutes);
        for (int seconds = 0; seconds < 10000; ++seconds) {
            std::snprintf(text, sizeof text, "%02d.%02d", seconds / 100, seconds % 100);
            line.replace(38, 5, text);
            std::snprintf(text, sizeof text, "%02d.%01d", seconds / 10 % 100, seconds % 10);
            line.replace(51, 4, text);
            ExpectSameAsTheConversions(line);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

// Every pair of hours (or degrees) and minutes the columns can write, out
// of their ranges too, with seconds that carry and seconds that do not.
TEST_F(PlainRecord, EveryWholeAndMinutesAgrees)
{
    char text[8];
    for (const char* seconds : {"00.00", "59.99", "07.45"}) {
        std::string line = kRecord;
        line.replace(38, 5, seconds);
        line.replace(51, 4, std::string(seconds).substr(0, 4));
        for (int pair = 0; pair < 10000; ++pair) {
            std::snprintf(text, sizeof text, "%02d %02d", pair / 100, pair % 100);
            line.replace(32, 5, text);
            line.replace(45, 5, text);
            ExpectSameAsTheConversions(line);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

// Anything but plain digits in place is left to the conversions.
TEST_F(PlainRecord, DeclinesWhatIsNotPlain)
{
    const struct {
        const char* name;
        std::size_t column;
        const char* text;
    } rows[] = {
        {"blank for a leading zero", 36, " 7"}, {"letter in the minutes", 49, "2O"},
        {"comma for the point", 41, ","},       {"no point in the declination", 54, "5"},
        {"blank in the day fraction", 31, " "}, {"February 30", 21, "02 30"},
        {"sign in the hours", 33, "+2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string line = kRecord;
        line.replace(row.column - 1, std::strlen(row.text), row.text);
        Observation untouched{1.0, 2.0, 3.0};
        EXPECT_FALSE(detail::TryPlainRecord(line, untouched));
        EXPECT_EQ(untouched.Time, 1.0);
    }
    // Every column read as a digit, each given the bytes that lie next to
    // the digits ('/' and ':'), a blank, and bytes that share a digit's
    // half ('O' 0x4F, 0x3F, 0xB5); column 32 is not read and may be anything.
    const std::size_t digitColumns[] = {27, 28, 29, 30, 31, 33, 34, 36, 37, 39, 40, 42, 43, 46, 47, 49, 50, 52, 53, 55};
    for (const std::size_t column : digitColumns) {
        for (const char byte : {'/', ':', ' ', 'O', '?', '\xB5'}) {
            std::string line = kRecord;
            line[column - 1] = byte;
            Observation untouched{1.0, 2.0, 3.0};
            EXPECT_FALSE(detail::TryPlainRecord(line, untouched)) << "column " << column << " byte " << int(byte);
            EXPECT_EQ(untouched.Time, 1.0);
        }
    }
    std::string unread = kRecord;
    unread[31] = 'x';
    Observation observation{};
    EXPECT_TRUE(detail::TryPlainRecord(unread, observation));
    EXPECT_FALSE(detail::TryPlainRecord(std::string(kRecord).substr(0, 79), observation));
    Settings().DecimalSeparator = ',';
    EXPECT_FALSE(detail::TryPlainRecord(kRecord, observation));
    Settings() = RegionalSettings{};
    FixProgramSettings();
    Settings().ShortDateFormat = "mm/dd/yyyy";
    EXPECT_FALSE(detail::TryPlainRecord(kRecord, observation));
}

}  // namespace
}  // namespace trasel
