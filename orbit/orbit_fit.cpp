#include "orbit/orbit_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <numbers>
#include <string>

#include "orbit/elements.h"
#include "orbit/least_squares.h"
#include "orbit/magnitude.h"
#include "orbit/population_prior.h"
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
constexpr double kLeastSampleWeight = 0.05;  // of the best orbit's
constexpr double kSampleSpreadScale = 0.06;  // on the sigma of the samples' spread
// A fit whose RMS exceeds both of these (arcseconds; times the median
// sigma) has found no orbit of these observations.
constexpr double kLargestRms = 10;
constexpr double kLargestRmsPerSigma = 10;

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

// Sets aside the worst of the observations far beyond the fit's own level
// of scatter, a quarter of them (at least one) a round: an outlier pulls
// the fit toward itself, so that its neighbours look wrong too until it is
// gone. Takes back those that came within it. At most a third are set
// aside, never leaving fewer than three. Returns whether the choice changed.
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
    // Outliers are only told from three observations or more kept.
    const std::size_t most = chiSquares.size() > 3 ? std::min(chiSquares.size() / 3, chiSquares.size() - 3) : 0;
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

std::optional<double> MedianAbsoluteMagnitude(const Problem& problem, const State& atEpoch,
                                              const std::vector<bool>& rejected)
{
    std::vector<double> values;
    for (std::size_t i = 0; i < problem.Observations.size(); ++i) {
        const Observed& observed = problem.Observations[i];
        if (rejected[i] || !observed.MagnitudeV)
            continue;
        const Direction seen = DirectionAt(atEpoch, problem.Epoch, observed.Tt, observed.Observer);
        const double r = Norm(seen.Heliocentric);
        const Vector3 toObserver = observed.Observer - seen.Heliocentric;
        const double phase =
            std::atan2(Norm(Cross(toObserver, -1.0 * seen.Heliocentric)), Dot(toObserver, -1.0 * seen.Heliocentric)) *
            180.0 / std::numbers::pi;
        values.push_back(AbsoluteMagnitude(*observed.MagnitudeV, r, seen.Distance, phase));
    }
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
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
    orbit.AbsoluteMagnitude = MedianAbsoluteMagnitude(problem, orbit.AtEpoch, solution.Rejected);
    // A minimum far above what the observations' own errors allow is no
    // orbit of theirs: said, never listed.
    std::vector<double> sigmas;
    for (std::size_t i = 0; i < problem.Observations.size(); ++i)
        if (!solution.Rejected[i])
            sigmas.push_back(std::hypot(problem.Observations[i].SigmaRa, problem.Observations[i].SigmaDec) /
                             std::numbers::sqrt2 / kArcsecond);
    std::nth_element(sigmas.begin(), sigmas.begin() + static_cast<std::ptrdiff_t>(sigmas.size() / 2), sigmas.end());
    const double most = std::max(kLargestRms, kLargestRmsPerSigma * sigmas[sigmas.size() / 2]);
    if (orbit.RmsArcsec > most)
        throw OrbitFailure("no orbit found fits the observations (the best leaves an RMS of " +
                           std::to_string(static_cast<long long>(std::lround(orbit.RmsArcsec))) + "\")");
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

FittedOrbit FitShortArc(const Problem& problem, const Attributable& attributable)
{
    std::vector<detail::RangedOrbit> ranged = detail::RefinedTrials(problem, attributable, 40, 11);
    if (ranged.empty())
        throw OrbitFailure("no orbit bound to the Sun fits the observations");
    double least = std::numeric_limits<double>::infinity();
    for (const detail::RangedOrbit& trial : ranged)
        least = std::min(least, trial.ChiSquare);
    const double freedom = std::max(1.0, 2.0 * static_cast<double>(problem.Observations.size()) - 4);
    const double level = std::max(1.0, least / freedom);
    FittedOrbit orbit;
    orbit.How = Determination::ShortArc;
    std::vector<double> weights;
    std::size_t chosen = 0;
    for (const detail::RangedOrbit& trial : ranged) {
        const double weight =
            std::exp(-(trial.ChiSquare - least) / (2 * level) - PriorPenalty(StateOf(trial.Unknowns, problem.Seen)));
        weights.push_back(std::isfinite(weight) ? weight : 0.0);
        if (weights.back() > weights[chosen])
            chosen = weights.size() - 1;
    }
    // The orbits of a twentieth of the best's weight or more make the spread:
    // fainter ones, far off in another population's range, would widen it
    // beyond what the hold-out errors bear out.
    double total = 0;
    for (std::size_t k = 0; k < ranged.size(); ++k) {
        if (weights[k] >= kLeastSampleWeight * weights[chosen]) {
            orbit.Samples.push_back({StateOf(ranged[k].Unknowns, problem.Seen), weights[k]});
            total += weights[k];
        }
    }
    for (SampledOrbit& sample : orbit.Samples)
        sample.Weight /= total;
    Finish(problem, RefineWithRejection(problem, ranged[chosen].Unknowns, 4), 4, orbit);
    return orbit;
}

// The observations within `reach` days of the epoch.
std::vector<Observed> Within(const std::vector<Observed>& observations, double epoch, double reach)
{
    std::vector<Observed> near;
    for (const Observed& observed : observations)
        if (std::fabs(observed.Tt - epoch) <= reach)
            near.push_back(observed);
    return near;
}

double Span(const std::vector<Observed>& observations)
{
    const auto [first, last] = std::minmax_element(observations.begin(), observations.end(),
                                                   [](const Observed& a, const Observed& b) { return a.Tt < b.Tt; });
    return last->Tt - first->Tt;
}

// The ranging's best starts over these observations, for all six
// unknowns: the direction and its rates read off the whole arc (a night's
// few minutes tell a slow object's rates poorly), then each trial distance
// and radial rate with its own four unknowns fitted.
std::vector<Attributable> RangedStarts(const Problem& problem)
{
    const Attributable attributable =
        detail::AttributableAt(problem.Observations, problem.Epoch, std::numeric_limits<double>::infinity());
    std::vector<detail::RangedOrbit> ranged = detail::RefinedTrials(problem, attributable, 30, 9);
    std::sort(ranged.begin(), ranged.end(),
              [](const detail::RangedOrbit& a, const detail::RangedOrbit& b) { return a.ChiSquare < b.ChiSquare; });
    std::vector<Attributable> starts;
    for (std::size_t k = 0; k < std::min<std::size_t>(ranged.size(), 4); ++k)
        starts.push_back(ranged[k].Unknowns);
    return starts;
}

// How well an orbit fits every observation, outliers and all, each
// observation's chi^2 clipped at 25 (5 sigma): fits that set aside
// different observations compare fairly.
double ClippedChiSquare(const Problem& problem, const Attributable& unknowns)
{
    double sum = 0;
    for (const double value : ChiSquares(problem, unknowns))
        sum += std::min(value, 25.0);
    return sum;
}

struct Scored {
    Solution Best;
    double Score;
};

// The best converged fit of all six unknowns from the starts given.
std::optional<Scored> BestOf(const Problem& problem, const std::vector<Attributable>& starts)
{
    std::optional<Scored> best;
    for (const Attributable& start : starts) {
        Solution solution = RefineWithRejection(problem, start, 6);
        if (!solution.Fit.Converged)
            continue;
        const double score = ClippedChiSquare(problem, solution.Fit.Unknowns);
        if (!best || score < best->Score)
            best = Scored{std::move(solution), score};
    }
    return best;
}

// The grown arc's fit, or the ranging's when that one fits better: a
// start carried over from a shorter arc may lead to a false minimum.
std::optional<Scored> BestFrom(const Problem& problem, const std::optional<Attributable>& start)
{
    std::optional<Scored> best;
    if (start)
        best = BestOf(problem, {*start});
    // Clipped chi^2 of 12 an observation: half of them near the clip.
    if (!best || best->Score > 12.0 * static_cast<double>(problem.Observations.size())) {
        std::optional<Scored> ranged = BestOf(problem, RangedStarts(problem));
        if (ranged && (!best || ranged->Score < best->Score))
            best = std::move(ranged);
    }
    return best;
}

// An arc of more than one night, fitted as it grows from the epoch outward:
// the observations of the epoch's own night or nights first, then further
// and further ones, each fit starting the next. A long arc fitted at once
// from a start read off one night rarely converges; a growing one stays in
// reach of the minimum at each step.
FittedOrbit FitLongArc(const std::vector<Observed>& observations, double epoch, const Vantage& seen,
                       const Attributable& attributable)
{
    constexpr double kReaches[] = {0.6, 2, 6, 20, 60, 200, 600, 2000, 6000};
    std::optional<Attributable> start;
    std::size_t fitted = 0;
    for (const double reach : kReaches) {
        const std::vector<Observed> near = Within(observations, epoch, reach);
        if (near.size() == fitted || near.size() < 3 || near.size() == observations.size())
            continue;
        fitted = near.size();
        const Problem problem{near, epoch, seen};
        if (Span(near) < kShortestFullArc) {
            try {
                start = FitShortArc(problem, attributable).Unknowns;
            } catch (const OrbitFailure&) {
                // An outlier among a few positions of one night: the longer arcs decide.
            }
            continue;
        }
        if (const std::optional<Scored> best = BestFrom(problem, start))
            start = best->Best.Fit.Unknowns;
    }
    const Problem problem{observations, epoch, seen};
    const std::optional<Scored> best = BestFrom(problem, start);
    if (!best)
        throw OrbitFailure("the least squares did not converge");
    FittedOrbit orbit;
    orbit.How = Determination::LeastSquares;
    Finish(problem, best->Best, 6, orbit);
    return orbit;
}

}  // namespace

