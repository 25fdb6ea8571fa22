#include "chart/svg_chart.h"

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <regex>

#include "chart/layout.h"
#include "tests/support/record_lines.h"

namespace trasel::chart {
namespace {

pugi::xml_document Parse(const std::string& svg)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_string(svg.c_str());
    EXPECT_TRUE(result) << result.description() << " at " << result.offset;
    return document;
}

std::vector<pugi::xml_node> Nodes(const pugi::xml_document& document, const char* xpath)
{
    std::vector<pugi::xml_node> nodes;
    for (const pugi::xpath_node& node : document.select_nodes(xpath))
        nodes.push_back(node.node());
    return nodes;
}

std::vector<double> Numbers(const std::vector<pugi::xml_node>& nodes, const char* attribute)
{
    std::vector<double> values;
    for (const pugi::xml_node& node : nodes)
        values.push_back(node.attribute(attribute).as_double());
    return values;
}

std::vector<std::string> Texts(const std::vector<pugi::xml_node>& nodes)
{
    std::vector<std::string> texts;
    for (const pugi::xml_node& node : nodes)
        texts.emplace_back(node.child_value());
    return texts;
}

// The notes under the caption as one text, their wrapped lines joined.
std::string NoteText(const pugi::xml_document& document)
{
    std::string text;
    for (const pugi::xml_node& line : Nodes(document, "//text[@class='note']"))
        text += (text.empty() ? "" : " ") + std::string(line.child_value());
    return text;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// "dd/mm/yyyy hh:mm:ss" of a day number counted from 30/12/1899, written
// here by hand for the days of 2011 the fixtures use (40552 = 9 Jan 2011).
std::string TimeText(int dayOfJanuary2011, int minutes)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/01/2011 %02d:%02d:00", dayOfJanuary2011, minutes / 60, minutes % 60);
    return buffer;
}

// A track along a parallel: dec fixed, RA growing by raPerDay degrees a day,
// observations on 9 Jan 2011 from 00:00 every `observedEvery` minutes, rows
// from rowStart (minutes after 9 Jan 00:00) every rowStep minutes.
ChartInput Track(double dec, double raPerDay, int observations, int observedEvery, int rowStart, int rows, int rowStep,
                 std::optional<ChartSigma> sigma = std::nullopt)
{
    ChartInput input;
    input.Designation = "2011 AB";
    input.ApparentSpeed = 1.0;
    const auto at = [&](int minutes) {
        const double days = minutes / 1440.0;
        return ChartPoint{40552.0 + days, 10.0 + raPerDay * days, dec};
    };
    for (int i = 0; i < observations; ++i)
        input.Observations.push_back(at(i * observedEvery));
    for (int i = 0; i <= 20; ++i)
        input.FittedArc.push_back(at((observations - 1) * observedEvery * i / 20));
    for (int k = 0; k < rows; ++k) {
        const int minutes = rowStart + k * rowStep;
        input.Rows.push_back({at(minutes), TimeText(9 + minutes / 1440, minutes % 1440), sigma});
    }
    return input;
}

// The boxes of the time labels as drawn: text from x, baseline 3.5 above
// the bottom, 13 pixels high, 11-point characters.
std::vector<PageBox> LabelBoxes(const pugi::xml_document& document, const char* panel)
{
    std::vector<PageBox> boxes;
    const std::string xpath = std::string("//g[@id='") + panel + "']/g[@class='times']/text";
    for (const pugi::xml_node& text : Nodes(document, xpath.c_str())) {
        const double x = text.attribute("x").as_double(), bottom = text.attribute("y").as_double() + 3.5;
        boxes.push_back({x, bottom - 13, x + TextWidth(text.child_value(), 11), bottom});
    }
    return boxes;
}

PageBox FrameOf(const pugi::xml_document& document, const char* panel)
{
    const std::string xpath = std::string("//g[@id='") + panel + "']/rect[@class='frame']";
    const pugi::xml_node rect = document.select_node(xpath.c_str()).node();
    EXPECT_TRUE(rect) << panel;
    const double x = rect.attribute("x").as_double(), y = rect.attribute("y").as_double();
    return {x, y, x + rect.attribute("width").as_double(), y + rect.attribute("height").as_double()};
}

void ExpectApartAndInside(const std::vector<PageBox>& boxes, const PageBox& frame)
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(boxes[i].Inside(frame)) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << i << " " << j;
    }
}

