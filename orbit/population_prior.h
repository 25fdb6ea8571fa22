// Where minor planets mostly are, as a prior on an orbit: what a short arc
// cannot tell (its distance, its radial rate) is drawn toward the orbits
// of the known populations. Without it the roundest orbit that fits a
// night is the Earth's own, a body a few thousand kilometres away moving
// with the observer; and a few nights' least squares wander along the
// valley the data leave open. An arc that tells the orbit outweighs it.
//
// Each population is log-normal in a and half-normal in e and in i; the
// prior is the population that explains the orbit best, with its share.
#pragma once

#include "orbit/two_body.h"

namespace trasel::orbit {

struct Population {
    const char* Name;
    double Share;              // of the minor planets an observer follows
    double SemimajorAxis;      // au, the middle of ln a
    double LogSemimajorWidth;  // in ln a
    double EccentricityWidth;
    double InclinationWidth;  // radians
};

inline constexpr Population kPopulations[] = {
    {"main belt", 0.85, 2.7, 0.3, 0.15, 0.35},
    {"near-Earth", 0.05, 1.6, 0.35, 0.5, 0.5},
    {"trans-Neptunian", 0.10, 44.0, 0.3, 0.2, 0.5},
};

// The prior as three normalised residuals (ln a, e, i over the widths of
// the population that explains the orbit best), and the constant that
// population's share adds to chi^2 (-2 ln share). An unbound orbit's first
// residual is held at 10.
void PriorResiduals(const State& state, double residuals[3], double& offset);

// Minus the logarithm of the prior: half the residuals' sum of squares
// plus half the offset.
double PriorPenalty(const State& state);

}  // namespace trasel::orbit
