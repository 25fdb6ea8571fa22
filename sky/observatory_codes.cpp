/*
 * Turns the text of an observatory code page into a map from code to place, and looks single
 * places up in that map. The file reader bounds the size, then hands the whole text to the parser,
 * which walks it line by line and gives each table line to a reader of fixed columns. A faulty
 * table line throws, and no partial list comes back. Each entry of a parsed list therefore has all
 * three constants or none, and the lookup builds on this.
 */
#include "sky/observatory_codes.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "textconv/textconv.h"

namespace trasel::sky {
namespace {

// The columns of a code line, counted from 0.
constexpr std::size_t kLongitudeStart = 4, kLongitudeLength = 9;
// The fields abut (4 + 9 = 13, 13 + 8 = 21, 21 + 9 = 30), so position alone separates them and a
// shifted column spoils its neighbours.
constexpr std::size_t kRhoCosStart = 13, kRhoCosLength = 8;
constexpr std::size_t kRhoSinStart = 21, kRhoSinLength = 9;
constexpr std::size_t kNameStart = 30;

bool IsCodeCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

[[noreturn]] void Malformed(std::string_view source, std::size_t lineNumber, const std::string& what)
{
    // The message may quote the line: its control bytes are shown, not sent.
    throw TraselError(std::string(source) + " line " + std::to_string(lineNumber) + ": " + EscapeControlBytes(what));
}

// A field of fixed columns: nothing when blank, else its number. "+0.77873"
// and "-0.414336" carry a sign; nothing but blanks may stand around the number.
std::optional<double> ReadField(std::string_view line, std::size_t start, std::size_t length, const char* fieldName,
                                std::string_view source, std::size_t lineNumber)
{
    const std::string text = start < line.size() ? Trim(line.substr(start, length)) : std::string();
    if (text.empty())
        return std::nullopt;
    std::string_view digits = text;
    // from_chars takes a leading minus but no plus, so the plus goes first.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    // from_chars stops at the first character it cannot use: "2.2x" yields 2.2 with end at the x,
    // and "1e2" stops at the e under the fixed format. It also reads "inf" and "nan", which
    // isfinite turns away.
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        Malformed(source, lineNumber, std::string(fieldName) + " '" + text + "' is not a number");
    return value;
}

ObservatoryEntry ReadCodeLine(std::string_view line, std::string_view source, std::size_t lineNumber)
{
    if (line.size() <= kNameStart)
        Malformed(source, lineNumber, "too short for a code line ('" + std::string(line) + "')");
    if (!IsCodeCharacter(line[0]) || !IsCodeCharacter(line[1]) || !IsCodeCharacter(line[2]) || line[3] != ' ')
        Malformed(source, lineNumber, "'" + std::string(line.substr(0, 4)) + "' is not a three-character code");

    ObservatoryEntry entry;
    entry.Code = std::string(line.substr(0, 3));
    entry.LongitudeEast = ReadField(line, kLongitudeStart, kLongitudeLength, "longitude", source, lineNumber);
    entry.RhoCosPhi = ReadField(line, kRhoCosStart, kRhoCosLength, "rho cos phi'", source, lineNumber);
    entry.RhoSinPhi = ReadField(line, kRhoSinStart, kRhoSinLength, "rho sin phi'", source, lineNumber);
    // Written to the listing as it stands: no control byte reaches a terminal.
    entry.Name = EscapeControlBytes(Trim(line.substr(kNameStart)));

    const int given = entry.LongitudeEast.has_value() + entry.RhoCosPhi.has_value() + entry.RhoSinPhi.has_value();
    // All or none: with one or two given, FindObservatory could read an empty optional, as it
    // tests the longitude alone.
    if (given != 0 && given != 3)
        Malformed(source, lineNumber, "code " + entry.Code + " has some of its three constants blank");
    if (given == 3) {
        if (*entry.LongitudeEast < 0 || *entry.LongitudeEast > 360)
            Malformed(source, lineNumber, "code " + entry.Code + " has a longitude outside 0 to 360 degrees");
        // The highest summits stand at rho = 1.001; anything far beyond is a
        // misplaced column, not a place.
        if (*entry.RhoCosPhi < 0 || std::hypot(*entry.RhoCosPhi, *entry.RhoSinPhi) > 1.1)
            Malformed(source, lineNumber, "code " + entry.Code + " has parallax constants outside the Earth");
    }
    return entry;
}

bool Contains(std::string_view line, std::string_view tag)
{
    // Only the line is lowered, so tag must be given in lower case; "<PRE>" then matches too.
    std::string lower(line);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower.find(tag) != std::string::npos;
}

}  // namespace

ObservatoryList ParseObservatoryCodes(std::string_view text, std::string_view sourceName)
{
    // A page without a <pre> block is taken as the bare table.
    const bool hasBlock = Contains(text.substr(0, std::min<std::size_t>(text.size(), 4096)), "<pre>");
    // Without a block, lines count from the first on; with one, they count only between the two
    // tags, and the lines holding the tags are dropped whole.
    bool inBlock = !hasBlock;
    ObservatoryList list;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.size() > kMostLineBytes)
            Malformed(sourceName, lineNumber, "longer than " + std::to_string(kMostLineBytes) + " characters");
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (hasBlock && Contains(line, "<pre>")) {
            inBlock = true;
            continue;
        }
        if (hasBlock && Contains(line, "</pre>"))
            break;
        // Skipping the heading cannot hide an entry: a code line has a space as its fourth
        // character, where "Code " has an e.
        if (!inBlock || Trim(line).empty() || line.starts_with("Code "))
            continue;

