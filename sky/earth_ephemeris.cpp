#include "sky/earth_ephemeris.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace trasel::sky::detail {

const EarthState& EarthEphemeris::Node(std::int64_t day)
{
    if (const auto found = nodes_.find(day); found != nodes_.end())
        return found->second;
    if (nodes_.size() >= kMostDays)
        nodes_.clear();  // a run over thousands of days: start again
    EarthState state{};
    eraEpv00(ERFA_DJ00, static_cast<double>(day), state.Heliocentric, state.Barycentric);
    return nodes_.emplace(day, state).first->second;
}

EarthState EarthEphemeris::At(double tt1, double tt2)
{
    // Days from J2000.0: the node below and the fraction of the day past it.
    const double sinceJ2000 = (tt1 - ERFA_DJ00) + tt2;
    const double below = std::floor(sinceJ2000);
    const double u = sinceJ2000 - below;
    const auto day = static_cast<std::int64_t>(below);
    const EarthState start = Node(day);  // copied: the next call may clear the map
    const EarthState& end = Node(day + 1);

    // Cubic Hermite basis on a one-day step (velocities are per day).
    const double u2 = u * u, u3 = u2 * u;
    const double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    const double d00 = 6 * u2 - 6 * u, d10 = 3 * u2 - 4 * u + 1, d01 = -6 * u2 + 6 * u, d11 = 3 * u2 - 2 * u;
    EarthState state{};
    const auto blend = [&](const double(&a)[2][3], const double(&b)[2][3], double(&out)[2][3]) {
        for (int k = 0; k < 3; ++k) {
            out[0][k] = h00 * a[0][k] + h10 * a[1][k] + h01 * b[0][k] + h11 * b[1][k];
            out[1][k] = d00 * a[0][k] + d10 * a[1][k] + d01 * b[0][k] + d11 * b[1][k];
        }
    };
    blend(start.Heliocentric, end.Heliocentric, state.Heliocentric);
    blend(start.Barycentric, end.Barycentric, state.Barycentric);
    return state;
}

}  // namespace trasel::sky::detail
