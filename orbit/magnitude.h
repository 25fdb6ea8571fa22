// An asteroid's brightness: the absolute magnitude H fitted to the records'
// magnitudes with the orbit's distances and phase angles, and the V
// magnitude it predicts, by the H, G system of Bowell et al. (1989) with
// G = 0.15.
#pragma once

#include <optional>

namespace trasel::orbit {

inline constexpr double kSlopeParameter = 0.15;  // G

// The correction from a record's band (column 71) to V, as the Minor
// Planet Center adds it: R +0.4, B -0.8, g -0.35, ...; a blank band is an
// old photographic (B) magnitude. Nothing for a band not known.
std::optional<double> BandToV(char band);

// H from a V magnitude at distances r (Sun) and delta (observer), au, and
// the phase angle, degrees.
double AbsoluteMagnitude(double v, double r, double delta, double phaseDeg);

// V from H at those distances and phase angle.
double ApparentMagnitude(double h, double r, double delta, double phaseDeg);

}  // namespace trasel::orbit
