// The observations of one object as the calculation fits them, for what is
// judged after the fit: residuals, uncertainty, the chart.
#pragma once

#include <string>
#include <vector>

#include "ephemeris/ephemeris.h"
#include "ephemeris/track_accumulator.h"

namespace trasel::analysis {

struct FittedTrack {
    std::string Designation;                // the first line's
    std::vector<Observation> Observations;  // right ascension within 180 deg of the first
    std::vector<std::string> Stations;      // columns 78-80 of each, as they stand
    MotionFit Fit;                          // T0 = the first observation's time
};

// The kept observations of an accumulated track and its fit (which throws
// as TrackAccumulator::Fit does). The accumulator must keep observations.
FittedTrack TrackOf(const TrackAccumulator& accumulator);

}  // namespace trasel::analysis
