/*
 * Solves and inverts small symmetric positive definite systems through one shared factorisation.
 * The matrix is first scaled to a unit diagonal, factored, and then used in a forward and a
 * backward substitution; the callers put the scaling back into their results. Both public
 * functions give up before touching their output when the factorisation fails.
 */
#include "orbit/small_matrix.h"

#include <cmath>

namespace trasel::orbit {
namespace {

// The lower Cholesky factor of d a d, d = diag(1/sqrt(a_ii)); scale holds d.
bool Factor(const Matrix6& a, std::size_t n, Matrix6& lower, Vector6& scale)
{
    for (std::size_t i = 0; i < n; ++i) {
        // Written as a negated comparison so that a NaN on the diagonal is refused as well.
        if (!(a[i][i] > 0) || !std::isfinite(a[i][i]))
            return false;
        scale[i] = 1 / std::sqrt(a[i][i]);
    }
    lower = {};
    for (std::size_t j = 0; j < n; ++j) {
        double diagonal = a[j][j] * scale[j] * scale[j];
        for (std::size_t k = 0; k < j; ++k)
            diagonal -= lower[j][k] * lower[j][k];
        // A pivot lost to rounding: the matrix is singular for our purposes.
        if (!(diagonal > 1e-14))
            return false;
        lower[j][j] = std::sqrt(diagonal);
        for (std::size_t i = j + 1; i < n; ++i) {
            // Only the lower triangle of a is read, so the upper one may hold anything. Scaled
            // diagonals start at 1, which makes the pivot limit a relative one.
            double value = a[i][j] * scale[i] * scale[j];
            for (std::size_t k = 0; k < j; ++k)
                value -= lower[i][k] * lower[j][k];
            lower[i][j] = value / lower[j][j];
        }
    }
    return true;
}

void Substitute(const Matrix6& lower, std::size_t n, Vector6& v)
{
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < i; ++k)
            v[i] -= lower[i][k] * v[k];
        v[i] /= lower[i][i];
    }
    // The backward pass reads the lower factor as its transpose, hence lower[k][i]. The index is
    // unsigned, so it is tested before being decremented.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t k = i + 1; k < n; ++k)
            v[i] -= lower[k][i] * v[k];
        v[i] /= lower[i][i];
    }
}

}  // namespace

bool SolveSymmetric(const Matrix6& a, const Vector6& b, std::size_t n, Vector6& x)
{
    Matrix6 lower{};
    Vector6 scale{};
    if (!Factor(a, n, lower, scale))
        return false;
    x = {};
    // With d the scaling, a x = b becomes (d a d) y = d b and x = d y, so b is scaled here and the
    // solution again below.
    for (std::size_t i = 0; i < n; ++i)
        x[i] = b[i] * scale[i];
    Substitute(lower, n, x);
    for (std::size_t i = 0; i < n; ++i)
        x[i] *= scale[i];
    return true;
}

bool InvertSymmetric(const Matrix6& a, std::size_t n, Matrix6& inverse)
{
    Matrix6 lower{};
    Vector6 scale{};
    if (!Factor(a, n, lower, scale))
        return false;
    inverse = {};
    for (std::size_t j = 0; j < n; ++j) {
        Vector6 column{};
        column[j] = 1;
        Substitute(lower, n, column);
        // The inverse is d (d a d)^-1 d. For the 1 x 1 matrix 4, d is 0.5, the scaled inverse is
        // 1, and the result is 0.25.
        for (std::size_t i = 0; i < n; ++i)
            inverse[i][j] = column[i] * scale[i] * scale[j];
    }
    return true;
}

}  // namespace trasel::orbit
