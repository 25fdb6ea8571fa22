/*
 * Builds the whole SVG document of a sky chart as one string. PlanChart first filters the points,
 * finds the middles and picks the layout, and the notes and panels then read that plan. The header
 * has to be written before the panels, because the baseline of its last line decides how high
 * their frames may start. Rows are passed around as indices into the input's list, so a plan is
 * only meaningful together with the input it was made from.
 */
#include "chart/svg_chart.h"

#include <algorithm>
#include <cmath>

#include "chart/layout.h"
#include "chart/svg_parts.h"

namespace trasel::chart {
namespace {

constexpr long double kWidth = 900, kHeight = 660;
// The bottom stays fixed, so a longer header makes the frames shorter; at the default top they are
// 448 high.
constexpr long double kFrameTop = 112, kFrameBottom = 560;  // the frames' top moves down under a long header
constexpr long double kFrameLeftMargin = 84, kFrameRightMargin = 24;

std::string Plural(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::size_t ObservationsInAll(const ChartInput& input)
{
    // A stated total below the number of points given is ignored, so the caption never counts
    // fewer than the list holds.
    return std::max(input.ObservationsInAll, input.Observations.size());
}

std::size_t RowsInAll(const ChartInput& input)
{
    return std::max(input.RowsInAll, input.Rows.size());
}

std::string Caption(const ChartInput& input)
{
    std::string caption = Plural(ObservationsInAll(input), "observation", "observations");
    if (!input.Observations.empty()) {
        // The observations need not be in time order, hence the search for the earliest and the
        // latest.
        const auto [first, last] = std::minmax_element(input.Observations.begin(), input.Observations.end(),
                                                       [](const auto& a, const auto& b) { return a.Time < b.Time; });
        const std::string from = ShortTime(ObservationTimeText(first->Time), true, false);
        const std::string to = ShortTime(ObservationTimeText(last->Time), true, false);
        // When both ends read the same in the short form, the time is given once.
        caption += " (" + from + (to != from ? " to " + to : "") + ")";
    }
    caption += ", " + Plural(RowsInAll(input), "predicted position", "predicted positions");
    if (input.ApparentSpeed)
        caption += "; apparent speed " + FormatNumber("0.00", *input.ApparentSpeed) + " \"/min";
    return caption;
}

// "From 12/10/2022 05:00:00 on the straight-line model is meaningless
// (declination beyond ±90°): 37 rows not drawn."
std::string ClipNote(const ChartInput& input, const RowClip& clip)
{
    if (clip.Hidden == 0)
        return "";
    bool offTheSky = false, farAway = false;
    // Each hidden row sets one of the two flags. A row that is on the sky can only have been
    // hidden for its distance from the arc.
    for (std::size_t i = 0; i < input.Rows.size(); ++i)
        if (!clip.Drawn[i])
            (OnTheSky(input.Rows[i].Position) ? farAway : offTheSky) = true;
    std::string when;
    // This test has to come first: when all rows are hidden the last one is too, and the next
    // branch would also match.
    if (clip.Hidden == input.Rows.size())
        when = "At every row";
    else if (*clip.LastHidden + 1 == input.Rows.size())
        when = "From " + input.Rows[*clip.FirstHidden].TimeText + " on";
    else
        when = "Up to " + input.Rows[*clip.LastHidden].TimeText;
    const std::string far = "more than 90\u00B0 or half a turn of RA from the observed arc";
    const std::string off = "declination beyond \u00B190\u00B0";
    const std::string why = !farAway ? off : !offTheSky ? far : far + ", then " + off;
    return when + " the straight-line model is meaningless (" + why + "): " + Plural(clip.Hidden, "row", "rows") +
           " not drawn.";
}

// The title, the caption and the notes, wrapped to the page's width;
// returns the baseline of the last line through lastLine.
std::string Header(const ChartInput& input, const std::vector<std::string>& notes, long double& lastLine)
{
    // Leaves 24 at either side of the page.
    constexpr long double kTextWidth = kWidth - 48;
    std::string out = "<text x=\"24\" y=\"30\" font-size=\"18\" font-weight=\"bold\" class=\"designation\">" +
                      XmlText(input.Designation) + "</text>\n";
    // Baselines are 16 apart, with 2 more before the notes. One caption line and two one-line
    // notes sit at 50, 68 and 84.
    long double y = 50;
    for (const std::string& line : Wrap(Caption(input), kTextWidth, 12)) {
        out += Text(24, y, line, "start", "class=\"caption\"");
        // Stored before y moves on, since y is already the baseline of the next line.
        lastLine = y;
        y += 16;
    }
    y += 2;
    for (const std::string& note : notes)
        for (const std::string& line : Wrap(note, kTextWidth, 12)) {
            out += Text(24, y, line, "start", "class=\"note\" fill=\"#a01010\"");
            lastLine = y;
            y += 16;
        }
    return out;
}

// North up, east to the left, at the bottom right beside the legend.
std::string Compass()
{
    // Both arrows start from this corner point. Their heads come from the "arrow" marker that
    // Document defines, so the id must stay the same in both places.
    const long double x0 = kWidth - 30, y0 = kHeight - 20;
    const std::string arrow = "stroke=\"black\" stroke-width=\"1.5\" marker-end=\"url(#arrow)\"";
    return "<g id=\"north\">\n" + Line(x0, y0, x0, y0 - 30, arrow) + Line(x0, y0, x0 - 30, y0, arrow) +
           Text(x0, y0 - 36, "N", "middle") + Text(x0 - 36, y0 + 4, "E", "end") + "</g>\n";
}

std::string Legend(bool withSigma, const std::string& arcName)
{
    // The 90 keeps the legend clear of the compass. The uncertainty entry needs 120 more, so the
    // start moves from 486 to 366 when it is shown.
    const long double x = kWidth - kFrameRightMargin - 90 - (withSigma ? 420 : 300), y = kHeight - 16;
    std::string out =
        "<g id=\"legend\">\n<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y - 4) + "\" r=\"3.5\" fill=\"#d62728\"/>\n" +
        Text(x + 8, y, "observed") + Line(x + 80, y - 4, x + 100, y - 4, "stroke=\"#888888\" stroke-width=\"1.5\"") +
        Text(x + 106, y, arcName) + "<circle cx=\"" + Num(x + 190) + "\" cy=\"" + Num(y - 4) +
        "\" r=\"3\" fill=\"white\" stroke=\"#1f77b4\" stroke-width=\"1.5\"/>\n" + Text(x + 198, y, "predicted");
    if (withSigma)
        out += "<ellipse cx=\"" + Num(x + 290) + "\" cy=\"" + Num(y - 4) +
               "\" rx=\"9\" ry=\"5\" fill=\"#1f77b4\" fill-opacity=\"0.12\" stroke=\"#1f77b4\" "
               "stroke-opacity=\"0.6\"/>\n" +
               Text(x + 304, y, "1-sigma uncertainty");
    return out + "</g>\n";
}

// What the chart shows, divided: the observed arc, the predictions it
// draws, everything together, their middles and how the panels are laid out.
struct ChartPlan {
    // Rows in these are indices into the input's rows. All holds the arc's points plus the drawn
    // rows and their line; the titles stay empty until Panels sets them.
    PanelContent Arc, Predictions, All;
    // Each middle serves as the centre of projection for the panel that shows that content.
    SkyPosition ArcMiddle{}, AllMiddle{}, RowMiddle{};
    // Drawn has one entry for each input row, hidden or not.
    RowClip Clip;
    PanelLayout Layout = PanelLayout::Together;
};

// The observations and fitted line on the sky, and the rows the straight
// line can still mean.
void DivideArcAndRows(const ChartInput& input, ChartPlan& plan)
{
    for (const ChartPoint& p : input.Observations)
        if (OnTheSky(p))
            plan.Arc.Observations.push_back(p);
    // The line is drawn in time order: points without a time stay out of it.
    for (const ChartPoint& p : input.FittedArc)
        if (OnTheSky(p) && std::isfinite(p.Time))
            plan.Arc.Line.push_back(p);
    // Without observations the rows are measured from their own first one.
    plan.ArcMiddle = !plan.Arc.Observations.empty() || !plan.Arc.Line.empty() ? MiddleOf(PositionsOf(plan.Arc, input))
                     : input.Rows.empty()                                     ? SkyPosition{0, 0}
                                                                              : Sky(input.Rows.front().Position);
    // The arc's middle must be settled first, as each row's distance is measured from it.
    plan.Clip = ClipRows(input.Rows, plan.ArcMiddle);
    for (std::size_t i = 0; i < input.Rows.size(); ++i)
        if (plan.Clip.Drawn[i]) {
            plan.Predictions.Rows.push_back(i);
            // A drawn row without a finite time keeps its marker but stays out of the line. A NaN
            // would also break the ordering that the sort below depends on.
            if (std::isfinite(input.Rows[i].Position.Time))
                plan.Predictions.Line.push_back(input.Rows[i].Position);
        }
    // Rows may be listed latest first; sorting makes the line run forward in time.
    std::sort(plan.Predictions.Line.begin(), plan.Predictions.Line.end(),
              [](const auto& a, const auto& b) { return a.Time < b.Time; });
}

// One panel for everything, unless the predictions lie far from the arc.
ChartPlan PlanChart(const ChartInput& input)
{
    ChartPlan plan;
    DivideArcAndRows(input, plan);
    // Copied only after the division has filled the arc. The arc has no rows of its own, so the
    // next assignment loses nothing.
    plan.All = plan.Arc;
    plan.All.Rows = plan.Predictions.Rows;
    plan.All.Line.insert(plan.All.Line.end(), plan.Predictions.Line.begin(), plan.Predictions.Line.end());
    // Merged by time, so predictions from before or within the arc join the line where they belong
    // instead of making it jump back. At equal times the arc's points come first.
    std::stable_sort(plan.All.Line.begin(), plan.All.Line.end(),
                     [](const auto& a, const auto& b) { return a.Time < b.Time; });
    plan.AllMiddle = MiddleOf(PositionsOf(plan.All, input));
    // Both boxes are projected about the same middle so that their gap and sizes can be compared.
    PlaneBounds arcBounds, rowBounds;
    for (const SkyPosition& p : PositionsOf(plan.Arc, input))
        arcBounds.Add(ProjectOnSky(plan.AllMiddle, p));
    // Added without half-sizes: only positions decide the layout, and a large uncertainty ellipse
    // does not change it.
    for (const std::size_t i : plan.Predictions.Rows)
        rowBounds.Add(ProjectOnSky(plan.AllMiddle, Sky(input.Rows[i].Position)));
    plan.Layout = ChoosePanels(arcBounds, rowBounds);
    plan.RowMiddle = MiddleOf(PositionsOf(plan.Predictions, input));
    return plan;
}

// What the chart leaves out and how its panels differ, said under the caption.
std::vector<std::string> Notes(const ChartInput& input, const ChartPlan& plan)
{
    std::vector<std::string> notes;
    if (ObservationsInAll(input) > input.Observations.size())
        notes.push_back(std::to_string(input.Observations.size()) + " of the " +
                        std::to_string(ObservationsInAll(input)) +
                        " observations drawn (evenly spaced in the input, with the earliest and the latest).");
    if (RowsInAll(input) > input.Rows.size())
        notes.push_back(std::to_string(input.Rows.size()) + " of the " + std::to_string(RowsInAll(input)) +
                        " predicted positions drawn (evenly spaced, with the last).");
    // The arc's observations are a filtered copy of the input's, so this cannot wrap below zero;
    // zero means no note.
    if (const std::size_t left = input.Observations.size() - plan.Arc.Observations.size())
        notes.push_back(Plural(left, "observation", "observations") +
                        " off the sky (declination beyond \u00B190\u00B0) not drawn.");
    if (const std::string note = ClipNote(input, plan.Clip); !note.empty())
        notes.push_back(note);
    if (plan.Layout == PanelLayout::Apart) {
        // Measured from middle to middle, not across the empty gap that ChoosePanels compares.
        const PlanePoint apart = ProjectOnSky(plan.ArcMiddle, plan.RowMiddle);
        notes.push_back("The predictions lie " + AngleText(std::hypot(apart.East, apart.North)) +
                        " from the observed arc: each panel has its own scale.");
    } else if (plan.Layout == PanelLayout::Zoomed) {
        notes.push_back("Right: the predicted positions enlarged; each panel has its own scale.");
    }
    return notes;
}

// The plan is taken by value because the titles are filled in here; the caller's copy stays
// untouched.
std::string Panels(const ChartInput& input, ChartPlan plan, long double frameTop)
{
    if (plan.Layout == PanelLayout::Together) {
        const PageBox frame{kFrameLeftMargin, frameTop, kWidth - kFrameRightMargin, kFrameBottom};
        // The bounds must be computed about the same centre the panel is given, or the content
        // would not fit its frame.
        return DrawPanel(FitPanel(frame, plan.AllMiddle, BoundsOf(plan.All, input, plan.AllMiddle), "sky-panel"),
                         plan.All, input);
    }
    // The left margin is used twice, once before each panel: each is 354 wide, from 84 to 438 and
    // from 522 to 876.
    const long double width = (kWidth - 2 * kFrameLeftMargin - kFrameRightMargin) / 2;
    const PageBox left{kFrameLeftMargin, frameTop, kFrameLeftMargin + width, kFrameBottom};
    const PageBox right{left.Right + kFrameLeftMargin, frameTop, kWidth - kFrameRightMargin, kFrameBottom};
    // Shared by both two-panel layouts; only the left panel differs between them.
    const Panel rowPanel =
        FitPanel(right, plan.RowMiddle, BoundsOf(plan.Predictions, input, plan.RowMiddle), "prediction-panel");
    std::string panels;
    if (plan.Layout == PanelLayout::Apart) {
        plan.Arc.Title = "Observed arc";
        panels += DrawPanel(FitPanel(left, plan.ArcMiddle, BoundsOf(plan.Arc, input, plan.ArcMiddle), "arc-panel"),
                            plan.Arc, input);
    } else {
        plan.All.Title = "Observed arc and predictions";
        panels += DrawPanel(FitPanel(left, plan.AllMiddle, BoundsOf(plan.All, input, plan.AllMiddle), "sky-panel"),
                            plan.All, input);
    }
    plan.Predictions.Title = "Predicted positions";
    return panels + DrawPanel(rowPanel, plan.Predictions, input);
}

// The SVG document around the header and the panels.
std::string Document(const ChartInput& input, const std::string& body)
{
    // The same test the ellipses pass before being drawn, so a row with an unusable sigma does not
    // bring up the legend entry.
    const bool withSigma = std::any_of(input.Rows.begin(), input.Rows.end(),
                                       [](const ChartRow& row) { return UsableSigma(row).has_value(); });
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth, 0) + "\" height=\"" + Num(kHeight, 0) +
           "\" viewBox=\"0 0 " + Num(kWidth, 0) + " " + Num(kHeight, 0) +
           "\" font-family=\"DejaVu Sans, Liberation Sans, sans-serif\" font-size=\"12\">\n";
    out += "<title>" + XmlText(input.Designation) + "</title>\n";
    out +=
        "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
        "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\"/></marker></defs>\n";
    // SVG paints in document order, so the background has to come before everything visible.
    out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // The body is inserted as it is and must already be finished markup, with its texts escaped.
    return out + body + Legend(withSigma, input.FittedArcName) + Compass() + "</svg>\n";
}

}  // namespace

std::string SvgChart(const ChartInput& input)
{
    const ChartPlan plan = PlanChart(input);
    // Filled in by Header, so the frame's top can only be worked out after that call.
    long double lastLine = 0;
    const std::string header = Header(input, Notes(input, plan), lastLine);
    // Keeps 28 between the last header line and the frame. A last baseline of 84 still gives 112;
    // one more line, at 100, moves the top to 128.
    const long double frameTop = std::max(kFrameTop, lastLine + 28);
    return Document(input, header + Panels(input, plan, frameTop));
}

}  // namespace trasel::chart
