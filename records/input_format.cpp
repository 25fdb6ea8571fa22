#include "records/input_format.h"

#include "textconv/textconv.h"

namespace trasel::records {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.substr(i);
}

// The text after the first occurrence of end, or nothing when it is not
// there (a head cut inside a comment).
std::optional<std::string_view> After(std::string_view text, std::string_view end)
{
    const std::size_t at = text.find(end);
    if (at == std::string_view::npos)
        return std::nullopt;
    return text.substr(at + end.size());
}

// The DOCTYPE's end: its '>' outside the internal subset's brackets.
std::optional<std::string_view> AfterDoctype(std::string_view text)
{
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[')
            ++depth;
        else if (text[i] == ']')
            --depth;
        else if (text[i] == '>' && depth <= 0)
            return text.substr(i + 1);
    }
    return std::nullopt;
}

// Past the prolog of an XML document: declaration, processing
// instructions, comments, DOCTYPE, white space. Nothing when the head ends
// inside one of them.
std::optional<std::string_view> SkipXmlProlog(std::string_view text)
{
    for (;;) {
        text = SkipBlanks(text);
        std::optional<std::string_view> rest;
        if (text.starts_with("<?"))
            rest = After(text, "?>");
        else if (text.starts_with("<!--"))
            rest = After(text.substr(4), "-->");
        else if (text.starts_with("<!DOCTYPE"))
            rest = AfterDoctype(text);
        else
            return text;
        if (!rest)
            return std::nullopt;
        text = *rest;
    }
}

bool IsXmlDocumentWithAdesRoot(std::string_view head)
{
    const std::optional<std::string_view> root = SkipXmlProlog(head);
    if (!root || !root->starts_with("<ades"))
        return false;
    const std::string_view after = root->substr(5);
    return after.empty() || IsBlank(after[0]) || after[0] == '>' || after[0] == '/';
}

bool IsVersionLine(std::string_view line)
{
    if (!line.starts_with('#'))
        return false;
    line = SkipBlanks(line.substr(1));
    if (!line.starts_with("version"))
        return false;
    return SkipBlanks(line.substr(7)).starts_with('=');
}

// A keyword record whose first name is one of the Identification Group's,
// as the ADES rules place them.
bool IsLikelyKeywordRecord(std::string_view line)
{
    if (!IsAdesKeywordRecord(line))
        return false;
    const std::string first = Trim(line.substr(0, line.find('|')));
    return first == "permID" || first == "provID" || first == "artSat" || first == "trkSub";
}

std::string_view WithoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool LooksLikePsv(std::string_view head)
{
    bool firstNonBlank = true;
    // Complete lines only: the last piece of a cut head may be half a line.
    while (!head.empty()) {
        const std::size_t end = head.find('\n');
        if (end == std::string_view::npos)
            break;
        const std::string_view line = WithoutCarriageReturn(head.substr(0, end));
        head.remove_prefix(end + 1);
        if (firstNonBlank && !Trim(line).empty()) {
            firstNonBlank = false;
            if (IsVersionLine(line))
                return true;
        }
        if (IsLikelyKeywordRecord(line))
            return true;
    }
    // A head with no line break at all is one whole line.
    return firstNonBlank && (IsVersionLine(head) || IsLikelyKeywordRecord(WithoutCarriageReturn(head)));
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

bool IsAdesKeywordRecord(std::string_view line)
{
    if (line.empty() || line[0] == '#' || line[0] == '!' || line.find('|') == std::string_view::npos)
        return false;
    for (;;) {
        const std::size_t bar = line.find('|');
        const std::string token = Trim(line.substr(0, bar));
        if (token.empty() || token[0] < 'a' || token[0] > 'z')
            return false;
        if (bar == std::string_view::npos)
            return true;
        line.remove_prefix(bar + 1);
    }
}

InputFormat DetectInputFormat(std::string_view head)
{
    head = WithoutByteOrderMark(head.substr(0, kFormatDetectionBytes));
    // A declaration or a comment first is XML, whatever root a head too
    // short to reach it would show.
    const std::string_view start = SkipBlanks(head);
    if (IsXmlDocumentWithAdesRoot(head) || start.starts_with("<?xml") || start.starts_with("<!--"))
        return InputFormat::AdesXml;
    if (LooksLikePsv(head))
        return InputFormat::AdesPsv;
    return InputFormat::Obs80;
}

std::optional<InputFormatChoice> ParseInputFormatChoice(std::string_view value)
{
    if (value == "obs80")
        return InputFormatChoice::Obs80;
    if (value == "ades")
        return InputFormatChoice::Ades;
    return std::nullopt;
}

InputFormat ResolveInputFormat(std::optional<InputFormatChoice> choice, std::string_view head)
{
    if (!choice)
        return DetectInputFormat(head);
    if (*choice == InputFormatChoice::Obs80)
        return InputFormat::Obs80;
    return SkipBlanks(WithoutByteOrderMark(head)).starts_with('<') ? InputFormat::AdesXml : InputFormat::AdesPsv;
}

}  // namespace trasel::records
