/*
 * Remembers the first row of each doubtful kind while a listing is made and words the warnings
 * afterwards. SeeRow needs the rows in listing order, because only the first hit is kept and the
 * text says "from row N on". Out-of-range fields come from the accumulator instead, so Texts can
 * report them even when no row was seen.
 */
#include "analysis/listing_warnings.h"
#include "analysis/uncertainty.h"

#include <cmath>

namespace trasel::analysis {

std::string PlaceText(const FieldLocation& where)
{
    return "line " + std::to_string(where.LineIndex + 1) + ", columns " + std::to_string(where.FirstColumn) + "\u2013" +
           std::to_string(where.LastColumn);
}

ListingWarnings::ListingWarnings(const TrackAccumulator& track) : track_(track) {}

void ListingWarnings::SeeRow(const ListingRow& row)
{
    if (!firstBeyondPole_ && std::fabs(row.Position.Declination) > 90.0)
        firstBeyondPole_ = row;
    // Inside the arc both differences are zero or negative. With an arc from day 100 to 103, a row
    // at 115 gives max(-15, 12) = 12, past the limit of 10.
    const double beyond = std::max(track_.FirstTime() - row.Time, row.Time - track_.LastTime());
    if (!firstFarRow_ && beyond > kReliableExtrapolationDays)
        firstFarRow_ = row;
}

std::vector<std::string> ListingWarnings::Texts() const
{
    std::vector<std::string> texts;
    if (const std::optional<FieldLocation>& where = track_.FirstOutOfRange()) {
        // The count includes the line named here: 3 gives "2 more lines", 1 adds nothing. Being
        // unsigned, the subtraction relies on a count of at least 1 whenever a location is set.
        const std::size_t more = track_.OutOfRangeLines() - 1;
        texts.push_back(PlaceText(*where) +
                        ": a value out of its range (day fraction below 1, hours 0-23, minutes and "
                        "seconds 0-59, declination -90 to +90)" +
                        (more > 0 ? "; " + std::to_string(more) + " more line" + (more == 1 ? "" : "s") + " like it"
                                  : std::string()) +
                        "; the fit takes it as it is");
    }
    // The same for every object: written once.
    static const std::string reliableDays = FormatNumber("0", kReliableExtrapolationDays);
    // Made in one piece: with many objects, most have this warning.
    if (firstFarRow_)
        texts.push_back(Joined({"from row ", std::to_string(firstFarRow_->Index), " (", firstFarRow_->TimeText,
                                ") on, the rows lie more than ", reliableDays, " days outside the observed arc (",
                                FormatDateTime(kListingDateTimePattern, track_.FirstTime()), " to ",
                                FormatDateTime(kListingDateTimePattern, track_.LastTime()),
                                "): the straight line and its uncertainty are no longer reliable there"}));
    if (firstBeyondPole_)
        texts.push_back("from row " + std::to_string(firstBeyondPole_->Index) + " (" + firstBeyondPole_->TimeText +
                        ") on, the declination leaves -90..+90: the straight-line model means nothing there");
    return texts;
}

std::string ObjectsInOneFitWarning(std::size_t objects, bool atLeast)
{
    return "the lines hold " + std::string(atLeast ? "at least " : "") + std::to_string(objects) +
           " objects, fitted here as one; --each-object lists each on its own";
}

}  // namespace trasel::analysis
