// Where the run's listings go: one interface, written as text (text_output.h)
// or as one JSON document (json_output.h). The run decides what to say and
// in which order; an output decides only how it looks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/residuals.h"
#include "analysis/uncertainty.h"
#include "cli/orbit_listing.h"
#include "cli/row_extras.h"
#include "ephemeris/listing_rows.h"
#include "sky/observing_night.h"

namespace trasel::cli {

// What is said of an object after its rows; each part only when asked for.
struct ObjectClosing {
    const analysis::FittedTrack* Track = nullptr;          // with the residuals
    const analysis::ResidualSummary* Residuals = nullptr;  // --residuals
    const analysis::FitSpread* Spread = nullptr;           // --uncertainty
    std::vector<std::string> Warnings;
    const sky::NightSummary* Night = nullptr;  // --station
    const OrbitSummary* Orbit = nullptr;       // --model orbit
    bool OrbitResiduals = false;               // with --residuals
};

class ObjectOutput {
public:
    virtual ~ObjectOutput() = default;
    virtual void BeginRun() {}
    // Closes whatever is still open.
    virtual void EndRun() {}
    // An object whose listing never began: what ended it, and where.
    virtual void Unlisted(std::string_view designation, std::string_view message,
                          const std::optional<FieldLocation>& where) = 0;
    virtual void Begin(std::string_view designation, std::size_t observations, const MotionFit& fit,
                       const RunStart& start, double speed) = 0;
    virtual void Counted(std::int32_t count) = 0;
    virtual void Row(const ListingRow& row, const RowExtras& extras) = 0;
    virtual void EndRows() = 0;
    virtual void Close(const ObjectClosing& closing) = 0;
    // A failure once the object's listing had begun.
    virtual void FailListed(std::string_view message) = 0;
};

}  // namespace trasel::cli
