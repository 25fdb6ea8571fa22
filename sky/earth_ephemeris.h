// The Earth's heliocentric and barycentric position and velocity, as
// ERFA's eraEpv00 gives them, interpolated between whole days of TT: a run
// that views hundreds of moments a few days long evaluates the series a few
// times instead of once a moment. Internal to the station's sky.
#pragma once

#include <cstdint>
#include <map>

namespace trasel::sky::detail {

struct EarthState {
    double Heliocentric[2][3];  // position (au) and velocity (au/day)
    double Barycentric[2][3];
};

class EarthEphemeris {
public:
    // The state at TT as a two-part Julian date. A cubic Hermite through
    // the positions and velocities at the whole days of TT (counted from
    // J2000.0) on either side: within 100 m and 4 mm/s of the series itself
    // (1900 to 2100), 0.0002" in a direction and 0.00001" in aberration.
    EarthState At(double tt1, double tt2);

private:
    static constexpr std::size_t kMostDays = 4096;
    const EarthState& Node(std::int64_t day);
    std::map<std::int64_t, EarthState> nodes_;
};

}  // namespace trasel::sky::detail
