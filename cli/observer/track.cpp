/*
 * Turns observation lines into a fitted track: ReadTrack feeds them to one accumulator, and
 * TrackOf copies out its fit, designation and kept observations.
 */
#include "cli/observer/observer.h"

namespace trasel::observer {

FittedTrack TrackOf(const TrackAccumulator& accumulator)
{
    FittedTrack track;
    track.Fit = accumulator.Fit();
    track.Designation = accumulator.Designation();
    track.Observations.reserve(accumulator.Observations().size());
    track.Stations.reserve(accumulator.Observations().size());
    // Both vectors grow together, so index i gives an observation and its own station.
    for (const KeptObservation& kept : accumulator.Observations()) {
        track.Observations.push_back(kept.Reading);
        track.Stations.push_back(kept.Station);
    }
    return track;
}

// An empty span ends in the same TraselError as a single observation line.
FittedTrack ReadTrack(std::span<const std::string_view> lines)
{
    TrackAccumulator accumulator(TrackAccumulator::Failures::EndTheRun, true);
    for (std::size_t i = 0; i < lines.size(); ++i)
        accumulator.AddLine(i, lines[i], lines[i].size());
    // Counted before anything is converted, as the calculation does.
    if (accumulator.ObservationLines() < 2)
        throw TraselError(std::string(kTooFewObservationsMessage));
    return TrackOf(accumulator);
}

}  // namespace trasel::observer
