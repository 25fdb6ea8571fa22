#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/ephemeris.h"
#include "tests/ephemeris/k21v32w_fixture.h"

namespace trasel {
namespace {

// Expected listings: tests/ephemeris/reference_listing.py.

using Lines = std::vector<std::string>;

// A result box that starts with an earlier listing in view, so a test can
// tell "left alone" from "cleared".
class RecordingResultBox : public ResultBox {
public:
    Lines Shown = {"earlier listing"};
    // Counted apart from Shown, because a box cleared twice before the first line would look the
    // same as one cleared once.
    int Clears = 0;
    void Clear() override
    {
        Shown.clear();
        ++Clears;
    }
    // Keeps its own copy of the text, so the line stays valid whatever the caller does with its
    // buffer afterwards.
    void Append(std::string_view line) override { Shown.emplace_back(line); }
};

// Keeps the messages in order, so a test can check their number as well as their text.
class RecordingDialog : public MessageDialog {
public:
    Lines Messages;
    void ShowMessage(std::string_view text) override { Messages.emplace_back(text); }
};

// The views point into the strings of lines, which must outlive the result and stay unchanged;
// don't pass a temporary.
std::vector<std::string_view> Views(const Lines& lines)
{
    return {lines.begin(), lines.end()};
}

// Returns a fresh copy on each call, so a test may damage or shorten the lines without affecting
// the others.
Lines Fixture()
{
    return {testdata::kK21V32W.begin(), testdata::kK21V32W.end()};
}

// Date, time, step and count stay as text, so malformed values such as "1 " reach the conversion
// under test. Four strings in a row are easy to swap: the order is date, time, step, count.
RunSettings MakeSettings(std::string date, std::string time, std::string step, std::string count, StepUnit unit)
{
    return RunSettings{std::move(date), std::move(time), std::move(step), std::move(count), unit};
}

// The window's initial settings, with the start date pinned.
RunSettings Initial()
{
    return MakeSettings("14/11/2025", "00:00:00", "01", "048", StepUnit::Hours);
}

// Adds the three lines that end a completed run. A run that fails part way doesn't write them, so
// its expected lines are given without this call.
Lines Closing(Lines listing)
{
    listing.insert(listing.end(), {"", "Trasel (09/01/2011-b)", "https://trasel.example.org/"});
    return listing;
}

//                                      1         2         3         4         5         6         7         8
//                             12345678901234567890123456789012345678901234567890123456789012345678901234567890
const Lines kTenMinutes = {"              C2011 01 09.50000 10 00 00.00 +20 00 00.0          18.0 V      D29",
                           "              C2011 01 09.50694 10 00 00.70 +20 00 00.0          18.0 V      D29"};
const Lines kAcrossZeroHours = {"              C2011 01 09.00000 23 59 00.00 +00 00 00.0          18.0 V      D29",
                                "              C2011 01 10.00000 00 01 00.00 +00 00 00.0          18.0 V      D29"};
// Two times but one position: the time spread lets the fit succeed and the rate is zero, so in the
// tests of the calendar's limits only the date changes from row to row.
const Lines kStill = {"              C2011 01 09.00000 05 00 00.00 +10 00 00.0          18.0 V      D29",
                      "              C2011 01 10.00000 05 00 00.00 +10 00 00.0          18.0 V      D29"};

class CalculateEphemerisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, so that FixProgramSettings starts from the defaults and not from
        // what an earlier test left behind.
        Settings() = RegionalSettings{};
        FixProgramSettings();
    }

    // Runs the calculation; the error's message, or "" when it completed.
    std::string Run(const Lines& input, const RunSettings& settings)
    {
        const std::vector<std::string_view> lines = Views(input);
        try {
            CalculateEphemeris(lines, settings, box, dialog);
        } catch (const TraselError& error) {
            // Lines written before the error stay in the box for the caller to check. An exception
            // of another type isn't caught here and fails the test.
            return error.what();
        }
        // A run that stops with a dialog message also ends here, so an empty result alone doesn't
        // prove that a listing was made.
        return "";
    }

    RecordingResultBox box;
    RecordingDialog dialog;
};

