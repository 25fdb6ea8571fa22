/*
 * Fits an attributable's unknowns to the observations by lowering chi^2 step by step. Refine has
 * Linearise work out chi^2, the normal matrix and the gradient at the current unknowns, solves the
 * damped system for a step, and keeps the trial only if chi^2 does not rise. Linearise takes its
 * derivatives from states displaced either way by DifferenceStep, and AddPrior adds to the same
 * sums when six unknowns are fitted. Steps, gradients and matrices all index the unknowns in the
 * order ToArray gives.
 */
#include "orbit/least_squares.h"

#include <cmath>
#include <stdexcept>

#include "orbit/population_prior.h"

namespace trasel::orbit::detail {

// Unknown 4's step follows the range down to a floor: 2e-6 at a range of 2, and 1e-10 for any
// range of 1e-4 or less. Code that divides a difference by 2h must ask for h at the same point its
// states were displaced from.
double DifferenceStep(const Attributable& at, std::size_t unknown)
{
    switch (unknown) {
    case 4:
        return 1e-6 * std::max(at.Range, 1e-4);
    case 5:
        return 1e-7;
    default:
        return 1e-8;
    }
}

namespace {

Attributable Moved(const Attributable& at, std::size_t unknown, double by)
{
    double values[6];
    ToArray(at, values);
    values[unknown] += by;
    return FromArray(values);
}

// The population prior as three more residuals, when all six unknowns are
// fitted: the maximum of the posterior rather than of the likelihood.
void AddPrior(const State& state, const State moved[], const Attributable& at, Matrix6& normal, Vector6& gradient,
              double& chiSquare)
{
    double residuals[3] = {10, 10, 10}, up[3] = {10, 10, 10}, down[3] = {10, 10, 10};
    double offset = 0, ignored = 0;
    PriorResiduals(state, residuals, offset);
    // The offset enters chi^2 alone; those of the displaced states are dropped, so the derivatives
    // come from the three residuals only.
    chiSquare += offset;
    double jacobian[3][kMostUnknowns] = {};
    for (std::size_t u = 0; u < 6; ++u) {
        PriorResiduals(moved[2 * u], up, ignored);
        PriorResiduals(moved[2 * u + 1], down, ignored);
        const double h = DifferenceStep(at, u);
        for (int row = 0; row < 3; ++row)
            jacobian[row][u] = (up[row] - down[row]) / (2 * h);
    }
    for (int row = 0; row < 3; ++row) {
        chiSquare += residuals[row] * residuals[row];
        for (std::size_t a = 0; a < 6; ++a) {
            // Subtracted, where Linearise adds: this jacobian is the residual's own, while
            // Linearise's is that of the computed place, of opposite sign. Either way gradient is
            // the right-hand side whose solution points downhill.
            gradient[a] -= jacobian[row][a] * residuals[row];
            for (std::size_t b = 0; b < 6; ++b)
                normal[a][b] += jacobian[row][a] * jacobian[row][b];
        }
    }
}

// Normalised residuals of every observation not rejected, and their
// derivatives; false when the orbit cannot be carried.
bool Linearise(const Problem& problem, const Attributable& at, std::size_t fitted, const std::vector<bool>& rejected,
               Matrix6& normal, Vector6& gradient, double& chiSquare)
{
    // The sums start afresh here. After a false return they may cover only some of the
    // observations and must not be used.
    normal = {};
    gradient = {};
    chiSquare = 0;
    State moved[2 * kMostUnknowns];
    // moved[2u] has unknown u raised by h and moved[2u + 1] has it lowered; the pairs are worked
    // out once and serve every observation.
    for (std::size_t u = 0; u < fitted; ++u) {
        const double h = DifferenceStep(at, u);
        moved[2 * u] = StateOf(Moved(at, u, h), problem.Seen);
        moved[2 * u + 1] = StateOf(Moved(at, u, -h), problem.Seen);
    }
    const State state = StateOf(at, problem.Seen);
    try {
        for (std::size_t i = 0; i < problem.Observations.size(); ++i) {
            if (rejected[i])
                continue;
            const Observed& observed = problem.Observations[i];
            double ra = 0, dec = 0, lightTime = 0;
            // The light time found for the undisplaced state is handed on to the residuals of all
            // the displaced ones below.
            SkyResidual(observed, state, problem.Epoch, ra, dec, &lightTime);
            const double rows[2] = {ra / observed.SigmaRa, dec / observed.SigmaDec};
            double jacobian[2][kMostUnknowns] = {};
            for (std::size_t u = 0; u < fitted; ++u) {
                double raUp = 0, decUp = 0, raDown = 0, decDown = 0;
                SkyResidualWithLightTime(observed, moved[2 * u], problem.Epoch, lightTime, raUp, decUp);
                SkyResidualWithLightTime(observed, moved[2 * u + 1], problem.Epoch, lightTime, raDown, decDown);
                const double h = DifferenceStep(at, u);
                // The derivative of the computed place is minus that of the residual.
                jacobian[0][u] = -(raUp - raDown) / (2 * h) / observed.SigmaRa;
                jacobian[1][u] = -(decUp - decDown) / (2 * h) / observed.SigmaDec;
            }
            for (int row = 0; row < 2; ++row) {
                chiSquare += rows[row] * rows[row];
                for (std::size_t a = 0; a < fitted; ++a) {
                    // Residual and derivative are both divided by sigma already, so plain products
                    // give the weighted sums.
                    gradient[a] += jacobian[row][a] * rows[row];
                    for (std::size_t b = 0; b < fitted; ++b)
                        normal[a][b] += jacobian[row][a] * jacobian[row][b];
                }
            }
        }
    } catch (const std::domain_error&) {
        return false;
    }
    // AddPrior reads all twelve displaced states, which are filled only when six unknowns are
    // fitted.
    if (fitted == 6)
        AddPrior(state, moved, at, normal, gradient, chiSquare);
    // A NaN or infinite chi^2 counts as failure, so Refine cannot accept such a trial.
    return std::isfinite(chiSquare);
}

}  // namespace

// Gives the derivatives of the computed place, hence the minus sign, in the residuals' own units:
// they are not divided by the sigmas. Entries from fitted onwards are left as the caller had them.
void ResidualDerivatives(const Problem& problem, const Attributable& at, std::size_t fitted, std::size_t index,
                         double dRa[6], double dDec[6])
{
    const Observed& observed = problem.Observations[index];
    for (std::size_t u = 0; u < fitted; ++u) {
        const double h = DifferenceStep(at, u);
        double raUp = 0, decUp = 0, raDown = 0, decDown = 0;
        SkyResidual(observed, StateOf(Moved(at, u, h), problem.Seen), problem.Epoch, raUp, decUp);
        SkyResidual(observed, StateOf(Moved(at, u, -h), problem.Seen), problem.Epoch, raDown, decDown);
        dRa[u] = -(raUp - raDown) / (2 * h);
        dDec[u] = -(decUp - decDown) / (2 * h);
    }
}

Refined Refine(const Problem& problem, const Attributable& start, std::size_t fitted, const std::vector<bool>& rejected,
               int mostIterations)
{
    Refined result;
    result.Unknowns = start;
    Vector6 gradient{};
    // A start that cannot be linearised is handed back unchanged, with Converged false.
    if (!Linearise(problem, start, fitted, rejected, result.Normal, gradient, result.ChiSquare))
        return result;
    double damping = 1e-3;
    // chi^2 ten steps back: an orbit the data hardly pin down creeps along
    // a valley floor by small gains, each above the threshold below.
    double tenStepsBack = result.ChiSquare;
    for (int iteration = 0; iteration < mostIterations; ++iteration) {
        // First reached at iteration 9, so a call with mostIterations below 10 never makes this
        // test. Rejected trials count as iterations too. A fall from 120.0 to 119.4 since the last
        // check, for instance, ends the fit.
        if (iteration % 10 == 9) {
            // Under one unit of chi^2 in ten steps: the unknowns moved by
            // less than their sigma, all ten steps together.
            if (tenStepsBack - result.ChiSquare <= 1.0) {
                result.Converged = true;
                return result;
            }
            tenStepsBack = result.ChiSquare;
        }
        // Only the copy is damped; result.Normal must stay J^T W J for the caller and for the next
        // try, which may use another damping.
        Matrix6 damped = result.Normal;
        for (std::size_t a = 0; a < fitted; ++a)
            damped[a][a] *= 1 + damping;
        Vector6 step{};
        // An unsolvable system uses up an iteration and is tried again with ten times the damping.
        // Giving up here leaves Converged false, unlike giving up on rejected trials below.
        if (!SolveSymmetric(damped, gradient, fitted, step)) {
            damping *= 10;
            if (damping > 1e12)
                return result;
            continue;
        }
        double values[6];
        ToArray(result.Unknowns, values);
        // With four unknowns fitted, values 4 and 5 keep what the start gave them.
        for (std::size_t a = 0; a < fitted; ++a)
            values[a] += step[a];
        const Attributable trial = FromArray(values);
        Matrix6 trialNormal{};
        Vector6 trialGradient{};
        double trialChiSquare = 0;
        // The order matters: a range of zero or less is turned away before Linearise is called. A
        // refused trial leaves the unknowns, matrix and gradient as they were, so the next try
        // starts from the same point.
        if (trial.Range > 0 &&
            Linearise(problem, trial, fitted, rejected, trialNormal, trialGradient, trialChiSquare) &&
            trialChiSquare <= result.ChiSquare) {
            // Never negative here. The limit it is held to below is 0.001 up to a chi^2 of 1000
            // and grows in proportion beyond: 0.005 at 5000.
            const double gain = result.ChiSquare - trialChiSquare;
            result.Unknowns = trial;
            result.Normal = trialNormal;
            gradient = trialGradient;
            result.ChiSquare = trialChiSquare;
            damping = std::max(damping / 10, 1e-9);
            // A thousandth of a unit of chi^2 is nothing a sigma would show.
            if (gain <= std::max(1e-3, 1e-6 * trialChiSquare)) {
                result.Converged = true;
                return result;
            }
        } else {
            damping *= 10;
            if (damping > 1e12) {
                // No step lowers chi^2 any further: a minimum to rounding.
                result.Converged = true;
                return result;
            }
        }
    }
    // Out of iterations: the unknowns are the best reached, but Converged stays false.
    return result;
}

}  // namespace trasel::orbit::detail
