#include "cli/text_output.h"

#include "cli/orbit_text.h"

#include <algorithm>

#include "cli/notices.h"
#include "cli/station_text.h"
#include "cli/text_columns.h"
#include "textconv/utf8_text.h"

namespace trasel::cli {

void TextOutput::FileBox::Append(std::string_view line)
{
    WriteLine(out_, line);
}

TextOutput::TextOutput(const ObserverOptions& options, std::FILE* out) : options_(options), box_(out) {}

void TextOutput::Begin(std::string_view designation, std::size_t /*observations*/, const MotionFit& fit,
                       const RunStart& start, double speed)
{
    if (closed_ > 0)
        box_.Append("");  // one empty line between the objects' listings
    listing_ = std::make_unique<TextListing>(box_, std::string(designation));
    listing_->Begin(fit, start, speed);
    designation_.assign(designation);
    headerDue_ = true;
}

void TextOutput::Row(const ListingRow& row, const RowExtras& extras)
{
    // The added columns' names, each over its column, one line before the rows.
    if (headerDue_) {
        headerDue_ = false;
        const std::string names = ColumnNames(options_);
        if (!names.empty()) {
            // The width in characters: a designation written back in UTF-8
            // takes more bytes than columns.
            const std::string plain = RowLine(designation_, row);
            const std::size_t width = IsValidUtf8(plain)
                                          ? static_cast<std::size_t>(std::count_if(
                                                plain.begin(), plain.end(),
                                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }))
                                          : plain.size();
            box_.Append(std::string(width, ' ') + names);
        }
    }
    listing_->Row(row, ExtraColumns(extras));
}

void TextOutput::Close(const ObjectClosing& closing)
{
    // With several objects the program's caption and address close the run
    // once, after the last of them.
    if (!options_.EachObject)
        listing_->End();
    if (closing.Residuals)
        WriteResidualTable(*closing.Track, *closing.Residuals, [this](const std::string& line) { box_.Append(line); });
    if (closing.Orbit && closing.OrbitResiduals)
        WriteOrbitResidualTable(*closing.Orbit, [this](const std::string& line) { box_.Append(line); });
    if (closing.Night) {
        box_.Append("");
        for (const std::string& line : NightSummaryLines(*options_.Station, *closing.Night))
            box_.Append(line);
    }
    ++closed_;
}

void TextOutput::EndRun()
{
    if (options_.EachObject && closed_ > 0) {
        box_.Append("");
        box_.Append(kProgramCaption);
        box_.Append(kProjectWebAddress);
    }
}

}  // namespace trasel::cli
