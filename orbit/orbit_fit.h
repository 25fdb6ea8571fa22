// An orbit fitted to an object's measured positions, each seen from where
// its observer stood: an initial orbit by systematic ranging over the
// distance and its rate, then least squares with outliers set aside; and
// the orbit's prediction, with its uncertainty, for any observer and time.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "orbit/attributable.h"
#include "orbit/small_matrix.h"
#include "orbit/two_body.h"

namespace trasel::orbit {

struct Observed {
    double Tt;              // TT, days from J2000.0
    double RightAscension;  // radians, astrometric (ICRS)
    double Declination;     // radians
    Vector3 Observer;       // heliocentric, au
    Vector3 ObserverVelocity;
    double SigmaRa;                    // radians on the sky (ra times cos dec)
    double SigmaDec;                   // radians
    std::optional<double> MagnitudeV;  // the record's magnitude, turned to V
};

// Why no orbit could be fitted, in words for the observer.
class OrbitFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Determination {
    LeastSquares,  // all six unknowns fitted
    ShortArc,      // the distance and its rate chosen by ranging; four fitted
};

struct ObservationResidual {
    double Ra;   // observed minus orbit, arcseconds on the sky
    double Dec;  // arcseconds
    bool Rejected;
};

// An orbit drawn by the ranging, with its weight.
struct SampledOrbit {
    State AtEpoch;
    double Weight;
};

struct FittedOrbit {
    double Epoch = 0;  // TT, days from J2000.0
    State AtEpoch;
    Determination How = Determination::LeastSquares;
    Attributable Unknowns{};
    Vantage Seen{};                              // the observer at the epoch the unknowns refer to
    Matrix6 Covariance{};                        // of the unknowns fitted (the first 4 or all 6)
    std::size_t Fitted = 6;                      // how many unknowns were fitted
    std::vector<SampledOrbit> Samples;           // short arcs: the orbits the ranging admits
    std::vector<ObservationResidual> Residuals;  // in the order of the observations
    std::size_t RejectedCount = 0;
    double RmsArcsec = 0;  // over the observations kept
    // H, the median over the observations kept that hold a magnitude; none
    // when none does.
    std::optional<double> AbsoluteMagnitude;
};

inline constexpr std::size_t kFewestObservations = 2;

// Throws OrbitFailure naming why: fewer than kFewestObservations, two a
// night or more apart (two of one night are fitted as a short arc), all at
// one time, no orbit bound to the Sun that fits, no
// convergence.
FittedOrbit FitOrbit(const std::vector<Observed>& observations);

struct Prediction {
    double RightAscension;  // radians
    double Declination;     // radians
    double Distance;        // au, from the observer
    Vector3 Heliocentric;   // the object, au
    // The covariance of the position on the sky, arcseconds squared: ra
    // times cos dec, then dec.
    double VarianceRa, CovarianceRaDec, VarianceDec;
};

// Where the orbit puts the object at TT tt seen from the observer's place;
// its covariance only withCovariance (zero otherwise: the orbits it is
// carried by cost a dozen places and more).
Prediction PredictAt(const FittedOrbit& orbit, double tt, const Vector3& observer, bool withCovariance = true);

}  // namespace trasel::orbit
