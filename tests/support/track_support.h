// A fitted track read from record lines, for the analysis tests.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fitted_track.h"
#include "analysis/residuals.h"
#include "ephemeris/observation_spool.h"
#include "tests/support/record_lines.h"

namespace trasel::testing {

// Reads every observation line and fits as the calculation does; the
// reader's and the fit's errors pass. Needs two observation lines or more
// (TraselError with kTooFewObservationsMessage otherwise).
inline analysis::FittedTrack ReadTrack(std::span<const std::string_view> lines)
{
    ObservationSpool spool;
    TrackAccumulator accumulator(TrackAccumulator::Failures::EndTheRun, &spool);
    for (std::size_t i = 0; i < lines.size(); ++i)
        accumulator.AddLine(i, lines[i], lines[i].size());
    // Counted before anything is converted, as the calculation does.
    if (accumulator.ObservationLines() < 2)
        throw TraselError(std::string(kTooFewObservationsMessage));
    // Held by the track itself, which outlives the spool.
    analysis::FittedTrack track = analysis::TrackOf(accumulator);
    std::vector<Observation> observations;
    std::vector<std::string> stations;
    accumulator.ForEachKept([&](const Observation& observation, std::string_view station) {
        observations.push_back(observation);
        stations.emplace_back(station);
    });
    track.Observations = analysis::KeptObservations(std::move(observations), std::move(stations));
    return track;
}

}  // namespace trasel::testing

namespace trasel::testing {

inline analysis::FittedTrack ReadTrack(const std::vector<std::string>& lines)
{
    return ReadTrack(Views(lines));
}

// A track's observations and stations, held in order.
inline std::vector<Observation> ObservationsOf(const analysis::FittedTrack& track)
{
    std::vector<Observation> observations;
    track.Observations.ForEach(
        [&](const Observation& observation, std::string_view) { observations.push_back(observation); });
    return observations;
}

inline std::vector<std::string> StationsOf(const analysis::FittedTrack& track)
{
    std::vector<std::string> stations;
    track.Observations.ForEach([&](const Observation&, std::string_view station) { stations.emplace_back(station); });
    return stations;
}

// Every residual of a track, held in order.
inline std::vector<analysis::Residual> ResidualList(const analysis::FittedTrack& track)
{
    std::vector<analysis::Residual> residuals;
    analysis::ForEachResidual(track, [&](const analysis::Residual& residual) { residuals.push_back(residual); });
    return residuals;
}

}  // namespace trasel::testing
