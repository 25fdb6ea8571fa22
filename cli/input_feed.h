// The input of trasel-cli by its format: 80-column records line by line,
// ADES PSV line by line, ADES XML element by element.
#pragma once

#include <optional>

#include "cli/input_reader.h"
#include "cli/observer_run.h"
#include "records/input_format.h"

namespace trasel::cli {

// Reads the input into the run, to its end or until the run's outcome is
// decided (a failure that ends it). The format is the choice when given,
// else the one the first 64 KB show. Throws the input's read errors and,
// for XML, the document's (AdesInputError).
void FeedInput(InputFile& input, std::optional<records::InputFormatChoice> choice, ObserverRun& run);

// The same in a format already resolved.
void FeedFormat(InputFile& input, records::InputFormat format, ObserverRun& run);

}  // namespace trasel::cli
