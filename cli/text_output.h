// The run's listings as text: each object's listing as the window writes
// it, the options' columns after each row under their names, the residuals'
// table and the night after the footer, one empty line between objects.
// With --each-object the caption and web address close the run once.
#pragma once

#include <cstdio>
#include <memory>

#include "cli/object_output.h"
#include "cli/observer_options.h"
#include "ephemeris/listing_frame.h"

namespace trasel::cli {

class TextOutput : public ObjectOutput {
public:
    TextOutput(const ObserverOptions& options, std::FILE* out);
    void Unlisted(std::string_view, std::string_view, const std::optional<FieldLocation>&) override {}
    void Begin(std::string_view designation, std::size_t observations, const MotionFit& fit, const RunStart& start,
               double speed) override;
    void Counted(std::int32_t) override {}
    void Row(const ListingRow& row, const RowExtras& extras) override;
    void EndRows() override {}
    void Close(const ObjectClosing& closing) override;
    void FailListed(std::string_view) override {}
    void EndRun() override;

private:
    // Standard output as the listing's result box: a run of several objects
    // writes them one after the other, so nothing is cleared.
    class FileBox : public ResultBox {
    public:
        explicit FileBox(std::FILE* out) : out_(out) {}
        void Clear() override {}
        void Append(std::string_view line) override;

    private:
        std::FILE* out_;
    };

    const ObserverOptions& options_;
    FileBox box_;
    std::unique_ptr<TextListing> listing_;
    std::size_t closed_ = 0;  // objects listed to their end
    std::string designation_;
    bool headerDue_ = false;  // the added columns' names before the first row
};

}  // namespace trasel::cli
