// The members of the JSON document that the run writes a piece at a time.
#pragma once

#include <optional>

#include "analysis/residuals.h"
#include "analysis/uncertainty.h"
#include "cli/json_stream.h"
#include "cli/observer_options.h"
#include "cli/row_extras.h"
#include "ephemeris/listing_rows.h"

namespace trasel::cli {

// designation, observations, fit, speed, start and stepDays.
void WriteObjectHead(JsonStream& json, std::string_view designation, std::size_t observations, const MotionFit& fit,
                     double speed, const RunStart& start);

// One element of "rows", with the members of the extras it has.
nlohmann::ordered_json RowJson(const ListingRow& row, const RowExtras& extras);

// The "residuals" member, written as the residuals are made:
// {"observations": [{time, station, raCosDec, dec}...], rmsRaCosDec, rmsDec,
// rmsTotal, linear, and linearityNote when it is not judged linear}.
void WriteResidualsJson(JsonStream& json, const analysis::FittedTrack& track,
                        const analysis::ResidualSummary& residuals);
nlohmann::ordered_json UncertaintyJson(const ObserverExtras& extras, const analysis::FitSpread& spread);

// {"message": ..., "line": N, "columns": [first, last]}; line and columns
// only where a record's field failed.
nlohmann::ordered_json ErrorJson(std::string_view message, const std::optional<FieldLocation>& where);

}  // namespace trasel::cli
