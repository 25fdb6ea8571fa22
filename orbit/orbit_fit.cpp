#include "orbit/orbit_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <numbers>
#include <string>

#include "orbit/least_squares.h"
#include "orbit/ranging.h"
#include "orbit/sky_direction.h"

namespace trasel::orbit {
namespace {

using detail::Problem;

constexpr double kArcsecond = std::numbers::pi / (180.0 * 3600.0);
// An arc shorter than this is one night's: its distance is left to ranging.
constexpr double kShortestFullArc = 0.5;  // days
// Outliers: an observation whose normalised residual, squared and scaled by
// the fit's own level, exceeds this is set aside (4 sigma on two axes).
constexpr double kRejectionChiSquare = 16;
// The short arc's orbits are weighted toward round ones, as most minor
// planets' are: exp(-e^2 / (2 w^2)).
constexpr double kEccentricityPriorWidth = 0.2;

double EpochOf(const std::vector<Observed>& observations)
{
    double mean = 0;
    for (const Observed& observed : observations)
        mean += observed.Tt / static_cast<double>(observations.size());
    const auto nearest = std::min_element(
        observations.begin(), observations.end(),
        [mean](const Observed& a, const Observed& b) { return std::fabs(a.Tt - mean) < std::fabs(b.Tt - mean); });
    return nearest->Tt;
}

Vantage VantageAt(const std::vector<Observed>& observations, double epoch)
{
    for (const Observed& observed : observations)
        if (observed.Tt == epoch)
            return {observed.Observer, observed.ObserverVelocity};
    return {};
}

// Each observation's chi^2 (both axes) at the orbit.
std::vector<double> ChiSquares(const Problem& problem, const Attributable& unknowns)
{
    const State state = StateOf(unknowns, problem.Seen);
    std::vector<double> values;
    for (const Observed& observed : problem.Observations) {
        double ra = 0, dec = 0;
        detail::SkyResidual(observed, state, problem.Epoch, ra, dec);
        values.push_back((ra / observed.SigmaRa) * (ra / observed.SigmaRa) +
                         (dec / observed.SigmaDec) * (dec / observed.SigmaDec));
    }
    return values;
}

// Sets aside the worst observation far beyond the fit's own level of
// scatter, one a round (an outlier pulls the fit toward itself, so that its
// neighbours look wrong too until it is gone), and takes back those that
// came within it. At most a third are set aside, never leaving fewer than
// kFewestObservations. Returns whether the choice changed.
bool ChooseRejected(const std::vector<double>& chiSquares, std::vector<bool>& rejected)
{
    std::vector<double> kept;
    for (std::size_t i = 0; i < chiSquares.size(); ++i)
        if (!rejected[i])
            kept.push_back(chiSquares[i]);
    std::nth_element(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kept.size() / 2), kept.end());
    // The median of chi^2 with two degrees of freedom is 1.386.
    const double level = std::max(1.0, kept[kept.size() / 2] / 1.386);
    std::vector<bool> next(chiSquares.size(), false);
    std::size_t count = 0;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < chiSquares.size(); ++i) {
        if (chiSquares[i] / level <= kRejectionChiSquare)
            continue;
        if (rejected[i]) {
            next[i] = true;
            ++count;
        } else {
            candidates.push_back(i);
        }
    }
    // Many far out at once (a long arc of old records): a quarter of them a round.
    std::sort(candidates.begin(), candidates.end(),
              [&](std::size_t a, std::size_t b) { return chiSquares[a] > chiSquares[b]; });
    const std::size_t most = std::min(chiSquares.size() / 3, chiSquares.size() - kFewestObservations);
    const std::size_t now = std::max<std::size_t>(1, candidates.size() / 4);
    for (std::size_t k = 0; k < candidates.size() && k < now && count < most; ++k, ++count)
        next[candidates[k]] = true;
    const bool changed = next != rejected;
    rejected = next;
    return changed;
}

struct Solution {
    detail::Refined Fit;
    std::vector<bool> Rejected;
};

Solution RefineWithRejection(const Problem& problem, const Attributable& start, std::size_t fitted)
{
    Solution solution{detail::Refine(problem, start, fitted, std::vector<bool>(problem.Observations.size(), false)),
                      std::vector<bool>(problem.Observations.size(), false)};
    for (int round = 0; round < 30 && solution.Fit.Converged; ++round) {
        if (!ChooseRejected(ChiSquares(problem, solution.Fit.Unknowns), solution.Rejected))
            break;
        solution.Fit = detail::Refine(problem, solution.Fit.Unknowns, fitted, solution.Rejected);
    }
    return solution;
}

