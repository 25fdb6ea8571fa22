/*
 * Turns texts, sky positions and plane bounds into strings of SVG markup, the base on which a
 * framed picture of the sky is built. FitPanel fixes a scale and an origin, and the grid and the
 * scale bar then read these from the finished panel, so a panel must be fitted before either is
 * drawn. The grid first finds the stretch of sky the frame shows, samples lines of equal
 * declination and right ascension across it, and labels them where they cross the frame's edges.
 * The markup is returned as strings, and no state is kept between calls.
 */
#include "chart/svg_parts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "textconv/utf8_text.h"

namespace trasel::chart {

std::string Num(long double value, int decimals)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// Conversion to UTF-8 comes first, so the loop can work byte by byte: the bytes of a multi-byte
// character match no markup case and are copied through unchanged.
std::string XmlText(std::string_view text)
{
    const std::string utf8 = DesignationUtf8(text);
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // The cast matters where char is signed: bytes from 0x80 up would compare as negative
            // and be replaced. Tab is the one control kept, so a line break also becomes "?".
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                out += '?';  // C0 controls are not XML characters
            } else if (utf8.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < utf8.size() &&
                       (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
                out += '?';  // nor are U+FFFE and U+FFFF
                // Together with the loop's own step this passes all three bytes, so the character
                // leaves a single "?".
                i += 2;
            } else {
                out += c;
            }
        }
    }
    return out;
}

// The content is escaped here, but anchor and extra go into the tag as they are, so a caller must
// pass extra as ready attributes with their values already escaped.
std::string Text(long double x, long double y, std::string_view text, std::string_view anchor, std::string_view extra)
{
    std::string element = "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\"";
    // "start" is SVG's default anchor, so the attribute can be left out.
    if (anchor != "start")
        element += " text-anchor=\"" + std::string(anchor) + "\"";
    if (!extra.empty())
        element += " " + std::string(extra);
    return element + ">" + XmlText(text) + "</text>\n";
}

std::string Line(long double x1, long double y1, long double x2, long double y2, std::string_view extra)
{
    std::string element =
        "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) + "\"";
    if (!extra.empty())
        element += " " + std::string(extra);
    return element + "/>\n";
}

std::string ShortTime(std::string_view timeText, bool withYear, bool withoutTime)
{
    // The cuts below reach character 16 (11 + 5). A shorter text is returned whole, which also
    // keeps substr from throwing on a start past the end.
    if (timeText.size() < 16)
        return std::string(timeText);
    std::string text(timeText.substr(0, withYear ? 10 : 5));
    if (!withoutTime)
        text += " " + std::string(timeText.substr(11, 5));
    return text;
}

std::vector<std::string> Wrap(std::string_view text, long double width, long double fontSize)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // With <= a text ending in a space gets one more pass with an empty word, and an empty text
    // gets one pass that adds nothing, so the result is then an empty list.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        const std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        // The test for an empty line lets a word wider than the width through, and keeps an empty
        // line from being pushed before it.
        if (!line.empty() && TextWidth(longer, fontSize) > width) {
            lines.push_back(line);
            line = std::string(word);
        } else {
            line = longer;
        }
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string AngleText(long double arcseconds)
{
    // Both limits are inclusive: 5400 gives 1.5 degrees, 3600 gives 1.0 degrees, 90 gives 1.5
    // arcminutes, and 12 stays in arcseconds without decimals.
    if (arcseconds >= 3600)
        return Num(arcseconds / 3600, 1) + "\u00B0";
    if (arcseconds >= 60)
        return Num(arcseconds / 60, 1) + "'";
    return Num(arcseconds, 0) + "\"";
}

