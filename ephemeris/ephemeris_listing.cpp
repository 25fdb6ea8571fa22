#include <exception>

#include "ephemeris/ephemeris.h"
#include "ephemeris/listing_rows.h"
#include "ephemeris/track_accumulator.h"

namespace trasel {

void CalculateEphemeris(std::span<const std::string_view> lines, const RunSettings& settings,
                        ResultBox& resultBox, MessageDialog& dialog)
{
    std::optional<FieldLocation> failedField;
    CalculateEphemeris(lines, settings, resultBox, dialog, failedField);
}

// The lines go through the accumulator one at a time; nothing is kept but
// the sums, the count, the designation and the first failure.
void CalculateEphemeris(std::span<const std::string_view> lines, const RunSettings& settings,
                        ResultBox& resultBox, MessageDialog& dialog, std::optional<FieldLocation>& failedField)
{
    failedField.reset();
    TrackAccumulator track;
    for (std::size_t i = 0; i < lines.size(); ++i)
        track.AddLine(i, lines[i], lines[i].size());
    if (track.ObservationLines() < 2) {
        dialog.ShowMessage(kTooFewObservationsMessage);
        return;
    }
    if (track.FirstFailure())
        failedField = track.FirstFailure()->Where;
    const MotionFit fit = track.Fit();
    const RunStart start = ReadRunStart(settings);

    // Up to here a failure leaves the previous listing in the box.
    resultBox.Clear();
    resultBox.Append(SpeedLine(ApparentSpeed(start.Start, fit)));
    resultBox.Append("");

    ListingRows rows(fit, start, ReadRowCount(settings));
    ListingRow row;
    while (rows.Next(row))
        resultBox.Append(RowLine(track.Designation(), row));

    resultBox.Append("");
    resultBox.Append(kProgramCaption);
    resultBox.Append(kProjectWebAddress);
}

}  // namespace trasel