void Finish(const Problem& problem, const Solution& solution, std::size_t fitted, FittedOrbit& orbit)
{
    orbit.Unknowns = solution.Fit.Unknowns;
    orbit.AtEpoch = StateOf(orbit.Unknowns, problem.Seen);
    orbit.Fitted = fitted;
    std::size_t kept = 0;
    double sumSquares = 0;
    for (std::size_t i = 0; i < problem.Observations.size(); ++i) {
        double ra = 0, dec = 0;
        detail::SkyResidual(problem.Observations[i], orbit.AtEpoch, problem.Epoch, ra, dec);
        orbit.Residuals.push_back({ra / kArcsecond, dec / kArcsecond, solution.Rejected[i]});
        if (!solution.Rejected[i]) {
            ++kept;
            sumSquares += (ra * ra + dec * dec) / (kArcsecond * kArcsecond);
        } else {
            ++orbit.RejectedCount;
        }
    }
    orbit.RmsArcsec = std::sqrt(sumSquares / (2.0 * static_cast<double>(kept)));
    // The covariance, scaled up by the fit's own level when the residuals
    // are wider than the sigmas say.
    const double freedom = 2.0 * static_cast<double>(kept) - static_cast<double>(fitted);
    const double level = freedom > 0 ? std::max(1.0, solution.Fit.ChiSquare / freedom) : 1.0;
    if (!InvertSymmetric(solution.Fit.Normal, fitted, orbit.Covariance))
        throw OrbitFailure("the observations do not determine the orbit (the least squares are singular)");
    for (std::size_t a = 0; a < fitted; ++a)
        for (std::size_t b = 0; b < fitted; ++b)
            orbit.Covariance[a][b] *= level;
}

FittedOrbit FitFull(const Problem& problem, std::vector<detail::RangedOrbit> ranged)
{
    std::sort(ranged.begin(), ranged.end(),
              [](const detail::RangedOrbit& a, const detail::RangedOrbit& b) { return a.ChiSquare < b.ChiSquare; });
    std::optional<Solution> best;
    for (std::size_t k = 0; k < std::min<std::size_t>(ranged.size(), 4); ++k) {
        Solution solution = RefineWithRejection(problem, ranged[k].Unknowns, 6);
        if (solution.Fit.Converged && (!best || solution.Fit.ChiSquare < best->Fit.ChiSquare))
            best = std::move(solution);
    }
    if (!best)
        throw OrbitFailure("the least squares did not converge");
    FittedOrbit orbit;
    orbit.How = Determination::LeastSquares;
    Finish(problem, *best, 6, orbit);
    return orbit;
}

FittedOrbit FitShortArc(const Problem& problem, const Attributable& attributable)
{
    const std::vector<bool> none(problem.Observations.size(), false);
    std::vector<detail::RangedOrbit> ranged = detail::RangeOver(problem, attributable, none, 40, 11);
    // Each trial's own four unknowns, fitted with its distance held.
    for (detail::RangedOrbit& trial : ranged) {
        const detail::Refined refined = detail::Refine(problem, trial.Unknowns, 4, none);
        trial.Unknowns = refined.Unknowns;
        trial.ChiSquare = refined.ChiSquare;
        trial.Eccentricity = detail::EccentricityOf(StateOf(trial.Unknowns, problem.Seen));
    }
    std::erase_if(ranged, [](const detail::RangedOrbit& trial) { return !std::isfinite(trial.ChiSquare); });
    if (ranged.empty())
        throw OrbitFailure("no orbit bound to the Sun fits the observations");
    double least = std::numeric_limits<double>::infinity();
    for (const detail::RangedOrbit& trial : ranged)
        least = std::min(least, trial.ChiSquare);
    const double freedom = std::max(1.0, 2.0 * static_cast<double>(problem.Observations.size()) - 4);
    const double level = std::max(1.0, least / freedom);
    FittedOrbit orbit;
    orbit.How = Determination::ShortArc;
    const detail::RangedOrbit* chosen = nullptr;
    double chosenWeight = -1;
    double total = 0;
    for (const detail::RangedOrbit& trial : ranged) {
        const double e = trial.Eccentricity / kEccentricityPriorWidth;
        const double weight = std::exp(-(trial.ChiSquare - least) / (2 * level) - e * e / 2);
        if (weight > chosenWeight) {
            chosenWeight = weight;
            chosen = &trial;
        }
        if (weight > 1e-6) {
            orbit.Samples.push_back({StateOf(trial.Unknowns, problem.Seen), weight});
            total += weight;
        }
    }
    for (SampledOrbit& sample : orbit.Samples)
        sample.Weight /= total;
    Finish(problem, RefineWithRejection(problem, chosen->Unknowns, 4), 4, orbit);
    return orbit;
}

}  // namespace

