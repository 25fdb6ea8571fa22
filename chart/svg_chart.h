// The chart of one object: the observations, the fitted line across them and
// the predicted positions on the sky, as a self-contained SVG picture.
//
// The chart takes plain positions and texts; it computes no position of its
// own. It draws a labelled right ascension / declination grid, labels the
// times of the rows without letting two labels overlap or leave the frame,
// opens a second panel on the predictions when they lie far from the
// observed arc (each panel at its own scale, so the 1-sigma ellipses show),
// and leaves out the rows that a straight line in RA and Dec cannot mean,
// saying so on the chart.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "textconv/textconv.h"

namespace trasel::chart {

// A position on the sky at a time.
struct ChartPoint {
    DateTimeValue Time;
    double RightAscension;  // degrees, as fitted: may lie outside 0..360
    double Declination;     // degrees
};

// The 1-sigma uncertainty ellipse of a predicted position.
struct ChartSigma {
    double Major;               // semi-major axis, arcseconds
    double Minor;               // semi-minor axis, arcseconds
    double PositionAngle = 90;  // of the major axis, degrees east of north
};

// A row of the listing.
struct ChartRow {
    ChartPoint Position;
    std::string TimeText;  // "dd/mm/yyyy hh:mm:ss", as the listing writes it
    std::optional<ChartSigma> Sigma;
};

struct ChartInput {
    std::string Designation;                    // as read: UTF-8 or Latin-1 bytes
    std::vector<ChartPoint> Observations;       // the fitted observations
    std::vector<ChartPoint> FittedArc;          // the fitted line across the observed arc, in time order; may be empty
    std::string FittedArcName = "fitted line";  // its name in the legend ("fitted orbit")
    std::vector<ChartRow> Rows;                 // in listing order
    std::optional<double> ApparentSpeed;        // "/min, shown in the caption
    // How many there were before some were left out to keep the chart
    // readable (0: as many as given); the chart says so when it is more.
    std::size_t ObservationsInAll = 0;
    std::size_t RowsInAll = 0;
};

// The SVG document, UTF-8. Rows whose declination lies outside -90..+90 (or
// is not a number), and rows more than 90 degrees from the middle of the
// observed arc on the sky or more than 180 degrees from it in right
// ascension, are not drawn; a note names the time from which on (or up to
// which) that is so.
std::string SvgChart(const ChartInput& input);

}  // namespace trasel::chart
