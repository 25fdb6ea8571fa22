// The ADES observations parsed on the other thread reach the run in
// document order, converted as the reader converts them one at a time,
// across more batches than are ever in flight; a failure of the run, of
// the parsing or of the input's reading comes back to the caller, after
// the records before it.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/ades_read_ahead.h"
#include "records/ades_xml.h"
#include "tests/cli/temporary_file.h"

namespace trasel::cli {
namespace {

// 5,000 observations, two lines each: a bad ra every 101st, two dec
// elements every 97th, a radar one every 211th. The root is left open.
std::string ManyObservations()
{
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ades version=\"2022\">\n";
    for (int i = 0; i < 5000; ++i) {
        const std::string kind = i % 211 == 0 ? "radar" : "optical";
        document += "<" + kind + "><trkSub>K" + std::to_string(i) + "</trkSub><stn>568</stn>\n";
        document += "<obsTime>2014-01-09T00:00:" + std::to_string(10 + i % 50) + "Z</obsTime><ra>" +
                    (i % 101 == 0 ? "abc" : std::to_string(i % 360)) + "</ra><dec>-3.25</dec>" +
                    (i % 97 == 0 ? "<dec>1</dec>" : "") + "</" + kind + ">\n";
    }
    return document;
}

// The records as the run gets them; the stopAt'th one (from 1) throws.
void ReadOnTwoThreads(const std::string& document, std::vector<records::AdesRecord>& records, std::size_t stopAt = 0)
{
    const std::string path = testing::WriteTemporaryFile(document);
    InputFile input(path);
    try {
        ForEachAdesXmlRecord(input, [&](const records::AdesRecord& record) {
            records.push_back(record);
            if (records.size() == stopAt)
                throw std::runtime_error("output closed");
        });
    } catch (...) {
        std::remove(path.c_str());
        throw;
    }
    std::remove(path.c_str());
}

TEST(AdesReadAhead, RecordsArriveInOrderReadAsOneAtATime)
{
    Settings() = RegionalSettings{};
    FixProgramSettings();
    const std::string document = ManyObservations() + "</ades>\n";
    const std::vector<records::AdesRecord> expected = records::ReadAdesXml(document);
    std::vector<records::AdesRecord> read;
    ReadOnTwoThreads(document, read);
    ASSERT_EQ(read.size(), 5000u);
    ASSERT_EQ(expected.size(), 5000u);
    std::size_t positions = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(expected[i].Location());
        EXPECT_EQ(read[i].Designation, "K" + std::to_string(i));
        EXPECT_EQ(read[i].Line, 3 + 2 * i);
        EXPECT_EQ(read[i].Location(), expected[i].Location());
        EXPECT_EQ(read[i].Kind, expected[i].Kind);
        EXPECT_EQ(read[i].Reason, expected[i].Reason);
        EXPECT_EQ(read[i].Position.Time, expected[i].Position.Time);
        EXPECT_EQ(read[i].Position.RightAscension, expected[i].Position.RightAscension);
        positions += read[i].Kind == records::AdesRecordKind::Position;
    }
    // Neither a radar one (every 211th), a bad ra (every 101st) nor two
    // decs (every 97th): 5000 - 24 - 50 - 52, and 0, which is all three,
    // taken away once only.
    EXPECT_EQ(positions, 5000u - 24u - 50u - 52u + 2u);
    EXPECT_EQ(read[97].Reason, "two dec elements");
}

TEST(AdesReadAhead, TheDocumentsFaultComesAfterTheRecordsBeforeIt)
{
    const std::string document = ManyObservations() + "</wrong>";
    const std::string path = testing::WriteTemporaryFile(document);
    InputFile input(path);
    std::size_t seen = 0;
    try {
        ForEachAdesXmlRecord(input, [&](const records::AdesRecord&) { ++seen; });
        ADD_FAILURE() << "no failure";
    } catch (const records::AdesInputError& error) {
        EXPECT_EQ(std::string(error.what()), "line 10003: malformed XML: mismatched tag");
    }
    std::remove(path.c_str());
    EXPECT_EQ(seen, 5000u);
}

TEST(AdesReadAhead, TheRunsFailureStopsTheParsingAndComesBack)
{
    std::vector<records::AdesRecord> read;
    try {
        ReadOnTwoThreads(ManyObservations(), read, 3000);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "output closed");
    }
    EXPECT_EQ(read.size(), 3000u);
}

// A directory opens, and its reading fails: the failure comes back.
TEST(AdesReadAhead, AFailureToReadComesBack)
{
    InputFile input(::testing::TempDir());
    std::size_t calls = 0;
    try {
        ForEachAdesXmlRecord(input, [&](const records::AdesRecord&) { ++calls; });
        ADD_FAILURE() << "no failure";
    } catch (const InputError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("cannot read")) << error.what();
    }
    EXPECT_EQ(calls, 0u);
}

}  // namespace
}  // namespace trasel::cli
