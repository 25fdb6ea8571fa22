// The observations of one object as the calculation fits them, for what is
// judged after the fit: residuals, uncertainty, the chart.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/ephemeris.h"
#include "ephemeris/track_accumulator.h"

namespace trasel::analysis {

// A track's kept observations in input order, each with its station, read
// as often as needed: held here for a track made by hand, or read back from
// the accumulator's spool, which keeps any number in bounded memory.
class KeptObservations {
public:
    using Each = std::function<void(const Observation& observation, std::string_view station)>;

    KeptObservations() = default;
    KeptObservations(std::vector<Observation> observations, std::vector<std::string> stations);
    // The accumulator must outlive this.
    explicit KeptObservations(const TrackAccumulator& source) : source_(&source) {}

    std::size_t size() const { return source_ != nullptr ? source_->KeptCount() : held_.size(); }
    bool empty() const { return size() == 0; }
    void ForEach(const Each& each) const;

private:
    const TrackAccumulator* source_ = nullptr;
    std::vector<Observation> held_;
    std::vector<std::string> stations_;
};

struct FittedTrack {
    std::string Designation;        // the first line's
    KeptObservations Observations;  // right ascension within 180 deg of the first
    MotionFit Fit;                  // T0 = the first observation's time
};

// The kept observations of an accumulated track and its fit (which throws
// as TrackAccumulator::Fit does). The accumulator must keep observations,
// and outlive the track.
FittedTrack TrackOf(const TrackAccumulator& accumulator);

}  // namespace trasel::analysis
