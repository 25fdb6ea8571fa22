/*
 * Turns run settings and a fitted motion into the numbers and texts of a listing. ReadRunStart and
 * ReadRowCount convert the settings; ListingRows then steps through the rows, taking each position
 * from PositionAt and its texts from PlaceRow, and RowLine joins them. Arithmetic runs in long
 * double and is stored to double at chosen points, so moving a StoreDouble or regrouping a sum can
 * change the digits shown.
 */
#include "ephemeris/listing_rows.h"

#include <cmath>

#include "anglemath/anglemath.h"

namespace trasel {
namespace {

// One hour in days, as the extended constant nearest to 1/24.
constexpr long double kOneHour = 1.0L / 24.0L;

}  // namespace

// Date first, then time, then the step: "01" minutes is 1/24 then /60 in
// extended, rounded once.
RunStart ReadRunStart(const RunSettings& settings)
{
    const DateTimeValue day = TextToDate(settings.StartDate);
    const DateTimeValue timeOfDay = TextToTime(settings.StartTime);
    RunStart start{};
    start.Start = StoreDouble(static_cast<long double>(day) + timeOfDay);
    // The step is a whole number of units, so half an hour is given as 30 minutes: 30/24/60 =
    // 0.0208333 days.
    const long double step = TextToInteger(settings.Step);
    switch (settings.Unit) {
    case StepUnit::Hours:
        start.Step = StoreDouble(step / 24.0L);
        break;
    case StepUnit::Minutes:
        start.Step = StoreDouble(step / 24.0L / 60.0L);
        break;
    case StepUnit::Days:
        start.Step = StoreDouble(step);
        break;
    }
    return start;
}

std::int32_t ReadRowCount(const RunSettings& settings)
{
    return TextToInteger(settings.Count);
}

SkyPosition PositionAt(const MotionFit& fit, double offset)
{
    // Widened first, so that product and sum are both made in extended and rounded only on
    // storing.
    const long double w = offset;
    return {StoreDouble(w * fit.RaSlope + fit.RaIntercept), StoreDouble(w * fit.DecSlope + fit.DecIntercept)};
}

// 60 times the displacement in degrees over one hour is arcseconds per
// minute, so 1 degree a day in right ascension at declination 0 reads 2.50,
// and at declination 60, 1.25.
double ApparentSpeed(DateTimeValue start, const MotionFit& fit)
{
    const double d1 = StoreDouble(static_cast<long double>(start) - fit.TimeOrigin);
    const SkyPosition p1 = PositionAt(fit, d1);
    const double d2 = StoreDouble(d1 + kOneHour);
    const SkyPosition p2 = PositionAt(fit, d2);

    const long double c = CosDeg(p1.Declination);
    // Both right ascensions come unreduced from the fitted line, so crossing 0h puts no jump of
    // 360 degrees into the difference.
    const long double raMotion = c * (static_cast<long double>(p1.RightAscension) - p2.RightAscension);
    const long double q = raMotion * raMotion;
    const long double decMotion = static_cast<long double>(p1.Declination) - p2.Declination;
    return StoreDouble(60.0L * std::sqrt(decMotion * decMotion + q));
}

std::string SpeedLine(double speed)
{
    return Joined({"Velocidad aparente: ", FormatNumber("0.00", speed), " \"/min"});
}

// The count is widened before 1 is added, so 2147483647 does not overflow; 0 still gives the row
// at the start.
ListingRows::ListingRows(const MotionFit& fit, RunStart start, std::int32_t count)
    : fit_(fit), start_(start), rows_(count < 0 ? 0 : std::int64_t{count} + 1)
{}

// Row k: the position at (start - T0) + k*step, the time k*step + start.
bool ListingRows::Next(ListingRow& row)
{
    if (next_ >= rows_)
        return false;
    const std::int64_t k = next_++;
    // Multiplied out from k for each row, not added up step by step, so rounding does not build up
    // down the listing.
    const long double stepsSoFar = static_cast<long double>(k) * start_.Step;
    row.Index = k;
    row.Offset = StoreDouble((static_cast<long double>(start_.Start) - fit_.TimeOrigin) + stepsSoFar);
    row.Time = StoreDouble(stepsSoFar + start_.Start);
    // The text is written from these milliseconds, so the two agree.
    row.WholeMilliseconds = WholeMilliseconds(row.Time);
    row.TimeText = FormatMilliseconds("dd/mm/yyyy hh:mm:ss", row.WholeMilliseconds);
    PlaceRow(row, PositionAt(fit_, row.Offset));
    return true;
}

// Index, Offset and the time fields stay as they were, so the row must already have been filled by
// Next.
void PlaceRow(ListingRow& row, SkyPosition position)
{
    row.Position = position;
    const double raRadians = StoreDouble(row.Position.RightAscension * kDegToRad);
    const double decRadians = StoreDouble(row.Position.Declination * kDegToRad);
    row.RaText = RAToText(1, raRadians);
    row.DecText = DecToText(1, decRadians);
}

std::string RowLine(std::string_view designation, const ListingRow& row)
{
    std::string line;
    // The 6 is the three separators of two spaces.
    line.reserve(designation.size() + 6 + row.TimeText.size() + row.RaText.size() + row.DecText.size());
    line += designation;
    line += "  ";
    line += row.TimeText;
    line += "  ";
    line += row.RaText;
    line += "  ";
    line += row.DecText;
    return line;
}

}  // namespace trasel
