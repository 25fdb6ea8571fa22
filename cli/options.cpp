/*
 * Turns the arguments of trasel-cli into a CommandLine and writes the texts that explain them.
 * ParseCommandLine walks the arguments once and hands options to ParseOption, which finds them in
 * the kOptions table and lets the entry's setter store the value; the option part of the help is
 * built from the same table. Words from a fixed set are judged while parsing and end it with a
 * UsageError, while dates, counts and similar values stay text. SettingShapeProblem and ReadSigma
 * judge some of those afterwards, since they depend on the separators or regional settings in
 * force.
 */
#include "cli/options.h"

#include <array>

namespace trasel::cli {
namespace {

// Written out by hand rather than built from kOptions, so an option added to the table has to be
// added here too. UsageSynopsis can hand out a view of it because the literal lives as long as the
// program.
constexpr std::string_view kSynopsis =
    "Usage: trasel-cli [--date DD/MM/YYYY] [--time HH:MM:SS] [--step NN]\n"
    "                  [--unit days|hours|minutes] [--count NNN]\n"
    "                  [--model line|orbit]\n"
    "                  [--skip-non-positions] [--full-precision]\n"
    "                  [--stations CODES] [--exclude-stations CODES]\n"
    "                  [--each-object] [--keep-going]\n"
    "                  [--rates] [--residuals] [--uncertainty] [--sigma ARCSEC]\n"
    "                  [--geometry]\n"
    "                  [--format text|json] [--chart FILE.svg]\n"
    "                  [--station CODE [--obscodes FILE] [--min-altitude DEG]\n"
    "                   [--max-sun-altitude DEG] [--observable]]\n"
    "                  [--input-format obs80|ades] [FILE]\n"
    "       trasel-cli --help | --version\n"
    "Try 'trasel-cli --help' for more information.\n";

// Ends in a line break, so the further one that HelpText adds before its options heading comes out
// as an empty line.
constexpr std::string_view kHelpIntro =
    "Usage: trasel-cli [options] [FILE]\n"
    "\n"
    "Fits a straight line to the right ascension and to the declination of the\n"
    "observation records in FILE (80-column records, one per line, or ADES PSV\n"
    "or XML; with no FILE or with \"-\", standard input) and lists the apparent\n"
    "speed and the predicted positions, exactly as the Trasel window lists them.\n"
    "Lines shorter than 80 characters are skipped; LF, CRLF and CR line ends alike.\n";

// The exit statuses are plain text, so a change to what the program returns has to be repeated
// here.
constexpr std::string_view kHelpEnd =
    "The listing goes to standard output, one line per line.\n"
    "Exit status: 0 listed; 1 fewer than two observations (the message goes to\n"
    "standard error; with --each-object, an object named there, the others\n"
    "listed); 2 an error ended the run (\"trasel-cli: \" and the message on\n"
    "standard error, after the part of the listing written before it; a field\n"
    "that a conversion refused is named by its line and columns), or the input\n"
    "could not be read, or an object failed under --keep-going; 64 a bad option\n"
    "or a missing value, a date, time, step or count whose shape its field\n"
    "would not take (--count 005, not 5), an unknown observatory code or one\n"
    "without a fixed place on Earth, or an observatory code list that cannot\n"
    "be read.\n";

// Compares the whole word, case included: "Days", "day" and an empty value are all refused with a
// UsageError.
StepUnit ParseUnit(std::string_view value)
{
    if (value == "days")
        return StepUnit::Days;
    if (value == "hours")
        return StepUnit::Hours;
    if (value == "minutes")
        return StepUnit::Minutes;
    throw UsageError("unknown unit '" + std::string(value) + "' (days, hours or minutes)");
}

// Takes exact words only, as ParseUnit does. A further model needs a comparison here and its word
// in the error text, the kOptions entry and the synopsis.
PredictionModel ParseModel(std::string_view value)
{
    if (value == "line")
        return PredictionModel::Line;
    if (value == "orbit")
        return PredictionModel::Orbit;
    throw UsageError("unknown model '" + std::string(value) + "' (line or orbit)");
}

// True for json; text is the listing.
bool ParseFormat(std::string_view value)
{
    // One test lets both words through and the comparison in the return tells them apart: "json"
    // gives true, "text" gives false.
    if (value == "json" || value == "text")
        return value == "json";
    throw UsageError("unknown format '" + std::string(value) + "' (text or json)");
}

// Refuses two values only: an empty one, as "--chart=" gives, and "-", which for the input means a
// standard stream. Neither the .svg ending nor an existing file is checked here.
std::string ParseChartPath(std::string_view value)
{
    if (value.empty())
        throw UsageError("option '--chart' needs a file name");
    if (value == "-")
        throw UsageError("the chart cannot go to standard output ('-'); name an .svg file");
    return std::string(value);
}

// "568,G96, C51": the codes, each trimmed; none may be empty.
std::vector<std::string> ParseStationCodes(std::string_view option, std::string_view value)
{
    // Codes keep the order in which they were typed, and a code given twice is stored twice.
    std::vector<std::string> codes;
    for (std::size_t start = 0;;) {
        const std::size_t comma = value.find(',', start);
        // For the last code comma is npos, so the length asked for reaches past the end and substr
        // cuts it there. In "568,G96, C51" the commas are at 3 and 7, and the last piece is " C51"
        // from position 8, which Trim shortens to "C51".
        std::string code = Trim(value.substr(start, comma - start));
        // Catches an empty value, two commas in a row and a comma at either end. After "568,"
        // start is 4, the length of the value, where substr still yields an empty piece instead of
        // throwing.
        if (code.empty())
            throw UsageError("option '" + std::string(option) + "' needs observatory codes separated by commas, not '" +
                             std::string(value) + "'");
        codes.push_back(std::move(code));
        // Tested only after the code is stored; leaving the loop earlier would lose the last code,
        // which has no comma behind it.
        if (comma == std::string_view::npos)
            return codes;
        start = comma + 1;
    }
}

records::InputFormatChoice ParseInputFormat(std::string_view value)
{
    // The accepted words are decided by the records code; the error text below repeats them and
    // has to follow any change there.
    if (const std::optional<records::InputFormatChoice> choice = records::ParseInputFormatChoice(value))
        return *choice;
    throw UsageError("unknown input format '" + std::string(value) + "' (obs80 or ades)");
}

// One option of the command line: its name, the value it takes (empty:
// none), its help text (wrapped, lines joined by "\n") and what it sets.
struct OptionSpec {
    // Includes the leading dashes, because FindOption compares it with the name just as typed.
    std::string_view Name;
    // More than help text: ParseOption takes a value for the option only if this is not empty, so
    // a flag given a text here would swallow the next argument.
    std::string_view Value;
    std::string_view Help;
    // A plain function pointer, which lambdas without captures convert to, and this lets the whole
    // table be constexpr. A setter may throw UsageError; for an option without a value it is
    // called with an empty view.
    void (*Set)(CommandLine& line, std::string_view value);
};

// Every option but --help and --version, in the order --help lists them;
// kFirstObserverOption begins the observer's.
constexpr std::array kOptions = {
    OptionSpec{"--date", "DD/MM/YYYY", "start date (default: today)",
               [](CommandLine& c, std::string_view v) { c.Date = std::string(v); }},
    OptionSpec{"--time", "HH:MM:SS", "start time (default: 00:00:00, with the\nlocale's time separator)",
               [](CommandLine& c, std::string_view v) { c.Time = std::string(v); }},
    OptionSpec{"--step", "NN", "step between rows (default: 01)",
               [](CommandLine& c, std::string_view v) { c.Step = std::string(v); }},
    OptionSpec{"--unit", "days|hours|minutes", "unit of the step (default: hours)",
               [](CommandLine& c, std::string_view v) { c.Unit = ParseUnit(v); }},
    OptionSpec{"--count", "NNN", "number of steps; count + 1 rows (default: 048)",
               [](CommandLine& c, std::string_view v) { c.Count = std::string(v); }},
    OptionSpec{"--input-format", "obs80|ades",
               "read FILE as 80-column records or as ADES (PSV\nor XML); without it the content decides",
               [](CommandLine& c, std::string_view v) { c.InputFormat = ParseInputFormat(v); }},
    OptionSpec{"--model", "line|orbit",
               "line: straight lines in RA and Dec (the default);\norbit: an orbit about the Sun fitted to the\n"
               "observations, each seen from where its observer\nstood (satellite and roving records' second\n"
               "lines read, radar left out); rows geocentric, or\nfor --station CODE",
               [](CommandLine& c, std::string_view v) { c.Observer.Model = ParseModel(v); }},
    OptionSpec{"--skip-non-positions", "",
               "pass over second lines of two-line records\n(s, v or r in column 15), radar records (R)\n"
               "and deprecated ones (x or X), each reported on\nstandard error with the count of observations\nused",
               [](CommandLine& c, std::string_view) { c.Observer.SkipNonPositions = true; }},
    OptionSpec{"--full-precision", "",
               "read the digits the listing leaves out: the day\nfraction from columns 27-32, RA seconds from\n"
               "39-44, Dec seconds from 52-56 (a blank last\ncolumn reads as without it)",
               [](CommandLine& c, std::string_view) { c.Observer.FullPrecision = true; }},
    OptionSpec{"--stations", "CODES", "fit only the observations of these observatory\ncodes (comma-separated)",
               [](CommandLine& c, std::string_view v) { c.Observer.Stations = ParseStationCodes("--stations", v); }},
    OptionSpec{"--exclude-stations", "CODES",
               "leave out the observations of these codes; the\nreport on standard error counts them",
               [](CommandLine& c, std::string_view v) {
                   // A setter receives only the value, so the option's name is passed as a literal
                   // for the error text and has to match the entry's Name.
                   c.Observer.ExcludedStations = ParseStationCodes("--exclude-stations", v);
               }},
    OptionSpec{"--each-object", "",
               "one listing per object (the number in columns\n1-5, else the designation in 6-12), in order of\n"
               "first appearance, each with its own fit,\nseparated by one empty line; the caption and\n"
               "web address once at the end",
               [](CommandLine& c, std::string_view) { c.Observer.EachObject = true; }},
    OptionSpec{"--keep-going", "",
               "leave out a record that a conversion refuses\n(reported with its line) and go on; with\n"
               "--each-object, an object that fails is reported\nand the others are still listed",
               [](CommandLine& c, std::string_view) { c.Observer.KeepGoing = true; }},
    OptionSpec{"--rates", "",
               "add to each row the motion in RA*cos(Dec) and in\nDec (\"/min) and its position angle (degrees east\n"
               "of north)",
               [](CommandLine& c, std::string_view) { c.Observer.Extras.Rates = true; }},
    OptionSpec{"--residuals", "", "after the listing, each observation's residual\nagainst the fit (\") and their RMS",
               [](CommandLine& c, std::string_view) { c.Observer.Extras.Residuals = true; }},
    OptionSpec{"--uncertainty", "",
               "add to each row the 1-sigma uncertainty (\") of\nthe predicted position in RA*cos(Dec) and Dec\n"
               "(its ellipse in the JSON and on the chart)",
               [](CommandLine& c, std::string_view) { c.Observer.Extras.Uncertainty = true; }},
    OptionSpec{"--geometry", "",
               "with --model orbit: add to each row the distance\nfrom the observer and from the Sun (au), the\n"
               "elongation and phase angle (degrees) and the V\nmagnitude from H fitted to the records'\n"
               "magnitudes (G = 0.15; \"-\" where none)",
               [](CommandLine& c, std::string_view) { c.Observer.Extras.Geometry = true; }},
    OptionSpec{"--sigma", "ARCSEC", "assumed astrometric error, the least sigma per\nobservation (default: 0.5)",
               [](CommandLine& c, std::string_view v) { c.Sigma = std::string(v); }},
    OptionSpec{"--format", "text|json", "json: the whole result as one JSON document",
               [](CommandLine& c, std::string_view v) { c.Observer.Json = ParseFormat(v); }},
    OptionSpec{"--chart", "FILE.svg",
               "write a chart of the sky around the track; with\n--each-object FILE-1.svg, FILE-2.svg, ...; never\n"
               "the input, nor an existing file that is not SVG",
               [](CommandLine& c, std::string_view v) { c.Observer.ChartPath = ParseChartPath(v); }},
    OptionSpec{"--station", "CODE",
               "add to each row its altitude, azimuth, airmass,\nthe Sun's altitude and the Moon's distance and\n"
               "illuminated fraction at that observatory code,\nand after the listing the coming night's\n"
               "twilight and observable time (times UTC)",
               [](CommandLine& c, std::string_view v) { c.StationCode = std::string(v); }},
    OptionSpec{"--obscodes", "FILE",
               "the observatory code list to read (default: the\nMinor Planet Center's list installed with\n"
               "trasel-cli)",
               [](CommandLine& c, std::string_view v) { c.ObsCodesPath = std::string(v); }},
    OptionSpec{"--min-altitude", "DEG", "observable from this altitude up (default: 20)",
               [](CommandLine& c, std::string_view v) { c.MinAltitude = std::string(v); }},
    OptionSpec{"--max-sun-altitude", "DEG", "observable with the Sun at or below this\naltitude (default: -12)",
               [](CommandLine& c, std::string_view v) { c.MaxSunAltitude = std::string(v); }},
    OptionSpec{"--observable", "", "list only the rows observable by those limits",
               [](CommandLine& c, std::string_view) { c.Observer.OnlyObservable = true; }},
};
// Counted from zero: --date is 0, --model is 6 and --skip-non-positions is 7. An entry inserted
// before that one moves the boundary, and this number has to move with it.
constexpr std::size_t kFirstObserverOption = 7;

// Finds exact names only, so an abbreviation such as "--resid" gives null, which ParseOption
// reports as an unknown option. The pointer leads into the constant table and stays valid for the
// whole run.
const OptionSpec* FindOption(std::string_view name)
{
    for (const OptionSpec& option : kOptions)
        if (option.Name == name)
            return &option;
    return nullptr;
}

// "  --time HH:MM:SS             start time ...": the name and value in 28
// columns, the help's further lines indented under its first.
std::string HelpLines(std::string_view nameAndValue, std::string_view help)
{
    std::string text = "  " + std::string(nameAndValue);
    // Pads the name and value to 28 columns, so with the two leading blanks the help begins after
    // 30. "--step NN" has 9 characters and gets 19 blanks; a text of 28 or more still gets one,
    // which keeps it apart from the help.
    text.append(nameAndValue.size() < 28 ? 28 - nameAndValue.size() : 1, ' ');
    for (std::size_t start = 0;;) {
        const std::size_t end = help.find('\n', start);
        // On the last line end is npos, and substr stops at the end of the help. Each line gets
        // its own line break, so the help texts in the table must not end with one.
        text += std::string(help.substr(start, end - start)) + "\n";
        if (end == std::string_view::npos)
            return text;
        // 30 is the two leading blanks plus the 28 columns above; the numbers have to change
        // together.
        text.append(30, ' ');
        start = end + 1;
    }
}

std::string OptionHelp(const OptionSpec& option)
{
    // A flag is shown by its name alone, without the blank that would otherwise part it from a
    // value.
    const std::string nameAndValue =
        option.Value.empty() ? std::string(option.Name) : std::string(option.Name) + " " + std::string(option.Value);
    return HelpLines(nameAndValue, option.Help);
}

// One option at arguments[i], "--name value" or "--name=value"; i moves
// past its value.
void ParseOption(std::span<const std::string_view> arguments, std::size_t& i, CommandLine& commandLine)
{
    const std::string_view argument = arguments[i];
    // Only the first equals sign divides name and value, so "--chart=a=b.svg" gives the value
    // "a=b.svg".
    const std::size_t equals = argument.find('=');
    // Without an equals sign the position is npos and substr returns the whole argument as the
    // name.
    const std::string_view name = argument.substr(0, equals);
    const OptionSpec* option = FindOption(name);
    if (option == nullptr)
        throw UsageError("unknown option '" + std::string(name) + "'");
    // Flags are settled first, so that they never reach the code below that takes the next
    // argument. Even "--rates=" is refused, since the equals sign itself counts as giving a value.
    if (option->Value.empty()) {
        if (equals != std::string_view::npos)
            throw UsageError("option '" + std::string(name) + "' takes no value");
        option->Set(commandLine, {});
        return;
    }
    // The value may be empty here: "--date=" passes an empty text to the setter, and it depends on
    // the setter whether that is refused at once.
    if (equals != std::string_view::npos) {
        option->Set(commandLine, argument.substr(equals + 1));
        return;
    }
    // Must come before the last line, which would otherwise read past the end of the arguments.
    if (i + 1 == arguments.size())
        throw UsageError("option '" + std::string(name) + "' needs a value");
    // The next argument is taken whatever it looks like. That is what lets "--max-sun-altitude
    // -18" work with a negative number, and it also means that an option name standing there
    // becomes the value.
    option->Set(commandLine, arguments[++i]);
}

}  // namespace

// Options may stand before or after the file. An option given twice keeps its last value, as the
// setters overwrite, whereas a second file is an error. Whether the options make sense together is
// not judged here.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments)
{
    CommandLine commandLine;
    // Kept apart from InputPath, whose default "-" looks the same as a "-" that was typed; a typed
    // one counts as the file, so "- other.txt" is refused.
    bool fileGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" and an empty argument are taken as the file, and the size test also keeps
        // front() from being called on an empty view. After "--" even "--help" is a file name.
        if (optionsEnded || argument.size() <= 1 || argument.front() != '-') {
            if (fileGiven)
                throw UsageError("more than one input file: '" + std::string(argument) + "'");
            commandLine.InputPath = std::string(argument);
            // The observer options carry their own copy of the path, so both have to be set
            // together.
            commandLine.Observer.InputPath = commandLine.InputPath;
            fileGiven = true;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            commandLine.Help = true;
            // Returns at once, so whatever follows --help is not looked at, while a mistake before
            // it has already thrown. The same holds for --version.
            return commandLine;
        } else if (argument == "--version") {
            commandLine.Version = true;
            return commandLine;
        } else {
            // Takes i by reference and leaves it on the value it used, so the loop's own step goes
            // on to the next unread argument.
            ParseOption(arguments, i, commandLine);
        }
    }
    return commandLine;
}

