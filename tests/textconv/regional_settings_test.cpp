/*
 * Checks how regional settings are derived from a std::locale, loaded from the user's environment
 * and then partly fixed for the program. FakeLocale supplies chosen texts for the decimal point,
 * date, time and day halves, SettingsFromLocale works the separators and date pattern out of them,
 * and ExpectSettings compares the result. Settings() gives access to one shared object that
 * several tests overwrite, so the fixture saves and restores it. FixProgramSettings has to come
 * after a locale's settings are stored, or they would overwrite what it fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "textconv/textconv.h"

namespace trasel {
namespace {

// A locale's number punctuation with a chosen decimal point.
class FakeNumpunct : public std::numpunct<char> {
public:
    explicit FakeNumpunct(char point) : point_(point) {}

protected:
    // The public decimal_point() calls this hook. The other punctuation stays that of the base
    // class.
    char do_decimal_point() const override { return point_; }

private:
    char point_;
};

// A locale's time formatting that answers "%x", "%X" and "%p" with fixed texts.
class FakeTimePut : public std::time_put<char> {
public:
    FakeTimePut(std::string date, std::string time, std::string am, std::string pm)
        : date_(std::move(date)), time_(std::move(time)), am_(std::move(am)), pm_(std::move(pm))
    {}

protected:
    // The public put() calls this for each conversion in a pattern. Anything but 'x' and 'X' is
    // answered as "%p" from the hour, so 13 gives the afternoon text. The date and time texts
    // ignore the moment and must be written to match the one being formatted.
    iter_type do_put(iter_type out, std::ios_base&, char, const std::tm* moment, char format, char) const override
    {
        const std::string& text = format == 'x' ? date_ : format == 'X' ? time_ : moment->tm_hour < 12 ? am_ : pm_;
        return std::copy(text.begin(), text.end(), out);
    }

private:
    std::string date_, time_, am_, pm_;
};

std::locale FakeLocale(char point, std::string date, std::string time, std::string am, std::string pm)
{
    // Each constructor call replaces one facet, so two steps are needed. The locale owns the facet
    // and deletes it with the last locale that uses it, so nothing here may delete it.
    const std::locale withPoint(std::locale::classic(), new FakeNumpunct(point));
    return std::locale(withPoint, new FakeTimePut(std::move(date), std::move(time), std::move(am), std::move(pm)));
}

// Compares field by field so that a failure names the setting. A new field in RegionalSettings
// needs its own line here.
void ExpectSettings(const RegionalSettings& actual, const RegionalSettings& expected)
{
    EXPECT_EQ(actual.DecimalSeparator, expected.DecimalSeparator);
    EXPECT_EQ(actual.DateSeparator, expected.DateSeparator);
    EXPECT_EQ(actual.ShortDateFormat, expected.ShortDateFormat);
    EXPECT_EQ(actual.TimeSeparator, expected.TimeSeparator);
    EXPECT_EQ(actual.TimeAMString, expected.TimeAMString);
    EXPECT_EQ(actual.TimePMString, expected.TimePMString);
}

// The "C" locale: "%x" is "11/22/33", "%X" "13:44:55", "%p" "AM"/"PM".
const RegionalSettings kClassicSettings{'.', '/', "mm/dd/yy", ':', "AM", "PM"};

class RegionalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Settings(); }
    // Runs after a failed assertion too, so changed settings do not leak into the next test.
    void TearDown() override { Settings() = saved_; }

private:
    RegionalSettings saved_;
};

TEST_F(RegionalSettingsTest, ReadsTheClassicLocale)
{
    ExpectSettings(SettingsFromLocale(std::locale::classic()), kClassicSettings);
}

TEST_F(RegionalSettingsTest, ReadsWhatALocaleFormats)
{
    struct Row {
        const char* name;
        char point;
        const char* date;  // 22/11/2033 by "%x"
        const char* time;  // 13:44:55 by "%X"
        const char* am;
        const char* pm;
        RegionalSettings expected;
    };
    // The numbers identify the parts: in "22.11.2033" 22 is the day, 11 the month and 2033 the
    // year, giving "dd.mm.yyyy". A part that cannot be found gives "m/d/yy", unusable separators
    // give '/' and ':', and empty day halves give "am" and "pm". A decimal point of '\xC2', a lone
    // byte above 127, gives '.'.
    const Row rows[] = {
        {"German", ',', "22.11.2033", "13:44:55", "", "", {',', '.', "dd.mm.yyyy", ':', "am", "pm"}},
        {"United States", '.', "11/22/2033", "01:44:55 PM", "AM", "PM", {'.', '/', "mm/dd/yyyy", ':', "AM", "PM"}},
        {"ISO dates, dotted times", '.', "2033-11-22", "13.44.55", "", "", {'.', '-', "yyyy-mm-dd", '.', "am", "pm"}},
        {"Hungarian spaced dots",
         ',',
         "2033. 11. 22.",
         "13:44:55",
         "de.",
         "du.",
         {',', '.', "yyyy.mm.dd", ':', "de.", "du."}},
        {"two-digit year, day first",
         '.',
         "22/11/33",
         "13:44:55",
         "a.m.",
         "p.m.",
         {'.', '/', "dd/mm/yy", ':', "a.m.", "p.m."}},
        // Letters and multi-byte characters between the numbers are no separators.
        {"Korean-like",
         '.',
         "2033\xEB\x85\x84 11\xEC\x9B\x94 22\xEC\x9D\xBC",
         "13\xEC\x8B\x9C 44\xEB\xB6\x84",
         "\xEC\x98\xA4\xEC\xA0\x84",
         "\xEC\x98\xA4\xED\x9B\x84",
         {'.', '/', "yyyy/mm/dd", ':', "\xEC\x98\xA4\xEC\xA0\x84", "\xEC\x98\xA4\xED\x9B\x84"}},
        {"French Canadian time",
         ',',
         "2033-11-22",
         "13 h 44 min 55 s",
         "",
         "",
         {',', '-', "yyyy-mm-dd", ':', "am", "pm"}},
        {"nothing usable", '\xC2', "", "", "", "", {'.', '/', "m/d/yy", ':', "am", "pm"}},
        {"day and month not found", '.', "33/2033/1", "13:44", "", "", {'.', '/', "m/d/yy", ':', "am", "pm"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSettings(SettingsFromLocale(FakeLocale(row.point, row.date, row.time, row.am, row.pm)), row.expected);
    }
}

TEST_F(RegionalSettingsTest, ReadsAnInstalledGermanLocale)
{
    std::optional<std::locale> german;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
        try {
            // Throws std::runtime_error when the name is not installed, which leaves the optional
            // empty for the next spelling.
            german = std::locale(name);
            break;
        } catch (const std::runtime_error&) {
        }
    }
    // The skip returns from the test, so the empty optional is not dereferenced below.
    if (!german)
        GTEST_SKIP() << "no de_DE locale installed";
    ExpectSettings(SettingsFromLocale(*german), {',', '.', "dd.mm.yyyy", ':', "am", "pm"});
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment()
    {
        // A variable that was not set is removed again, since an empty one is not the same as
        // none.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(RegionalSettingsTest, LoadsTheUserLocale)
{
    {
        // LC_ALL outranks LANG and the other LC_ variables, so the machine's own locale does not
        // matter.
        ScopedEnvironment locale("LC_ALL", "C");
        // Differs from the classic settings in every field, so one that is not loaded shows up.
        Settings() = RegionalSettings{',', '.', "yyyy-mm-dd", '.', "x", "y"};
        LoadSettingsFromUserLocale();
        ExpectSettings(Settings(), kClassicSettings);
    }
    {
        // A locale name the system does not know must lead to the classic settings, not to an
        // exception.
        ScopedEnvironment locale("LC_ALL", "xx_XX.no-such-locale");
        Settings() = RegionalSettings{',', '.', "yyyy-mm-dd", '.', "x", "y"};
        LoadSettingsFromUserLocale();
        ExpectSettings(Settings(), kClassicSettings);
    }
}

TEST_F(RegionalSettingsTest, FixesThreeValuesAndKeepsTheOthers)
{
    // The three values to be fixed all start out different from their fixed ones.
    Settings() = RegionalSettings{',', '.', "yyyy-mm-dd", '.', "vorm.", "nachm."};
    FixProgramSettings();
    ExpectSettings(Settings(), {'.', '/', "dd/mm/yyyy", '.', "vorm.", "nachm."});
}

TEST_F(RegionalSettingsTest, FixedSettingsReadTheProgramsTextsUnderAnyLocale)
{
    // A locale with decimal ",", date separator "." and day-first dates.
    Settings() = SettingsFromLocale(FakeLocale(',', "22.11.2033", "13.44.55", "", ""));
    // Refused because the comma is still in force. The same text is read once the settings are
    // fixed.
    EXPECT_THROW(TextToDecimal("0.5"), EConvertError);
    FixProgramSettings();
    EXPECT_EQ(TextToDecimal("0.5"), 0.5L);
    // Day first: read as month first, this would be 1 September, day 40787.
    EXPECT_EQ(TextToDate("09/01/2011"), 40552);
    // The time separator is not fixed, so the locale's '.' still applies. The result is a fraction
    // of a day: 21.5 / 24 = 0.8958...
    EXPECT_EQ(TextToTime("21.30.00"), 0x1.caaaaaaaaaaabp-1);
}

}  // namespace
}  // namespace trasel
