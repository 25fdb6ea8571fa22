// The run's listings as one JSON document, written as it is made: one
// object, or with --each-object {"objects": [...]}, each with its head, its
// rows and what follows them. A failure closes what is open, so that the
// document is always whole.
#pragma once

#include <cstdio>

#include "cli/json_stream.h"
#include "cli/object_output.h"
#include "cli/observer_options.h"

namespace trasel::cli {

class JsonOutput : public ObjectOutput {
public:
    JsonOutput(const ObserverOptions& options, std::FILE* out) : options_(options), json_(out) {}
    void BeginRun() override;
    void EndRun() override { json_.EndAll(); }
    void Unlisted(std::string_view designation, std::string_view message,
                  const std::optional<FieldLocation>& where) override;
    void Begin(std::string_view designation, std::size_t observations, const MotionFit& fit, const RunStart& start,
               double speed) override;
    void Counted(std::int32_t count) override;
    void Row(const ListingRow& row, const RowExtras& extras) override;
    void EndRows() override { json_.End(); }
    void Close(const ObjectClosing& closing) override;
    void FailListed(std::string_view message) override;

private:
    const ObserverOptions& options_;
    JsonStream json_;
    std::size_t objectDepth_ = 0;  // the levels open outside the object being listed
};

}  // namespace trasel::cli
