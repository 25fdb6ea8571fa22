#include "orbit/two_body.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace trasel::orbit {

Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}
Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
Vector3 operator*(double k, const Vector3& a)
{
    return {k * a.X, k * a.Y, k * a.Z};
}
double Dot(const Vector3& a, const Vector3& b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Norm(const Vector3& a)
{
    return std::sqrt(Dot(a, a));
}

namespace {

// Stumpff's functions c2(z) = (1 - cos sqrt z) / z and c3(z) =
// (sqrt z - sin sqrt z) / sqrt z^3, by their series near 0.
void Stumpff(double z, double& c2, double& c3)
{
    if (std::fabs(z) < 1e-3) {
        c2 = 1.0 / 2 - z / 24 + z * z / 720 - z * z * z / 40320;
        c3 = 1.0 / 6 - z / 120 + z * z / 5040 - z * z * z / 362880;
    } else if (z > 0) {
        const double s = std::sqrt(z);
        c2 = (1 - std::cos(s)) / z;
        c3 = (s - std::sin(s)) / (s * z);
    } else {
        const double s = std::sqrt(-z);
        c2 = (std::cosh(s) - 1) / -z;
        c3 = (std::sinh(s) - s) / (s * -z);
    }
}

// The root of Kepler's equation F(x) = 0 (F rising, its derivative the
// radius) by Newton's steps kept inside a bracket, found first by doubling
// from 0 on the side of dt. The slow, sure way, for what Newton alone does
// not settle.
template <typename Kepler>
double SolveBracketed(const Kepler& kepler, double dt, double guess)
{
    double radius = 0, c2 = 0, c3 = 0;
    double step = dt > 0 ? std::fabs(guess) + 1e-3 : -(std::fabs(guess) + 1e-3);
    if (!std::isfinite(step))
        step = dt > 0 ? 1e-3 : -1e-3;
    double bound = 0;
    for (int k = 0;; ++k) {
        bound += step;
        const double f = kepler(bound, radius, c2, c3);
        if (k == 200 || !std::isfinite(bound) || !std::isfinite(f))
            throw std::domain_error("the orbit cannot be carried over that time");
        if ((dt > 0 && f >= 0) || (dt < 0 && f <= 0))
            break;
        step *= 2;
    }
    double low = dt > 0 ? 0 : bound;
    double high = dt > 0 ? bound : 0;
    double x = guess > low && guess < high ? guess : (low + high) / 2;
    for (int k = 0; k < 100; ++k) {
        const double f = kepler(x, radius, c2, c3);
        if (f > 0)
            high = x;
        else
            low = x;
        double next = x - f / radius;
        if (!(next > low && next < high))
            next = (low + high) / 2;
        const double change = std::fabs(next - x);
        x = next;
        if (change <= 1e-15 * std::max(1.0, std::fabs(x)) || high - low <= 1e-15 * std::max(1.0, std::fabs(x)))
            break;
    }
    return x;
}

}  // namespace

State Propagate(const State& state, double dt)
{
    if (dt == 0)
        return state;
    const Vector3& r0 = state.Position;
    const Vector3& v0 = state.Velocity;
    const double r0n = Norm(r0);
    if (!(r0n > 0) || !std::isfinite(r0n) || !std::isfinite(Norm(v0)))
        throw std::domain_error("a state at the Sun's centre or not finite");
    const double sqrtMu = std::sqrt(kSunGm);
    const double sigma0 = Dot(r0, v0) / sqrtMu;
    const double alpha = 2 / r0n - Dot(v0, v0) / kSunGm;  // 1/a

    // Kepler's equation in the universal anomaly x: F(x) = sqrt(mu) dt, whose
    // derivative is the radius, always positive: F rises with x, and has one
    // root.
    const double target = sqrtMu * dt;
    const auto kepler = [&](double x, double& radius, double& c2, double& c3) {
        const double z = alpha * x * x;
        Stumpff(z, c2, c3);
        radius = x * x * c2 + sigma0 * x * (1 - z * c3) + r0n * (1 - z * c2);
        return sigma0 * x * x * c2 + (1 - alpha * r0n) * x * x * x * c3 + r0n * x - target;
    };
    double radius = 0, c2 = 0, c3 = 0;
    // x grows as sqrt(mu) dt / r at first: for the days of a listing,
    // Newton's steps from there settle in two or three.
    double x = dt * sqrtMu / r0n;
    bool settled = false;
    for (int k = 0; k < 12 && !settled; ++k) {
        const double next = x - kepler(x, radius, c2, c3) / radius;
        if (!std::isfinite(next))
            break;
        settled = std::fabs(next - x) <= 1e-15 * std::max(1.0, std::fabs(x));
        x = next;
    }
    if (!settled)
        x = SolveBracketed(kepler, dt, x);
    kepler(x, radius, c2, c3);
    const double f = 1 - x * x * c2 / r0n;
    const double g = dt - x * x * x * c3 / sqrtMu;
    const double fDot = sqrtMu / (radius * r0n) * x * (alpha * x * x * c3 - 1);
    const double gDot = 1 - x * x * c2 / radius;
    return {f * r0 + g * v0, fDot * r0 + gDot * v0};
}

}  // namespace trasel::orbit
