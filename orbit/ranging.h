// Systematic ranging, internal to the orbit part: the direction and its
// rates at one moment read from the observations about it, then orbits
// tried over a grid of distances and radial rates, each scored by chi^2.
#pragma once

#include <vector>

#include "orbit/residual_model.h"

namespace trasel::orbit::detail {

// The direction and its rates at the epoch, from a polynomial in time
// fitted to the observations within reach days of it (a line for two
// times, a parabola for more), or to all when fewer lie there. Range and
// RangeRate are left 0.
Attributable AttributableAt(const std::vector<Observed>& observations, double epoch, double reach = 0.5);

struct RangedOrbit {
    Attributable Unknowns;
    double ChiSquare;
};

// The orbits of the grid: distances 0.002 to 50 au, spaced by equal
// ratios; radial rates across the whole span that keeps the orbit bound,
// or about the slowest where none does. Each has the attributable's own
// four unknowns. Orbits that cannot be carried to every observation are
// left out.
std::vector<RangedOrbit> RangeOver(const Problem& problem, const Attributable& attributable,
                                   const std::vector<bool>& rejected, int ranges, int rates);

// The grid's trials, each with its own four unknowns fitted (a few steps
// of least squares with its distance and radial rate held); those that
// cannot be carried are left out.
std::vector<RangedOrbit> RefinedTrials(const Problem& problem, const Attributable& attributable, int ranges, int rates);

}  // namespace trasel::orbit::detail