FittedOrbit FitOrbit(const std::vector<Observed>& observations)
{
    if (observations.size() < kFewestObservations)
        throw OrbitFailure(std::to_string(observations.size()) + " observations; an orbit needs " +
                           std::to_string(kFewestObservations) + " or more");
    const double epoch = EpochOf(observations);
    const Problem problem{observations, epoch, VantageAt(observations, epoch)};
    const Attributable attributable = detail::AttributableAt(observations, epoch);
    const auto [first, last] = std::minmax_element(observations.begin(), observations.end(),
                                                   [](const Observed& a, const Observed& b) { return a.Tt < b.Tt; });
    FittedOrbit orbit;
    if (last->Tt - first->Tt < kShortestFullArc) {
        orbit = FitShortArc(problem, attributable);
    } else {
        const std::vector<bool> none(observations.size(), false);
        std::vector<detail::RangedOrbit> ranged = detail::RangeOver(problem, attributable, none, 60, 15);
        if (ranged.empty())
            throw OrbitFailure("no orbit bound to the Sun fits the observations");
        orbit = FitFull(problem, std::move(ranged));
    }
    orbit.Epoch = epoch;
    orbit.Seen = problem.Seen;
    return orbit;
}

namespace {

// The place on the sky, ra times cos dec then dec, relative to a centre (radians).
void Offset(const Direction& direction, const Direction& centre, double& ra, double& dec)
{
    ra = std::remainder(direction.RightAscension - centre.RightAscension, 2 * std::numbers::pi) *
         std::cos(centre.Declination);
    dec = direction.Declination - centre.Declination;
}

}  // namespace

Prediction PredictAt(const FittedOrbit& orbit, double tt, const Vector3& observer)
{
    const Direction nominal = DirectionAt(orbit.AtEpoch, orbit.Epoch, tt, observer);
    Prediction prediction{nominal.RightAscension, nominal.Declination, nominal.Distance, nominal.Heliocentric, 0, 0, 0};
    // The fitted unknowns' covariance carried to the sky.
    double jacobian[2][6] = {};
    for (std::size_t u = 0; u < orbit.Fitted; ++u) {
        const double h = detail::DifferenceStep(orbit.Unknowns, u);
        double values[6];
        ToArray(orbit.Unknowns, values);
        values[u] += h;
        const Direction up = DirectionAt(StateOf(FromArray(values), orbit.Seen), orbit.Epoch, tt, observer);
        values[u] -= 2 * h;
        const Direction down = DirectionAt(StateOf(FromArray(values), orbit.Seen), orbit.Epoch, tt, observer);
        double raUp = 0, decUp = 0, raDown = 0, decDown = 0;
        Offset(up, nominal, raUp, decUp);
        Offset(down, nominal, raDown, decDown);
        jacobian[0][u] = (raUp - raDown) / (2 * h) / kArcsecond;
        jacobian[1][u] = (decUp - decDown) / (2 * h) / kArcsecond;
    }
    double covariance[2][2] = {};
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (std::size_t i = 0; i < orbit.Fitted; ++i)
                for (std::size_t j = 0; j < orbit.Fitted; ++j)
                    covariance[a][b] += jacobian[a][i] * orbit.Covariance[i][j] * jacobian[b][j];
    // The short arc's spread over the distances the ranging admits.
    for (const SampledOrbit& sample : orbit.Samples) {
        double ra = 0, dec = 0;
        try {
            Offset(DirectionAt(sample.AtEpoch, orbit.Epoch, tt, observer), nominal, ra, dec);
        } catch (const std::domain_error&) {
            continue;
        }
        ra /= kArcsecond;
        dec /= kArcsecond;
        covariance[0][0] += sample.Weight * ra * ra;
        covariance[0][1] += sample.Weight * ra * dec;
        covariance[1][1] += sample.Weight * dec * dec;
    }
    prediction.VarianceRa = covariance[0][0];
    prediction.CovarianceRaDec = covariance[0][1];
    prediction.VarianceDec = covariance[1][1];
    return prediction;
}

}  // namespace trasel::orbit
