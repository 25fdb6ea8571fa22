// The observer's numbers as text: the columns added to a row, their header,
// and the residuals' table after the listing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/residuals.h"
#include "cli/observer_options.h"
#include "cli/row_extras.h"

namespace trasel::cli {

// "+1.25", "-0.40", "+0.00": two decimals, always a sign.
std::string SignedText(long double value);

// "+1.25  -0.40  107.8": the three columns --rates adds to a row.
std::string RatesColumns(const analysis::MotionRates& rates);

// "0.52  0.48": the two columns --uncertainty adds to a row.
std::string UncertaintyColumns(const analysis::PositionUncertainty& uncertainty);

// "  +1.25  -0.40  107.8  0.52  0.48": the row's extra numbers as columns
// after its declination, the station's last.
std::string ExtraColumns(const RowExtras& extras);

// The names of those columns, in their order, each over the start of its
// column once indented by the width of a row's plain part; empty when no
// option adds any.
std::string ColumnNames(const ObserverOptions& options);

// The lines --residuals appends after the listing, warning included, each
// given to line as it is made.
void WriteResidualTable(const analysis::FittedTrack& track, const analysis::ResidualSummary& summary,
                        const std::function<void(const std::string& line)>& line);

}  // namespace trasel::cli
