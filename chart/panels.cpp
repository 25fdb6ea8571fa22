/*
 * Does the plane geometry behind the choice of panels: it turns plane points back into sky
 * positions, grows bounding boxes, compares the arc's box with the rows' box, and sorts out which
 * rows can be drawn. ChoosePanels needs both boxes measured on the same plane, or their gap means
 * nothing.
 */
#include "chart/layout.h"

#include <algorithm>
#include <cmath>

#include "anglemath/anglemath.h"

namespace trasel::chart {

SkyPosition UnprojectFromSky(const SkyPosition& centre, const PlanePoint& point)
{
    const long double toRadians = kDegToRad / 3600.0L;
    const long double east = point.East * toRadians, north = point.North * toRadians;
    const long double distance = std::hypot(east, north);
    const long double dec0 = centre.Declination * kDegToRad;
    // The formulas below divide by distance, so the centre itself is answered here.
    if (distance < 1e-15L)
        return centre;
    // Clamped because rounding could push the sine just past 1, where asin gives NaN.
    const long double sinDec = std::clamp(
        std::cos(distance) * std::sin(dec0) + north * std::sin(distance) * std::cos(dec0) / distance, -1.0L, 1.0L);
    const long double dRa = std::atan2(east * std::sin(distance), distance * std::cos(dec0) * std::cos(distance) -
                                                                      north * std::sin(dec0) * std::sin(distance));
    // Not reduced to 0..360: 20 degrees east of a centre at 350 comes back as 370.
    return {static_cast<double>(centre.RightAscension + dRa * kRadToDeg),
            static_cast<double>(std::asin(sinDec) * kRadToDeg)};
}

void PlaneBounds::Add(const PlanePoint& p, long double radiusEast, long double radiusNorth)
{
    // The first point replaces the zero extents, which would otherwise pull the origin into the
    // box.
    if (Empty) {
        MinEast = MaxEast = p.East;
        MinNorth = MaxNorth = p.North;
        Empty = false;
    }
    MinEast = std::min(MinEast, p.East - radiusEast);
    MaxEast = std::max(MaxEast, p.East + radiusEast);
    MinNorth = std::min(MinNorth, p.North - radiusNorth);
    MaxNorth = std::max(MaxNorth, p.North + radiusNorth);
}

long double PlaneBounds::Diagonal() const
{
    return Empty ? 0 : std::hypot(MaxEast - MinEast, MaxNorth - MinNorth);
}

PanelLayout ChoosePanels(const PlaneBounds& arc, const PlaneBounds& rows)
{
    if (arc.Empty || rows.Empty)
        return PanelLayout::Together;
    // Zero where the boxes overlap on this axis; otherwise one of the two differences is the
    // positive gap.
    const long double gapEast = std::max({0.0L, rows.MinEast - arc.MaxEast, arc.MinEast - rows.MaxEast});
    const long double gapNorth = std::max({0.0L, rows.MinNorth - arc.MaxNorth, arc.MinNorth - rows.MaxNorth});
    if (std::hypot(gapEast, gapNorth) > std::max(arc.Diagonal(), rows.Diagonal()))
        return PanelLayout::Apart;
    PlaneBounds all = arc;
    all.Add({rows.MinEast, rows.MinNorth});
    all.Add({rows.MaxEast, rows.MaxNorth});
    // With everything 1000" across, rows spanning less than 125" are zoomed.
    return rows.Diagonal() * 8 < all.Diagonal() ? PanelLayout::Zoomed : PanelLayout::Together;
}

RowClip ClipRows(std::span<const ChartRow> rows, const SkyPosition& arcMiddle)
{
    RowClip clip;
    clip.Drawn.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ChartPoint& p = rows[i].Position;
        bool drawn = std::isfinite(p.RightAscension) && std::isfinite(p.Declination) && std::fabs(p.Declination) <= 90;
        if (drawn) {
            const PlanePoint offset = ProjectOnSky(arcMiddle, {p.RightAscension, p.Declination});
            drawn = std::hypot(offset.East, offset.North) <= kFarthestRowDegrees * 3600 &&
                    std::fabs(static_cast<long double>(p.RightAscension) - arcMiddle.RightAscension) <= 180;
        }
        clip.Drawn[i] = drawn;
        if (!drawn) {
            ++clip.Hidden;
            // Both optionals are set exactly when Hidden is above zero, which ClipNote relies on
            // when it reads them. Drawn rows may lie between the two.
            if (!clip.FirstHidden)
                clip.FirstHidden = i;
            clip.LastHidden = i;
        }
    }
    return clip;
}

}  // namespace trasel::chart
