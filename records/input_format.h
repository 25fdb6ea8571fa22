// Which kind of observation file trasel-cli has been given: 80-column
// records, ADES PSV or ADES XML. The content decides unless the user says.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace trasel::records {

enum class InputFormat { Obs80, AdesPsv, AdesXml };

// How many bytes from the start of the file DetectInputFormat needs.
inline constexpr std::size_t kFormatDetectionBytes = 64 * 1024;

// The format of a file from its first bytes (up to kFormatDetectionBytes):
// - AdesXml: an XML document whose root element is "ades"; a UTF-8 byte
//   order mark, the XML declaration, comments, processing instructions, a
//   DOCTYPE and white space may stand before it. A head that begins with
//   "<?xml" or "<!--" (after a byte order mark and blanks) is XML even when
//   its root lies beyond the head.
// - AdesPsv: the first line that is not blank is "# version=..." (the line
//   a PSV file begins with), or some complete line of the head is a keyword
//   record: "|"-separated ADES names beginning with permID, provID, artSat
//   or trkSub ("permID |provID|trkSub|mode|stn|obsTime|ra|dec").
// - Obs80: anything else.
InputFormat DetectInputFormat(std::string_view head);

// The value of --input-format: "obs80" or "ades"; nothing for any other.
enum class InputFormatChoice { Obs80, Ades };
std::optional<InputFormatChoice> ParseInputFormatChoice(std::string_view value);

// The format to read by: the choice when one was given (for "ades", XML
// when the head starts as an XML document does, PSV otherwise), else what
// DetectInputFormat finds.
InputFormat ResolveInputFormat(std::optional<InputFormatChoice> choice, std::string_view head);

// True when the line is a PSV keyword record by the ADES rule: it does not
// start with '#' or '!', and every "|"-separated token, blanks stripped,
// starts with a lower-case letter a-z.
bool IsAdesKeywordRecord(std::string_view line);

// The text without a UTF-8 byte order mark at its start.
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace trasel::records
