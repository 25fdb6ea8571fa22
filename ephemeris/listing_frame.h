// The steps of one track's listing in their order, the same for every front
// end: too few observation lines, the first line that failed, the fit, the
// start and step; then the output begins with the speed; then the count and
// the rows; then the end. The window and trasel-cli differ only in where
// each step's result goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ephemeris/ephemeris.h"
#include "ephemeris/listing_rows.h"
#include "ephemeris/track_accumulator.h"

namespace trasel {

// Where a listing goes, step by step.
class ListingSink {
public:
    virtual ~ListingSink() = default;
    // The fit is made and the start not yet read.
    virtual void Fitted(const MotionFit& /*fit*/) {}
    // The output begins.
    virtual void Begin(const MotionFit& fit, const RunStart& start, double speed) = 0;
    // The count of steps is read; rows is how many rows follow.
    virtual void Counted(std::int32_t /*count*/, std::int64_t /*rows*/) {}
    virtual void Row(const ListingRow& row) = 0;
    // After the last row.
    virtual void End() = 0;
};

enum class ListingOutcome { Listed, TooFewObservations };

// The listing of a track into sink. With fewer than two observation lines
// nothing is written and TooFewObservations comes back; every other failure
// is thrown where it arises, leaving what the sink was given. readStart
// gives the start and step (a run of several objects reads them once).
ListingOutcome WriteListing(const TrackAccumulator& track, const std::function<RunStart()>& readStart,
                            const RunSettings& settings, ListingSink& sink);

// The listing as text into a result box: on Begin the box is cleared and
// gets the speed line and an empty line; a line per row; at the end an
// empty line, the program's caption and its web address.
class TextListing : public ListingSink {
public:
    TextListing(ResultBox& box, std::string designation) : box_(box), designation_(std::move(designation)) {}
    void Begin(const MotionFit& fit, const RunStart& start, double speed) override;
    void Row(const ListingRow& row) override { Row(row, {}); }
    // The row with columns added after its declination.
    void Row(const ListingRow& row, std::string_view columns);
    void End() override;

private:
    ResultBox& box_;
    std::string designation_;
};

}  // namespace trasel