        ObservatoryEntry entry = ReadCodeLine(line, sourceName, lineNumber);
        // Copied before the move, as the key and the message for a duplicate both need it.
        const std::string code = entry.Code;
        if (!list.emplace(code, std::move(entry)).second)
            Malformed(sourceName, lineNumber, "code " + code + " is listed twice");
    }
    if (list.empty())
        throw TraselError(std::string(sourceName) + " holds no observatory codes");
    return list;
}

ObservatoryList ReadObservatoryCodes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw TraselError("cannot read the observatory code list " + path);
    // Read in blocks up to one byte past the bound: a device or a runaway
    // file is refused, never held, and the real list (150 KB) costs only
    // its own size.
    std::string text;
    std::string block(64 * 1024, '\0');
    // The size is tested between blocks, so text may exceed the bound by up to one 64 KiB block
    // before the loop ends.
    while (text.size() <= kMostListBytes && file) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        // A short last read sets the fail bit, yet gcount still tells how many bytes came, so they
        // are appended before the stream is tested again.
        text.append(block.data(), static_cast<std::size_t>(file.gcount()));
    }
    // An ordinary end of file sets the fail bit as well, so bad alone marks a read error here.
    if (file.bad())
        throw TraselError("cannot read the observatory code list " + path);
    if (text.size() > kMostListBytes)
        throw TraselError("the observatory code list " + path + " is larger than " +
                          std::to_string(kMostListBytes / (1024 * 1024)) + " MiB");
    return ParseObservatoryCodes(text, std::filesystem::path(path).filename().string());
}

Observatory FindObservatory(const ObservatoryList& list, std::string_view code)
{
    const auto found = list.find(code);
    if (found == list.end())
        throw TraselError("unknown observatory code '" + std::string(code) + "'");
    const ObservatoryEntry& entry = found->second;
    if (!entry.LongitudeEast)
        throw TraselError("observatory code " + entry.Code + " (" + entry.Name +
                          ") has no fixed place on Earth: altitudes need a station on the ground");
    // Both must be zero: a place on the axis, at a pole, has a zero rho cos phi' but not a zero
    // rho sin phi'.
    if (*entry.RhoCosPhi == 0 && *entry.RhoSinPhi == 0)
        throw TraselError("observatory code " + entry.Code + " (" + entry.Name +
                          ") is the Earth's centre: it has no horizon");
    return {entry.Code, *entry.LongitudeEast, *entry.RhoCosPhi, *entry.RhoSinPhi, entry.Name};
}

std::string DefaultObservatoryCodesPath()
{
    // Installed beside the program (bin/../share/trasel) wherever the
    // installation was moved to, then where the build's prefix put it.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two parents drop the program's name and its directory: /opt/t/bin/x leads to
        // /opt/t/share/trasel/ObsCodes.html.
        const std::filesystem::path beside = program.parent_path().parent_path() / "share/trasel/ObsCodes.html";
        if (std::filesystem::is_regular_file(beside, error))
            return beside.string();
    }
    if (std::filesystem::is_regular_file(TRASEL_OBSCODES_INSTALLED, error))
        return TRASEL_OBSCODES_INSTALLED;
    // Returned without a test; if the file is absent, ReadObservatoryCodes reports it on opening.
    return TRASEL_OBSCODES_SOURCE;
}

}  // namespace trasel::sky
