// Motion about the Sun alone: a heliocentric state (position in au,
// velocity in au/day, on the ICRS's equatorial axes) carried over a time by
// Kepler's laws, in universal variables, so that ellipses, parabolas and
// hyperbolas go alike.
#pragma once

namespace trasel::orbit {

// The Gaussian gravitational constant squared: the Sun's GM, au^3/day^2.
inline constexpr double kSunGm = 0.01720209895 * 0.01720209895;
// The speed of light, au/day.
inline constexpr double kLightAuPerDay = 173.1446326846693;

struct Vector3 {
    double X = 0, Y = 0, Z = 0;
};

struct State {
    Vector3 Position;  // au
    Vector3 Velocity;  // au/day
};

// The state dt days after the given one. A state that cannot be carried (at
// the Sun's centre, or a hyperbola too fast for the time) throws
// std::domain_error.
State Propagate(const State& state, double dt);

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(double k, const Vector3& a);
double Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
double Norm(const Vector3& a);

}  // namespace trasel::orbit