std::optional<std::string> SettingShapeProblem(const CommandLine& line, char dateSeparator, char timeSeparator)
{
    // "9" stands for a digit; the separators are those the fields show.
    const std::string date = std::string("99") + dateSeparator + "99" + dateSeparator + "9999";
    const std::string time = std::string("99") + timeSeparator + "99" + timeSeparator + "99";
    const std::string dateWritten = std::string("DD") + dateSeparator + "MM" + dateSeparator + "YYYY";
    const std::string timeWritten = std::string("HH") + timeSeparator + "MM" + timeSeparator + "SS";
    struct Field {
        std::string_view Option;
        const std::string* Value;  // null: not given
        std::string_view Shape;
        std::string_view Wanted;
    };
    // The entries only point into line and the strings above, which must outlive the loop. Step
    // and Count always have a value, and their defaults "01" and "048" fit their shapes.
    const Field fields[] = {
        {"--date", line.Date ? &*line.Date : nullptr, date, dateWritten},
        {"--time", line.Time ? &*line.Time : nullptr, time, timeWritten},
        {"--step", &line.Step, "99", "two digits (NN)"},
        {"--count", &line.Count, "999", "three digits (NNN)"},
    };
    // Reports the first misfit in table order, so a bad date hides a bad count until the date is
    // corrected.
    for (const Field& field : fields)
        if (field.Value != nullptr && !HasDigitShape(*field.Value, field.Shape))
            return "option '" + std::string(field.Option) + "' needs " + std::string(field.Wanted) + ", not '" +
                   *field.Value + "'";
    return std::nullopt;
}

