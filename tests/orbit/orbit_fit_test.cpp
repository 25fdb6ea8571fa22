// The fit given positions made from a known orbit, with noise: it gives the
// orbit back within its own uncertainty, sets an outlier aside, says which
// way it was found, and names why when it cannot be found.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "orbit/elements.h"
#include "orbit/orbit_fit.h"
#include "orbit/sky_direction.h"

namespace trasel::orbit {
namespace {

constexpr double kArcsecond = std::numbers::pi / (180.0 * 3600.0);

// An Earth on a circle of 1 au in the ecliptic, from longitude 0 at t = 0.
Vector3 EarthAt(double t)
{
    const double angle = std::sqrt(kSunGm) * t;
    return ToEquatorial({std::cos(angle), std::sin(angle), 0});
}

Vector3 EarthVelocityAt(double t)
{
    const double k = std::sqrt(kSunGm), angle = k * t;
    return ToEquatorial({-k * std::sin(angle), k * std::cos(angle), 0});
}

// A main-belt orbit near opposition at t = 0.
const Elements kTruth{0, 2.6, 0.12, 8.0, 30.0, 60.0, 250.0, 0};

std::vector<Observed> Observe(const std::vector<double>& times, double noiseArcsec, unsigned seed)
{
    const State truth = StateOf(kTruth);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, noiseArcsec * kArcsecond);
    std::vector<Observed> observed;
    for (const double t : times) {
        const Direction direction = DirectionAt(truth, 0, t, EarthAt(t));
        Observed one{};
        one.Tt = t;
        one.Declination = direction.Declination + noise(random);
        one.RightAscension = direction.RightAscension + noise(random) / std::cos(direction.Declination);
        one.Observer = EarthAt(t);
        one.ObserverVelocity = EarthVelocityAt(t);
        one.SigmaRa = one.SigmaDec = 0.5 * kArcsecond;
        observed.push_back(one);
    }
    return observed;
}

// The orbit's prediction against the truth at t: the error per axis in
// units of the prediction's own sigma.
void ExpectWithinSigma(const FittedOrbit& orbit, double t, double most)
{
    const Prediction predicted = PredictAt(orbit, t, EarthAt(t));
    const Direction truth = DirectionAt(StateOf(kTruth), 0, t, EarthAt(t));
    const double errorRa = std::remainder(predicted.RightAscension - truth.RightAscension, 2 * std::numbers::pi) *
                           std::cos(truth.Declination) / kArcsecond;
    const double errorDec = (predicted.Declination - truth.Declination) / kArcsecond;
    ASSERT_GT(predicted.VarianceRa, 0);
    ASSERT_GT(predicted.VarianceDec, 0);
    EXPECT_LE(std::fabs(errorRa), most * std::sqrt(predicted.VarianceRa)) << "t = " << t;
    EXPECT_LE(std::fabs(errorDec), most * std::sqrt(predicted.VarianceDec)) << "t = " << t;
}

const std::vector<double> kThreeNights = {0, 0.02, 0.04, 1.0, 1.02, 1.04, 3.0, 3.02, 3.04};

TEST(OrbitFit, ThreeNightsGiveTheOrbitBackWithinItsSigma)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        const FittedOrbit orbit = FitOrbit(Observe(kThreeNights, 0.3, seed));
        EXPECT_EQ(orbit.How, Determination::LeastSquares);
        EXPECT_EQ(orbit.RejectedCount, 0u);
        EXPECT_LT(orbit.RmsArcsec, 0.6);
        ExpectWithinSigma(orbit, 2.0, 3);
        ExpectWithinSigma(orbit, 6.0, 3);
    }
}

// Thirty days fix the elements themselves.
TEST(OrbitFit, AMonthGivesTheElements)
{
    std::vector<double> times;
    for (int night = 0; night <= 30; night += 5)
        for (const double offset : {0.0, 0.03})
            times.push_back(night + offset);
    const FittedOrbit orbit = FitOrbit(Observe(times, 0.3, 7));
    const Elements elements = ElementsOf(orbit.AtEpoch, orbit.Epoch);
    EXPECT_NEAR(elements.SemimajorAxis, kTruth.SemimajorAxis, 0.01);
    EXPECT_NEAR(elements.Eccentricity, kTruth.Eccentricity, 0.005);
    EXPECT_NEAR(elements.Inclination, kTruth.Inclination, 0.05);
    EXPECT_NEAR(elements.AscendingNode, kTruth.AscendingNode, 0.2);
}

TEST(OrbitFit, SetsAnOutlierAside)
{
    std::vector<Observed> observed = Observe(kThreeNights, 0.3, 4);
    observed[4].Declination += 30 * kArcsecond;
    const FittedOrbit orbit = FitOrbit(observed);
    ASSERT_EQ(orbit.Residuals.size(), observed.size());
    for (std::size_t i = 0; i < observed.size(); ++i)
        EXPECT_EQ(orbit.Residuals[i].Rejected, i == 4) << i;
    EXPECT_EQ(orbit.RejectedCount, 1u);
    EXPECT_NEAR(orbit.Residuals[4].Dec, 30, 2);
    ExpectWithinSigma(orbit, 6.0, 3);
}

// One night's tracklet leaves the distance to the ranging; the orbit chosen
// is bound and fits the tracklet.
TEST(OrbitFit, OneTrackletIsAShortArc)
{
    const FittedOrbit orbit = FitOrbit(Observe({0, 0.015, 0.03, 0.045}, 0.2, 5));
    EXPECT_EQ(orbit.How, Determination::ShortArc);
    EXPECT_EQ(orbit.Fitted, 4u);
    EXPECT_FALSE(orbit.Samples.empty());
    EXPECT_LT(orbit.RmsArcsec, 0.5);
    EXPECT_LT(ElementsOf(orbit.AtEpoch, orbit.Epoch).Eccentricity, 1);
    // A day later the truth lies within the spread of the orbits the
    // ranging admits.
    ExpectWithinSigma(orbit, 1.0, 3);
}

// Two positions of one night: a short arc, whose spread still covers the
// truth a day on.
TEST(OrbitFit, TwoObservationsOfANightAreAShortArc)
{
    const FittedOrbit orbit = FitOrbit(Observe({0, 0.04}, 0.2, 6));
    EXPECT_EQ(orbit.How, Determination::ShortArc);
    ExpectWithinSigma(orbit, 1.0, 3);
}

TEST(OrbitFit, NamesWhyThereIsNoOrbit)
{
    struct Case {
        const char* Name;
        std::vector<Observed> Observations;
        const char* Why;
    };
    const std::vector<Observed> one = Observe({0}, 0, 1);
    const std::vector<Observed> twoNights = Observe({0, 3.2}, 0, 1);
    std::vector<Observed> oneTime = Observe({0, 0.02, 0.04}, 0, 1);
    for (Observed& one : oneTime)
        one.Tt = 0;
    const Case cases[] = {
        {"one observation", one, "1 observation; an orbit needs 2 or more"},
        {"two nights apart", twoNights,
         "2 observations 3 days apart; an orbit needs a third, or a tracklet of one night"},
        {"one time", oneTime, "the observations are all at one time: no motion can be fitted"},
    };
    for (const Case& c : cases) {
        try {
            FitOrbit(c.Observations);
            ADD_FAILURE() << c.Name << ": no failure";
        } catch (const OrbitFailure& failure) {
            EXPECT_STREQ(failure.what(), c.Why) << c.Name;
        }
    }
}

}  // namespace
}  // namespace trasel::orbit