FittedOrbit FitOrbit(const std::vector<Observed>& observations)
{
    if (observations.size() < kFewestObservations)
        throw OrbitFailure(std::to_string(observations.size()) +
                           (observations.size() == 1 ? " observation" : " observations") + "; an orbit needs " +
                           std::to_string(kFewestObservations) + " or more");
    const double epoch = EpochOf(observations);
    const Vantage seen = VantageAt(observations, epoch);
    const Attributable attributable = detail::AttributableAt(observations, epoch);
    const auto [first, last] = std::minmax_element(observations.begin(), observations.end(),
                                                   [](const Observed& a, const Observed& b) { return a.Tt < b.Tt; });
    FittedOrbit orbit;
    // Two positions a night or more apart tell a direction and no rate of
    // its own: nothing an orbit can stand on.
    if (observations.size() < 3 && last->Tt - first->Tt >= kShortestFullArc)
        throw OrbitFailure("2 observations " +
                           std::to_string(static_cast<long long>(std::lround(last->Tt - first->Tt))) +
                           " days apart; an orbit needs a third, or a tracklet of one night");
    if (last->Tt - first->Tt < kShortestFullArc) {
        orbit = FitShortArc({observations, epoch, seen}, attributable);
    } else {
        orbit = FitLongArc(observations, epoch, seen, attributable);
    }
    orbit.Epoch = epoch;
    orbit.Seen = seen;
    return orbit;
}

