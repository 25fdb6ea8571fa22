// The members of the JSON document that the run writes a piece at a time.
#pragma once

#include <optional>

#include "cli/observer/json_stream.h"
#include "cli/observer/observer.h"

namespace trasel::observer {

// designation, observations, fit, speed, start and stepDays.
void WriteObjectHead(JsonStream& json, std::string_view designation, std::size_t observations, const MotionFit& fit,
                     double speed, const RunStart& start);

// One element of "rows", with its "station" member when view is given.
nlohmann::ordered_json RowJson(const ListingRow& row, const MotionFit& fit, const ObserverExtras& extras,
                               const FitSpread* spread, const StationView* view = nullptr);

nlohmann::ordered_json ResidualsJson(const ResidualSummary& residuals);
nlohmann::ordered_json UncertaintyJson(const ObserverExtras& extras, const FitSpread& spread);

// {"message": ..., "line": N, "columns": [first, last]}; line and columns
// only where a record's field failed.
nlohmann::ordered_json ErrorJson(std::string_view message, const std::optional<FieldLocation>& where);

}  // namespace trasel::observer
