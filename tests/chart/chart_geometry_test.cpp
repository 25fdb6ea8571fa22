/*
 * Checks the calculations behind a chart: projecting sky positions to a plane in arcseconds and
 * back, choosing scale lengths, grid lines and their texts, thinning and placing labels, wrapping
 * text, hiding rows that cannot be drawn and choosing the panels. Most tests walk a table of
 * hand-worked cases under SCOPED_TRACE. The projection's round trip and the dense label test check
 * properties instead, since their results have to hold together rather than match listed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/layout.h"
#include "chart/svg_parts.h"
#include "chart/geometry.h"

namespace trasel::chart {
namespace {

TEST(ChartGeometry, ProjectionKeepsDistancesFromTheCentre)
{
    // Exact values: 1 deg north is 3600"; 1 deg of RA at the equator is
    // 3600" east; at dec 60 the same RA step is a great-circle arc of
    // acos(sin^2 60 + cos^2 60 cos 1) = 1799.95" (nearly cos 60 * 3600).
    const struct {
        // Right ascension must take the short way round: from 0.5 to 359.5 is one degree west,
        // -3600", not 359 degrees east.
        const char* name;
        SkyPosition centre, point;
        long double east, north;
    } rows[] = {
        {"centre", {150.0, 20.0}, {150.0, 20.0}, 0, 0},
        {"due north", {150.0, 20.0}, {150.0, 21.0}, 0, 3600},
        {"due south", {150.0, -20.0}, {150.0, -21.0}, 0, -3600},
        {"east at the equator", {0.0, 0.0}, {1.0, 0.0}, 3600, 0},
        {"west across 0h", {0.5, 0.0}, {359.5, 0.0}, -3600, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PlanePoint p = ProjectOnSky(row.centre, row.point);
        EXPECT_NEAR(p.East, row.east, 1e-6L);
        EXPECT_NEAR(p.North, row.north, 1e-6L);
    }
    const PlanePoint p = ProjectOnSky({100.0, 60.0}, {101.0, 60.0});
    // 0.75 and 0.25 are sin^2 60 and cos^2 60; the hexadecimal factors turn degrees into radians
    // and radians back into degrees. Only the length of the projected vector equals this arc, so
    // East alone is merely bounded below.
    const long double arc =
        std::acos(0.75L + 0.25L * std::cos(1.0L * 0x8.efa351294e9c8aep-9L)) * 0xe.52ee0d31e0fbdc3p+2L * 3600;
    EXPECT_NEAR(std::hypot(p.East, p.North), arc, 1e-6L);
    EXPECT_GT(p.East, 1799.0L);
    EXPECT_GT(p.North, 0.0L);  // the parallel bends north of the great circle's tangent

    // The far side of the sky stays finite.
    const PlanePoint far = ProjectOnSky({0.0, 0.0}, {180.0, 0.0});
    // Every direction from the centre leads to the opposite point, so no particular East or North
    // can be expected, only finite ones.
    EXPECT_TRUE(std::isfinite(far.East) && std::isfinite(far.North));
}

TEST(ChartGeometry, NiceLengths)
{
    // The length is the largest of 1, 2 or 5 times a power of ten that does not exceed the limit:
    // 740 gives 500, as 1000 is too long. Below 1 the result stays 1, even though that is longer
    // than the limit.
    const struct {
        long double limit, length;
    } rows[] = {{740, 500}, {19.9L, 10}, {0.3L, 1}, {1, 1}, {2, 2}, {4.99L, 2}, {5, 5}, {100, 100}, {3600, 2000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<double>(row.limit));
        EXPECT_EQ(NiceLength(row.limit), row.length);
    }
}

TEST(ChartGeometry, LabelStrides)
{
    // A stride s labels rows 0, s, 2s and so on, so 49 rows by 6 give the nine labels 0 to 48. A
    // thousand rows by 100 would give ten, one too many, hence 200. A maximum of 0 counts as 1: 50
    // rows need a stride of at least 50, and 60 is the one taken.
    const struct {
        const char* name;
        std::int64_t rows, maxLabels, stride;
    } rows[] = {
        {"few rows, all labelled", 9, 9, 1},
        {"two days hourly: every six hours", 49, 9, 6},
        {"one day hourly: every three hours", 25, 9, 3},
        {"two hours by the minute: every fifteen", 121, 9, 15},
        {"a thousand rows", 1000, 9, 200},
        {"one row", 1, 9, 1},
        {"no room is one label", 50, 0, 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LabelStride(row.rows, row.maxLabels), row.stride);
    }
}

TEST(ChartGeometry, UnprojectionUndoesTheProjection)
{
    // Hand values first: 1 degree north, 1 degree east at the equator.
    const struct {
        // The pole row goes 2 degrees north from declination 89: one degree reaches the pole, the
        // other comes down on the opposite meridian, 180, back to 89.
        const char* name;
        SkyPosition centre;
        PlanePoint point;
        double ra, dec;
    } exact[] = {
        {"centre", {150.0, 20.0}, {0, 0}, 150.0, 20.0},
        {"1 deg north", {150.0, 20.0}, {0, 3600}, 150.0, 21.0},
        {"1 deg east at the equator", {0.0, 0.0}, {3600, 0}, 1.0, 0.0},
        {"1 deg west across 0h", {0.5, 0.0}, {-3600, 0}, -0.5, 0.0},
        {"over the north pole", {0.0, 89.0}, {0, 7200}, 180.0, 89.0},
    };
    for (const auto& row : exact) {
        SCOPED_TRACE(row.name);
        const SkyPosition p = UnprojectFromSky(row.centre, row.point);
        // The right ascension stays continuous with the centre's and is not reduced to 0..360, so
        // one degree west of 0.5 is -0.5, not 359.5.
        EXPECT_NEAR(p.RightAscension, row.ra, 1e-9);
        EXPECT_NEAR(p.Declination, row.dec, 1e-9);
    }
    // And back from projected points all over a hemisphere.
    for (const SkyPosition point : {SkyPosition{160.0, 25.0}, SkyPosition{100.0, -30.0}, SkyPosition{230.0, 80.0}}) {
        // Both calls must use the same centre, because the plane coordinates mean nothing without
        // it.
        const SkyPosition p = UnprojectFromSky({150.0, 20.0}, ProjectOnSky({150.0, 20.0}, point));
        EXPECT_NEAR(p.RightAscension, point.RightAscension, 1e-9);
        EXPECT_NEAR(p.Declination, point.Declination, 1e-9);
    }
}

TEST(ChartGeometry, GridSteps)
{
    // The step taken is the smallest listed one that keeps span / step within the allowed count.
    // The two lists differ since one is in arcseconds and the other in seconds of time: 86400 by 6
    // gives 18000 (5 degrees, 4.8 lines) but 21600 (6 hours, 4 lines). Past the end of a list the
    // count is no longer kept.
    const struct {
        const char* name;
        long double span;
        int most;
        long double dec, ra;  // the steps for a span of arcseconds, and of seconds of time
    } rows[] = {
        // 1000/120 = 8.3 lines, 1000/300 = 3.3; 1000/15 = 66.7 ... 1000/300 = 3.3.
        {"1000 by 6", 1000, 6, 300, 300},
        {"ten by 6", 10, 6, 2, 2},
        {"0.45 by 6", 0.45L, 6, 0.1L, 0.1L},
        {"100 by 5", 100, 5, 30, 30},
        {"ten degrees (36000\") by 6: 2 deg; ten hours by 6: 2h", 36000, 6, 7200, 7200},
        {"a day of RA by 6: 6h; 24 deg by 6: 5 deg", 86400, 6, 18000, 21600},
        {"beyond the lists: their largest", 1e9L, 6, 108000, 21600},
        {"nothing across: the smallest", 0, 6, 0.1L, 0.01L},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DecGridStep(row.span, row.most), row.dec);
        EXPECT_EQ(RaGridStep(row.span, row.most), row.ra);
    }
}

TEST(ChartGeometry, GridValues)
{
    // The values are multiples of the step, here -1 x 5 to 2 x 5, not steps counted from the lower
    // end -7. Both ends belong to the range, so 10 to 10 still gives one line.
    const std::vector<long double> values = GridValues(-7, 12, 5);
    EXPECT_EQ(values, (std::vector<long double>{-5, 0, 5, 10}));
    EXPECT_EQ(GridValues(10, 10, 5), std::vector<long double>{10});
    EXPECT_TRUE(GridValues(11, 14, 5).empty());
    EXPECT_TRUE(GridValues(0, 1e9L, 1).empty());  // no more than a thousand lines
    // A step of zero has no multiples to walk through and gives no lines.
    EXPECT_TRUE(GridValues(0, 10, 0).empty());
}

TEST(ChartGeometry, GridTexts)
{
    // 2h54m30s = 10470 s of time = 43.625 degrees.
    const struct {
        // The step decides how many fields are written, and finer ones are cut off, not rounded:
        // 2h54m30s at a step of an hour reads 2h, not 3h. Below one second the step also sets the
        // decimals. One degree is 240 seconds of time, hence the divisions by 240. Values outside
        // one turn are brought back into 0h to 24h.
        const char* name;
        long double degrees, step;
        const char* text;
    } ra[] = {
        {"hours", 43.625L, 3600, "2h"},
        {"minutes", 43.625L, 60, "2h54m"},
        {"seconds", 43.625L, 30, "2h54m30s"},
        {"tenths", 7200.5L / 240, 0.5L, "2h00m00.5s"},
        {"hundredths", 3600.25L / 240, 0.01L, "1h00m00.25s"},
        {"a turn below zero", -15, 3600, "23h"},
        {"a whole turn", 360, 60, "0h00m"},
    };
    for (const auto& row : ra) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RaGridText(row.degrees, row.step), row.text);
    }
    const struct {
        // The sign belongs to the whole value, not to the degrees field: 15" south has 0 whole
        // degrees and must still read -0. Unlike right ascension, the value is signed, and only
        // zero goes without a sign.
        const char* name;
        long double degrees, step;
        const char* text;
    } dec[] = {
        {"degrees", 22, 3600, "+22\u00B0"},
        {"arcminutes", 22.5L, 60, "+22\u00B030'"},
        {"arcseconds south", -15.0L / 3600, 15, "-0\u00B000'15\""},
        {"tenths", 5 + 0.5L / 3600, 0.5L, "+5\u00B000'00.5\""},
        {"zero has no sign", 0, 3600, "0\u00B0"},
        {"south in degrees", -25, 3600, "-25\u00B0"},
    };
    for (const auto& row : dec) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DecGridText(row.degrees, row.step), row.text);
    }
}

TEST(ChartGeometry, LabelsTakeTheFirstFreePlace)
{
    const PageBox area{0, 0, 200, 200};
    // Each request is the point's x and y followed by the label's width and height; dx and dy give
    // the preferred side.
    const auto place = [&](std::vector<LabelRequest> requests, std::vector<PageBox> obstacles, long double dx,
                           long double dy) { return PlaceLabels(requests, area, obstacles, dx, dy); };
    const auto same = [](const std::optional<PageBox>& box, PageBox expected) {
        // ASSERT_TRUE leaves only this lambda, not the test, which is enough to keep an empty
        // optional from being dereferenced below.
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->Left, expected.Left);
        EXPECT_EQ(box->Top, expected.Top);
        EXPECT_EQ(box->Right, expected.Right);
        EXPECT_EQ(box->Bottom, expected.Bottom);
    };
    // 5 pixels right of the point, centred on it; or above it, centred.
    same(place({{100, 100, 40, 10}}, {}, 1, 0)[0], {105, 95, 145, 105});
    // Page y grows downwards, so a dy of -1 asks for the place above: the box ends at 95, 5 pixels
    // over the point at 100.
    same(place({{100, 100, 40, 10}}, {}, 0, -1)[0], {80, 85, 120, 95});
    // Near the right edge: the right and its corners leave the area; above
    // is next (right, upper right, lower right, above, ...).
    same(place({{180, 100, 40, 10}}, {}, 1, 0)[0], {160, 85, 200, 95});
    // A second label at the same point takes the upper right corner; boxes
    // that only touch do not overlap.
    const auto two = place({{100, 100, 40, 10}, {100, 100, 40, 10}}, {}, 1, 0);
    same(two[0], {105, 95, 145, 105});
    same(two[1], {105, 85, 145, 95});
    // The first ring (5 pixels off) all blocked: one label height farther,
    // right is still blocked, the upper right corner is free.
    same(place({{100, 100, 40, 10}}, {{55, 85, 145, 115}}, 1, 0)[0], {115, 75, 155, 85});
    // No room anywhere: dropped.
    EXPECT_FALSE(place({{100, 100, 40, 10}}, {{0, 0, 200, 200}}, 1, 0)[0].has_value());
}

TEST(ChartGeometry, DenseLabelsNeverOverlapNorLeaveTheArea)
{
    // 300 labels along a short track, each 70 x 13, with a marker at every point.
    const PageBox area{50, 50, 450, 350};
    std::vector<LabelRequest> requests;
    std::vector<PageBox> markers;
    for (int i = 0; i < 300; ++i) {
        // Neighbouring points are less than a pixel apart, so the markers, 8 pixels wide, form an
        // unbroken band that the labels must keep clear of.
        const long double x = 150 + i * 0.6L, y = 150 + i * 0.4L;
        requests.push_back({x, y, 70, 13});
        markers.push_back({x - 4, y - 4, x + 4, y + 4});
    }
    // The preferred direction points up and to the right, nearly at right angles to the track,
    // which runs down and to the right.
    const auto placed = PlaceLabels(requests, area, markers, 0.57L, -0.82L);
    ASSERT_EQ(placed.size(), requests.size());
    // The first label meets no other label yet, so it must find a place.
    ASSERT_TRUE(placed[0].has_value());
    std::size_t count = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i])
            continue;
        ++count;
        EXPECT_TRUE(placed[i]->Inside(area)) << i;
        for (const PageBox& marker : markers)
            EXPECT_FALSE(placed[i]->Overlaps(marker)) << i;
        // Looking only at earlier labels compares each pair once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(placed[j] && placed[i]->Overlaps(*placed[j])) << i << " " << j;
    }
    // Without a lower bound, dropping almost all labels would pass the checks above. The upper
    // bound must hold for a correct result: 300 labels of 70 x 13 cover 273000 square pixels, but
    // the area has 400 x 300 = 120000.
    EXPECT_GE(count, 5u);
    EXPECT_LT(count, 300u);
}

TEST(ChartGeometry, TimeLabelStrides)
{
    // The stride times the step must be a round span of time, not just leave few enough labels.
    // With 21 six-hourly rows a stride of 3 would give 7 labels, but at 18 hours apart; 4 makes it
    // a day. Where no round span is a multiple of the step, as with 7 minutes, the result is that
    // of LabelStride for the same rows.
    const struct {
        const char* name;
        std::size_t rows;
        long double stepMinutes;
        std::size_t maxLabels, stride;
    } rows[] = {
        {"six-hourly, 21 rows: a day", 21, 360, 9, 4},
        {"hourly, 49 rows: six hours", 49, 60, 9, 6},
        {"hourly, 49 rows, 5 labels: twelve hours", 49, 60, 5, 12},
        {"by the minute, 241 rows: thirty minutes", 241, 1, 9, 30},
        {"ten minutes, 61 rows: two hours", 61, 10, 9, 12},
        {"daily, 101 rows: a fortnight", 101, 1440, 9, 14},
        {"thirty days, 101 rows: 360 days", 101, 43200, 9, 12},
        {"few rows: each", 5, 60, 9, 1},
        {"7 minutes: no round span fits, the plain stride", 49, 7, 9, 6},
        {"negative step counts as its size", 49, -60, 9, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TimeLabelStride(row.rows, row.stepMinutes, row.maxLabels), row.stride);
    }
}

TEST(ChartGeometry, WrappedText)
{
    // At 10 points a character is 6.5 pixels: five fit in 32.5.
    EXPECT_EQ(Wrap("aa bb cc", 32.5L, 10), (std::vector<std::string>{"aa bb", "cc"}));
    // Only two characters fit in 13 pixels, yet the long word is kept whole on a line of its own:
    // lines break at spaces, so a line can be wider than the limit.
    EXPECT_EQ(Wrap("abcdefgh ij", 13, 10), (std::vector<std::string>{"abcdefgh", "ij"}));
    // Six characters in eight bytes: 39 pixels, one line.
    EXPECT_EQ(Wrap("\u00B190\u00B0 x", 39, 10), std::vector<std::string>{"\u00B190\u00B0 x"});
    // Empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(Wrap("", 100, 10).empty());
}

// The ends come first, then multiples of the stride, those divisible by the highest power of two
// ahead of the rest. Cutting the list short therefore still leaves labels spread along the whole
// track. The last row is listed even when it is off the stride, like 19 by threes.
TEST(ChartGeometry, LabelPriority)
{
    // Rows 0..8 by twos: first, last, then 4 (2 x 2), then 2 and 6.
    EXPECT_EQ(LabelPriority(9, 2), (std::vector<std::size_t>{0, 8, 4, 2, 6}));
    // Rows 0..19 by threes: multiples 1..6, ordered 4; 2, 6; 1, 3, 5.
    EXPECT_EQ(LabelPriority(20, 3), (std::vector<std::size_t>{0, 19, 12, 6, 18, 3, 9, 15}));
    // The only row is both first and last and is listed once.
    EXPECT_EQ(LabelPriority(1, 1), std::vector<std::size_t>{0});
    EXPECT_TRUE(LabelPriority(0, 1).empty());
}

TEST(ChartGeometry, RowsTheStraightLineCannotMean)
{
    // Distances from (10, 20): (10, 80) 60 deg, (10, 89.9) 69.9, (10, 90)
    // 70, (100, 20) acos(sin^2 20) = 83.3, (110, 20) acos(sin^2 20 + cos^2 20
    // cos 100) = 92.1, (190, 0) 160, (185, 85) acos(sin 20 sin 85 + cos 20
    // cos 85 cos 175) = 75.0 and 175 of RA, (200, 89) 71.0 but 190 of RA,
    // (370, 20) 0 but a whole turn of RA.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A row is hidden for any one of several reasons: a declination beyond a pole or not a number,
    // a distance from the centre of more than 90 degrees, or a right ascension more than half a
    // turn away. The last needs its own check, as (200, 89) and (370, 20) are near enough on the
    // sky.
    const struct {
        double ra, dec;
        bool drawn;
    } rows[] = {{10, 80, true},       {10, 89.9, true}, {10, 90, true},   {10, 90.5, false},
                {10, nan, false},     {190, 0, false},  {100, 20, true},  {110, 20, false},
                {10, -90.001, false}, {185, 85, true},  {200, 89, false}, {370, 20, false}};
    std::vector<ChartRow> chartRows;
    for (const auto& row : rows)
        chartRows.push_back({{0, row.ra, row.dec}, "", {}});
    const RowClip clip = ClipRows(chartRows, {10.0, 20.0});
    ASSERT_EQ(clip.Drawn.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(clip.Drawn[i], rows[i].drawn) << i;
    // Hidden rows need not be adjacent: the first and last are row indices, 3 and 11, with drawn
    // rows such as 6 and 9 between them.
    EXPECT_EQ(clip.Hidden, 7u);
    EXPECT_EQ(clip.FirstHidden, 3u);
    EXPECT_EQ(clip.LastHidden, 11u);
}

TEST(ChartGeometry, PanelLayout)
{
    // Two opposite corners are enough to span the box.
    const auto box = [](long double minEast, long double maxEast, long double minNorth, long double maxNorth) {
        PlaneBounds bounds;
        bounds.Add({minEast, minNorth});
        bounds.Add({maxEast, maxNorth});
        return bounds;
    };
    const struct {
        // Panels are set apart when the gap exceeds the larger box's diagonal, 141 for 100 x 100.
        // Otherwise the rows get a zoomed panel if 8 times their size is still below the size of
        // both boxes together. Only small rows count for that: an arc of 100 beside rows reaching
        // to 2000 stays together, though 8 x 100 is less than 2000.
        const char* name;
        PlaneBounds arc, rows;
        PanelLayout layout;
    } rows[] = {
        {"gap 4900 against 100", box(0, 100, 0, 0), box(5000, 5100, 0, 0), PanelLayout::Apart},
        {"gap 300 north against 141", box(0, 100, 0, 100), box(0, 100, 400, 500), PanelLayout::Apart},
        {"gap equal to the larger box: together", box(0, 100, 0, 0), box(200, 300, 0, 0), PanelLayout::Together},
        {"overlapping, rows large", box(0, 100, 0, 0), box(50, 2000, 0, 0), PanelLayout::Together},
        {"rows 40 beside an arc of 1000: 8 x 40 < 1050", box(0, 1000, 0, 0), box(1010, 1050, 0, 0),
         PanelLayout::Zoomed},
        {"rows 200 beside an arc of 1000: 8 x 200 > 1200", box(0, 1000, 0, 0), box(1000, 1200, 0, 0),
         PanelLayout::Together},
        {"no rows", box(0, 100, 0, 0), PlaneBounds{}, PanelLayout::Together},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChoosePanels(row.arc, row.rows), row.layout);
    }
}

}  // namespace
}  // namespace trasel::chart
