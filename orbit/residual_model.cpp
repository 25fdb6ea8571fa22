/*
 * Scores a trial orbit against the observations: the place the orbit gives in the sky is taken
 * from the observed one, and the squares of the differences over their sigmas are summed. The two
 * residual functions share one subtraction and differ in whether the light time is iterated or
 * given. The sum builds the heliocentric state once from the unknowns and the vantage, then
 * carries it to the sampled observations.
 */
#include "orbit/residual_model.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "orbit/sky_direction.h"

namespace trasel::orbit::detail {

namespace {

// Observed minus computed, the observation's declination setting the scale.
void ResidualOf(const Observed& observed, const Direction& computed, double& ra, double& dec)
{
    const SkyOffset offset = OffsetFrom(observed.RightAscension, observed.Declination, computed.RightAscension,
                                        computed.Declination, observed.Declination);
    ra = offset.East;
    dec = offset.North;
}

}  // namespace

void SkyResidual(const Observed& observed, const State& atEpoch, double epoch, double& ra, double& dec,
                 double* lightTime)
{
    const Direction computed = DirectionAt(atEpoch, epoch, observed.Tt, observed.Observer);
    if (lightTime != nullptr)
        *lightTime = computed.Distance / kLightAuPerDay;
    ResidualOf(observed, computed, ra, dec);
}

void SkyResidualWithLightTime(const Observed& observed, const State& atEpoch, double epoch, double lightTime,
                              double& ra, double& dec)
{
    ResidualOf(observed, DirectionWithLightTime(atEpoch, epoch, observed.Tt, observed.Observer, lightTime), ra, dec);
}

double ChiSquare(const Problem& problem, const Attributable& unknowns, const std::vector<bool>& rejected,
                 std::size_t stride)
{
    const State state = StateOf(unknowns, problem.Seen);
    double sum = 0;
    try {
        // The stride must be at least 1, or the loop would not advance. Flags are looked up by the
        // observation's own index: a stride of 3 reads 0, 3, 6 of both lists.
        for (std::size_t i = 0; i < problem.Observations.size(); i += stride) {
            if (rejected[i])
                continue;
            const Observed& observed = problem.Observations[i];
            double ra = 0, dec = 0;
            SkyResidual(observed, state, problem.Epoch, ra, dec);
            sum += (ra / observed.SigmaRa) * (ra / observed.SigmaRa) +
                   (dec / observed.SigmaDec) * (dec / observed.SigmaDec);
        }
    } catch (const std::domain_error&) {
        return std::numeric_limits<double>::infinity();
    }
    // A NaN sum would compare false with everything; as infinity it ranks behind any finite chi^2.
    return std::isfinite(sum) ? sum : std::numeric_limits<double>::infinity();
}

}  // namespace trasel::orbit::detail
