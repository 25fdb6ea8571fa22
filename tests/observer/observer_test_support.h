// Helpers of the observer tests: record lines in their columns, fixtures,
// and the listing of a run as the calculation writes it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/observer/observer.h"

namespace trasel::testing {

using namespace trasel::observer;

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
    std::ifstream file(std::string(TRASEL_OBSERVER_FIXTURES) + "/" + name, std::ios::binary);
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

inline RunSettings MakeRunSettings(std::string date, std::string time, std::string step, StepUnit unit, std::string count)
{
    return {std::move(date), std::move(time), std::move(step), std::move(count), unit};
}

class NoDialog : public MessageDialog {
public:
    void ShowMessage(std::string_view text) override { ADD_FAILURE() << "unexpected message: " << text; }
};

// The report of a complete run of the calculation over these lines.
inline ObjectReport ReportFor(const std::vector<std::string>& lines, const RunSettings& settings)
{
    return MakeReport(Views(lines), settings);
}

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

// Standard output and standard error of one run, caught in temporary files.
struct RunResult {
    ObserverOutcome Outcome;
    std::string Out, Err;
};

inline std::string ReadBack(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

inline RunResult RunWith(const std::vector<std::string>& lines, const ObserverOptions& options,
              const RunSettings& settings = testing::MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "003"))
{
    testing::PinSettings();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const std::vector<std::string_view> views = testing::Views(lines);
    const ObserverOutcome outcome = RunObserver(views, settings, options, out, err);
    return {outcome, ReadBack(out), ReadBack(err)};
}

// The plain listing of these lines, one "\n" after each line.
inline std::string PlainListing(const std::vector<std::string>& lines, const RunSettings& settings)
{
    testing::PinSettings();
    ListingCapture listing;
    testing::NoDialog dialog;
    CalculateEphemeris(testing::Views(lines), settings, listing, dialog);
    std::string text;
    for (const std::string& line : listing.Lines)
        text += line + "\n";
    return text;
}

inline const RunSettings kThreeHours = testing::MakeRunSettings("13/11/2025", "18:00:00", "01", StepUnit::Hours, "003");

inline ObserverOptions Options(void (*set)(ObserverOptions&))
{
    ObserverOptions options;
    set(options);
    return options;
}

}  // namespace trasel::testing
