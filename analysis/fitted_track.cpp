#include "analysis/fitted_track.h"

namespace trasel::analysis {

FittedTrack TrackOf(const TrackAccumulator& accumulator)
{
    FittedTrack track;
    track.Fit = accumulator.Fit();
    track.Designation = accumulator.Designation();
    track.Observations.reserve(accumulator.Observations().size());
    track.Stations.reserve(accumulator.Observations().size());
    for (const KeptObservation& kept : accumulator.Observations()) {
        track.Observations.push_back(kept.Reading);
        track.Stations.push_back(kept.Station);
    }
    return track;
}

}  // namespace trasel::analysis
