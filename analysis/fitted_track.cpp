/*
 * Hands out a track's observations with their stations, from its own vectors or by replaying the
 * accumulator, and pairs them with the fit.
 */
#include "analysis/fitted_track.h"

namespace trasel::analysis {

KeptObservations::KeptObservations(std::vector<Observation> observations, std::vector<std::string> stations)
    : held_(std::move(observations)), stations_(std::move(stations))
{
    // Missing stations become empty and surplus ones are dropped, so ForEach can index both
    // vectors alike.
    stations_.resize(held_.size());
}

void KeptObservations::ForEach(const Each& each) const
{
    if (source_ != nullptr) {
        source_->ForEachKept(each);
        return;
    }
    for (std::size_t i = 0; i < held_.size(); ++i)
        each(held_[i], stations_[i]);
}

FittedTrack TrackOf(const TrackAccumulator& accumulator)
{
    FittedTrack track;
    track.Fit = accumulator.Fit();
    track.Designation = accumulator.Designation();
    track.Observations = KeptObservations(accumulator);
    return track;
}

}  // namespace trasel::analysis