long double ReadSigma(std::string_view text)
{
    // Half a turn is already more than any astrometry could be off.
    constexpr long double kLargestSigma = 648000.0L;
    const long double sigma = TextToDecimal(text);
    // Written as a negated range so that a NaN, which fails every comparison, is refused too. Zero
    // is refused, and 648000, which is 180 degrees times 3600, is still accepted.
    if (!(sigma > 0 && sigma <= kLargestSigma))
        throw EConvertError("'" + std::string(text) + "' is not a valid sigma (arcseconds above 0)");
    return sigma;
}

std::string_view UsageSynopsis()
{
    return kSynopsis;
}

std::string HelpText()
{
    std::string text =
        std::string(kHelpIntro) + "\nOptions (each value has its field's shape and is read as the window\nreads it):\n";
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        // --help and --version have no entry in kOptions because ParseCommandLine handles them
        // itself, so their lines are put in by hand at the end of the first group, just before the
        // observer's heading.
        if (i == kFirstObserverOption) {
            text += HelpLines("--help", "show this text and exit");
            text += HelpLines("--version", "show the program's version and exit");
            text += "\nObserver's options (without them the listing is exactly the window's):\n";
        }
        text += OptionHelp(kOptions[i]);
    }
    return text + "\n" + std::string(kHelpEnd);
}

}  // namespace trasel::cli