SkyPosition MiddleOf(const std::vector<SkyPosition>& positions)
{
    // front() below needs at least one position; an empty set gives 0, 0.
    if (positions.empty())
        return {0, 0};
    // Right ascensions taken within 180 degrees of the first, so that 359.9
    // and 0.1 have their middle at 0, not at 180.
    const long double reference = positions.front().RightAscension;
    long double raLow = reference, raHigh = reference;
    long double decLow = positions.front().Declination, decHigh = decLow;
    for (const SkyPosition& p : positions) {
        // std::remainder gives -180 to 180. With 359.9 as the reference, 0.1 becomes 359.9 + 0.2 =
        // 360.1, and the middle comes out as 360.0: the result is not brought back into 0..360.
        const long double ra =
            reference + std::remainder(static_cast<long double>(p.RightAscension) - reference, 360.0L);
        raLow = std::min(raLow, ra);
        raHigh = std::max(raHigh, ra);
        decLow = std::min<long double>(decLow, p.Declination);
        decHigh = std::max<long double>(decHigh, p.Declination);
    }
    return {static_cast<double>((raLow + raHigh) / 2), static_cast<double>((decLow + decHigh) / 2)};
}

Panel FitPanel(const PageBox& frame, const SkyPosition& centre, const PlaneBounds& bounds, std::string id)
{
    constexpr long double kMargin = 16, kSmallestSpan = 10;
    const long double width = frame.Right - frame.Left - 2 * kMargin;
    const long double height = frame.Bottom - frame.Top - 2 * kMargin;
    // The smallest span keeps a single point, whose bounds have no extent, from dividing by zero
    // and from being magnified without limit.
    const long double spanEast = std::max(bounds.MaxEast - bounds.MinEast, kSmallestSpan);
    const long double spanNorth = std::max(bounds.MaxNorth - bounds.MinNorth, kSmallestSpan);
    // The smaller of the two scales is taken so that the bounds fit in both directions; the other
    // direction is left with spare room.
    Panel panel{frame, centre, std::min(width / spanEast, height / spanNorth), 0, 0, std::move(id)};
    // Solves Panel::X for the origin that puts the middle of the bounds at the middle of the
    // frame. East runs to the left, hence the plus: with bounds of -10 to 30 east and a scale of
    // 2, the origin lies 20 pixels right of the middle.
    panel.OriginX = (frame.Left + frame.Right) / 2 + (bounds.MinEast + bounds.MaxEast) / 2 * panel.Scale;
    panel.OriginY = (frame.Top + frame.Bottom) / 2 + (bounds.MinNorth + bounds.MaxNorth) / 2 * panel.Scale;
    return panel;
}

namespace {

struct SkyRange {
    long double RaLow, RaHigh, DecLow, DecHigh;  // degrees; right ascension about the centre's
};

// What the frame shows: its edges taken back to the sky, and all of right
// ascension when a pole lies inside it.
SkyRange VisibleRange(const Panel& panel)
{
    // Starts from the centre and only widens from there.
    SkyRange range{panel.Centre.RightAscension, panel.Centre.RightAscension, panel.Centre.Declination,
                   panel.Centre.Declination};
    const PageBox& f = panel.Frame;
    constexpr int kSamples = 48;
    // The edges are sampled along their length, corners included, because they are curves on the
    // sky and an extreme declination can fall between two corners.
    for (int i = 0; i <= kSamples; ++i) {
        const long double t = static_cast<long double>(i) / kSamples;
        const long double x = f.Left + (f.Right - f.Left) * t, y = f.Top + (f.Bottom - f.Top) * t;
        for (const auto& [px, py] : {std::pair{x, f.Top}, {x, f.Bottom}, {f.Left, y}, {f.Right, y}}) {
            const SkyPosition sky = UnprojectFromSky(panel.Centre, panel.PlaneAt(px, py));
            range.RaLow = std::min<long double>(range.RaLow, sky.RightAscension);
            range.RaHigh = std::max<long double>(range.RaHigh, sky.RightAscension);
            range.DecLow = std::min<long double>(range.DecLow, sky.Declination);
            range.DecHigh = std::max<long double>(range.DecHigh, sky.Declination);
        }
    }
    // A pole inside the frame is an extreme that samples along the edges cannot find, so it is
    // tested by itself.
    for (const double pole : {90.0, -90.0}) {
        const PlanePoint p = panel.Plane({panel.Centre.RightAscension, pole});
        const long double x = panel.X(p), y = panel.Y(p);
        if (x >= f.Left && x <= f.Right && y >= f.Top && y <= f.Bottom) {
            (pole > 0 ? range.DecHigh : range.DecLow) = pole;
            // All meridians meet at the pole, so each of them can be seen; the full circle is kept
            // symmetric about the centre.
            range.RaLow = panel.Centre.RightAscension - 180;
            range.RaHigh = panel.Centre.RightAscension + 180;
        }
    }
    return range;
}

struct PagePoint {
    long double X, Y;
};

// Where a polyline first crosses the line x = at (vertical) or y = at,
// between low and high along the edge.
std::optional<long double> Crossing(const std::vector<PagePoint>& line, bool vertical, long double at, long double low,
                                    long double high)
{
    for (std::size_t i = 1; i < line.size(); ++i) {
        const long double a = vertical ? line[i - 1].X : line[i - 1].Y;
        const long double b = vertical ? line[i].X : line[i].Y;
        // A positive product means both ends lie on the same side of the edge. A segment parallel
        // to the edge is skipped too, as it would divide by zero below.
        if ((a - at) * (b - at) > 0 || a == b)
            continue;
        const long double t = (at - a) / (b - a);
        const long double along = vertical ? line[i - 1].Y + t * (line[i].Y - line[i - 1].Y)
                                           : line[i - 1].X + t * (line[i].X - line[i - 1].X);
        // The lines run on beyond the frame, so a crossing outside the edge's ends is passed over
        // and the search goes on.
        if (along >= low && along <= high)
            return along;
    }
    return std::nullopt;
}

}  // namespace

