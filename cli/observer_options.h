// The observer's options of trasel-cli, as the command line gives them to
// the run: the values already read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/uncertainty.h"
#include "ephemeris/ephemeris.h"
#include "sky/observatory_codes.h"
#include "sky/observing_night.h"

namespace trasel::cli {

// The numbers added to each row and after the listing.
struct ObserverExtras {
    bool Rates = false;                           // --rates
    bool Residuals = false;                       // --residuals
    bool Uncertainty = false;                     // --uncertainty
    long double Sigma = analysis::kDefaultSigma;  // --sigma, read
    bool Geometry = false;                        // --geometry (with --model orbit)
};

// What the rows are predicted from.
enum class PredictionModel {
    Line,   // the straight lines of right ascension and declination
    Orbit,  // an orbit about the Sun, seen from where each observer stood
};

struct ObserverOptions {
    PredictionModel Model = PredictionModel::Line;  // --model
    bool SkipNonPositions = false;                  // --skip-non-positions
    bool EachObject = false;                        // --each-object
    bool KeepGoing = false;                         // --keep-going
    bool FullPrecision = false;                     // --full-precision
    std::vector<std::string> Stations;              // --stations: only these codes; empty: all
    std::vector<std::string> ExcludedStations;      // --exclude-stations
    bool Json = false;                              // --format json
    std::string ChartPath;                          // --chart FILE.svg; empty: no chart
    std::string InputPath = "-";                    // the input, which a chart never overwrites
    ObserverExtras Extras;                          // --rates, --residuals, --uncertainty, --sigma
    std::optional<sky::Observatory> Station;        // --station CODE, found in the list
    // The code list --station read, kept for the space-ground warning;
    // null: that warning reads the installed list when it needs one.
    std::shared_ptr<const sky::ObservatoryList> StationCodes;
    sky::ObservingLimits Limits;  // --min-altitude, --max-sun-altitude, read
    bool OnlyObservable = false;  // --observable

    // Whether the fit's observations are kept: for the residuals, the
    // uncertainty and the chart.
    bool KeepsObservations() const
    {
        return Extras.Residuals || Extras.Uncertainty || !ChartPath.empty() || Model == PredictionModel::Orbit;
    }
    bool FitsOrbit() const { return Model == PredictionModel::Orbit; }
    RecordDigits Digits() const { return FullPrecision ? RecordDigits::Full : RecordDigits::Listing; }
};

}  // namespace trasel::cli
