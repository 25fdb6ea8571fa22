// The listing's pieces, one at a time: the start and step that the run
// settings give, the apparent speed, and the rows with their numbers and
// texts. The window, the plain listing and every option of trasel-cli take
// their positions, times and texts from here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ephemeris/ephemeris.h"

namespace trasel {

// The start date and time and the step, read in this order: a bad date is
// reported even when the time or the step is bad too.
struct RunStart {
    DateTimeValue Start;
    double Step;  // days: "01" hours is 1/24 rounded once to double
};
RunStart ReadRunStart(const RunSettings& settings);

// The count of steps; the listing has count + 1 rows, none when negative.
std::int32_t ReadRowCount(const RunSettings& settings);

struct SkyPosition {
    double RightAscension;  // degrees, as fitted (not reduced)
    double Declination;     // degrees
};

// w*b + a for both lines, each rounded to double.
SkyPosition PositionAt(const MotionFit& fit, double offset);

// The apparent speed over the hour after the start, arcseconds per minute.
double ApparentSpeed(DateTimeValue start, const MotionFit& fit);

// "Velocidad aparente: 0.67 \"/min".
std::string SpeedLine(double speed);

struct ListingRow {
    std::int64_t Index = 0;              // k, from 0
    double Offset = 0;                   // w = (start - T0) + k*step, days from T0
    SkyPosition Position{};              // degrees, as stored
    DateTimeValue Time = 0;              // k*step + start
    std::int64_t WholeMilliseconds = 0;  // of Time, as its text is written
    std::string TimeText;                // "dd/mm/yyyy hh:mm:ss"
    std::string RaText;                  // "HH MM SS.s"
    std::string DecText;                 // "+DD MM SS"
};

// The rows k = 0..count, made one at a time.
class ListingRows {
public:
    ListingRows(const MotionFit& fit, RunStart start, std::int32_t count);

    // The next row into row; false after the last. A row that cannot be
    // made (a date outside the calendar) throws, and Next goes no further.
    bool Next(ListingRow& row);

    std::int64_t RowCount() const { return rows_; }

private:
    MotionFit fit_;
    RunStart start_;
    std::int64_t rows_;
    std::int64_t next_ = 0;
};

// The row moved to another position (degrees), its texts written from it
// as Next writes them: for positions predicted by other means than the fit.
void PlaceRow(ListingRow& row, SkyPosition position);

// "designation  time  ra  dec": the row as the listing writes it.
std::string RowLine(std::string_view designation, const ListingRow& row);

}  // namespace trasel
