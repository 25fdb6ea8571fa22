// A fitted track read from record lines, for the analysis tests.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fitted_track.h"
#include "tests/support/record_lines.h"

namespace trasel::testing {

// Reads every observation line and fits as the calculation does; the
// reader's and the fit's errors pass. Needs two observation lines or more
// (TraselError with kTooFewObservationsMessage otherwise).
inline analysis::FittedTrack ReadTrack(std::span<const std::string_view> lines)
{
    TrackAccumulator accumulator(TrackAccumulator::Failures::EndTheRun, true);
    for (std::size_t i = 0; i < lines.size(); ++i)
        accumulator.AddLine(i, lines[i], lines[i].size());
    // Counted before anything is converted, as the calculation does.
    if (accumulator.ObservationLines() < 2)
        throw TraselError(std::string(kTooFewObservationsMessage));
    return analysis::TrackOf(accumulator);
}

}  // namespace trasel::testing

namespace trasel::testing {

inline analysis::FittedTrack ReadTrack(const std::vector<std::string>& lines)
{
    return ReadTrack(Views(lines));
}

}  // namespace trasel::testing
