// What every object's listing in one run of trasel-cli shares: the settings
// and options, the output, the station's sky, the start read once, and the
// notices on standard error kept in order with the listing.
#pragma once

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "cli/object_output.h"
#include "cli/observer_options.h"
#include "ephemeris/listing_rows.h"
#include "ephemeris/track_accumulator.h"
#include "sky/station_sky.h"

namespace trasel::cli {

class RunContext {
public:
    RunContext(const RunSettings& settings, const ObserverOptions& options, std::FILE* out, std::FILE* err);

    const RunSettings& Settings() const { return settings_; }
    const ObserverOptions& Options() const { return options_; }
    ObjectOutput& Output() { return *output_; }
    std::FILE* Err() const { return err_; }
    // With --station: the sky shared by every object's rows and night.
    sky::StationSky* Sky() { return sky_ ? &*sky_ : nullptr; }

    // The start and step are the same for every object: read once, when the
    // first object comes to them, their error kept for the others.
    RunStart Start();

    // Before a notice: what was listed goes out first where both streams meet.
    void ListingFirst();
    // A notice after what was listed before it.
    void Say(std::string_view text);
    // A failure of an object: with --each-object, named after it.
    void ReportFailure(const TrackAccumulator& track, std::string_view message,
                       const std::optional<FieldLocation>& where);
    void Warn(const TrackAccumulator& track, std::string_view text);
    // The leap-second warning, once per run.
    void NoteTimeScale(bool dubious);
    // The track is named by a line read as UTF-8: its designation is
    // written back in UTF-8.
    void DesignationInUtf8(const TrackAccumulator& track) { utf8Named_.insert(&track); }
    // The designation as the listing and the notices write it.
    std::string DesignationShown(const TrackAccumulator& track) const;

    // Counts an object listed to its end; gives how many are.
    std::size_t CountListed() { return ++listed_; }
    // Throws OutputClosed once standard output has refused a write.
    void CheckOutput() const;

private:
    // "designation: " before what is said of an object, with --each-object.
    std::string ObjectPrefix(const TrackAccumulator& track) const;

    const RunSettings& settings_;
    const ObserverOptions& options_;
    std::FILE* out_;
    std::FILE* err_;
    std::unique_ptr<ObjectOutput> output_;
    std::optional<sky::StationSky> sky_;
    bool orderOutAndErr_;  // see OneSink
    bool warnedTimeScale_ = false;
    std::size_t listed_ = 0;
    std::unordered_set<const TrackAccumulator*> utf8Named_;
    bool startRead_ = false;
    RunStart start_{};
    std::exception_ptr startError_;
};

}  // namespace trasel::cli
