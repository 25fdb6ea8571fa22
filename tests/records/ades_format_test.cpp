// Telling 80-column records, ADES PSV and ADES XML apart by content, and
// the --input-format values.
#include <gtest/gtest.h>

#include "tests/records/ades_test_support.h"
#include "records/input_format.h"

namespace trasel::records {
namespace {

// Checks how the input format is picked from the first bytes of a text, and how a choice named by
// the user narrows that guess. DetectInputFormat gets short made-up heads and the shared fixtures,
// and what shows no sign of ADES falls back to 80-column records. ResolveInputFormat must agree
// with detection when no choice is given; with one, it keeps to the family named and at most tells
// PSV from XML.
TEST(InputFormat, DetectedByContent)
{
    const std::string record80 = "     K14A00A  C2014 01 09.34124 06 53 03.69 +12 30 18.0          18.5 V      568";
    struct Row {
        const char* name;
        std::string head;
        InputFormat expected;
    };
    // The near misses fix the limits of the rules. An XML declaration is enough whatever the root,
    // but without one the root must be ades itself, so <adesx/> is not XML here. A version line
    // counts even with no line break after it, while a keyword record cut off in mid-name does
    // not.
    const Row rows[] = {
        {"80-column records", record80 + "\n" + record80 + "\n", InputFormat::Obs80},
        {"empty", "", InputFormat::Obs80},
        {"XML with declaration", "<?xml version='1.0' encoding='utf-8'?>\n<ades version='2017'>", InputFormat::AdesXml},
        {"XML without declaration", "<ades>", InputFormat::AdesXml},
        {"XML with BOM, comment, DOCTYPE",
         "\xEF\xBB\xBF  <?xml version=\"1.0\"?>\r\n<!-- <notades> -->\n"
         "<!DOCTYPE ades [<!ELEMENT ades ANY>]>\n<ades\n version='2022'/>",
         InputFormat::AdesXml},
        {"XML declaration with another root: XML all the same", "<?xml version='1.0'?><adesx/>", InputFormat::AdesXml},
        {"another root without a declaration", "<adesx/>", InputFormat::Obs80},
        {"XML whose prolog is cut", "<?xml version='1.0'?><!-- a long comment", InputFormat::AdesXml},
        {"a comment first, its end past the head", "\xEF\xBB\xBF \n<!-- " + std::string(kFormatDetectionBytes, 'c'),
         InputFormat::AdesXml},
        {"PSV version line", "# version=2017\n# observatory\n", InputFormat::AdesPsv},
        {"PSV version line with BOM and blanks", "\xEF\xBB\xBF\n#version = 2022\r\n", InputFormat::AdesPsv},
        {"PSV version line alone, no line break", "# version=2022", InputFormat::AdesPsv},
        {"PSV keyword record without version",
         "permID |provID     |trkSub  |mode|stn |obsTime|ra|dec\n1234567|2018 AA1234|a1b2c3d4| CCD|568a|x|1|2\n",
         InputFormat::AdesPsv},
        {"PSV keyword record after context records", "# observatory\n! mpcCode 568\ntrkSub|stn|obsTime|ra|dec\n",
         InputFormat::AdesPsv},
        {"a version line that is not first", record80 + "\n# version=2017\n", InputFormat::Obs80},
        {"pipes but not ADES names first", "mode|stn|obsTime\n", InputFormat::Obs80},
        {"pipes with capitals", "permID|Stn|obsTime\n", InputFormat::Obs80},
        {"keyword record cut by the head", "# observatory\npermID|stn|obs", InputFormat::Obs80},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DetectInputFormat(row.head), row.expected);
    }
}

TEST(InputFormat, FixturesAreDetected)
{
    EXPECT_EQ(DetectInputFormat(testing::FixtureText("ades-twin.obs80")), InputFormat::Obs80);
    EXPECT_EQ(DetectInputFormat(testing::FixtureText("ades-twin.psv")), InputFormat::AdesPsv);
    EXPECT_EQ(DetectInputFormat(testing::FixtureText("ades-kinds.psv")), InputFormat::AdesPsv);
    EXPECT_EQ(DetectInputFormat(testing::FixtureText("ades-twin.xml")), InputFormat::AdesXml);
    EXPECT_EQ(DetectInputFormat(testing::FixtureText("ades-kinds.xml")), InputFormat::AdesXml);
}

TEST(InputFormat, OnlyTheFirstBytesAreLookedAt)
{
    // Line breaks fill the whole detection window, so a keyword record behind them lies outside
    // it.
    const std::string filler = std::string(kFormatDetectionBytes, '\n');
    EXPECT_EQ(DetectInputFormat(filler + "trkSub|stn|obsTime|ra|dec\n"), InputFormat::Obs80);
    // Dropping 100 line breaks leaves room in the window for the 26 bytes of the keyword record
    // and its line break, so now it is seen whole.
    EXPECT_EQ(DetectInputFormat(filler.substr(100) + "trkSub|stn|obsTime|ra|dec\n"), InputFormat::AdesPsv);
}

TEST(InputFormat, TheChoiceOverridesTheGuess)
{
    EXPECT_EQ(ParseInputFormatChoice("obs80"), InputFormatChoice::Obs80);
    EXPECT_EQ(ParseInputFormatChoice("ades"), InputFormatChoice::Ades);
    // The match is exact: capitals or a trailing blank are refused. So are psv and xml, which
    // content tells apart under the one choice ades.
    for (const char* refused : {"", "ADES", "psv", "xml", "obs80 "})
        EXPECT_EQ(ParseInputFormatChoice(refused), std::nullopt) << refused;

    const std::string psv = "# version=2022\n";
    const std::string xml = "<?xml version='1.0'?><ades/>";
    const std::string other = "anything\n";
    EXPECT_EQ(ResolveInputFormat(std::nullopt, psv), InputFormat::AdesPsv);
    EXPECT_EQ(ResolveInputFormat(std::nullopt, other), InputFormat::Obs80);
    EXPECT_EQ(ResolveInputFormat(InputFormatChoice::Obs80, psv), InputFormat::Obs80);
    EXPECT_EQ(ResolveInputFormat(InputFormatChoice::Obs80, xml), InputFormat::Obs80);
    // Under ades there is no fallback to 80 columns: text with no ADES sign is taken as PSV, and
    // text that opens with a tag as XML, though its root is not ades.
    EXPECT_EQ(ResolveInputFormat(InputFormatChoice::Ades, other), InputFormat::AdesPsv);
    EXPECT_EQ(ResolveInputFormat(InputFormatChoice::Ades, "\xEF\xBB\xBF <observations/>"), InputFormat::AdesXml);
}

}  // namespace
}  // namespace trasel::records
