// Helpers of the ADES tests: reading the fixtures whole, running the PSV
// reader over a text, and the records' fields side by side.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "records/ades_psv.h"
#include "records/ades_xml.h"

namespace trasel::testing {

using records::AdesPsvReader;
using records::AdesRecord;
using records::AdesRecordKind;

inline std::string FixtureText(const std::string& name)
{
    std::ifstream file(std::string(TRASEL_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The PSV reader fed the text's lines one at a time, as the program reads a
// stream: split on LF only (a CR before it stays, as padding).
inline std::vector<AdesRecord> ReadPsvText(std::string_view text)
{
    AdesPsvReader reader;
    std::vector<AdesRecord> records;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (std::optional<AdesRecord> record = reader.ReadLine(line))
            records.push_back(std::move(*record));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return records;
}

// Everything a record says but its location.
inline void ExpectSameObservation(const AdesRecord& a, const AdesRecord& b)
{
    EXPECT_EQ(a.Designation, b.Designation);
    EXPECT_EQ(a.Station, b.Station);
    EXPECT_EQ(a.Mode, b.Mode);
    EXPECT_EQ(a.ObsTime, b.ObsTime);
    EXPECT_EQ(a.Ra, b.Ra);
    EXPECT_EQ(a.Dec, b.Dec);
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Reason, b.Reason);
    if (a.Kind == AdesRecordKind::Position && b.Kind == AdesRecordKind::Position) {
        EXPECT_EQ(a.Position.Time, b.Position.Time);
        EXPECT_EQ(a.Position.RightAscension, b.Position.RightAscension);
        EXPECT_EQ(a.Position.Declination, b.Position.Declination);
    }
}

}  // namespace trasel::testing
