// The warnings a listing gives after its rows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/listing_rows.h"
#include "ephemeris/track_accumulator.h"

namespace trasel::analysis {

// What a listing should not say without a word: values out of their range
// in the records, rows far from the observed arc, declinations beyond the
// poles. Fed the rows as they are made; the texts after the listing.
class ListingWarnings {
public:
    explicit ListingWarnings(const TrackAccumulator& track);
    void SeeRow(const ListingRow& row);
    std::vector<std::string> Texts() const;

private:
    const TrackAccumulator& track_;
    std::optional<ListingRow> firstFarRow_;
    std::optional<ListingRow> firstBeyondPole_;
};

// "line 17, columns 39–43": where a record's field stands, as errors and
// warnings name it.
std::string PlaceText(const FieldLocation& where);

// The warning for lines of several objects fitted as one.
std::string ObjectsInOneFitWarning(std::size_t objects, bool atLeast);

}  // namespace trasel::analysis
