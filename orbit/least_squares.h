// Least squares on an attributable's first four or all six unknowns, by
// Levenberg and Marquardt's damped Gauss-Newton steps; internal to the
// orbit part.
#pragma once

#include <cstddef>
#include <vector>

#include "orbit/residual_model.h"
#include "orbit/small_matrix.h"

namespace trasel::orbit::detail {

struct Refined {
    Attributable Unknowns{};
    Matrix6 Normal{};  // J^T W J at the solution
    double ChiSquare = 0;
    bool Converged = false;
};

// mostIterations bounds the steps tried; a trial of the ranging needs few.
Refined Refine(const Problem& problem, const Attributable& start, std::size_t fitted, const std::vector<bool>& rejected,
               int mostIterations = 60);

// The derivatives of one observation's normalised residuals (ra, dec) with
// respect to the first `fitted` unknowns, by central differences.
void ResidualDerivatives(const Problem& problem, const Attributable& at, std::size_t fitted, std::size_t index,
                         double dRa[6], double dDec[6]);

// The step taken for each unknown's differences.
double DifferenceStep(const Attributable& at, std::size_t unknown);

}  // namespace trasel::orbit::detail
