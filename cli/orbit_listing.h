// An object's orbit in a run of trasel-cli (--model orbit): fitted to the
// object's kept observations, each placed where its observer stood, then
// asked for each row's place and numbers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/observer_options.h"
#include "cli/row_extras.h"
#include "ephemeris/listing_rows.h"
#include "ephemeris/track_accumulator.h"
#include "orbit/observer_sites.h"
#include "orbit/orbit_ephemeris.h"

namespace trasel::cli {

// Each observation's residual against the orbit, for the table after the
// listing and the JSON.
struct OrbitResidualRow {
    DateTimeValue Time;
    std::string Station;
    orbit::ObservationResidual Residual;
};

// What is said of the orbit after the rows.
struct OrbitSummary {
    orbit::Elements Elements{};
    orbit::Determination How = orbit::Determination::LeastSquares;
    double RmsArcsec = 0;
    std::size_t Observations = 0;
    std::size_t Rejected = 0;
    std::optional<double> AbsoluteMagnitude;  // H, with G = 0.15
    std::vector<OrbitResidualRow> Residuals;
};

class OrbitListing {
public:
    // Fits the orbit; throws TraselError "no orbit could be fitted: why".
    // sites: beside each kept observation of the track, in order.
    OrbitListing(const TrackAccumulator& track, const std::vector<orbit::SiteNote>& sites,
                 const ObserverOptions& options);

    bool TimeScaleDubious() const { return dubious_; }
    double SpeedAfter(DateTimeValue utc) { return ephemeris_->SpeedAfter(utc); }
    SkyPosition PositionAt(DateTimeValue utc);
    // The row moved to the orbit's place, with the numbers the options ask
    // for. sky: the station's, with --station.
    RowExtras Place(ListingRow& row, const ObserverExtras& extras, sky::StationSky* sky);
    const OrbitSummary& Summary() const { return summary_; }

private:
    std::unique_ptr<orbit::OrbitEphemeris> ephemeris_;
    OrbitSummary summary_;
    bool dubious_ = false;
};

}  // namespace trasel::cli