namespace {

// The place on the sky, ra times cos dec then dec, relative to a centre (radians).
void Offset(const Direction& direction, const Direction& centre, double& ra, double& dec)
{
    const SkyOffset offset = OffsetFrom(direction.RightAscension, direction.Declination, centre.RightAscension,
                                        centre.Declination, centre.Declination);
    ra = offset.East;
    dec = offset.North;
}

}  // namespace

Prediction PredictAt(const FittedOrbit& orbit, double tt, const Vector3& observer, bool withCovariance)
{
    const Direction nominal = DirectionAt(orbit.AtEpoch, orbit.Epoch, tt, observer);
    Prediction prediction{nominal.RightAscension, nominal.Declination, nominal.Distance, nominal.Heliocentric, 0, 0, 0};
    if (!withCovariance)
        return prediction;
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
    // The short arc's spread over the distances the ranging admits, scaled
    // down: the prior's populations are wider than the objects observers
    // follow, and the hold-out test (docs/holdout) found the real errors
    // about a twentieth of the raw spread.
    for (const SampledOrbit& sample : orbit.Samples) {
        double ra = 0, dec = 0;
        try {
            Offset(DirectionAt(sample.AtEpoch, orbit.Epoch, tt, observer), nominal, ra, dec);
        } catch (const std::domain_error&) {
            continue;
        }
        ra /= kArcsecond;
        dec /= kArcsecond;
        const double weight = sample.Weight * kSampleSpreadScale * kSampleSpreadScale;
        covariance[0][0] += weight * ra * ra;
        covariance[0][1] += weight * ra * dec;
        covariance[1][1] += weight * dec * dec;
    }
    prediction.VarianceRa = covariance[0][0];
    prediction.CovarianceRaDec = covariance[0][1];
    prediction.VarianceDec = covariance[1][1];
    return prediction;
}

}  // namespace trasel::orbit
