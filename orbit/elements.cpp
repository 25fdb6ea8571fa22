/*
 * Converts between an equatorial position and velocity and orbital elements referred to the
 * ecliptic, with the angles in degrees. ElementsOf turns the state to the ecliptic and reads the
 * orbit from its angular momentum and eccentricity vector. StateOf solves Kepler's equation,
 * builds the state in the orbit's plane and turns it back to the equator. It uses the elliptic
 * formulas, so it needs an eccentricity below 1, and it does not read the epoch: the state belongs
 * to the mean anomaly as given.
 */
#include "orbit/elements.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trasel::orbit {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

double Turned(double radians)
{
    // fmod keeps the sign of its first argument, so -30 degrees stays -30 here and becomes 330
    // below.
    double degrees = std::fmod(radians * kDegrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// A vector of the orbit's plane turned from the perihelion's axes (x to the
// perihelion, z along the angular momentum) to the ecliptic's.
Vector3 FromPerifocal(double x, double y, double node, double perihelion, double inclination)
{
    const double cO = std::cos(node), sO = std::sin(node), cw = std::cos(perihelion), sw = std::sin(perihelion);
    const double ci = std::cos(inclination), si = std::sin(inclination);
    return {(cO * cw - sO * sw * ci) * x + (-cO * sw - sO * cw * ci) * y,
            (sO * cw + cO * sw * ci) * x + (-sO * sw + cO * cw * ci) * y, (sw * si) * x + (cw * si) * y};
}

}  // namespace

Vector3 ToEcliptic(const Vector3& v)
{
    const double c = std::cos(kObliquityJ2000), s = std::sin(kObliquityJ2000);
    return {v.X, c * v.Y + s * v.Z, -s * v.Y + c * v.Z};
}

Vector3 ToEquatorial(const Vector3& v)
{
    const double c = std::cos(kObliquityJ2000), s = std::sin(kObliquityJ2000);
    return {v.X, c * v.Y - s * v.Z, s * v.Y + c * v.Z};
}

Elements ElementsOf(const State& state, double epoch)
{
    const Vector3 r = ToEcliptic(state.Position);
    const Vector3 v = ToEcliptic(state.Velocity);
    const double rn = Norm(r);
    const Vector3 h = Cross(r, v);
    const double hn = Norm(h);
    // This vector points to the perihelion and its length is the eccentricity.
    const Vector3 eVector = (1 / kSunGm) * ((Dot(v, v) - kSunGm / rn) * r - Dot(r, v) * v);
    const double e = Norm(eVector);

    Elements elements{};
    elements.Epoch = epoch;
    elements.Eccentricity = e;
    // From the orbital energy; it comes out negative for a hyperbola.
    elements.SemimajorAxis = 1 / (2 / rn - Dot(v, v) / kSunGm);
    // Taken from the angular momentum and not as a(1 - e), which would multiply a huge axis by a
    // tiny difference near e = 1.
    elements.PerihelionDistance = hn * hn / (kSunGm * (1 + e));
    // Rounding can carry the ratio just past 1, where acos would give NaN.
    const double inclination = std::acos(std::clamp(h.Z / hn, -1.0, 1.0));
    elements.Inclination = inclination * kDegrees;
    // The node and the perihelion measured in the orbit's plane; in the
    // ecliptic's plane the node is taken at 0, and a circle's perihelion at
    // the node.
    const Vector3 toNode = std::hypot(h.X, h.Y) > 1e-12 * hn ? Vector3{-h.Y, h.X, 0} : Vector3{1, 0, 0};
    const Vector3 across = (1 / hn) * Cross(h, toNode);  // in the plane, 90 degrees past the node
    const double node = std::atan2(toNode.Y, toNode.X);
    const double nodeNorm = Norm(toNode);
    const Vector3 toPerihelion = e > 1e-12 ? eVector : toNode;
    const double perihelion =
        std::atan2(Dot(toPerihelion, across) / Norm(across), Dot(toPerihelion, toNode) / nodeNorm);
    const Vector3 acrossPerihelion = Cross(h, toPerihelion);
    const double trueAnomaly =
        std::atan2(Dot(r, acrossPerihelion) / Norm(acrossPerihelion), Dot(r, toPerihelion) / Norm(toPerihelion));
    elements.AscendingNode = Turned(node);
    elements.ArgumentOfPerihelion = Turned(perihelion);
    if (e < 1) {
        // The half-angle form keeps the sign of the true anomaly. With e = 0.5 and a true anomaly
        // of 90 degrees, the eccentric anomaly is 60 degrees and the mean anomaly about 35.2.
        const double eccentric = 2 * std::atan(std::sqrt((1 - e) / (1 + e)) * std::tan(trueAnomaly / 2));
        elements.MeanAnomaly = Turned(eccentric - e * std::sin(eccentric));
    } else {
        const double hyperbolic = 2 * std::atanh(std::sqrt((e - 1) / (e + 1)) * std::tan(trueAnomaly / 2));
        // Not wrapped to 0..360: a hyperbola has no period, and a negative value means before
        // perihelion.
        elements.MeanAnomaly = (e * std::sinh(hyperbolic) - hyperbolic) * kDegrees;
    }
    return elements;
}

State StateOf(const Elements& elements)
{
    const double a = elements.SemimajorAxis, e = elements.Eccentricity;
    const double mean = elements.MeanAnomaly / kDegrees;
    // Newton's method starts at pi for a large eccentricity, because near perihelion the slope 1 -
    // e cos E is almost zero and a first step from there could land far off.
    double eccentric = e < 0.8 ? mean : std::numbers::pi;
    for (int k = 0; k < 50; ++k) {
        const double change = (eccentric - e * std::sin(eccentric) - mean) / (1 - e * std::cos(eccentric));
        eccentric -= change;
        if (std::fabs(change) < 1e-15)
            break;
    }
    const double n = std::sqrt(kSunGm / (a * a * a));
    const double cE = std::cos(eccentric), sE = std::sin(eccentric), root = std::sqrt(1 - e * e);
    const double node = elements.AscendingNode / kDegrees, perihelion = elements.ArgumentOfPerihelion / kDegrees;
    const double inclination = elements.Inclination / kDegrees;
    const Vector3 position = FromPerifocal(a * (cE - e), a * root * sE, node, perihelion, inclination);
    // The rate of the eccentric anomaly, n / (1 - e cos E), times the axis; the velocity is the
    // position differentiated with it.
    const double speed = n * a / (1 - e * cE);
    const Vector3 velocity = FromPerifocal(-speed * sE, speed * root * cE, node, perihelion, inclination);
    return {ToEquatorial(position), ToEquatorial(velocity)};
}

}  // namespace trasel::orbit
