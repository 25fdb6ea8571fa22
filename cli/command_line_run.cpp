#include "cli/command_line_run.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "cli/chart_file.h"
#include "cli/input_feed.h"
#include "cli/observer_run.h"
#include "cli/input_reader.h"
#include "cli/notices.h"
#include "cli/options.h"

namespace trasel::cli {
namespace {

constexpr std::string_view kVersion = "trasel-cli 1.0 (Trasel (09/01/2011-b))\n";

void WriteText(std::FILE* file, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), file);
}

int UsageFailure(std::string_view message)
{
    WriteText(stderr, "trasel-cli: " + std::string(message) + "\n");
    WriteText(stderr, UsageSynopsis());
    return kExitUsage;
}

// The settings as the window holds them at start: today's date written after
// the program's date settings are fixed, midnight with the locale's separator.
RunSettings SettingsFrom(const CommandLine& commandLine)
{
    const std::string separator(1, Settings().TimeSeparator);
    RunSettings settings;
    settings.StartDate = commandLine.Date ? *commandLine.Date : FormatDateTime("dd/mm/yyyy", LocalNow());
    settings.StartTime = commandLine.Time ? *commandLine.Time : "00" + separator + "00" + separator + "00";
    settings.Step = commandLine.Step;
    settings.Count = commandLine.Count;
    settings.Unit = commandLine.Unit;
    return settings;
}

// An altitude limit as typed: a decimal number of degrees from -90 to 90.
double ReadAltitudeLimit(std::string_view option, const std::string& text)
{
    const long double value = TextToDecimal(text);
    if (!(value >= -90 && value <= 90))
        throw TraselError("option '" + std::string(option) + "' needs an altitude from -90 to 90 degrees, not '" +
                          text + "'");
    return StoreDouble(value);
}

// --station and its companions: the code found in the list, the limits
// read. What is wrong with them, or nothing.
std::optional<std::string> SetUpStation(CommandLine& line)
{
    ObserverOptions& options = line.Observer;
    if (options.Extras.Geometry && !options.FitsOrbit())
        return "--geometry needs --model orbit";
    if (!line.StationCode) {
        const bool companion = (line.ObsCodesPath && !options.FitsOrbit()) || line.MinAltitude || line.MaxSunAltitude ||
                               options.OnlyObservable;
        if (companion)
            return "--obscodes, --min-altitude, --max-sun-altitude and --observable need --station CODE";
        if (!options.FitsOrbit())
            return std::nullopt;
        // The orbit places every observer by its code.
        if (line.ObsCodesPath && line.ObsCodesPath->empty())
            return "option '--obscodes' needs a file name";
        try {
            const std::string path = line.ObsCodesPath ? *line.ObsCodesPath : sky::DefaultObservatoryCodesPath();
            options.StationCodes = std::make_shared<const sky::ObservatoryList>(sky::ReadObservatoryCodes(path));
        } catch (const std::exception& error) {
            return error.what();
        }
        return std::nullopt;
    }
    if (line.StationCode->empty())
        return "option '--station' needs an observatory code";
    if (line.ObsCodesPath && line.ObsCodesPath->empty())
        return "option '--obscodes' needs a file name";
    try {
        sky::ObservingLimits limits;
        if (line.MinAltitude)
            limits.MinAltitude = ReadAltitudeLimit("--min-altitude", *line.MinAltitude);
        if (line.MaxSunAltitude)
            limits.MaxSunAltitude = ReadAltitudeLimit("--max-sun-altitude", *line.MaxSunAltitude);
        const std::string path = line.ObsCodesPath ? *line.ObsCodesPath : sky::DefaultObservatoryCodesPath();
        options.StationCodes = std::make_shared<const sky::ObservatoryList>(sky::ReadObservatoryCodes(path));
        options.Station = sky::FindObservatory(*options.StationCodes, *line.StationCode);
        options.Limits = limits;
    } catch (const std::exception& error) {
        return error.what();
    }
    return std::nullopt;
}

int ExitFor(ObserverOutcome outcome)
{
    switch (outcome) {
    case ObserverOutcome::Listed:
        return kExitListed;
    case ObserverOutcome::TooFewObservations:
        return kExitTooFewObservations;
    case ObserverOutcome::Failed:
        break;
    }
    return kExitRunFailed;
}

}  // namespace

int RunCommandLine(std::span<const std::string_view> arguments)
{
    CommandLine commandLine;
    try {
        commandLine = ParseCommandLine(arguments);
    } catch (const UsageError& error) {
        return UsageFailure(error.what());
    }
    if (commandLine.Help || commandLine.Version) {
        WriteText(stdout, commandLine.Help ? HelpText() : kVersion);
        // A text longer than the buffer fails in the write, not the flush.
        if (std::fflush(stdout) == 0 && !std::ferror(stdout))
            return kExitListed;
        WriteText(stderr, "trasel-cli: cannot write standard output\n");
        return kExitRunFailed;
    }

    // As the window starts: the user's locale, then the program's three values.
    LoadSettingsFromUserLocale();
    FixProgramSettings();

    // Option values that the run would refuse are usage errors, found
    // before anything is read or written.
    if (const auto problem = SettingShapeProblem(commandLine, Settings().DateSeparator, Settings().TimeSeparator))
        return UsageFailure(*problem);
    if (commandLine.Sigma) {
        try {
            commandLine.Observer.Extras.Sigma = ReadSigma(*commandLine.Sigma);
        } catch (const std::exception& error) {
            return UsageFailure(error.what());
        }
    }
    if (const std::optional<std::string> problem = SetUpStation(commandLine))
        return UsageFailure(*problem);
    if (!commandLine.Observer.ChartPath.empty()) {
        const ObserverOptions& observer = commandLine.Observer;
        const auto problem = observer.EachObject ? NumberedChartsProblem(observer.ChartPath, commandLine.InputPath)
                                                 : ChartPathProblem(observer.ChartPath, commandLine.InputPath);
        if (problem)
            return UsageFailure(*problem);
    }

    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    // Notices and warnings are buffered too, unless both streams go to one
    // place (2>&1, a terminal), where each notice must come after what was
    // listed before it: there standard error stays unbuffered and the run
    // flushes the listing before each notice.
    static char errorBuffer[1 << 16];
    if (!OneSink(stdout, stderr))
        std::setvbuf(stderr, errorBuffer, _IOFBF, sizeof errorBuffer);
    try {
        const RunSettings settings = SettingsFrom(commandLine);
        InputFile input(commandLine.InputPath);
        ObserverRun run(settings, commandLine.Observer, stdout, stderr);
        FeedInput(input, commandLine.InputFormat, run);
        return ExitFor(run.Finish());
    } catch (const std::exception& error) {
        std::fflush(stdout);
        WriteText(stderr, "trasel-cli: " + std::string(error.what()) + "\n");
        return kExitRunFailed;
    }
}

}  // namespace trasel::cli
