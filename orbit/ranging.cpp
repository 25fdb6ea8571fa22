#include "orbit/ranging.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orbit/least_squares.h"
#include "orbit/sky_direction.h"
#include "orbit/small_matrix.h"

namespace trasel::orbit::detail {
namespace {

constexpr double kUnboundRateSpan = 0.005;  // au/day either side

// The value and first derivative at t = 0 of the weighted least-squares
// polynomial (degree 1 or 2) through (t, y).
void PolynomialAtZero(const std::vector<double>& t, const std::vector<double>& y, const std::vector<double>& w,
                      std::size_t degree, double& value, double& slope)
{
    const std::size_t n = degree + 1;
    Matrix6 normal{};
    Vector6 right{};
    // Times scaled to about 1, so the normal equations keep their digits.
    double span = 0;
    for (const double ti : t)
        span = std::max(span, std::fabs(ti));
    span = span > 0 ? span : 1;
    for (std::size_t i = 0; i < t.size(); ++i) {
        double powers[3] = {1, t[i] / span, (t[i] / span) * (t[i] / span)};
        for (std::size_t a = 0; a < n; ++a) {
            right[a] += w[i] * powers[a] * y[i];
            for (std::size_t b = 0; b < n; ++b)
                normal[a][b] += w[i] * powers[a] * powers[b];
        }
    }
    Vector6 coefficients{};
    if (!SolveSymmetric(normal, right, n, coefficients))
        throw OrbitFailure("the observations are all at one time: no motion can be fitted");
    value = coefficients[0];
    slope = coefficients[1] / span;
}

}  // namespace

Attributable AttributableAt(const std::vector<Observed>& observations, double epoch, double reach)
{
    std::vector<const Observed*> near;
    for (const Observed& observed : observations)
        if (std::fabs(observed.Tt - epoch) <= reach)
            near.push_back(&observed);
    const auto distinctTimes = [](const std::vector<const Observed*>& list) {
        std::vector<double> times;
        for (const Observed* observed : list)
            times.push_back(observed->Tt);
        std::sort(times.begin(), times.end());
        return static_cast<std::size_t>(std::unique(times.begin(), times.end()) - times.begin());
    };
    if (distinctTimes(near) < 2) {
        near.clear();
        for (const Observed& observed : observations)
            near.push_back(&observed);
    }
    const std::size_t times = distinctTimes(near);
    if (times < 2)
        throw OrbitFailure("the observations are all at one time: no motion can be fitted");
    const std::size_t degree = times >= 3 ? 2 : 1;

    const double reference = near.front()->RightAscension;
    std::vector<double> t, ra, dec, wRa, wDec;
    for (const Observed* observed : near) {
        t.push_back(observed->Tt - epoch);
        ra.push_back(reference + std::remainder(observed->RightAscension - reference, 2 * std::numbers::pi));
        dec.push_back(observed->Declination);
        const double cosDec = std::cos(observed->Declination);
        wRa.push_back(cosDec * cosDec / (observed->SigmaRa * observed->SigmaRa));
        wDec.push_back(1 / (observed->SigmaDec * observed->SigmaDec));
    }
    Attributable attributable{};
    PolynomialAtZero(t, ra, wRa, degree, attributable.RightAscension, attributable.RaRate);
    PolynomialAtZero(t, dec, wDec, degree, attributable.Declination, attributable.DecRate);
    return attributable;
}

std::vector<RangedOrbit> RangeOver(const Problem& problem, const Attributable& attributable,
                                   const std::vector<bool>& rejected, int ranges, int rates)
{
    std::vector<RangedOrbit> orbits;
    const std::size_t stride = std::max<std::size_t>(1, problem.Observations.size() / 60);
    const Vector3 toward = UnitVector(attributable.RightAscension, attributable.Declination);
    for (int k = 0; k < ranges; ++k) {
        const double range = 0.002 * std::pow(50 / 0.002, static_cast<double>(k) / (ranges - 1));
        Attributable trial = attributable;
        trial.Range = range;
        trial.RangeRate = 0;
        // The radial rates that keep the orbit bound: |v|^2 < 2 GM / r,
        // with v = across + rate * toward.
        const State across = StateOf(trial, problem.Seen);
        const double along = Dot(across.Velocity, toward);
        const double room = along * along - Dot(across.Velocity, across.Velocity) + 2 * kSunGm / Norm(across.Position);
        // No bound orbit at this distance with these rates: rates a little
        // off (read from a few minutes of a slow object) may still reach
        // one once fitted, so the radial rates about the slowest are tried.
        const double halfWidth = room > 0 ? std::sqrt(room) : kUnboundRateSpan;
        for (int j = 0; j < rates; ++j) {
            const double fraction = -0.95 + 1.9 * (j + 0.5) / rates;
            trial.RangeRate = -along + fraction * halfWidth;
            const double chiSquare = ChiSquare(problem, trial, rejected, stride);
            if (std::isfinite(chiSquare))
                orbits.push_back({trial, chiSquare});
        }
    }
    return orbits;
}

std::vector<RangedOrbit> RefinedTrials(const Problem& problem, const Attributable& attributable, int ranges, int rates)
{
    // Near the truth four unknowns settle in two or three steps; far from
    // it more do not help.
    constexpr int kTrialIterations = 6;
    const std::vector<bool> none(problem.Observations.size(), false);
    std::vector<RangedOrbit> trials = RangeOver(problem, attributable, none, ranges, rates);
    for (RangedOrbit& trial : trials) {
        const Refined refined = Refine(problem, trial.Unknowns, 4, none, kTrialIterations);
        trial.Unknowns = refined.Unknowns;
        trial.ChiSquare = refined.ChiSquare;
    }
    std::erase_if(trials, [](const RangedOrbit& trial) { return !std::isfinite(trial.ChiSquare); });
    return trials;
}

}  // namespace trasel::orbit::detail
