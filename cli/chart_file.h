// The chart of an object as the run writes it: its input taken from the
// fitted track and the listing's rows, and the file it goes to.
#pragma once

#include <cstddef>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fitted_track.h"
#include "chart/svg_chart.h"
#include "cli/row_extras.h"

namespace trasel::cli {

// Why a chart may not be written to chartPath, or nothing: "-", the input
// file itself, a folder, anything else that is not a regular file (a pipe,
// a device), or an existing file that is not an SVG picture.
std::optional<std::string> ChartPathProblem(const std::string& chartPath, const std::string& inputPath);

// "chart.svg" and 2 give "chart-2.svg"; a name without an extension gets
// "-2" at its end.
std::string NumberedPath(const std::string& path, std::size_t number);

// The same for every FILE-N.svg that --each-object may write, judged
// before the run: each such file that exists beside chartPath.
std::optional<std::string> NumberedChartsProblem(const std::string& chartPath, const std::string& inputPath);

// A listing's row on the chart, with its 1-sigma ellipse when the row has one.
chart::ChartRow ChartRowOf(const ListingRow& row, const RowExtras& extras);

// A chart draws at most this many observations and about as many rows:
// more cannot be told apart on it, and none of them is held for it.
inline constexpr std::size_t kMostChartObservations = 5000;
inline constexpr std::int64_t kMostChartRows = 2000;

// The chart's input: the track's observations (every k-th beyond
// kMostChartObservations, with the earliest and the latest), its fitted line
// (or the arc given, an orbit's) sampled across the observed arc, the speed
// and the rows given, which are rowsInAll of the listing's rows.
chart::ChartInput ChartInputOf(const analysis::FittedTrack& track, double speed, std::vector<chart::ChartRow> rows,
                               std::size_t rowsInAll, const std::function<SkyPosition(DateTimeValue)>& arc = nullptr);

// Writes the text to the file at path, through a temporary file beside it
// renamed over it once whole; false when that fails, leaving the file at
// path as it was and no temporary file behind.
bool WriteFile(const std::string& path, const std::string& text);

}  // namespace trasel::cli
