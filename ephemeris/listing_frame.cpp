#include "ephemeris/listing_frame.h"

namespace trasel {

ListingOutcome WriteListing(const TrackAccumulator& track, const std::function<RunStart()>& readStart,
                            const RunSettings& settings, ListingSink& sink)
{
    // Counted before anything is converted.
    if (track.ObservationLines() < 2)
        return ListingOutcome::TooFewObservations;
    const MotionFit fit = track.Fit();  // the first failing line's error, if any
    sink.Fitted(fit);
    const RunStart start = readStart();

    // Up to here a failure leaves the sink untouched.
    sink.Begin(fit, start, ApparentSpeed(start.Start, fit));
    const std::int32_t count = ReadRowCount(settings);
    ListingRows rows(fit, start, count);
    sink.Counted(count, rows.RowCount());
    ListingRow row;
    while (rows.Next(row))
        sink.Row(row);
    sink.End();
    return ListingOutcome::Listed;
}

void TextListing::Begin(const MotionFit& /*fit*/, const RunStart& /*start*/, double speed)
{
    box_.Clear();
    box_.Append(SpeedLine(speed));
    box_.Append("");
}

void TextListing::Row(const ListingRow& row, std::string_view columns)
{
    std::string line = RowLine(designation_, row);
    line += columns;
    box_.Append(line);
}

void TextListing::End()
{
    box_.Append("");
    box_.Append(kProgramCaption);
    box_.Append(kProjectWebAddress);
}

}  // namespace trasel
