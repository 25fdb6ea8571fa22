// One object's listing in a run of trasel-cli: the core's steps, with the
// observer's numbers added to each row and said after the rows.
#pragma once

#include <string>
#include <vector>

#include "cli/run_context.h"
#include "orbit/observer_sites.h"

namespace trasel::cli {

enum class ObserverOutcome {
    Listed,              // every object listed
    TooFewObservations,  // an object (or the one run) had fewer than two
    Failed,              // an error ended the run or an object, or an output could not be written
};

// Lists the object to the run's output; its failures are reported and come
// back as Failed, but for OutputClosed, which ends the run. runWarnings
// come before the listing's own warnings. sites: where the observer of
// each kept observation stood, for --model orbit (empty otherwise).
ObserverOutcome ListObject(RunContext& run, const TrackAccumulator& track, const std::vector<orbit::SiteNote>& sites,
                           std::vector<std::string> runWarnings);

}  // namespace trasel::cli
