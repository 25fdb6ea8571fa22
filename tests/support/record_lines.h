// Helpers of the tests: record lines in their columns, fixtures, and the
// listing of a run as the calculation writes it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/ephemeris.h"
#include "textconv/textconv.h"

namespace trasel::testing {

// An 80-column record: designation in columns 1-12, the type in 15, then
// date "YYYY MM DD.ddddd" (16-31), RA "HH MM SS.ss" (33-43), Dec "sDD MM SS.s"
// (45-55), a magnitude and the station in 78-80.
inline std::string Record(std::string_view designation, std::string_view date, std::string_view ra,
                          std::string_view dec, char type = 'C', std::string_view station = "500")
{
    std::string line = std::string(designation) + std::string(12 - designation.size(), ' ') + "  " + type +
                       std::string(date) + " " + std::string(ra) + " " + std::string(dec) + std::string(10, ' ') +
                       "18.5 V      " + std::string(station);
    EXPECT_EQ(line.size(), 80u) << line;
    return line;
}

// The window's fixed regional settings, whatever the machine's locale.
inline void PinSettings()
{
    Settings() = RegionalSettings{};
    FixProgramSettings();
}

inline std::vector<std::string> ReadFixture(const std::string& name)
{
    std::ifstream file(std::string(TRASEL_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string_view> Views(const std::vector<std::string>& lines)
{
    return {lines.begin(), lines.end()};
}

inline RunSettings MakeRunSettings(std::string date, std::string time, std::string step, StepUnit unit,
                                   std::string count)
{
    return {std::move(date), std::move(time), std::move(step), std::move(count), unit};
}

class NoDialog : public MessageDialog {
public:
    void ShowMessage(std::string_view text) override { ADD_FAILURE() << "unexpected message: " << text; }
};

// A result box that keeps the lines of the window's calculation.
class ListingCapture : public ResultBox {
public:
    void Clear() override { Lines.clear(); }
    void Append(std::string_view line) override { Lines.emplace_back(line); }
    std::vector<std::string> Lines;
};

// The lines the window's calculation lists for these lines and settings.
inline std::vector<std::string> WindowListing(const std::vector<std::string>& lines, const RunSettings& settings)
{
    ListingCapture listing;
    NoDialog dialog;
    CalculateEphemeris(Views(lines), settings, listing, dialog);
    return listing.Lines;
}

// The plain listing of these lines, one "\n" after each line.
inline std::string PlainListing(const std::vector<std::string>& lines, const RunSettings& settings)
{
    PinSettings();
    ListingCapture listing;
    NoDialog dialog;
    CalculateEphemeris(Views(lines), settings, listing, dialog);
    std::string text;
    for (const std::string& line : listing.Lines)
        text += line + "\n";
    return text;
}

// The empty line, caption and web address that end a listing; with several
// objects, once after the last of them.
inline const std::string kListingFooter = "\nTrasel (09/01/2011-b)\nhttps://trasel.example.org/\n";

// Listings of several objects as one run writes them: one empty line
// between them, the footer once at the end.
inline std::string EachObjectListing(const std::vector<std::string>& listings)
{
    std::string text;
    for (const std::string& listing : listings) {
        const bool ends = listing.ends_with(kListingFooter);
        EXPECT_TRUE(ends) << listing;
        text += (text.empty() ? "" : "\n") + listing.substr(0, listing.size() - (ends ? kListingFooter.size() : 0));
    }
    return text + kListingFooter;
}

inline const RunSettings kThreeHours = MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "003");

// The lines of a text, each without its "\n".
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace trasel::testing
