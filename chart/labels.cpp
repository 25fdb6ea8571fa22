/*
 * Chooses which rows get a time label and finds each label a free box on the page. TimeLabelStride
 * sets the spacing, LabelPriority turns it into an order of rows, and TextWidth gives the width a
 * text will need. PlaceLabels then serves the requests in the order given, so an earlier label
 * takes space from a later one. Nothing is kept between calls.
 */
#include "chart/layout.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace trasel::chart {

bool PageBox::Overlaps(const PageBox& other) const
{
    // Strict comparisons: boxes that only share an edge do not overlap.
    return Left < other.Right && other.Left < Right && Top < other.Bottom && other.Top < Bottom;
}

bool PageBox::Inside(const PageBox& area) const
{
    // A box flush with the area's edge is inside. A NaN edge fails the test, so such a label is
    // dropped.
    return Left >= area.Left && Right <= area.Right && Top >= area.Top && Bottom <= area.Bottom;
}

std::vector<std::optional<PageBox>> PlaceLabels(std::span<const LabelRequest> requests, const PageBox& area,
                                                std::span<const PageBox> obstacles, long double preferredDx,
                                                long double preferredDy)
{
    constexpr long double kGap = 5;  // clear of a marker of radius 4.5
    // The eight directions, tried nearest the preferred one first.
    struct Direction {
        int Dx, Dy;
    };
    Direction directions[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
    // The division by the direction's length keeps corners from winning by being longer: for a
    // preference of (0, -1), above scores 1, the upper corners 0.71, right and left 0.
    const auto closeness = [&](const Direction& d) {
        return (d.Dx * preferredDx + d.Dy * preferredDy) / std::hypot(static_cast<long double>(d.Dx), d.Dy);
    };
    // Stable, so ties keep the listing order: right comes before left when above is preferred.
    std::stable_sort(std::begin(directions), std::end(directions),
                     [&](const Direction& a, const Direction& b) { return closeness(a) > closeness(b); });

    std::vector<PageBox> taken(obstacles.begin(), obstacles.end());
    std::vector<std::optional<PageBox>> placed;
    placed.reserve(requests.size());
    for (const LabelRequest& request : requests) {
        std::optional<PageBox> chosen;
        // All eight directions are tried at the near gap before any at the far one.
        for (const long double gap : {kGap, kGap + request.Height}) {
            for (const Direction& d : directions) {
                // Beside the point the box is centred across the direction;
                // at a corner it starts from the corner.
                const long double left = d.Dx > 0   ? request.X + gap
                                         : d.Dx < 0 ? request.X - gap - request.Width
                                                    : request.X - request.Width / 2;
                const long double top = d.Dy > 0   ? request.Y + gap
                                        : d.Dy < 0 ? request.Y - gap - request.Height
                                                   : request.Y - request.Height / 2;
                const PageBox box{left, top, left + request.Width, top + request.Height};
                if (!box.Inside(area) ||
                    std::any_of(taken.begin(), taken.end(), [&](const PageBox& other) { return box.Overlaps(other); }))
                    continue;
                chosen = box;
                break;
            }
            if (chosen)
                break;
        }
        if (chosen)
            taken.push_back(*chosen);
        // Pushed even when empty: slot i must answer request i, as TimeLabels looks up the text by
        // that index.
        placed.push_back(chosen);
    }
    return placed;
}

long double TextWidth(std::string_view text, long double fontSize)
{
    long double characters = 0;
    // UTF-8 continuation bytes (10xxxxxx) add nothing: "22°" is four bytes but three characters.
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
    return characters * 0.65L * fontSize;
}

std::size_t TimeLabelStride(std::size_t rows, long double stepMinutes, std::size_t maxLabels)
{
    static constexpr long double kRoundSpans[] = {1,   2,   5,    10,   15,   20,   30,    60,    120,   180,   240,
                                                  360, 720, 1440, 2880, 4320, 7200, 10080, 14400, 20160, 28800, 43200};
    maxLabels = std::max<std::size_t>(maxLabels, 1);
    // Counts rows 0, stride, 2 x stride and so on. The test for one row or none also keeps rows -
    // 1 from wrapping at zero.
    const auto fits = [&](std::size_t stride) { return rows <= 1 || (rows - 1) / stride + 1 <= maxLabels; };
    const long double step = std::fabs(stepMinutes);
    // A shorter step would round to zero minutes; NaN fails here too.
    if (step >= 0.5L && std::isfinite(step)) {
        for (std::size_t stride = 1; stride <= std::max<std::size_t>(rows, 1); ++stride) {
            // Rounded to whole minutes, as the spans are compared exactly. With 21 rows 360
            // minutes apart and 9 labels, stride 2 is round but gives 11 labels, 3 fits but spans
            // 1080, and 4 gives 1440 and 6 labels.
            const long double span = stride * std::round(step);
            const bool round =
                std::find(std::begin(kRoundSpans), std::end(kRoundSpans), span) != std::end(kRoundSpans) ||
                (span > 43200 && std::fmod(span, 43200) == 0);
            if (round && fits(stride))
                return stride;
        }
    }
    return static_cast<std::size_t>(LabelStride(static_cast<std::int64_t>(rows), static_cast<std::int64_t>(maxLabels)));
}

std::vector<std::size_t> LabelPriority(std::size_t rows, std::size_t stride)
{
    std::vector<std::size_t> order;
    if (rows == 0)
        return order;
    stride = std::max<std::size_t>(stride, 1);
    order.push_back(0);
    if (rows > 1)
        order.push_back(rows - 1);
    std::vector<std::size_t> multiples;
    // Stops short of the last row, which is already listed. 13 rows at stride 2 give 0, 12, 8, 4,
    // 2, 6, 10.
    for (std::size_t j = 1; j * stride < rows - 1; ++j)
        multiples.push_back(j);
    // The more times j halves evenly, the coarser the multiple: 8 before 4
    // before 2 before 1; equals in listing order.
    std::stable_sort(multiples.begin(), multiples.end(),
                     [](std::size_t a, std::size_t b) { return std::countr_zero(a) > std::countr_zero(b); });
    for (const std::size_t j : multiples)
        order.push_back(j * stride);
    return order;
}

}  // namespace trasel::chart