TEST(SvgChart, EastToTheLeftNorthUp)
{
    testing::PinSettings();
    // Eastward along dec 10: later observations to the left.
    const pugi::xml_document east = Parse(SvgChart(Track(10, 1, 3, 360, 1440, 2, 720)));
    const std::vector<double> x = Numbers(Nodes(east, "//g[@id='sky-panel']/g[@class='observations']/circle"), "cx");
    ASSERT_EQ(x.size(), 3u);
    EXPECT_GT(x[0], x[1]);
    EXPECT_GT(x[1], x[2]);
    EXPECT_EQ(Nodes(east, "//g[@id='sky-panel']/g[@class='predicted']/circle").size(), 2u);
    EXPECT_TRUE(Nodes(east, "//ellipse[not(ancestor::g[@id='legend'])]").empty());  // no sigma, no ellipse

    // Northward: later observations higher on the page, one above the other.
    ChartInput north = Track(10, 0, 2, 1440, 2880, 1, 60);
    north.Observations[1].Declination = 11;
    const pugi::xml_document page = Parse(SvgChart(north));
    const auto circles = Nodes(page, "//g[@class='observations']/circle");
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_LT(circles[1].attribute("cy").as_double(), circles[0].attribute("cy").as_double());
    EXPECT_NEAR(circles[1].attribute("cx").as_double(), circles[0].attribute("cx").as_double(), 0.1);
}

