// An 80-column file and its ADES twins (PSV and XML, the same observations
// with the same digits) give the very same Observation doubles. The
// positions were chosen so that the sexagesimal fields are short decimals
// of degrees (06 53 03.72 is 103.2655 deg, +12 30 18.0 is +12.505 deg).
#include <gtest/gtest.h>

#include "tests/records/ades_test_support.h"
#include "tests/cli/run_capture.h"

namespace trasel::cli {
namespace {

using namespace trasel::records;

TEST(AdesTwin, SameDoublesAsTheEightyColumnRecords)
{
    testing::PinSettings();
    const std::vector<std::string> lines80 = testing::ReadFixture("ades-twin.obs80");
    ASSERT_EQ(lines80.size(), 7u);
    const std::vector<AdesRecord> psv = testing::ReadPsvText(testing::FixtureText("ades-twin.psv"));
    const std::vector<AdesRecord> xml = ReadAdesXml(testing::FixtureText("ades-twin.xml"));
    ASSERT_EQ(psv.size(), lines80.size());
    ASSERT_EQ(xml.size(), lines80.size());
    for (std::size_t i = 0; i < lines80.size(); ++i) {
        SCOPED_TRACE(lines80[i]);
        const Observation expected = ReadObservation(lines80[i]);
        for (const AdesRecord* record : {&psv[i], &xml[i]}) {
            SCOPED_TRACE(record->Location());
            const Observation read = RequirePosition(*record);
            EXPECT_EQ(read.Time, expected.Time);
            EXPECT_EQ(read.RightAscension, expected.RightAscension);
            EXPECT_EQ(read.Declination, expected.Declination);
            EXPECT_EQ(record->Station, lines80[i].substr(77, 3));
        }
    }
    // The twin's first time, worked out apart: 41648 + 0.34124 correctly
    // rounded to extended, the sum rounded to extended and then to double.
    EXPECT_EQ(ReadObservation(lines80[0]).Time, 0x1.4560aeb702603p+15);
}

TEST(AdesTwin, SexagesimalRightAscensionMayDifferInTheLastBit)
{
    testing::PinSettings();
    // 06 53 03.69 is 103.265375 degrees exactly, but the record's reader
    // stores 6 + 53/60 + 3.69/3600 hours as a double before the times 15:
    // one unit of the last place below the decimal text's value.
    const std::string line = testing::Record("a1b2c3d", "2014 01 09.34124", "06 53 03.69", "+12 30 18.0");
    EXPECT_EQ(ReadObservation(line).RightAscension, 0x1.9d0fbe76c8b43p+6);
    EXPECT_EQ(ReadDegrees("ra", "103.265375"), 0x1.9d0fbe76c8b44p+6);
}

}  // namespace
}  // namespace trasel::cli
