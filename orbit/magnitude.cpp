/*
 * Converts between apparent and absolute magnitude by taking out or adding the same distance and
 * phase terms, and gives the correction that brings a band's magnitude to V.
 */
#include "orbit/magnitude.h"

#include <cmath>
#include <numbers>

namespace trasel::orbit {
namespace {

// -2.5 log10 of the phase function (1 - G) phi1 + G phi2.
double PhaseTerm(double phaseDeg)
{
    // Dividing by 360 rather than 180 halves the angle as well. The term is 0 at phase 0 and about
    // 3.18 magnitudes at 90 degrees, where t is 1.
    const double t = std::tan(phaseDeg * std::numbers::pi / 360.0);
    const double phi1 = std::exp(-3.33 * std::pow(t, 0.63));
    const double phi2 = std::exp(-1.87 * std::pow(t, 1.22));
    return -2.5 * std::log10((1 - kSlopeParameter) * phi1 + kSlopeParameter * phi2);
}

}  // namespace

// Case counts: 'R' gives 0.4 but 'r' 0.14.
std::optional<double> BandToV(char band)
{
    switch (band) {
    case 'V':
    case 'v':
        return 0.0;
    case ' ':
    case 'B':
        return -0.8;
    case 'U':
        return -1.3;
    case 'R':
    case 'C':
    case 'W':
        return 0.4;
    case 'I':
        return 0.8;
    case 'g':
        return -0.35;
    case 'r':
        return 0.14;
    case 'i':
        return 0.32;
    case 'z':
        return 0.26;
    case 'y':
        return 0.32;
    case 'G':
        return 0.28;
    case 'c':
        return -0.05;
    case 'o':
        return 0.33;
    case 'w':
        return -0.13;
    default:
        return std::nullopt;
    }
}

// With r 2.5 and delta 1.6 the distance term is 5 log10(4), about 3.01.
double AbsoluteMagnitude(double v, double r, double delta, double phaseDeg)
{
    return v - 5 * std::log10(r * delta) - PhaseTerm(phaseDeg);
}

double ApparentMagnitude(double h, double r, double delta, double phaseDeg)
{
    return h + 5 * std::log10(r * delta) + PhaseTerm(phaseDeg);
}

}  // namespace trasel::orbit
