#include <exception>

#include "ephemeris/ephemeris.h"
#include "ephemeris/listing_frame.h"

namespace trasel {

void CalculateEphemeris(std::span<const std::string_view> lines, const RunSettings& settings, ResultBox& resultBox,
                        MessageDialog& dialog)
{
    std::optional<FieldLocation> failedField;
    CalculateEphemeris(lines, settings, resultBox, dialog, failedField);
}

// The lines go through the accumulator one at a time; nothing is kept but
// the sums, the count, the designation and the first failure.
void CalculateEphemeris(std::span<const std::string_view> lines, const RunSettings& settings, ResultBox& resultBox,
                        MessageDialog& dialog, std::optional<FieldLocation>& failedField)
{
    failedField.reset();
    TrackAccumulator track;
    for (std::size_t i = 0; i < lines.size(); ++i)
        track.AddLine(i, lines[i], lines[i].size());
    // The first failing line ends the fit, the first step after the count.
    if (track.ObservationLines() >= 2 && track.FirstFailure())
        failedField = track.FirstFailure()->Where;
    TextListing listing(resultBox, track.Designation());
    if (WriteListing(
            track, [&settings] { return ReadRunStart(settings); }, settings, listing) ==
        ListingOutcome::TooFewObservations)
        dialog.ShowMessage(kTooFewObservationsMessage);
}

}  // namespace trasel