namespace {

// The grid's lines and labels as they are drawn: a label that would leave
// its area or overlap one already placed is left out.
struct GridDrawing {
    // Held by reference: the panel must outlive the drawing.
    const Panel& Target;
    std::string Lines, Labels;
    // Shared by the labels of both directions, so the declination labels, drawn first, keep their
    // place where two would collide.
    std::vector<PageBox> Taken;

    // A line of the sky sampled along t from 0 to 1, as points on the page.
    template <typename PositionAt>
    std::vector<PagePoint> Polyline(PositionAt positionAt) const
    {
        constexpr int kSamples = 64;
        std::vector<PagePoint> points;
        for (int i = 0; i <= kSamples; ++i) {
            const PlanePoint p = Target.Plane(positionAt(static_cast<long double>(i) / kSamples));
            points.push_back({Target.X(p), Target.Y(p)});
        }
        return points;
    }
    void AddLine(const std::vector<PagePoint>& points)
    {
        Lines += "<polyline points=\"";
        for (const PagePoint& p : points)
            Lines += Num(p.X) + "," + Num(p.Y) + " ";
        Lines += "\"/>\n";
    }
    void AddLabel(const PageBox& box, const PageBox& area, long double x, long double y, std::string_view text,
                  std::string_view anchor)
    {
        // A rejected label is not recorded, so it blocks no later one. Its line stays drawn.
        if (!box.Inside(area) ||
            std::any_of(Taken.begin(), Taken.end(), [&](const PageBox& other) { return box.Overlaps(other); }))
            return;
        Taken.push_back(box);
        Labels += Text(x, y, text, anchor);
    }
};

// Lines of equal declination, labelled left of the frame.
void DeclinationLines(GridDrawing& grid, const SkyRange& range)
{
    const PageBox& f = grid.Target.Frame;
    // The range is passed in arcseconds, with a count of one line per 60 pixels of height but at
    // least 2: a frame 300 pixels high asks for 5.
    const long double step =
        DecGridStep((range.DecHigh - range.DecLow) * 3600, std::max(2, static_cast<int>((f.Bottom - f.Top) / 60)));
    const PageBox leftOf{f.Left - 84, f.Top - 10, f.Left, f.Bottom + 10};
    for (const long double dec : GridValues(range.DecLow * 3600, range.DecHigh * 3600, step)) {
        const auto line = grid.Polyline([&](long double t) {
            return SkyPosition{static_cast<double>(range.RaLow + (range.RaHigh - range.RaLow) * t),
                               static_cast<double>(dec / 3600)};
        });
        grid.AddLine(line);
        // A line that misses the left edge is drawn without a label.
        if (const auto y = Crossing(line, true, f.Left, f.Top, f.Bottom)) {
            const std::string text = DecGridText(dec / 3600, step);
            const long double width = TextWidth(text, kGridFont);
            grid.AddLabel({f.Left - 4 - width, *y - 6, f.Left - 4, *y + 6}, leftOf, f.Left - 4, *y + 3.5L, text, "end");
        }
    }
}

// Lines of equal right ascension, labelled below the frame.
void RightAscensionLines(GridDrawing& grid, const SkyRange& range)
{
    const PageBox& f = grid.Target.Frame;
    // Right ascension is counted here in seconds of time, 240 to a degree (86400 / 360), so 15
    // degrees are 3600 seconds, one hour.
    const long double step =
        RaGridStep((range.RaHigh - range.RaLow) * 240, std::max(2, static_cast<int>((f.Right - f.Left) / 80)));
    const PageBox below{f.Left - 40, f.Bottom, f.Right + 40, f.Bottom + 20};
    // Keeps the sampled meridians from running past the poles.
    const long double decLow = std::max(-90.0L, range.DecLow), decHigh = std::min(90.0L, range.DecHigh);
    for (const long double raSeconds : GridValues(range.RaLow * 240, range.RaHigh * 240, step)) {
        const auto line = grid.Polyline([&](long double t) {
            return SkyPosition{static_cast<double>(raSeconds / 240),
                               static_cast<double>(decLow + (decHigh - decLow) * t)};
        });
        grid.AddLine(line);
        if (const auto x = Crossing(line, false, f.Bottom, f.Left, f.Right)) {
            const std::string text = RaGridText(raSeconds / 240, step);
            const long double width = TextWidth(text, kGridFont);
            grid.AddLabel({*x - width / 2, f.Bottom + 3, *x + width / 2, f.Bottom + 16}, below, *x, f.Bottom + 13, text,
                          "middle");
        }
    }
}

}  // namespace

