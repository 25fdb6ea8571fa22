/*
 * Works out where a position stands in a station's sky, with its airmass and its relation to the
 * Sun and the Moon. ViewFrom builds a frame for a single call; StationSky converts the station's
 * place once and keeps frames by time. Both end in ViewAt, which only reads a finished frame.
 */
#include "sky/station_sky.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "sky/station_frame.h"

namespace trasel::sky {

const char* const kTimeScaleDubiousWarning =
    "warning: a time lies outside the years of ERFA's leap-second table; "
    "TT - UTC is estimated and the station's figures are less exact";

std::optional<double> KastenYoungAirmass(double altitudeDeg)
{
    // Written as a negation so that NaN gives no airmass either.
    if (!(altitudeDeg >= 0))
        return std::nullopt;
    return 1.0 / (std::sin(altitudeDeg * ERFA_DD2R) + 0.50572 * std::pow(altitudeDeg + 6.07995, -1.6364));
}

namespace {

StationView ViewAt(const detail::StationMoment& moment, double raDeg, double decDeg)
{
    const detail::HorizonPlace object = moment.Object(raDeg, decDeg);
    const detail::HorizonPlace moon = moment.Moon();
    // Azimuth and altitude serve as longitude and latitude on the sphere; the angle between two
    // directions is the same on any axes.
    const double separation = eraSeps(object.Azimuth * ERFA_DD2R, object.Altitude * ERFA_DD2R, moon.Azimuth * ERFA_DD2R,
                                      moon.Altitude * ERFA_DD2R);
    return {object.Altitude,       object.Azimuth,         KastenYoungAirmass(object.Altitude),
            moment.Sun().Altitude, separation * ERFA_DR2D, moment.MoonIllumination(),
            moment.Dubious()};
}

}  // namespace

StationView ViewFrom(const Observatory& station, DateTimeValue utc, double raDeg, double decDeg)
{
    detail::EarthEphemeris earth;
    return ViewAt(detail::StationMoment(detail::GeodeticOf(station), utc, earth), raDeg, decDeg);
}

struct StationSky::Moments {
    detail::GeodeticPlace Place;
    detail::EarthEphemeris Earth;
    // By the time's bits: the same double is the same moment.
    std::unordered_map<std::uint64_t, detail::StationMoment> Kept;
    std::optional<detail::StationMoment> Unkept;  // once Kept is full
};

StationSky::StationSky(const Observatory& station)
    : station_(station), moments_(std::make_unique<Moments>(Moments{detail::GeodeticOf(station), {}, {}, {}}))
{}

StationSky::~StationSky() = default;

const detail::StationMoment& StationSky::Moment(DateTimeValue utc)
{
    // Times that differ in the last bit get separate frames; there is no tolerance.
    const auto key = std::bit_cast<std::uint64_t>(utc);
    if (const auto found = moments_->Kept.find(key); found != moments_->Kept.end())
        return found->second;
    if (moments_->Kept.size() < kMostMoments)
        return moments_->Kept.try_emplace(key, moments_->Place, utc, moments_->Earth).first->second;
    // Replaces the frame held here before, so a reference to that one ends. Frames in Kept are
    // neither moved nor dropped as the map grows.
    return moments_->Unkept.emplace(moments_->Place, utc, moments_->Earth);
}

StationView StationSky::View(DateTimeValue utc, double raDeg, double decDeg)
{
    return ViewAt(Moment(utc), raDeg, decDeg);
}

}  // namespace trasel::sky
