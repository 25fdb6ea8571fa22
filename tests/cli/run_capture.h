// Helpers of the CLI's tests: a run of the observer's options with its
// standard output and standard error caught.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/observer_run.h"
#include "tests/cli/digits_note.h"
#include "tests/support/record_lines.h"

namespace trasel::testing {

using namespace trasel::cli;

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
                         const RunSettings& settings = testing::MakeRunSettings("13/11/2025", "18:00:00", "01",
                                                                                StepUnit::Hours, "003"))
{
    testing::PinSettings();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const std::vector<std::string_view> views = testing::Views(lines);
    const ObserverOutcome outcome = RunObserver(views, settings, options, out, err);
    return {outcome, ReadBack(out), ReadBack(err)};
}

inline ObserverOptions Options(void (*set)(ObserverOptions&))
{
    ObserverOptions options;
    set(options);
    return options;
}

}  // namespace trasel::testing