std::string Grid(const Panel& panel)
{
    const SkyRange range = VisibleRange(panel);
    GridDrawing grid{panel, {}, {}, {}};
    DeclinationLines(grid, range);
    RightAscensionLines(grid, range);
    // The lines are clipped by reference: the document must define a clip path with the id "clip-"
    // plus the panel's Id. The labels stand outside the frame, so they go in a second group
    // without clipping.
    return "<g class=\"grid\" clip-path=\"url(#clip-" + panel.Id +
           ")\" fill=\"none\" stroke=\"#dddddd\" stroke-width=\"1\">\n" + grid.Lines +
           "</g>\n<g class=\"grid-labels\" fill=\"#666666\" font-size=\"" + Num(kGridFont, 0) + "\">\n" + grid.Labels +
           "</g>\n";
}

std::string ScaleBar(const Panel& panel, long double y)
{
    const long double width = panel.Frame.Right - panel.Frame.Left;
    // A round number of degrees, arcminutes or arcseconds.
    const long double limit = width / 4 / panel.Scale;
    const long double unit = limit >= 3600 ? 3600 : limit >= 60 ? 60 : 1;
    // For a frame 400 pixels wide at 0.5 pixels per arcsecond the limit is 200 arcseconds, or 3.33
    // arcminutes; this rounds down to 2, a bar of 120 arcseconds drawn 60 pixels long.
    const long double arcseconds = NiceLength(limit / unit) * unit;
    const long double x0 = panel.Frame.Left, x1 = x0 + arcseconds * panel.Scale;
    const std::string text = Num(arcseconds / unit, 0) + (unit == 3600 ? "\u00B0" : unit == 60 ? "'" : "\"");
    // The text is placed after the group closes, so that the group's stroke does not outline its
    // letters.
    return "<g class=\"scale\" stroke=\"black\" stroke-width=\"1.5\">\n" + Line(x0, y, x1, y) +
           Line(x0, y - 4, x0, y + 4) + Line(x1, y - 4, x1, y + 4) + "</g>\n" + Text(x1 + 6, y + 4, text);
}

}  // namespace trasel::chart
