// One panel of the chart: grid, ellipses, fitted line, markers and time
// labels of what it shows, at its own scale.
#include <algorithm>
#include <cmath>

#include "chart/svg_parts.h"

namespace trasel::chart {

bool OnTheSky(const ChartPoint& p)
{
    return std::isfinite(p.RightAscension) && std::isfinite(p.Declination) && std::fabs(p.Declination) <= 90;
}

std::optional<ChartSigma> UsableSigma(const ChartRow& row)
{
    if (row.Sigma && std::isfinite(row.Sigma->Major) && std::isfinite(row.Sigma->Minor) &&
        std::isfinite(row.Sigma->PositionAngle) && row.Sigma->Major >= 0 && row.Sigma->Minor >= 0)
        return row.Sigma;
    return std::nullopt;
}

std::vector<SkyPosition> PositionsOf(const PanelContent& content, const ChartInput& input)
{
    std::vector<SkyPosition> positions;
    for (const ChartPoint& p : content.Observations)
        positions.push_back(Sky(p));
    for (const ChartPoint& p : content.Line)
        positions.push_back(Sky(p));
    for (const std::size_t i : content.Rows)
        positions.push_back(Sky(input.Rows[i].Position));
    return positions;
}

PlaneBounds BoundsOf(const PanelContent& content, const ChartInput& input, const SkyPosition& centre)
{
    PlaneBounds points;
    for (const SkyPosition& p : PositionsOf(content, input))
        points.Add(ProjectOnSky(centre, p));
    PlaneBounds bounds = points;
    const long double largest = std::max(points.Diagonal(), 10.0L);
    for (const std::size_t i : content.Rows)
        if (const auto sigma = UsableSigma(input.Rows[i])) {
            // The larger axis both ways: the ellipse fits whatever its angle.
            const long double reach = std::min<long double>(std::max(sigma->Major, sigma->Minor), largest);
            bounds.Add(ProjectOnSky(centre, Sky(input.Rows[i].Position)), reach, reach);
        }
    return bounds;
}

namespace {

constexpr std::size_t kMostTimeLabels = 9;

// The angle on the page from east to the ellipse's first axis: the local
// east is not horizontal away from the centre of the panel.
long double EastAngle(const Panel& panel, const SkyPosition& p)
{
    const double step = p.Declination > 89 ? -1e-3 : 1e-3;
    const PlanePoint here = panel.Plane(p), north = panel.Plane({p.RightAscension, p.Declination + step});
    const long double dx = panel.X(north) - panel.X(here), dy = panel.Y(north) - panel.Y(here);
    const long double up = std::atan2(step > 0 ? dy : -dy, step > 0 ? dx : -dx);  // page direction of north
    return (up + 1.5707963267948966L) * 57.29577951308232L;  // east is north turned left by 90 on the page
}

struct TimeStyle {
    bool WithYear, WithoutTime;
};

// Labels carry the year when the texts of the panel span more than one, and
// drop the hour when every row has the same (a step of whole days).
TimeStyle StyleOf(const std::vector<std::string>& rowTexts, const std::vector<std::string>& observedTexts)
{
    TimeStyle style{false, rowTexts.size() > 1};
    const std::string* year = nullptr;
    for (const auto* texts : {&rowTexts, &observedTexts})
        for (const std::string& text : *texts) {
            if (text.size() < 16)
                continue;
            if (!year)
                year = &text;
            style.WithYear = style.WithYear || text.compare(6, 4, *year, 6, 4) != 0;
            if (texts == &rowTexts)
                style.WithoutTime = style.WithoutTime && text.compare(11, 5, rowTexts.front(), 11, 5) == 0;
        }
    return style;
}

}  // namespace

std::string ObservationTimeText(DateTimeValue time)
{
    try {
        return FormatDateTime("dd/mm/yyyy hh:mm:ss", time);
    } catch (const std::exception&) {
        return "";  // a time outside the calendar: no label
    }
}

namespace {

// Where a point of the sky falls on the page in this panel.
std::pair<long double, long double> PageAt(const Panel& panel, const ChartPoint& p)
{
    const PlanePoint plane = panel.Plane(Sky(p));
    return {panel.X(plane), panel.Y(plane)};
}

std::string ClipAttribute(const Panel& panel)
{
    return "clip-path=\"url(#clip-" + panel.Id + ")\"";
}

// The panel's clip path, title, grid and frame.
std::string FrameAndGrid(const Panel& panel, const std::string& title)
{
    const PageBox& f = panel.Frame;
    std::string out = "<g id=\"" + panel.Id + "\">\n<clipPath id=\"clip-" + panel.Id + "\"><rect x=\"" + Num(f.Left) +
                      "\" y=\"" + Num(f.Top) + "\" width=\"" + Num(f.Right - f.Left) + "\" height=\"" +
                      Num(f.Bottom - f.Top) + "\"/></clipPath>\n";
    if (!title.empty())
        out += Text(f.Left, f.Top - 8, title, "start", "font-weight=\"bold\"");
    out += Grid(panel);
    out += "<rect class=\"frame\" x=\"" + Num(f.Left) + "\" y=\"" + Num(f.Top) + "\" width=\"" + Num(f.Right - f.Left) +
           "\" height=\"" + Num(f.Bottom - f.Top) + "\" fill=\"none\" stroke=\"#999999\"/>\n";
    return out;
}

// The 1-sigma ellipses. Their fill is one translucent layer however many
// overlap (the group's opacity); the first and last are outlined.
std::string Ellipses(const Panel& panel, const PanelContent& content, const ChartInput& input)
{
    std::string ellipses, outlines;
    for (std::size_t k = 0; k < content.Rows.size(); ++k) {
        const ChartRow& row = input.Rows[content.Rows[k]];
        const auto sigma = UsableSigma(row);
        if (!sigma)
            continue;
        // Radii far past the frame are cut by it anyway; a bound keeps the numbers short.
        const long double rx = std::min(sigma->Major * panel.Scale, 1e6L);
        const long double ry = std::min(sigma->Minor * panel.Scale, 1e6L);
        const auto [x, y] = PageAt(panel, row.Position);
        // The major axis lies at its position angle from north, as east lies at 90.
        const long double angle = EastAngle(panel, Sky(row.Position)) + sigma->PositionAngle - 90;
        const std::string ellipse = "<ellipse cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" rx=\"" + Num(rx, 3) +
                                    "\" ry=\"" + Num(ry, 3) + "\" transform=\"rotate(" + Num(angle, 2) + " " + Num(x) +
                                    " " + Num(y) + ")\"/>\n";
        ellipses += ellipse;
        if (k == 0 || k + 1 == content.Rows.size())
            outlines += ellipse;
    }
    if (ellipses.empty())
        return {};
    const std::string clip = ClipAttribute(panel);
    return "<g class=\"uncertainty\" " + clip + " fill=\"#1f77b4\" opacity=\"0.15\">\n" + ellipses +
           "</g>\n<g class=\"uncertainty-outline\" " + clip +
           " fill=\"none\" stroke=\"#1f77b4\" stroke-opacity=\"0.6\">\n" + outlines + "</g>\n";
}

std::string FittedLine(const Panel& panel, const PanelContent& content)
{
    if (content.Line.size() <= 1)
        return {};
    std::string out = "<polyline class=\"fit\" " + ClipAttribute(panel) +
                      " fill=\"none\" stroke=\"#888888\" stroke-width=\"1.5\" points=\"";
    for (const ChartPoint& p : content.Line) {
        const auto [x, y] = PageAt(panel, p);
        out += Num(x) + "," + Num(y) + " ";
    }
    return out + "\"/>\n";
}

// The rows' and the observations' circles; markers gets the page box of
// each, which labels keep clear of.
std::string Markers(const Panel& panel, const PanelContent& content, const ChartInput& input,
                    std::vector<PageBox>& markers)
{
    std::string out = "<g class=\"predicted\" fill=\"white\" stroke=\"#1f77b4\" stroke-width=\"1.5\">\n";
    for (const std::size_t i : content.Rows) {
        const auto [x, y] = PageAt(panel, input.Rows[i].Position);
        out += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3\"/>\n";
        markers.push_back({x - 4, y - 4, x + 4, y + 4});
    }
    out += "</g>\n<g class=\"observations\" fill=\"#d62728\">\n";
    for (const ChartPoint& p : content.Observations) {
        const auto [x, y] = PageAt(panel, p);
        out += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3.5\"/>\n";
        markers.push_back({x - 4.5L, y - 4.5L, x + 4.5L, y + 4.5L});
    }
    return out + "</g>\n";
}

struct WantedLabel {
    LabelRequest Request;
    std::string Text;
    bool Observed;
};

// The time labels, most wanted first: the first and last row, the first and
// last observation, then rows at round strides.
std::vector<WantedLabel> WantedLabels(const Panel& panel, const PanelContent& content, const ChartInput& input)
{
    std::vector<WantedLabel> wanted;
    const auto want = [&](const ChartPoint& p, const std::string& text, bool observed) {
        if (text.empty())
            return;
        const auto [x, y] = PageAt(panel, p);
        wanted.push_back({{x, y, TextWidth(text, kLabelFont), kLabelFont + 2}, text, observed});
    };
    std::vector<std::string> rowTexts, observedTexts;
    for (const std::size_t i : content.Rows)
        rowTexts.push_back(input.Rows[i].TimeText);
    const auto [first, last] = std::minmax_element(content.Observations.begin(), content.Observations.end(),
                                                   [](const auto& a, const auto& b) { return a.Time < b.Time; });
    if (first != content.Observations.end())
        observedTexts = {ObservationTimeText(first->Time), ObservationTimeText(last->Time)};
    const TimeStyle style = StyleOf(rowTexts, observedTexts);
    const long double stepMinutes = content.Rows.size() > 1
                                        ? (static_cast<long double>(input.Rows[content.Rows[1]].Position.Time) -
                                           input.Rows[content.Rows[0]].Position.Time) *
                                              1440
                                        : 0;
    const std::vector<std::size_t> order =
        LabelPriority(content.Rows.size(), TimeLabelStride(content.Rows.size(), stepMinutes, kMostTimeLabels));
    const auto wantRow = [&](std::size_t k) {
        want(input.Rows[content.Rows[k]].Position, ShortTime(rowTexts[k], style.WithYear, style.WithoutTime), false);
    };
    for (std::size_t k = 0; k < order.size() && k < 2; ++k)
        wantRow(order[k]);
    if (!observedTexts.empty()) {
        // The earliest and the latest observation, which the hour never leaves.
        const std::string firstText = ShortTime(observedTexts[0], style.WithYear, false);
        const std::string lastText = ShortTime(observedTexts[1], style.WithYear, false);
        want(*first, firstText, true);
        if (lastText != firstText)
            want(*last, lastText, true);
    }
    for (std::size_t k = 2; k < order.size(); ++k)
        wantRow(order[k]);
    return wanted;
}

// The side of the track labels go to: above a track that runs across the
// page, to the right of a steep one.
std::pair<long double, long double> LabelDirection(const Panel& panel, const PanelContent& content)
{
    long double dx = 0, dy = -1;
    if (content.Line.size() > 1) {
        const auto [x0, y0] = PageAt(panel, content.Line.front());
        const auto [x1, y1] = PageAt(panel, content.Line.back());
        const long double length = std::hypot(x1 - x0, y1 - y0);
        if (length >= 1) {
            dx = -(y1 - y0) / length, dy = (x1 - x0) / length;
            if (dy > 0)
                dx = -dx, dy = -dy;
            if (dy > -0.2L)  // a steep track: labels to its right
                dx = 1, dy = 0;
        }
    }
    return {dx, dy};
}

// The time labels placed where they overlap nothing and stay in the frame.
std::string TimeLabels(const Panel& panel, const PanelContent& content, const ChartInput& input,
                       const std::vector<PageBox>& markers)
{
    const std::vector<WantedLabel> wanted = WantedLabels(panel, content, input);
    const auto [dx, dy] = LabelDirection(panel, content);
    std::vector<LabelRequest> requests;
    for (const WantedLabel& w : wanted)
        requests.push_back(w.Request);
    const PageBox& f = panel.Frame;
    const PageBox area{f.Left + 2, f.Top + 2, f.Right - 2, f.Bottom - 2};
    const std::vector<std::optional<PageBox>> placed = PlaceLabels(requests, area, markers, dx, dy);
    std::string out = "<g class=\"times\" fill=\"#1f4f7f\" font-size=\"" + Num(kLabelFont, 0) +
                      "\" stroke=\"white\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (placed[i])
            out += Text(placed[i]->Left, placed[i]->Bottom - 3.5L, wanted[i].Text, "start",
                        wanted[i].Observed ? "class=\"observed-time\" fill=\"#a01010\"" : "");
    return out + "</g>\n";
}

}  // namespace

std::string DrawPanel(const Panel& panel, const PanelContent& content, const ChartInput& input)
{
    std::vector<PageBox> markers;
    std::string out = FrameAndGrid(panel, content.Title);
    out += Ellipses(panel, content, input);
    out += FittedLine(panel, content);
    out += Markers(panel, content, input, markers);
    out += TimeLabels(panel, content, input, markers);
    out += ScaleBar(panel, panel.Frame.Bottom + 40);
    return out + "</g>\n";
}

}  // namespace trasel::chart