TEST_F(CalculateEphemerisTest, InitialSettingsListFortyNineHourlyRows)
{
    EXPECT_EQ(Run(Fixture(), Initial()), "");
    const Lines expected(testdata::kK21V32WInitialListing.begin(), testdata::kK21V32WInitialListing.end());
    EXPECT_EQ(box.Shown, expected);
    // One clearing for the whole run: a second one between rows would lose lines already written.
    EXPECT_EQ(box.Clears, 1);
    EXPECT_TRUE(dialog.Messages.empty());
}

TEST_F(CalculateEphemerisTest, CountStepAndUnitShapeTheRows)
{
    const std::string speed = "Velocidad aparente: 0.63 \"/min";
    const std::string start = "K21V32W  14/11/2025 00:00:00  02 56 36.5  +22 26 59";
    struct Row {
        const char* name;
        RunSettings settings;
        Lines expected;
    };
    // The count is the number of the last row, starting from 0: "002" gives three rows, "000" one
    // and "-1" none. The speed comes from the observations alone and is the same in each case. RA
    // falls by about 64.7 s a day, which is 0.045 s a minute, so the minute rows read 18.9, 18.9
    // and 18.8.
    const Row rows[] = {
        {"count 000: one row, six lines", MakeSettings("14/11/2025", "00:00:00", "01", "000", StepUnit::Hours),
         Closing({speed, "", start})},
        {"step 00: identical rows", MakeSettings("14/11/2025", "00:00:00", "00", "002", StepUnit::Hours),
         Closing({speed, "", start, start, start})},
        {"days", MakeSettings("14/11/2025", "06:30:00", "01", "002", StepUnit::Days),
         Closing({speed, "", "K21V32W  14/11/2025 06:30:00  02 56 18.9  +22 26 37",
                  "K21V32W  15/11/2025 06:30:00  02 55 14.2  +22 25 15",
                  "K21V32W  16/11/2025 06:30:00  02 54 09.4  +22 23 53"})},
        {"minutes", MakeSettings("14/11/2025", "06:30:00", "01", "002", StepUnit::Minutes),
         Closing({speed, "", "K21V32W  14/11/2025 06:30:00  02 56 18.9  +22 26 37",
                  "K21V32W  14/11/2025 06:31:00  02 56 18.9  +22 26 37",
                  "K21V32W  14/11/2025 06:32:00  02 56 18.8  +22 26 37"})},
        {"negative count: no row", MakeSettings("14/11/2025", "00:00:00", "01", "-1", StepUnit::Hours),
         Closing({speed, ""})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box = RecordingResultBox{};
        EXPECT_EQ(Run(Fixture(), row.settings), "");
        EXPECT_EQ(box.Shown, row.expected);
    }
}

TEST_F(CalculateEphemerisTest, HeadingLineNamesTheRowsButLeavesTheOriginAlone)
{
    // Noon on 09/01/2011 is day 09.5, the time of the first observation, so the row must give back
    // that observation's position. With count "000" the step of 48 has no effect.
    const RunSettings settings = MakeSettings("09/01/2011", "12:00:00", "48", "000", StepUnit::Hours);
    Lines withHeading = kTenMinutes;
    withHeading.insert(withHeading.begin(), "Two records ten minutes apart");
    // Origin 0 would read 0.96 and +19 59 60 (carried to +20 00 00) here.
    const Lines expected =
        Closing({"Velocidad aparente: 0.99 \"/min", "", "Two records  09/01/2011 12:00:00  10 00 00.0  +20 00 00"});
    EXPECT_EQ(Run(withHeading, settings), "");
    EXPECT_EQ(box.Shown, expected);

    // Without a heading the name is empty, and the row begins with the two blanks that separate
    // name and date.
    Lines withoutHeading =
        Closing({"Velocidad aparente: 0.99 \"/min", "", "  09/01/2011 12:00:00  10 00 00.0  +20 00 00"});
    box = RecordingResultBox{};
    EXPECT_EQ(Run(kTenMinutes, settings), "");
    EXPECT_EQ(box.Shown, withoutHeading);
}

// From 23h 59m to 00h 01m must count as 2 minutes forward, not almost 24 hours back. That is 120 s
// a day, or 40 s in each 8-hour step: 23 59 00, 23 59 40, 00 00 20. In angle it is 1800" in 1440
// minutes, hence 1.25 "/min.
TEST_F(CalculateEphemerisTest, TrackAcrossZeroHoursKeepsMovingEast)
{
    EXPECT_EQ(Run(kAcrossZeroHours, MakeSettings("09/01/2011", "00:00:00", "08", "004", StepUnit::Hours)), "");
    const Lines expected =
        Closing({"Velocidad aparente: 1.25 \"/min", "", "  09/01/2011 00:00:00  23 59 00.0  +00 00 00",
                 "  09/01/2011 08:00:00  23 59 40.0  +00 00 00", "  09/01/2011 16:00:00  00 00 20.0  +00 00 00",
                 "  10/01/2011 00:00:00  00 01 00.0  +00 00 00", "  10/01/2011 08:00:00  00 01 40.0  +00 00 00"});
    EXPECT_EQ(box.Shown, expected);
}

TEST_F(CalculateEphemerisTest, SpeedOfOneDegreePerDay)
{
    struct Row {
        const char* name;
        Lines input;
        const char* speedLine;
    };
    // 4 minutes of RA are one degree, and 3600" in 1440 minutes is 2.50 "/min. At Dec 60 the RA
    // part shrinks by cos 60 = 0.5, to 1.25.
    const Row rows[] = {
        {"in RA at Dec 0",
         {"              C2011 01 09.00000 00 00 00.00 +00 00 00.0          18.0 V      D29",
          "              C2011 01 10.00000 00 04 00.00 +00 00 00.0          18.0 V      D29"},
         "Velocidad aparente: 2.50 \"/min"},
        {"in RA at Dec 60",
         {"              C2011 01 09.00000 00 00 00.00 +60 00 00.0          18.0 V      D29",
          "              C2011 01 10.00000 00 04 00.00 +60 00 00.0          18.0 V      D29"},
         "Velocidad aparente: 1.25 \"/min"},
        {"in Dec",
         {"              C2011 01 09.00000 00 00 00.00 +00 00 00.0          18.0 V      D29",
          "              C2011 01 10.00000 00 00 00.00 +01 00 00.0          18.0 V      D29"},
         "Velocidad aparente: 2.50 \"/min"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box = RecordingResultBox{};
        EXPECT_EQ(Run(row.input, MakeSettings("09/01/2011", "00:00:00", "01", "000", StepUnit::Hours)), "");
        // Calling front() on an empty vector is undefined, so the test has to stop here if nothing
        // was shown.
        ASSERT_FALSE(box.Shown.empty());
        EXPECT_EQ(box.Shown.front(), row.speedLine);
    }
}

// The run's failures: each row names the failure, what is shown and what
// the result box holds afterwards.
TEST_F(CalculateEphemerisTest, EachFailureLeavesTheResultBoxAsFarAsTheRunWrote)
{
    const Lines unchanged = {"earlier listing"};
    const Lines speedOnly = {"Velocidad aparente: 0.63 \"/min", ""};
    // Only one of these four lines counts as an observation; the heading, the empty line and the
    // short line don't.
    Lines oneObservation = {"heading", std::string(testdata::kK21V32W[0]), "", "short line"};
    Lines badSecondLine = Fixture();
    badSecondLine[1][35] = 'y';  // RA minutes, columns 36-37: "y7" ("x7" is hexadecimal 7)
    Lines sameTime = Fixture();
    // Two copies of one observation leave no spread in time to fit a rate to. The resize drops the
    // remaining lines, whose times could supply one.
    sameTime[1] = sameTime[0];
    sameTime.resize(2);
    const std::string stillSpeed = "Velocidad aparente: 0.00 \"/min";
    // RA seconds of 9E307 on 0001-01-01 and 9999-12-31: alpha*t overflows the sums.
    //                             1         2         3         4         5         6         7         8
    //                    12345678901234567890123456789012345678901234567890123456789012345678901234567890
    const Lines hugeSums = {"              C0001 01 01.00000 05 00 9E307 +10 00 00.0          18.0 V      D29",
                            "              C9999 12 31.00000 05 00 9E307 +10 00 00.0          18.0 V      D29"};
    Lines hugeSumsThenBadLine = hugeSums;
    hugeSumsThenBadLine.push_back("              C2011 01 09.00000 05 00 00.00 +1x 00 00.0          18.0 V      D29");

    struct Row {
        const char* name;
        Lines input;
        RunSettings settings;
        const char* error;  // "" when the run shows its own message or completes
        Lines box;
    };
    // The box column pins the order of the steps. Errors in the observations, the start or the
    // step come before the box is cleared, whereas a bad count is found only after the speed line
    // is written. In the last case the rows for 30 and 31 December fit, the third would fall in
    // the year 10000, and the closing lines are missing.
    const Row rows[] = {
        {"one observation line", oneObservation, Initial(), "", unchanged},
        {"empty input", {}, Initial(), "", unchanged},
        {"an observation line that does not convert", badSecondLine, Initial(), "'y7' is not a valid integer value",
         unchanged},
        {"all observations at one time", sameTime, Initial(), "Invalid floating point operation", unchanged},
        {"sums too large for a double", hugeSums, Initial(), "Floating point overflow", unchanged},
        {"every line is read before the sums fail", hugeSumsThenBadLine, Initial(), "'1x' is not a valid integer value",
         unchanged},
        {"start date (a bad time too)", Fixture(), MakeSettings("31/02/2025", "25:00:00", "01", "048", StepUnit::Hours),
         "'31/02/2025' is not a valid date", unchanged},
        {"start time", Fixture(), MakeSettings("14/11/2025", "25:00:00", "01", "048", StepUnit::Hours),
         "'25:00:00' is not a valid time", unchanged},
        {"step", Fixture(), MakeSettings("14/11/2025", "00:00:00", "1 ", "048", StepUnit::Hours),
         "'1 ' is not a valid integer value", unchanged},
        {"count", Fixture(), MakeSettings("14/11/2025", "00:00:00", "01", "04 ", StepUnit::Hours),
         "'04 ' is not a valid integer value", speedOnly},
        {"a row past the year 9999",
         kStill,
         MakeSettings("30/12/9999", "00:00:00", "01", "003", StepUnit::Days),
         "Date outside the years 1 to 9999",
         {stillSpeed, "", "  30/12/9999 00:00:00  05 00 00.0  +10 00 00",
          "  31/12/9999 00:00:00  05 00 00.0  +10 00 00"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both must be fresh for each case: a run that fails early leaves the box alone, so the
        // previous case's lines would still be there, and old messages would add up.
        box = RecordingResultBox{};
        dialog = RecordingDialog{};
        EXPECT_EQ(Run(row.input, row.settings), row.error);
        EXPECT_EQ(box.Shown, row.box);
        // In this table an empty error means that the run stopped with its own message. A case
        // that completes would also have an empty error, but would fail the check below.
        const bool tooFew = std::string_view(row.error).empty();
        EXPECT_EQ(dialog.Messages, tooFew ? Lines{"Se necesitan al menos dos observaciones"} : Lines{});
    }
}

TEST_F(CalculateEphemerisTest, RowPastTheYear9999IsAConversionError)
{
    const std::vector<std::string_view> lines = Views(kStill);
    // Called directly because Run keeps only the message, and the exception's type matters here.
    // Count "001" asks for two rows: the first falls on the last valid day and the second goes
    // past it.
    EXPECT_THROW(
        CalculateEphemeris(lines, MakeSettings("31/12/9999", "00:00:00", "01", "001", StepUnit::Days), box, dialog),
        EConvertError);
    // The same at the other end: a step of "-1" is accepted and goes back from the first valid
    // day.
    EXPECT_THROW(
        CalculateEphemeris(lines, MakeSettings("01/01/0001", "00:00:00", "-1", "001", StepUnit::Days), box, dialog),
        EConvertError);
}

}  // namespace
}  // namespace trasel
