// The few dense linear-algebra steps an orbit's least squares takes, on
// matrices of up to six unknowns: solving the normal equations and
// inverting them for the covariance.
#pragma once

#include <array>
#include <cstddef>

namespace trasel::orbit {

inline constexpr std::size_t kMostUnknowns = 6;
using Matrix6 = std::array<std::array<double, kMostUnknowns>, kMostUnknowns>;
using Vector6 = std::array<double, kMostUnknowns>;

// The inverse of the symmetric positive definite n x n corner of a, by
// Cholesky's factorisation after scaling by the diagonal; false when it is
// not positive definite (the unknowns are not all determined).
bool InvertSymmetric(const Matrix6& a, std::size_t n, Matrix6& inverse);

// x = a^-1 b for the same kind of matrix; false as above.
bool SolveSymmetric(const Matrix6& a, const Vector6& b, std::size_t n, Vector6& x);

}  // namespace trasel::orbit
