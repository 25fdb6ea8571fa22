// The observer's run (trasel-cli's options) on fuzzed lines. The first line
// picks the options by its letters (e each object, k keep going, s skip
// non-positions, j JSON, r rates, d residuals, u uncertainty) and the step
// unit by its first byte; the next four are the start date, time, step and
// count texts (a count above 200 is passed over, to keep a run short); the
// rest are the input's lines. Checked besides "no crash": standard output
// is empty or one whole, valid JSON document in JSON; a listing begins with
// the speed line; every line on standard error is a notice, "trasel-cli: "
// and no control byte, or the plain two-observation message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/observer_run.h"
#include "fuzz/fuzz_support.h"

using namespace trasel;
using namespace trasel::cli;

namespace {

// A stream into memory, read back once closed.
class MemoryStream {
public:
    MemoryStream() : file_(open_memstream(&data_, &size_)) { fuzz::Require(file_ != nullptr, "open_memstream"); }
    ~MemoryStream() { std::free(data_); }
    std::FILE* File() const { return file_; }
    std::string Close()
    {
        std::fclose(file_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::vector<std::string_view> all = fuzz::InputLines({reinterpret_cast<const char*>(bytes), size});
    if (all.size() < 5 || all[0].empty())
        return -1;
    fuzz::PinClock();
    fuzz::UseSettings(false);

    const std::string_view picks = all[0];
    ObserverOptions options;
    options.EachObject = picks.find('e') != std::string_view::npos;
    options.KeepGoing = picks.find('k') != std::string_view::npos;
    options.SkipNonPositions = picks.find('s') != std::string_view::npos;
    options.Json = picks.find('j') != std::string_view::npos;
    options.Extras.Rates = picks.find('r') != std::string_view::npos;
    options.Extras.Residuals = picks.find('d') != std::string_view::npos;
    options.Extras.Uncertainty = picks.find('u') != std::string_view::npos;

    RunSettings settings;
    settings.Unit = (picks[0] & 3) == 0 ? StepUnit::Days : (picks[0] & 3) == 1 ? StepUnit::Minutes : StepUnit::Hours;
    settings.StartDate = all[1];
    settings.StartTime = all[2];
    settings.Step = all[3];
    settings.Count = all[4];
    try {
        if (TextToInteger(settings.Count) > 200)
            return -1;
    } catch (const EConvertError&) {
    }
    const std::vector<std::string_view> lines(all.begin() + 5, all.end());

    MemoryStream out, err;
    const ObserverOutcome outcome = RunObserver(lines, settings, options, out.File(), err.File());
    const std::string listing = out.Close();
    const std::string notices = err.Close();

    if (options.Json) {
        if (!listing.empty())
            fuzz::Require(nlohmann::json::accept(listing), "standard output is not one valid JSON document", listing);
    } else if (outcome == ObserverOutcome::Listed) {
        fuzz::Require(listing.starts_with("Velocidad aparente: "), "a listing without its speed line first", listing);
    }
    fuzz::Require(outcome != ObserverOutcome::Listed || !listing.empty(), "listed, and nothing written");

    for (const std::string_view line : fuzz::InputLines(notices)) {
        if (line == kTooFewObservationsMessage)  // no object at all
            continue;
        fuzz::Require(line.starts_with("trasel-cli: "), "a line on standard error that is no notice", line);
        for (const char c : line)
            fuzz::Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control byte on standard error", line);
    }
    return 0;
}
