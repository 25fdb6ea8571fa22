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
// lightTime, when not null, is set to the light time found.
void SkyResidual(const Observed& observed, const State& atEpoch, double epoch, double& ra, double& dec,
                 double* lightTime = nullptr);
// The same with the light time given, for the differences of the fit.
void SkyResidualWithLightTime(const Observed& observed, const State& atEpoch, double epoch, double lightTime,
                              double& ra, double& dec);

// chi^2 of the observations not rejected; infinity when the orbit cannot
// be carried. stride > 1 samples every stride-th observation.
double ChiSquare(const Problem& problem, const Attributable& unknowns, const std::vector<bool>& rejected,
                 std::size_t stride = 1);

}  // namespace trasel::orbit::detail
