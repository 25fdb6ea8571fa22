// The command line of trasel-cli: trasel-cli [options] [FILE].
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/observer_options.h"
#include "ephemeris/ephemeris.h"
#include "records/input_format.h"

namespace trasel::cli {

// A command line that cannot be run; the message names what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    std::string InputPath = "-";      // "-": standard input
    std::optional<std::string> Date;  // absent: today
    std::optional<std::string> Time;  // absent: midnight with the time separator in force
    std::string Step = "01";
    std::string Count = "048";
    StepUnit Unit = StepUnit::Hours;
    bool Help = false;
    bool Version = false;
    ObserverOptions Observer;                               // --skip-non-positions, --each-object, --rates, ...
    std::optional<records::InputFormatChoice> InputFormat;  // --input-format; absent: the content decides
    // Values read once the regional settings are in force, as typed:
    std::optional<std::string> Sigma;           // --sigma ARCSEC
    std::optional<std::string> StationCode;     // --station CODE
    std::optional<std::string> ObsCodesPath;    // --obscodes FILE; absent: the default list
    std::optional<std::string> MinAltitude;     // --min-altitude DEG
    std::optional<std::string> MaxSunAltitude;  // --max-sun-altitude DEG
};

// Options as "--name value" or "--name=value", anywhere before "--"; the
// values are kept as typed, for the conversions of the run to judge.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// What is wrong with the shape of --date, --time, --step or --count, as
// their masked fields would refuse it (digits where the field holds digits,
// its separators, its length), or nothing. A value of the right shape that
// the conversion refuses (31/02/2025) is left to the run, as the window
// leaves it to its calculation.
std::optional<std::string> SettingShapeProblem(const CommandLine& line, char dateSeparator, char timeSeparator);

// The --sigma value: a decimal number of arcseconds above zero, read with
// the regional settings in force; EConvertError otherwise.
long double ReadSigma(std::string_view text);

// The two-line synopsis shown after a usage error, and the full --help text.
std::string_view UsageSynopsis();
std::string HelpText();

}  // namespace trasel::cli
