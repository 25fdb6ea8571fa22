/*
 * Turns a chart input into a complete SVG document held in one string. SvgChart filters out what
 * cannot be drawn, picks a layout of one or two panels, and then joins header, panels and legend.
 * The arc has to be filtered first, because its middle decides which rows are kept, and the panels
 * are drawn before the header, because choosing them can add notes that the header prints.
 * DrawPanel projects sky positions through its Panel and writes shapes from back to front, with
 * the time labels placed after the markers they have to avoid.
 */
#include "cli/observer/svg_chart.h"

#include <algorithm>
#include <cmath>

#include "cli/observer/chart_layout.h"
#include "cli/observer/chart_svg_parts.h"

namespace trasel::observer {
namespace {

using svg::Num;
using svg::Panel;
using svg::Text;

constexpr long double kWidth = 900, kHeight = 660;
constexpr long double kFrameTop = 112, kFrameBottom = 560;
constexpr long double kFrameLeftMargin = 84, kFrameRightMargin = 24;
constexpr std::size_t kMostTimeLabels = 9;

SkyPosition Sky(const ChartPoint& p) { return {p.RightAscension, p.Declination}; }

// Rejects NaN and infinities as well as declinations beyond the poles. RA may be any finite
// number; it is not held to a 0 to 360 range here.
bool OnTheSky(const ChartPoint& p)
{
    return std::isfinite(p.RightAscension) && std::isfinite(p.Declination) && std::fabs(p.Declination) <= 90;
}

// The row's sigma when it can be drawn: finite and not negative.
std::optional<ChartSigma> UsableSigma(const ChartRow& row)
{
    if (row.Sigma && std::isfinite(row.Sigma->RaCosDec) && std::isfinite(row.Sigma->Dec) && row.Sigma->RaCosDec >= 0 &&
        row.Sigma->Dec >= 0)
        return row.Sigma;
    return std::nullopt;
}

// What one panel shows.
struct PanelContent {
    std::vector<ChartPoint> Observations;
    std::vector<ChartPoint> Line;   // the fitted line, in time order
    std::vector<std::size_t> Rows;  // indices of the input's rows
    std::string Title;
};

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

// The box of the content about a centre: observations, line and rows, and
// the ellipses up to the size of the rows' own spread (a larger ellipse is
// cut by the frame rather than shrinking the picture to nothing).
PlaneBounds BoundsOf(const PanelContent& content, const ChartInput& input, const SkyPosition& centre)
{
    // The ellipse limit comes from the bare points, kept apart from the growing bounds, so one big
    // ellipse cannot raise the limit for the next.
    PlaneBounds points;
    for (const SkyPosition& p : PositionsOf(content, input))
        points.Add(detail::ProjectOnSky(centre, p));
    PlaneBounds bounds = points;
    // The floor of 10 leaves some room around a lone point, which has no spread of its own. With
    // points spanning 3, a sigma of 50 counts as 10; with points spanning 200 it counts in full.
    const long double largest = std::max(points.Diagonal(), 10.0L);
    for (const std::size_t i : content.Rows)
        if (const auto sigma = UsableSigma(input.Rows[i]))
            bounds.Add(detail::ProjectOnSky(centre, Sky(input.Rows[i].Position)), std::min<long double>(sigma->RaCosDec, largest),
                       std::min<long double>(sigma->Dec, largest));
    return bounds;
}

// The angle on the page from east to the ellipse's first axis: the local
// east is not horizontal away from the centre of the panel.
long double EastAngle(const Panel& panel, const SkyPosition& p)
{
    // A small step in declination shows which way north runs on the page. Above 89 degrees the
    // step goes south instead, since a step north could pass the pole, and the signs are swapped
    // back below.
    const double step = p.Declination > 89 ? -1e-3 : 1e-3;
    const PlanePoint here = panel.Plane(p), north = panel.Plane({p.RightAscension, p.Declination + step});
    const long double dx = panel.X(north) - panel.X(here), dy = panel.Y(north) - panel.Y(here);
    const long double up = std::atan2(step > 0 ? dy : -dy, step > 0 ? dx : -dx);  // page direction of north
    // SVG y grows downward, so north straight up is atan2(negative, 0) = -90 degrees and the
    // result is 0, no rotation. Half a turn leaves an ellipse unchanged, so the sense along the
    // east-west axis does not matter.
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
            // Year and hour are read at fixed places of dd/mm/yyyy hh:mm, which takes 16
            // characters. Shorter texts, such as the empty one for a time that cannot be
            // formatted, have no say.
            if (text.size() < 16)
                continue;
            if (!year)
                year = &text;
            // Characters 6 to 9 are the year, compared with the first usable text; characters 11
            // to 15 are hh:mm. Rows at 12/10/2022 05:00:00 and 13/10/2022 05:00:00 agree on both,
            // so neither year nor hour is asked for.
            style.WithYear = style.WithYear || text.compare(6, 4, *year, 6, 4) != 0;
            if (texts == &rowTexts)
                style.WithoutTime = style.WithoutTime && text.compare(11, 5, rowTexts.front(), 11, 5) == 0;
        }
    return style;
}

std::string ObservationTimeText(DateTimeValue time)
{
    try {
        return FormatDateTime("dd/mm/yyyy hh:mm:ss", time);
    } catch (const std::exception&) {
        return "";  // a time outside the calendar: no label
    }
}

std::string DrawPanel(const Panel& panel, const PanelContent& content, const ChartInput& input)
{
    const PageBox& f = panel.Frame;
    const auto at = [&](const ChartPoint& p) {
        const PlanePoint plane = panel.Plane(Sky(p));
        return std::pair{panel.X(plane), panel.Y(plane)};
    };
    // The panel's Id names its clip path, so two panels in one document need different ids or
    // their references would clash.
    const std::string clip = "clip-path=\"url(#clip-" + panel.Id + ")\"";
    std::string out = "<g id=\"" + panel.Id + "\">\n<clipPath id=\"clip-" + panel.Id + "\"><rect x=\"" + Num(f.Left) +
                      "\" y=\"" + Num(f.Top) + "\" width=\"" + Num(f.Right - f.Left) + "\" height=\"" +
                      Num(f.Bottom - f.Top) + "\"/></clipPath>\n";
    if (!content.Title.empty())
        out += Text(f.Left, f.Top - 8, content.Title, "start", "font-weight=\"bold\"");
    out += svg::Grid(panel);
    out += "<rect class=\"frame\" x=\"" + Num(f.Left) + "\" y=\"" + Num(f.Top) + "\" width=\"" + Num(f.Right - f.Left) +
           "\" height=\"" + Num(f.Bottom - f.Top) + "\" fill=\"none\" stroke=\"#999999\"/>\n";

    // The ellipses' fill is one translucent layer however many overlap (the
    // group's opacity); the first and last are outlined.
    std::string ellipses, outlines;
    for (std::size_t k = 0; k < content.Rows.size(); ++k) {
        const ChartRow& row = input.Rows[content.Rows[k]];
        const auto sigma = UsableSigma(row);
        if (!sigma)
            continue;
        // Radii far past the frame are cut by it anyway; a bound keeps the numbers short.
        const long double rx = std::min(sigma->RaCosDec * panel.Scale, 1e6L);
        const long double ry = std::min(sigma->Dec * panel.Scale, 1e6L);
        const auto [x, y] = at(row.Position);
        // The rotation names the ellipse's own centre; without it SVG would turn the shape about
        // the page origin and move it.
        const std::string ellipse = "<ellipse cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" rx=\"" +
                                    Num(rx, 3) + "\" ry=\"" +
                                    Num(ry, 3) + "\" transform=\"rotate(" +
                                    Num(EastAngle(panel, Sky(row.Position)), 2) + " " + Num(x) + " " + Num(y) + ")\"/>\n";
        ellipses += ellipse;
        // k counts rows, not ellipses: when the first or last row has no usable sigma, no
        // neighbour is outlined in its place.
        if (k == 0 || k + 1 == content.Rows.size())
            outlines += ellipse;
    }
    if (!ellipses.empty())
        out += "<g class=\"uncertainty\" " + clip + " fill=\"#1f77b4\" opacity=\"0.15\">\n" + ellipses +
               "</g>\n<g class=\"uncertainty-outline\" " + clip +
               " fill=\"none\" stroke=\"#1f77b4\" stroke-opacity=\"0.6\">\n" + outlines + "</g>\n";
    // One point makes no line. The line and the ellipses carry the clip path; the circles below do
    // not.
    if (content.Line.size() > 1) {
        out += "<polyline class=\"fit\" " + clip + " fill=\"none\" stroke=\"#888888\" stroke-width=\"1.5\" points=\"";
        for (const ChartPoint& p : content.Line) {
            const auto [x, y] = at(p);
            out += Num(x) + "," + Num(y) + " ";
        }
        out += "\"/>\n";
    }

    // Obstacles for PlaceLabels, one unit larger than each circle's radius, which also covers the
    // outer 0.75 of the predicted circles' stroke.
    std::vector<PageBox> markers;
    out += "<g class=\"predicted\" fill=\"white\" stroke=\"#1f77b4\" stroke-width=\"1.5\">\n";
    for (const std::size_t i : content.Rows) {
        const auto [x, y] = at(input.Rows[i].Position);
        out += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3\"/>\n";
        markers.push_back({x - 4, y - 4, x + 4, y + 4});
    }
    out += "</g>\n<g class=\"observations\" fill=\"#d62728\">\n";
    for (const ChartPoint& p : content.Observations) {
        const auto [x, y] = at(p);
        out += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3.5\"/>\n";
        markers.push_back({x - 4.5L, y - 4.5L, x + 4.5L, y + 4.5L});
    }
    out += "</g>\n";

    // The labels, most wanted first: the first and last row, the first and
    // last observation, then rows at round strides.
    struct Wanted {
        LabelRequest Request;
        std::string Text;
        bool Observed;
    };
    std::vector<Wanted> wanted;
    const auto want = [&](const ChartPoint& p, const std::string& text, bool observed) {
        if (text.empty())
            return;
        const auto [x, y] = at(p);
        wanted.push_back({{x, y, TextWidth(text, svg::kLabelFont), svg::kLabelFont + 2}, text, observed});
    };
    std::vector<std::string> rowTexts, observedTexts;
    for (const std::size_t i : content.Rows)
        rowTexts.push_back(input.Rows[i].TimeText);
    // On an empty list both iterators equal end(), so they are dereferenced only when observations
    // exist. observedTexts then has two entries, otherwise none, and its emptiness guards the
    // later uses.
    const auto [first, last] = std::minmax_element(content.Observations.begin(), content.Observations.end(),
                                                   [](const auto& a, const auto& b) { return a.Time < b.Time; });
    if (first != content.Observations.end())
        observedTexts = {ObservationTimeText(first->Time), ObservationTimeText(last->Time)};
    const TimeStyle style = StyleOf(rowTexts, observedTexts);
    // Times are in days, so the gap between the first two drawn rows times 1440 gives minutes:
    // 0.25 becomes 360. One row or none has no step, hence 0.
    const long double stepMinutes =
        content.Rows.size() > 1
            ? (static_cast<long double>(input.Rows[content.Rows[1]].Position.Time) - input.Rows[content.Rows[0]].Position.Time) * 1440
            : 0;
    const std::vector<std::size_t> order =
        LabelPriority(content.Rows.size(), TimeLabelStride(content.Rows.size(), stepMinutes, kMostTimeLabels));
    const auto wantRow = [&](std::size_t k) {
        want(input.Rows[content.Rows[k]].Position, svg::ShortTime(rowTexts[k], style.WithYear, style.WithoutTime), false);
    };
    // The two end rows go ahead of the observations, and the remaining rows follow them. The order
    // may hold fewer than two entries, which the size test covers.
    for (std::size_t k = 0; k < order.size() && k < 2; ++k)
        wantRow(order[k]);
    if (!observedTexts.empty()) {
        // The earliest and the latest observation, which the hour never leaves.
        const std::string firstText = svg::ShortTime(observedTexts[0], style.WithYear, false);
        const std::string lastText = svg::ShortTime(observedTexts[1], style.WithYear, false);
        want(*first, firstText, true);
        // With one observation, or two that read the same once shortened, a second label would
        // only repeat the first.
        if (lastText != firstText)
            want(*last, lastText, true);
    }
    for (std::size_t k = 2; k < order.size(); ++k)
        wantRow(order[k]);

    // Page y grows downward, so (0, -1) points up. This default also stays for a line shorter than
    // one unit, whose direction means little and whose length could be zero in the division.
    long double dx = 0, dy = -1;  // labels above a track that runs across the page
    if (content.Line.size() > 1) {
        const auto [x0, y0] = at(content.Line.front());
        const auto [x1, y1] = at(content.Line.back());
        const long double length = std::hypot(x1 - x0, y1 - y0);
        if (length >= 1) {
            // The label direction is the track's unit normal, flipped if it points down. From (0,
            // 0) to (30, -40) the length is 50, and the normal (0.8, 0.6) becomes (-0.8, -0.6), up
            // and to the left.
            dx = -(y1 - y0) / length, dy = (x1 - x0) / length;
            if (dy > 0)
                dx = -dx, dy = -dy;
            // dy is now zero or negative. From (0, 0) to (5, 100) it is about -0.05, which passes
            // the limit. Without this rule a slight lean the other way would throw the labels to
            // the left side.
            if (dy > -0.2L)  // a steep track: labels to its right
                dx = 1, dy = 0;
        }
    }
    std::vector<LabelRequest> requests;
    for (const Wanted& w : wanted)
        requests.push_back(w.Request);
    const PageBox area{f.Left + 2, f.Top + 2, f.Right - 2, f.Bottom - 2};
    const std::vector<std::optional<PageBox>> placed = PlaceLabels(requests, area, markers, dx, dy);
    out += "<g class=\"times\" fill=\"#1f4f7f\" font-size=\"" + Num(svg::kLabelFont, 0) +
           "\" stroke=\"white\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
    // placed is matched to wanted by index, and an empty entry means that label is left out. SVG
    // places text by its baseline, so 3.5 lifts it off the bottom of the box.
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (placed[i])
            out += Text(placed[i]->Left, placed[i]->Bottom - 3.5L, wanted[i].Text, "start",
                        wanted[i].Observed ? "class=\"observed-time\" fill=\"#a01010\"" : "");
    out += "</g>\n";
    out += svg::ScaleBar(panel, f.Bottom + 40);
    return out + "</g>\n";
}

std::string Plural(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string Caption(const ChartInput& input)
{
    std::string caption = Plural(input.Observations.size(), "observation", "observations");
    if (!input.Observations.empty()) {
        const auto [first, last] = std::minmax_element(input.Observations.begin(), input.Observations.end(),
                                                       [](const auto& a, const auto& b) { return a.Time < b.Time; });
        // The caption asks for year and hour whatever the panels' labels leave out. Observations
        // that shorten to one text show a single time instead of a range.
        const std::string from = svg::ShortTime(ObservationTimeText(first->Time), true, false);
        const std::string to = svg::ShortTime(ObservationTimeText(last->Time), true, false);
        caption += " (" + from + (to != from ? " to " + to : "") + ")";
    }
    caption += ", " + Plural(input.Rows.size(), "predicted position", "predicted positions");
    if (input.ApparentSpeed)
        caption += "; apparent speed " + FormatNumber("0.00", *input.ApparentSpeed) + " \"/min";
    return caption;
}

// "From 12/10/2022 05:00:00 on the straight line takes the declination
// beyond ±90° and means nothing: 37 rows not drawn."
std::string ClipNote(const ChartInput& input, const RowClip& clip)
{
    // Past this test at least one row is hidden, which the dereferences of FirstHidden and
    // LastHidden below rely on.
    if (clip.Hidden == 0)
        return "";
    bool offTheSky = false, farAway = false;
    // Sorts the hidden rows by cause: a row still on the sky was dropped for its distance from the
    // arc, the rest for an impossible declination.
    for (std::size_t i = 0; i < input.Rows.size(); ++i)
        if (!clip.Drawn[i])
            (OnTheSky(input.Rows[i].Position) ? farAway : offTheSky) = true;
    std::string when;
    // The wording follows where the hidden rows lie. With 50 rows and indices 13 to 49 hidden,
    // LastHidden + 1 is 50, so the note starts at row 13; with 0 to 4 hidden it says up to row 4.
    if (clip.Hidden == input.Rows.size())
        when = "At every row";
    else if (*clip.LastHidden + 1 == input.Rows.size())
        when = "From " + input.Rows[*clip.FirstHidden].TimeText + " on";
    else
        when = "Up to " + input.Rows[*clip.LastHidden].TimeText;
    const std::string what = !farAway ? " the straight line takes the declination beyond \u00B190\u00B0"
                             : !offTheSky
                                 ? " the straight line runs more than 90\u00B0 from the observed arc"
                                 : " the straight line runs more than 90\u00B0 from the observed arc, then beyond "
                                   "\u00B190\u00B0 of declination,";
    return when + what + " and means nothing: " + Plural(clip.Hidden, "row", "rows") + " not drawn.";
}

std::string Header(const ChartInput& input, const std::vector<std::string>& notes)
{
    std::string out = "<text x=\"24\" y=\"30\" font-size=\"18\" font-weight=\"bold\" class=\"designation\">" +
                      svg::XmlText(input.Designation) + "</text>\n";
    out += Text(24, 50, Caption(input));
    long double y = 68;
    for (const std::string& note : notes) {
        out += Text(24, y, note, "start", "class=\"note\" fill=\"#a01010\"");
        y += 16;
    }
    // North up, east to the left, at the top right.
    const long double x0 = kWidth - 30, y0 = 88;
    // The arrowhead refers to the marker that SvgChart defines under the id arrow; renaming just
    // one of them leaves bare lines.
    const std::string arrow = "stroke=\"black\" stroke-width=\"1.5\" marker-end=\"url(#arrow)\"";
    out += "<g id=\"north\">\n" + svg::Line(x0, y0, x0, y0 - 30, arrow) + svg::Line(x0, y0, x0 - 30, y0, arrow) +
           Text(x0, y0 - 36, "N", "middle") + Text(x0 - 36, y0 + 4, "E", "end") + "</g>\n";
    return out;
}

std::string Legend(bool withSigma)
{
    // Counts back from the frame's right edge at 876: the legend starts at 576, or at 456 when the
    // ellipse entry needs another 120 units.
    const long double x = kWidth - kFrameRightMargin - (withSigma ? 420 : 300), y = kHeight - 22;
    std::string out = "<g id=\"legend\">\n<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y - 4) +
                      "\" r=\"3.5\" fill=\"#d62728\"/>\n" + Text(x + 8, y, "observed") +
                      svg::Line(x + 80, y - 4, x + 100, y - 4, "stroke=\"#888888\" stroke-width=\"1.5\"") +
                      Text(x + 106, y, "fitted line") + "<circle cx=\"" + Num(x + 190) + "\" cy=\"" + Num(y - 4) +
                      "\" r=\"3\" fill=\"white\" stroke=\"#1f77b4\" stroke-width=\"1.5\"/>\n" +
                      Text(x + 198, y, "predicted");
    if (withSigma)
        out += "<ellipse cx=\"" + Num(x + 290) + "\" cy=\"" + Num(y - 4) +
               "\" rx=\"9\" ry=\"5\" fill=\"#1f77b4\" fill-opacity=\"0.12\" stroke=\"#1f77b4\" stroke-opacity=\"0.6\"/>\n" +
               Text(x + 304, y, "1-sigma uncertainty");
    return out + "</g>\n";
}

}  // namespace

std::string SvgChart(const ChartInput& input)
{
    // What can be drawn: observations and fitted line on the sky, rows the
    // straight line can still mean.
    PanelContent arc, predictions;
    for (const ChartPoint& p : input.Observations)
        if (OnTheSky(p))
            arc.Observations.push_back(p);
    for (const ChartPoint& p : input.FittedArc)
        if (OnTheSky(p))
            arc.Line.push_back(p);
    // Taken from the arc alone, since ClipRows judges the rows by it and a wild prediction must
    // not shift the reference.
    const SkyPosition arcMiddle = svg::MiddleOf(PositionsOf(arc, input));
    const RowClip clip = ClipRows(input.Rows, arcMiddle);
    for (std::size_t i = 0; i < input.Rows.size(); ++i)
        if (clip.Drawn[i]) {
            predictions.Rows.push_back(i);
            predictions.Line.push_back(input.Rows[i].Position);
        }
    // Rows keep their input order, while the line is sorted by time so that the polyline does not
    // jump back and forth when the rows are not in time order.
    std::sort(predictions.Line.begin(), predictions.Line.end(), [](const auto& a, const auto& b) { return a.Time < b.Time; });

    std::vector<std::string> notes;
    if (const std::size_t left = input.Observations.size() - arc.Observations.size())
        notes.push_back(Plural(left, "observation", "observations") + " off the sky (declination beyond \u00B190\u00B0) not drawn.");
    if (const std::string note = ClipNote(input, clip); !note.empty())
        notes.push_back(note);

    // One panel for everything, unless the predictions lie far from the arc.
    PanelContent all = arc;
    all.Rows = predictions.Rows;
    all.Line.insert(all.Line.end(), predictions.Line.begin(), predictions.Line.end());
    // The fitted arc and the predictions become one line in time order; at equal times the stable
    // sort keeps the arc's point first.
    std::stable_sort(all.Line.begin(), all.Line.end(), [](const auto& a, const auto& b) { return a.Time < b.Time; });
    const SkyPosition allMiddle = svg::MiddleOf(PositionsOf(all, input));
    // Both boxes are projected about the same centre, so that ChoosePanels compares them in one
    // plane. Ellipses are left out: the choice is given positions alone.
    PlaneBounds arcBounds, rowBounds;
    for (const SkyPosition& p : PositionsOf(arc, input))
        arcBounds.Add(detail::ProjectOnSky(allMiddle, p));
    for (const std::size_t i : predictions.Rows)
        rowBounds.Add(detail::ProjectOnSky(allMiddle, Sky(input.Rows[i].Position)));
    const PanelLayout layout = ChoosePanels(arcBounds, rowBounds);

    std::string panels;
    if (layout == PanelLayout::Together) {
        const PageBox frame{kFrameLeftMargin, kFrameTop, kWidth - kFrameRightMargin, kFrameBottom};
        panels += DrawPanel(svg::FitPanel(frame, allMiddle, BoundsOf(all, input, allMiddle), "sky-panel"), all, input);
    } else {
        const SkyPosition rowMiddle = svg::MiddleOf(PositionsOf(predictions, input));
        // The two panels have equal width: (900 - 168 - 24) / 2 = 354. The left runs from 84 to
        // 438 and the right from 522 to 876, the gap between them repeating the left margin.
        const long double width = (kWidth - 2 * kFrameLeftMargin - kFrameRightMargin) / 2;
        const PageBox left{kFrameLeftMargin, kFrameTop, kFrameLeftMargin + width, kFrameBottom};
        const PageBox right{left.Right + kFrameLeftMargin, kFrameTop, kWidth - kFrameRightMargin, kFrameBottom};
        // Fitted before the branch because the note on relative scale needs it, though it is drawn
        // last.
        const Panel rowPanel =
            svg::FitPanel(right, rowMiddle, BoundsOf(predictions, input, rowMiddle), "prediction-panel");
        if (layout == PanelLayout::Apart) {
            const PlanePoint apart = detail::ProjectOnSky(arcMiddle, rowMiddle);
            notes.push_back("The predictions lie " + svg::AngleText(std::hypot(apart.East, apart.North)) +
                            " from the observed arc: each panel has its own scale.");
            arc.Title = "Observed arc";
            panels += DrawPanel(svg::FitPanel(left, arcMiddle, BoundsOf(arc, input, arcMiddle), "arc-panel"), arc, input);
        } else {
            all.Title = "Observed arc and predictions";
            const Panel overview = svg::FitPanel(left, allMiddle, BoundsOf(all, input, allMiddle), "sky-panel");
            notes.push_back("Right: the predicted positions at " + Num(rowPanel.Scale / overview.Scale, 0) +
                            " times the scale of the left panel.");
            panels += DrawPanel(overview, all, input);
        }
        predictions.Title = "Predicted positions";
        panels += DrawPanel(rowPanel, predictions, input);
    }

    const bool withSigma =
        std::any_of(input.Rows.begin(), input.Rows.end(), [](const ChartRow& row) { return UsableSigma(row).has_value(); });
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth, 0) + "\" height=\"" + Num(kHeight, 0) +
           "\" viewBox=\"0 0 " + Num(kWidth, 0) + " " + Num(kHeight, 0) +
           "\" font-family=\"DejaVu Sans, Liberation Sans, sans-serif\" font-size=\"12\">\n";
    out += "<title>" + svg::XmlText(input.Designation) + "</title>\n";
    // The marker turns with its line, so one shape serves both the north and the east arrow.
    out += "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
           "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\"/></marker></defs>\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out += Header(input, notes) + panels + Legend(withSigma) + "</svg>\n";
    return out;
}

}  // namespace trasel::observer
