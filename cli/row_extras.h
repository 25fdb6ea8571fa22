// The numbers the observer's options add to a row, computed once and
// rendered alike by the text listing, the JSON document and the chart.
#pragma once

#include <optional>

#include "analysis/motion_rates.h"
#include "analysis/uncertainty.h"
#include "cli/observer_options.h"
#include "ephemeris/listing_rows.h"
#include "sky/station_sky.h"

namespace trasel::cli {

// Where an orbit puts the object: its distances and angles.
struct OrbitGeometry {
    double Delta;                     // au, from the observer
    double SunDistance;               // au, r
    double Elongation;                // degrees from the Sun
    double PhaseAngle;                // degrees, Sun-object-observer
    std::optional<double> Magnitude;  // V, where the records gave magnitudes
};

struct RowExtras {
    std::optional<analysis::MotionRates> Rates;                // --rates
    std::optional<analysis::PositionUncertainty> Uncertainty;  // --uncertainty
    std::optional<sky::StationView> Station;                   // --station
    std::optional<OrbitGeometry> Geometry;                     // --model orbit: in the JSON
    bool ShowGeometry = false;                                 // --geometry: as text columns too
};

// What the options ask of this row. spread is needed for the uncertainty
// only, the sky for the station only; the uncertainty is computed when a
// spread is given, so that a chart shows its ellipses.
RowExtras RowExtrasOf(const ListingRow& row, const MotionFit& fit, const ObserverExtras& extras,
                      const analysis::FitSpread* spread, sky::StationSky* sky);

}  // namespace trasel::cli
