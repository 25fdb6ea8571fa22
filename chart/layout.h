// The pieces of the chart's layout, each testable alone: the grid's steps and
// texts, where the time labels go, which rows are drawn, and when the
// predictions get a panel of their own.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/geometry.h"
#include "chart/svg_chart.h"

namespace trasel::chart {

// ------------------------------------------------------------- projection

// The inverse of ProjectOnSky: the sky position at a point of the
// plane (arcseconds east and north of the centre). Right ascension comes
// back within 180 degrees of the centre's.
SkyPosition UnprojectFromSky(const SkyPosition& centre, const PlanePoint& point);

// A box on the plane of the sky, in arcseconds.
struct PlaneBounds {
    long double MinEast = 0, MaxEast = 0, MinNorth = 0, MaxNorth = 0;
    bool Empty = true;
    // Grows to take in the point and a box of these half-sizes around it.
    void Add(const PlanePoint& p, long double radiusEast = 0, long double radiusNorth = 0);
    long double Diagonal() const;
};

// How the chart is laid out, from the box of the observed arc and the box of
// the drawn rows on one plane:
// - Apart: the empty sky between the two boxes is wider than the larger of
//   them (its diagonal); one scale for both would shrink one of them to a
//   few pixels, so the arc and the predictions get a panel each.
// - Zoomed: not apart, but the rows' box is less than an eighth of the box
//   of everything (diagonals); the whole is shown beside a panel that zooms
//   on the rows, where their ellipses and times can be read.
// - Together: one panel.
enum class PanelLayout { Together, Apart, Zoomed };
PanelLayout ChoosePanels(const PlaneBounds& arc, const PlaneBounds& rows);

// --------------------------------------------------------------- the grid

// The declination grid's step, arcseconds: the smallest of 0.1, 0.2, 0.5,
// 1, 2, 5, 10, 15, 30" 1, 2, 5, 10, 15, 30' 1, 2, 5, 10, 15, 30 degrees with
// span / step <= most. 1000" across and 6 lines give 300" (5').
long double DecGridStep(long double spanArcsec, int most);

// The right ascension grid's step, seconds of time: the smallest of 0.01,
// 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30s 1, 2, 5, 10, 15, 20, 30m
// 1, 2, 3, 6h with span / step <= most.
long double RaGridStep(long double spanSeconds, int most);

// The multiples of step from low to high, both included: (-7, 12, 5) gives
// -5, 0, 5, 10.
std::vector<long double> GridValues(long double low, long double high, long double step);

// "23h19m", "0h05m30s", "2h00m00.5s": a right ascension (degrees, any turn)
// to the precision of the grid's step (seconds of time).
std::string RaGridText(long double degrees, long double stepSeconds);

// "+22°", "+22°30'", "-0°00'15\"", "+5°00'00.5\"": a declination (degrees)
// to the precision of the grid's step (arcseconds). UTF-8.
std::string DecGridText(long double degrees, long double stepArcsec);

// ------------------------------------------------------------- the labels

// A box on the page, in pixels, y downward.
struct PageBox {
    long double Left, Top, Right, Bottom;
    bool Overlaps(const PageBox& other) const;
    bool Inside(const PageBox& area) const;
};

struct LabelRequest {
    long double X, Y;           // the point labelled
    long double Width, Height;  // the text's box
};

// Greedy placement, in the order of the requests (the most wanted first):
// each label takes the first of eight places around its point (right, left,
// above, below and the corners, those nearest the preferred direction
// first), 5 pixels off and then one label height farther, whose box stays
// inside area and overlaps neither an obstacle nor a label placed before
// it. A label with no such place is dropped (nothing in its slot).
std::vector<std::optional<PageBox>> PlaceLabels(std::span<const LabelRequest> requests, const PageBox& area,
                                                std::span<const PageBox> obstacles, long double preferredDx,
                                                long double preferredDy);

// The width of a text at a font size: 0.65 em a character (DejaVu Sans's
// digits are 0.64 em; its ':', '/' and space narrower), a UTF-8 sequence
// counted once.
long double TextWidth(std::string_view text, long double fontSize);

// Every how many rows a time label is wanted, so that rows 0..rows-1 get at
// most maxLabels and the labelled times are round: the smallest stride whose
// span (stride x stepMinutes) is 1, 2, 5, 10, 15, 20 or 30 minutes, 1, 2, 3,
// 4, 6 or 12 hours, 1, 2, 3, 5, 7, 10, 14, 20 or 30 days, or a multiple of
// 30 days; failing that, LabelStride. Rows six hours apart, 21 of
// them and 9 labels: 4 (a label a day); 49 hourly rows: 6.
std::size_t TimeLabelStride(std::size_t rows, long double stepMinutes, std::size_t maxLabels);

// The rows in the order their labels are wanted: the first and the last row,
// then every stride-th row, those at coarser multiples of the stride first
// (0, 8, 4, 12, 2, 6, ... in units of the stride).
std::vector<std::size_t> LabelPriority(std::size_t rows, std::size_t stride);

// ------------------------------------------------------- which rows show

inline constexpr long double kFarthestRowDegrees = 90;

// Which rows the chart draws: those with a finite position, a declination
// within -90..+90, no more than 90 degrees from the middle of the observed
// arc on the sky and no more than half a turn (180 degrees) from it in right
// ascension as fitted (not reduced to 0..360: a straight line that goes
// round the pole again and again draws loops). Beyond those bounds a
// straight line in RA and Dec no longer describes any path on the sky.
struct RowClip {
    std::vector<bool> Drawn;
    std::size_t Hidden = 0;
    std::optional<std::size_t> FirstHidden, LastHidden;  // rows in listing order
};
RowClip ClipRows(std::span<const ChartRow> rows, const SkyPosition& arcMiddle);

}  // namespace trasel::chart
