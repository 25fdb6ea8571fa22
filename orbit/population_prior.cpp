/*
 * Compares an orbit's semimajor axis, eccentricity and inclination with each population, keeps the
 * lowest chi^2, and halves that total for the penalty.
 */
#include "orbit/population_prior.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "orbit/elements.h"

namespace trasel::orbit {

void PriorResiduals(const State& state, double residuals[3], double& offset)
{
    const Elements elements = ElementsOf(state, 0);
    const bool bound = elements.SemimajorAxis > 0 && elements.Eccentricity < 1;
    const double inclination = elements.Inclination * std::numbers::pi / 180.0;
    double best = std::numeric_limits<double>::infinity();
    for (const Population& population : kPopulations) {
        // Testing for a bound orbit first keeps a zero or negative axis out of the logarithm.
        double trial[3] = {
            bound ? std::log(elements.SemimajorAxis / population.SemimajorAxis) / population.LogSemimajorWidth : 10.0,
            elements.Eccentricity / population.EccentricityWidth, inclination / population.InclinationWidth};
        // The share counts in the choice, so a rarer population must fit better to win: 0.05 costs
        // 5.99, 0.85 only 0.33.
        const double share = -2 * std::log(population.Share);
        const double chiSquare = trial[0] * trial[0] + trial[1] * trial[1] + trial[2] * trial[2] + share;
        if (chiSquare < best) {
            best = chiSquare;
            for (int k = 0; k < 3; ++k)
                residuals[k] = trial[k];
            offset = share;
        }
    }
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(residuals[k]))
            residuals[k] = 10.0;
    if (!std::isfinite(best))
        offset = 0;
}

double PriorPenalty(const State& state)
{
    // These values survive when no population gives a finite chi^2; the penalty is then 300 / 2 =
    // 150.
    double residuals[3] = {10, 10, 10};
    double offset = 0;
    PriorResiduals(state, residuals, offset);
    return (residuals[0] * residuals[0] + residuals[1] * residuals[1] + residuals[2] * residuals[2] + offset) / 2;
}

}  // namespace trasel::orbit
