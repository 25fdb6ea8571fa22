// The fit's model, internal to the orbit part: the residuals of every
// observation for a set of unknowns, normalised by their sigmas.
#pragma once

#include <cstddef>
#include <vector>

#include "orbit/attributable.h"
#include "orbit/orbit_fit.h"

namespace trasel::orbit::detail {

struct Problem {
    const std::vector<Observed>& Observations;
    double Epoch;
    Vantage Seen;
};

// Observed minus computed, radians on the sky: ra times cos dec, then dec.
// Throws std::domain_error when the orbit cannot be carried to a time.
void SkyResidual(const Observed& observed, const State& atEpoch, double epoch, double& ra, double& dec);

// chi^2 of the observations not rejected; infinity when the orbit cannot
// be carried. stride > 1 samples every stride-th observation.
double ChiSquare(const Problem& problem, const Attributable& unknowns, const std::vector<bool>& rejected,
                 std::size_t stride = 1);

}  // namespace trasel::orbit::detail