TEST(SvgChart, DesignationsAsUtf8AndEscaped)
{
    testing::PinSettings();
    const struct {
        const char* name;
        std::string designation, title;
    } rows[] = {
        {"Latin-1 and markup", "Ren\xE9 <A&B>", "Ren\xC3\xA9 <A&B>"},
        {"UTF-8 kept", "Ren\xC3\xA9 \"q\"", "Ren\xC3\xA9 \"q\""},
        {"control byte shown as ?", std::string("A\x01") + '\0' + "B", "A??B"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ChartInput input = Track(10, 1, 2, 720, 1440, 2, 720);
        input.Designation = row.designation;
        const std::string svg = SvgChart(input);
        EXPECT_EQ(svg.find("<A&B>"), std::string::npos);
        const pugi::xml_document document = Parse(svg);
        EXPECT_EQ(std::string(document.select_node("/svg/title").node().child_value()), row.title);
        EXPECT_EQ(std::string(document.select_node("//text[@class='designation']").node().child_value()), row.title);
    }
}

TEST(SvgChart, GridLabelsOnTheFrameEdges)
{
    testing::PinSettings();
    // 1.5 degrees of a track at dec 10 across 0h of right ascension.
    ChartInput input = Track(10, 1, 2, 1440, 1440, 2, 720);
    for (ChartPoint& p : input.Observations)
        p.RightAscension -= 10.25;
    for (ChartPoint& p : input.FittedArc)
        p.RightAscension -= 10.25;
    for (ChartRow& row : input.Rows)
        row.Position.RightAscension -= 10.25;
    const pugi::xml_document document = Parse(SvgChart(input));
    const PageBox frame = FrameOf(document, "sky-panel");
    const auto labels = Nodes(document, "//g[@id='sky-panel']/g[@class='grid-labels']/text");
    std::vector<std::string> ra, dec;
    for (const pugi::xml_node& label : labels) {
        const double x = label.attribute("x").as_double(), y = label.attribute("y").as_double();
        if (std::string(label.attribute("text-anchor").value()) == "end") {
            dec.emplace_back(label.child_value());
            EXPECT_LE(x, frame.Left);  // left of the frame, level with its line
            EXPECT_TRUE(y >= frame.Top - 6 && y <= frame.Bottom + 6) << y;
        } else {
            ra.emplace_back(label.child_value());
            EXPECT_GT(y, frame.Bottom);  // under the frame
            EXPECT_TRUE(x >= frame.Left && x <= frame.Right) << x;
        }
    }
    ASSERT_GE(ra.size(), 2u);
    ASSERT_GE(dec.size(), 2u);
    const std::regex raForm(R"(\d{1,2}h(\d\dm(\d\d(\.\d+)?s)?)?)");
    const std::regex decForm("[+-]?\\d+\xC2\xB0(\\d\\d'(\\d\\d(\\.\\d)?\")?)?");
    for (const std::string& text : ra)
        EXPECT_TRUE(std::regex_match(text, raForm)) << text;
    for (const std::string& text : dec)
        EXPECT_TRUE(std::regex_match(text, decForm)) << text;
    // 0h lies on the track and +10 degrees under it: both are grid lines.
    EXPECT_TRUE(Contains(ra, "0h00m")) << ra.front();
    EXPECT_TRUE(
        std::any_of(dec.begin(), dec.end(), [](const std::string& t) { return t.rfind("+10\xC2\xB0", 0) == 0; }));
    // The lines themselves are there, clipped to the frame.
    EXPECT_GE(Nodes(document, "//g[@id='sky-panel']/g[@class='grid']/polyline").size(), 4u);
    EXPECT_EQ(std::string(document.select_node("//g[@class='grid']").node().attribute("clip-path").value()),
              "url(#clip-sky-panel)");
}

TEST(SvgChart, DenseTimeLabelsNeverOverlapNorLeaveTheFrame)
{
    testing::PinSettings();
    // A slow object, three hours observed, then 200 rows a minute apart.
    const ChartInput input = Track(20, 0.05, 4, 60, 180, 200, 1);
    const pugi::xml_document document = Parse(SvgChart(input));
    const std::vector<PageBox> boxes = LabelBoxes(document, "sky-panel");
    EXPECT_GE(boxes.size(), 3u);
    ExpectApartAndInside(boxes, FrameOf(document, "sky-panel"));
    const std::regex form(R"(\d\d/01 \d\d:\d\d)");
    for (const std::string& text : Texts(Nodes(document, "//g[@class='times']/text")))
        EXPECT_TRUE(std::regex_match(text, form)) << text;
    // The first row is the most wanted label.
    EXPECT_TRUE(Contains(Texts(Nodes(document, "//g[@class='times']/text")), "09/01 03:00"));
}

TEST(SvgChart, RowsBeyondThePoleAreLeftOutAndNamed)
{
    testing::PinSettings();
    // Northward 4 degrees an hour from dec 78: rows at 80, 84, 88, 92, 96.
    ChartInput input = Track(78, 0, 2, 30, 30, 5, 60);
    input.Observations[1].Declination = 80;
    for (int k = 0; k < 5; ++k)
        input.Rows[static_cast<std::size_t>(k)].Position.Declination = 80 + 4 * k;
    const std::string svg = SvgChart(input);
    const pugi::xml_document document = Parse(svg);
    EXPECT_EQ(Nodes(document, "//g[@class='predicted']/circle").size(), 3u);
    const std::string notes = NoteText(document);
    EXPECT_EQ(notes,
              "From " + input.Rows[3].TimeText +
                  " on the straight-line model is meaningless (declination beyond \u00B190\u00B0): 2 rows not drawn.");
    // Nothing drawn past the pole: every circle inside its frame.
    const PageBox frame = FrameOf(document, "sky-panel");
    for (const pugi::xml_node& circle : Nodes(document, "//g[@id='sky-panel']//circle")) {
        const double x = circle.attribute("cx").as_double(), y = circle.attribute("cy").as_double();
        EXPECT_TRUE(x >= frame.Left && x <= frame.Right && y >= frame.Top && y <= frame.Bottom) << x << " " << y;
    }
}

TEST(SvgChart, FarPredictionsGetAPanelOfTheirOwn)
{
    testing::PinSettings();
    // Observed near RA 10 at dec 20, predicted ten days on near RA 20: the
    // arcs lie acos(sin^2 20 + cos^2 20 cos 10) = 9.3955 degrees apart.
    const ChartInput input = Track(20, 1, 3, 60, 14400, 10, 10, ChartSigma{6, 4, 0});
    const pugi::xml_document document = Parse(SvgChart(input));
    ASSERT_TRUE(document.select_node("//g[@id='arc-panel']"));
    ASSERT_TRUE(document.select_node("//g[@id='prediction-panel']"));
    EXPECT_EQ(Nodes(document, "//g[@id='arc-panel']/g[@class='observations']/circle").size(), 3u);
    EXPECT_EQ(Nodes(document, "//g[@id='prediction-panel']/g[@class='predicted']/circle").size(), 10u);
    EXPECT_TRUE(Nodes(document, "//g[@id='arc-panel']/g[@class='predicted']/circle").empty());
    // The rows span 90 minutes at 1 deg a day: 0.0625 deg of RA, 225 cos 20 =
    // 211.43" on the sky, 223.43" with the end ellipses' larger axis, 6", on
    // either side whatever their angle. The panel's 322 pixels across (354
    // less two margins of 16) give 1.44116 pixels an arcsecond: the 6" axis
    // 8.647 pixels, the 4" one 5.765. One scale for both arcs would give
    // them 0.06 and 0.04.
    const auto ellipses = Nodes(document, "//g[@id='prediction-panel']/g[@class='uncertainty']/ellipse");
    const auto rx = Numbers(ellipses, "rx");
    const auto ry = Numbers(ellipses, "ry");
    ASSERT_EQ(rx.size(), 10u);
    EXPECT_NEAR(rx[0], 8.647, 0.002);
    EXPECT_NEAR(ry[0], 5.765, 0.002);
    // The major axis turned from east (90) to north (0): a quarter turn on the page.
    ChartInput eastward = input;
    for (ChartRow& row : eastward.Rows)
        row.Sigma->PositionAngle = 90;
    const pugi::xml_document turned = Parse(SvgChart(eastward));
    const auto angleOf = [](const pugi::xml_node& ellipse) {
        return std::stod(std::string(ellipse.attribute("transform").value()).substr(7));  // "rotate(a x y)"
    };
    const auto turnedEllipses = Nodes(turned, "//g[@id='prediction-panel']/g[@class='uncertainty']/ellipse");
    ASSERT_EQ(turnedEllipses.size(), 10u);
    EXPECT_NEAR(angleOf(turnedEllipses[0]) - angleOf(ellipses[0]), 90.0, 0.01);
    EXPECT_EQ(NoteText(document),
              "The predictions lie 9.4\xC2\xB0 from the observed arc: each panel has its own scale.");
    for (const char* panel : {"arc-panel", "prediction-panel"})
        ExpectApartAndInside(LabelBoxes(document, panel), FrameOf(document, panel));
}

TEST(SvgChart, SmallPredictionsAreZoomed)
{
    testing::PinSettings();
    // Two days observed, then ten rows over ten minutes right after.
    const ChartInput input = Track(5, 1, 5, 720, 2880, 10, 1);
    const pugi::xml_document document = Parse(SvgChart(input));
    ASSERT_TRUE(document.select_node("//g[@id='sky-panel']"));
    ASSERT_TRUE(document.select_node("//g[@id='prediction-panel']"));
    EXPECT_EQ(Nodes(document, "//g[@id='sky-panel']/g[@class='predicted']/circle").size(), 10u);
    EXPECT_EQ(Nodes(document, "//g[@id='prediction-panel']/g[@class='predicted']/circle").size(), 10u);
    EXPECT_EQ(NoteText(document), "Right: the predicted positions enlarged; each panel has its own scale.");
}

TEST(SvgChart, AcrossZeroHoursAndRoundThePole)
{
    testing::PinSettings();
    // Across 0h, right ascension as fitted (359.5 ... 361.0): one panel.
    ChartInput across = Track(10, 1, 3, 360, 1440, 5, 360);
    for (ChartPoint& p : across.Observations)
        p.RightAscension += 349.5;
    for (ChartPoint& p : across.FittedArc)
        p.RightAscension += 349.5;
    for (ChartRow& row : across.Rows)
        row.Position.RightAscension += 349.5;
    const pugi::xml_document document = Parse(SvgChart(across));
    EXPECT_TRUE(document.select_node("//g[@id='sky-panel']"));
    EXPECT_FALSE(document.select_node("//g[@id='prediction-panel']"));
    EXPECT_EQ(Nodes(document, "//g[@class='predicted']/circle").size(), 5u);

    // At dec 60, 40 degrees of RA a day for 10 days: everything stays within
    // 60 degrees of the arc on the sky, but from day 5 (RA 210, 200 from the
    // arc's 10.4) the line goes round the pole again. Rows at days 1..10.
    const ChartInput loops = Track(60, 40, 3, 15, 1440, 10, 1440);
    const pugi::xml_document round = Parse(SvgChart(loops));
    EXPECT_EQ(Nodes(round, "//g[@class='predicted']/circle").size(), 4u);
    EXPECT_EQ(NoteText(round), "From " + loops.Rows[4].TimeText +
                                   " on the straight-line model is meaningless (more than 90\u00B0 or half a turn "
                                   "of RA from the observed arc): 6 rows not drawn.");
    // The header wraps that note and the frame moves down under it.
    const auto lines = Nodes(round, "//text[@class='note']");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LE(TextWidth(lines[0].child_value(), 12), 900 - 48);
    EXPECT_GE(FrameOf(round, "sky-panel").Top, lines[1].attribute("y").as_double() + 28);
}

TEST(SvgChart, RowsWithoutObservations)
{
    testing::PinSettings();
    ChartInput input = Track(10, 1, 0, 60, 0, 5, 60);
    input.FittedArc.clear();
    const pugi::xml_document document = Parse(SvgChart(input));
    EXPECT_EQ(Nodes(document, "//g[@class='predicted']/circle").size(), 5u);
    EXPECT_TRUE(Nodes(document, "//text[@class='note']").empty());
}

TEST(SvgChart, NonsenseInputStillMakesAValidPicture)
{
    testing::PinSettings();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    ChartInput offTheSky = Track(10, 1, 3, 60, 240, 3, 60, ChartSigma{nan, 1});
    offTheSky.Observations[2].Declination = 91;
    offTheSky.Rows[1].Sigma = ChartSigma{inf, 1e300};
    offTheSky.Rows[2].Position.RightAscension = nan;
    offTheSky.Observations[0].Time = 1e99;  // no calendar date: no time label, no failure
    const struct {
        const char* name;
        ChartInput input;
        std::size_t observations, rows;
    } cases[] = {
        {"nothing at all", ChartInput{}, 0, 0},
        {"observations only", Track(10, 1, 3, 60, 0, 0, 60), 3, 0},
        {"off the sky, NaN and infinite sigma", offTheSky, 2, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string svg = SvgChart(row.input);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
        const pugi::xml_document document = Parse(svg);
        EXPECT_EQ(Nodes(document, "//g[@class='observations']/circle").size(), row.observations);
        EXPECT_EQ(Nodes(document, "//g[@class='predicted']/circle").size(), row.rows);
        EXPECT_TRUE(Nodes(document, "//g[@class='uncertainty']/ellipse").empty());
    }
}

}  // namespace
}  // namespace trasel::chart
