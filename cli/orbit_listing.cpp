/*
 * Fits one orbit to the kept observations of a track when constructed, then answers from it for
 * any time asked. The constructor gathers the observations with their sites, runs the fit, fills
 * the summary and hands the fitted orbit to the ephemeris that PositionAt and Place query. A
 * failed fit leaves as a TraselError, so a finished object always has its ephemeris.
 */
#include "cli/orbit_listing.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "orbit/orbit_fit.h"

namespace trasel::cli {

OrbitListing::OrbitListing(const TrackAccumulator& track, const std::vector<orbit::SiteNote>& sites,
                           const ObserverOptions& options)
{
    std::vector<orbit::Kept> kept;
    kept.reserve(track.KeptCount());
    track.ForEachKept([&](const Observation& observation, std::string_view station) {
        // Taken before the push, so it is this observation's own position, the one its site note
        // has in sites. If sites is shorter, a default note stands in.
        const std::size_t index = kept.size();
        kept.push_back({observation, std::string(station), index < sites.size() ? sites[index] : orbit::SiteNote{}});
    });
    try {
        sky::ObserverPlaces places;
        // options.StationCodes must be set, as it is dereferenced unchecked.
        const std::vector<orbit::Observed> observed =
            orbit::ObservedOf(kept, *options.StationCodes, static_cast<double>(options.Extras.Sigma), places, dubious_);
        orbit::FittedOrbit fitted = orbit::FitOrbit(observed);
        summary_.Elements = orbit::ElementsOf(fitted.AtEpoch, fitted.Epoch);
        summary_.How = fitted.How;
        summary_.RmsArcsec = fitted.RmsArcsec;
        summary_.AbsoluteMagnitude = fitted.AbsoluteMagnitude;
        summary_.Observations = observed.size();
        summary_.Rejected = fitted.RejectedCount;
        // Pairs by index, so the fit has to return one residual for each kept observation,
        // rejected ones included.
        for (std::size_t i = 0; i < kept.size(); ++i)
            summary_.Residuals.push_back({kept[i].Reading.Time, kept[i].Station, fitted.Residuals[i]});
        const sky::ObserverSite site =
            options.Station ? sky::ObserverSite::Of(*options.Station) : sky::ObserverSite::Geocentre();
        // Moves the fitted orbit away, so everything the summary needs must be copied before this.
        ephemeris_ = std::make_unique<orbit::OrbitEphemeris>(std::move(fitted), site);
    } catch (const orbit::OrbitFailure& failure) {
        throw TraselError(std::string("no orbit could be fitted: ") + failure.what());
    } catch (const std::domain_error& failure) {
        // An orbit of the search that could not be carried to a time.
        throw TraselError(std::string("no orbit could be fitted: ") + failure.what());
    }
}

SkyPosition OrbitListing::PositionAt(DateTimeValue utc)
{
    const orbit::EphemerisPoint point = ephemeris_->At(utc, false);
    return {point.RightAscension, point.Declination};
}

RowExtras OrbitListing::Place(ListingRow& row, const ObserverExtras& extras, sky::StationSky* sky)
{
    // The variances are requested only when the row will show them.
    const orbit::EphemerisPoint point = ephemeris_->At(row.Time, extras.Uncertainty);
    // Once set it stays set, so the answer of TimeScaleDubious is complete only after the last row
    // is placed.
    dubious_ = dubious_ || point.TimeScaleDubious;
    PlaceRow(row, {point.RightAscension, point.Declination});
    RowExtras result;
    if (extras.Rates) {
        const orbit::SkyRates rates = ephemeris_->RatesAt(row.Time);
        // East comes first and north second, so the angle runs from north through east. Motion due
        // west gives -90, which the next step turns into 270.
        long double angle =
            std::atan2(static_cast<long double>(rates.RaCosDec), rates.Dec) * 180.0L / std::numbers::pi_v<long double>;
        if (angle < 0)
            angle += 360;
        result.Rates = analysis::MotionRates{rates.RaCosDec, rates.Dec, angle};
    }
    if (extras.Uncertainty)
        result.Uncertainty = analysis::FromCovariance(point.VarianceRa, point.VarianceDec, point.CovarianceRaDec);
    if (sky != nullptr)
        result.Station = sky->View(row.Time, point.RightAscension, point.Declination);
    // The geometry is filled in regardless; this flag says whether to show it.
    result.ShowGeometry = extras.Geometry;
    result.Geometry =
        OrbitGeometry{point.Delta, point.SunDistance, point.Elongation, point.PhaseAngle, point.Magnitude};
    return result;
}

}  // namespace trasel::cli
