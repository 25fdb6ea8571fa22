// The PSV reader: blocks, column order, padding, the byte order mark, the
// kinds of records, and every error located at its line.
#include <gtest/gtest.h>

#include "tests/records/ades_test_support.h"
#include "records/ades_psv.h"
#include "tests/support/record_lines.h"

namespace trasel::records {
namespace {

// Runs PSV texts, from fixtures and built in place, through the reader and checks the records that
// come out. A keyword record sets the columns for the data lines after it, until another keyword
// record replaces it or a "# observatory" line opens a new block. A data line yields a record even
// when it cannot be used: its Kind says whether it is a position, and its Reason says why not.
// RequirePosition turns such a record into an exception that carries the line. Settings are pinned
// before reading, since the tests compare converted numbers exactly.
TEST(AdesPsv, BlocksWithTheirOwnColumnOrderAndPadding)
{
    testing::PinSettings();
    const std::vector<AdesRecord> records = testing::ReadPsvText(testing::FixtureText("ades-twin.psv"));
    // The count is asserted because the loop below indexes the table by the number of records; an
    // eighth record would read past its end.
    ASSERT_EQ(records.size(), 7u);
    struct Expected {
        std::size_t line;
        const char* designation;
        const char* station;
        const char* obsTime;
        const char* ra;
        const char* dec;
    };
    // Line numbers count the whole file, headers included, which is why they jump from 13 to 23
    // and from 23 to 33 between blocks. The values are the texts as written: the plus sign and
    // trailing zeros of +12.505000 must survive, whatever is done to convert them.
    const Expected expected[] = {
        {11, "2014 AA", "568", "2014-01-09T08:11:23.136Z", "103.265500", "+12.505000"},
        {12, "2014 AA", "568", "2014-01-09T09:00:00.000Z", "103.280750", "+12.553500"},
        {13, "2014 AA", "568", "2014-01-09T12:00:00.000Z", "103.342250", "+12.608500"},
        {23, "2014 AA", "691", "2014-01-10T07:30:00.000Z", "103.750000", "+12.951750"},
        {33, "433", "500", "2014-01-09T09:54:00.000Z", "196.796125", "-5.210000"},
        {34, "433", "500", "2014-01-09T10:48:00.000Z", "196.811500", "-5.251000"},
        {35, "433", "500", "2014-01-09T11:42:00.000Z", "196.826875", "-5.258750"},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const AdesRecord& record = records[i];
        // Reason is printed on failure, as it holds the fault that kept the record from being a
        // position.
        EXPECT_EQ(record.Kind, AdesRecordKind::Position) << record.Reason;
        EXPECT_EQ(record.Line, expected[i].line);
        EXPECT_EQ(record.Location(), "line " + std::to_string(expected[i].line));
        EXPECT_EQ(record.Designation, expected[i].designation);
        EXPECT_EQ(record.Station, expected[i].station);
        EXPECT_EQ(record.Mode, "CCD");
        EXPECT_EQ(record.ObsTime, expected[i].obsTime);
        EXPECT_EQ(record.Ra, expected[i].ra);
        EXPECT_EQ(record.Dec, expected[i].dec);
    }
    // 41648 + 29483136/86400000 and 103.2655, each correctly rounded.
    EXPECT_EQ(records[0].Position.Time, 0x1.4560aeb702603p+15);
    EXPECT_EQ(records[0].Position.RightAscension, 0x1.9d0fdf3b645a2p+6);
    // This is -5.258750 from the last row, written in hexadecimal so that the comparison covers
    // the last bit of the double.
    EXPECT_EQ(records[6].Position.Declination, -0x1.508f5c28f5c29p+2);
}

TEST(AdesPsv, ByteOrderMarkAndTheKindsOfObservations)
{
    testing::PinSettings();
    const std::string text = testing::FixtureText("ades-kinds.psv");
    // Makes sure that the fixture still starts with the byte order mark; without it the test would
    // pass and prove nothing about the mark.
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF# version=2022"));
    const std::vector<AdesRecord> records = testing::ReadPsvText(text);
    struct Expected {
        const char* location;
        const char* designation;
        AdesRecordKind kind;
        const char* reason;
    };
    const Expected expected[] = {
        {"line 3", "2014 AA", AdesRecordKind::Position, ""},
        {"line 4", "K1", AdesRecordKind::NonPosition, "no ra/dec"},
        {"line 6", "433", AdesRecordKind::NonPosition, "radar observation"},
        {"line 8", "4", AdesRecordKind::NonPosition, "offset observation (deltaRA/deltaDec) not supported"},
        {"line 10", "2014 AA", AdesRecordKind::NonPosition, "occultation not supported"},
    };
    // Checked first, as the loop takes its length from the table and indexes the records with it.
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(expected[i].location);
        EXPECT_EQ(records[i].Location(), expected[i].location);
        EXPECT_EQ(records[i].Designation, expected[i].designation);
        EXPECT_EQ(records[i].Kind, expected[i].kind);
        EXPECT_EQ(records[i].Reason, expected[i].reason);
    }
}

// The header and the first data line are padded with blanks, the second data line starts with a
// tab, and the lines end in CR LF. If any of that stayed in a field, the station would not equal
// 568 or the last column would not be found as dec.
TEST(AdesPsv, PaddingCarriageReturnsAndBlankFieldsAreNotValues)
{
    testing::PinSettings();
    const std::vector<AdesRecord> records = testing::ReadPsvText(
        "   trkSub  | mode | stn  | obsTime              | ra     | dec     \r\n"
        "\r\n"
        "     K1    |      | 568  | 2014-01-09T12:00:00Z |  10.50 |  -3.25  \r\n"
        "\tK1|CCD|568|2014-01-09T12:00:00Z|10.5|-3.25\r\n");
    ASSERT_EQ(records.size(), 2u);
    for (const AdesRecord& record : records) {
        SCOPED_TRACE(record.Location());
        EXPECT_EQ(record.Kind, AdesRecordKind::Position) << record.Reason;
        EXPECT_EQ(record.Designation, "K1");
        EXPECT_EQ(record.Station, "568");
        // Noon is half a day, so 41648.5 is exact in binary, as are 10.5 and -3.25; plain equality
        // is right here.
        EXPECT_EQ(record.Position.Time, 41648.5);
        EXPECT_EQ(record.Position.RightAscension, 10.5);
        EXPECT_EQ(record.Position.Declination, -3.25);
    }
    EXPECT_EQ(records[0].Location(), "line 3");
    EXPECT_EQ(records[0].Mode, "");
    EXPECT_EQ(records[1].Location(), "line 4");
}

TEST(AdesPsv, EachFaultIsAnErrorNamingItsLine)
{
    testing::PinSettings();
    const std::string header = "# version=2022\n";
    const std::string keywords = "permID|stn|obsTime|ra|dec\n";
    struct Row {
        const char* name;
        std::string text;
        const char* error;  // of the last record
    };
    const Row rows[] = {
        {"too few fields", header + keywords + "433|568|2014-01-09T12:00:00Z|10.5\n",
         "line 3: 4 fields where the keyword record of line 2 names 5"},
        {"too many fields", header + keywords + "433|568|2014-01-09T12:00:00Z|10.5|-3|x\n",
         "line 3: 6 fields where the keyword record of line 2 names 5"},
        {"no obsTime column", header + "permID|stn|ra|dec\n433|568|10.5|-3\n",
         "line 3: the keyword record of line 2 has no obsTime column"},
        {"no designation column", header + "mode|stn|obsTime|ra|dec\nCCD|568|2014-01-09T12:00:00Z|10.5|-3\n",
         "line 3: the keyword record of line 2 has none of the columns permID, provID, trkSub"},
        {"no ra column", header + "permID|stn|obsTime|dec\n433|568|2014-01-09T12:00:00Z|-3\n",
         "line 3: the keyword record of line 2 has no ra column"},
        {"no dec column", header + "permID|stn|obsTime|ra\n433|568|2014-01-09T12:00:00Z|10.5\n",
         "line 3: the keyword record of line 2 has no dec column"},
        {"no stn column", header + "permID|obsTime|ra|dec\n433|2014-01-09T12:00:00Z|10.5|-3\n",
         "line 3: the keyword record of line 2 has no stn column"},
        {"a column twice", header + "permID|stn|obsTime|ra|ra|dec\n433|568|2014-01-09T12:00:00Z|10|10|-3\n",
         "line 3: the keyword record of line 2 names ra twice"},
        {"invalid obsTime", header + keywords + "433|568|2014-01-09T12:00:00|10.5|-3\n",
         "line 3: obsTime '2014-01-09T12:00:00' is not a valid UTC time (yyyy-mm-ddThh:mm:ss.sssZ): it must end in Z "
         "(UTC)"},
        {"text in ra", header + keywords + "433|568|2014-01-09T12:00:00Z|ten|-3\n",
         "line 3: ra 'ten' is not a decimal number of degrees"},
        {"empty stn", header + keywords + "433| |2014-01-09T12:00:00Z|10.5|-3\n", "line 3: no stn"},
        {"data before any keyword record", header + "433|568|2014-01-09T12:00:00Z|10.5|-3\n",
         "line 2: a data record before any keyword record (permID|provID|...|obsTime|ra|dec)"},
        {"data record of a new obsBlock before its keyword record",
         header + keywords +
             "433|568|2014-01-09T12:00:00Z|10.5|-3\n# observatory\n! mpcCode 500\n"
             "433|500|2014-01-09T12:00:00Z|10.5|-3\n",
         "line 6: a data record before the keyword record of the block that \"# observatory\" opens at line 4"},
        {"80-column line in a PSV file",
         header + keywords + "     K14A00A  C2014 01 09.34124 06 53 03.69 +12 30 18.0          18.5 V      568\n",
         "line 3: 1 field where the keyword record of line 2 names 5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<AdesRecord> records = testing::ReadPsvText(row.text);
        ASSERT_FALSE(records.empty());
        // The last record is the one at fault, since the new obsBlock row first yields a sound
        // one. The assertion above matters because back() on an empty vector is undefined.
        const AdesRecord& record = records.back();
        EXPECT_EQ(record.Kind, AdesRecordKind::Invalid);
        try {
            // The message is the location followed by the reason, so this checks both at once. If
            // nothing is thrown, the next line fails the test.
            RequirePosition(record);
            ADD_FAILURE() << "a position";
        } catch (const AdesInputError& error) {
            EXPECT_EQ(std::string(error.what()), row.error);
        }
    }
}

TEST(AdesPsv, AFaultLeavesTheNextRecordsAndBlocksReadable)
{
    testing::PinSettings();
    const std::vector<AdesRecord> records = testing::ReadPsvText(
        "permID|stn|obsTime|ra|dec\n"
        "433|568|2014-01-09T12:00:00Z|ten|-3\n"
        "433|568|2014-01-09T12:00:00Z|10.5|-3\n"
        "# observatory\n"
        "! mpcCode 691\n"
        "provID|obsTime|ra|dec\n"
        "2014 AA|2014-01-09T12:00:00Z|10.5|-3\n"
        "provID|stn|obsTime|ra|dec\n"
        "2014 AA|691|2014-01-09T12:00:00Z|10.5|-3\n");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].Kind, AdesRecordKind::Invalid);
    EXPECT_EQ(records[1].Kind, AdesRecordKind::Position);
    EXPECT_EQ(records[2].Kind, AdesRecordKind::Invalid);
    EXPECT_EQ(records[2].Reason, "the keyword record of line 6 has no stn column");
    EXPECT_EQ(records[3].Kind, AdesRecordKind::Position);
    EXPECT_EQ(records[3].Location(), "line 9");
}

TEST(AdesPsv, UnicodeTextPassesThrough)
{
    // The remark's literal is split after \xBA because a hex escape takes all the hex digits that
    // follow, and the b and e of the next letters are such digits.
    testing::PinSettings();
    // A remark and a trkSub in UTF-8; only the fields read are checked.
    const std::vector<AdesRecord> records = testing::ReadPsvText(
        "trkSub|stn|obsTime|ra|dec|remarks\n"
        "K\xC3\xA9|568|2014-01-09T12:00:00Z|10.5|-3|N\xC3\xBA"
        "bes \xE2\x80\x94 viento\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, AdesRecordKind::Position) << records[0].Reason;
    EXPECT_EQ(records[0].Designation, "K\xC3\xA9");
}

}  // namespace
}  // namespace trasel::records
