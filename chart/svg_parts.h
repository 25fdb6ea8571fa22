// The drawing pieces of the chart: SVG elements as text, and a panel, the
// framed picture of one stretch of sky at one scale.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/layout.h"

namespace trasel::chart {

inline constexpr long double kLabelFont = 11, kGridFont = 10;

// "12.5": fixed decimals, whatever the C locale says.
std::string Num(long double value, int decimals = 1);

// Element text or an attribute value: UTF-8 (Latin-1 bytes converted),
// markup characters escaped, characters XML does not allow shown as "?".
std::string XmlText(std::string_view text);

std::string Text(long double x, long double y, std::string_view text, std::string_view anchor = "start",
                 std::string_view extra = "");
std::string Line(long double x1, long double y1, long double x2, long double y2, std::string_view extra = "");

// "09/01/2011 06:00:00" -> "09/01 06:00"; withYear keeps "09/01/2011",
// withoutTime drops " 06:00".
std::string ShortTime(std::string_view timeText, bool withYear, bool withoutTime);

// The text in lines no wider than width (TextWidth at fontSize), broken at
// spaces; a word wider than that stands on a line of its own.
std::vector<std::string> Wrap(std::string_view text, long double width, long double fontSize);

// "12.3°", "45.0'", "12\"": an angle given in arcseconds, in its largest
// whole unit.
std::string AngleText(long double arcseconds);

// One panel: a frame on the page and the sky mapped into it, east to the
// left and north up at the frame's centre, one scale for both directions.
struct Panel {
    PageBox Frame;
    SkyPosition Centre;
    long double Scale = 1;  // pixels per arcsecond
    long double OriginX = 0, OriginY = 0;
    std::string Id;

    PlanePoint Plane(const SkyPosition& p) const { return ProjectOnSky(Centre, p); }
    long double X(const PlanePoint& p) const { return OriginX - p.East * Scale; }
    long double Y(const PlanePoint& p) const { return OriginY - p.North * Scale; }
    PlanePoint PlaneAt(long double x, long double y) const { return {(OriginX - x) / Scale, (OriginY - y) / Scale}; }
};

// The middle of a set of sky positions: halfway between the extremes of
// right ascension (each taken within 180 degrees of the first position's)
// and of declination.
SkyPosition MiddleOf(const std::vector<SkyPosition>& positions);

// A panel about centre in which bounds (plane arcseconds about centre),
// at least 10" across, fill the frame less a margin.
Panel FitPanel(const PageBox& frame, const SkyPosition& centre, const PlaneBounds& bounds, std::string id);

// The grid lines (clipped to the frame) and their labels on the frame's
// bottom (right ascension) and left (declination) edges.
std::string Grid(const Panel& panel);

// A scale bar under the panel: a round number of degrees, arcminutes or
// arcseconds (1, 2 or 5 times a power of ten) at most a quarter of its width.
std::string ScaleBar(const Panel& panel, long double y);

// ------------------------------------------------------------- a panel

inline SkyPosition Sky(const ChartPoint& p)
{
    return {p.RightAscension, p.Declination};
}

// A finite declination within -90..+90 and a finite right ascension.
bool OnTheSky(const ChartPoint& p);

// The row's sigma when it can be drawn: finite and not negative.
std::optional<ChartSigma> UsableSigma(const ChartRow& row);

// "dd/mm/yyyy hh:mm:ss", or "" for a time outside the calendar.
std::string ObservationTimeText(DateTimeValue time);

// What one panel shows.
struct PanelContent {
    std::vector<ChartPoint> Observations;
    std::vector<ChartPoint> Line;   // the fitted line, in time order
    std::vector<std::size_t> Rows;  // indices of the input's rows
    std::string Title;
};

std::vector<SkyPosition> PositionsOf(const PanelContent& content, const ChartInput& input);

// The box of the content about a centre: observations, line and rows, and
// the ellipses up to the size of the rows' own spread (a larger ellipse is
// cut by the frame rather than shrinking the picture to nothing).
PlaneBounds BoundsOf(const PanelContent& content, const ChartInput& input, const SkyPosition& centre);

// The panel's group: frame, grid, ellipses, line, markers, time labels
// (first and last row, earliest and latest observation, then rows at round
// spans of time; none overlapping) and scale bar.
std::string DrawPanel(const Panel& panel, const PanelContent& content, const ChartInput& input);

}  // namespace trasel::chart
