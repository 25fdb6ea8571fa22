// The chart of one object as a self-contained SVG picture: the observations,
// the fitted line across them and the predicted positions on the sky, with
// a labelled grid, time labels that never overlap, and a second panel when
// the predictions lie far from the observed arc. It takes plain positions
// and texts and computes no position of its own.
//
//   svg_chart.h  what the chart is given (ChartInput) and SvgChart
// Its own files: geometry.h (the projection and the scales' steps),
// layout.h (grid, labels, panels) and svg_parts.h (the SVG elements).
#pragma once

#include "chart/svg_chart.h"
