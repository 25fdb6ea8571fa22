// Record texts as UTF-8: observation files come in UTF-8 or in an 8-bit
// code page (Latin-1), and the chart and the JSON document are UTF-8
// throughout.
#pragma once

#include <string>
#include <string_view>

namespace trasel {

// The text itself when its bytes are valid UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF); otherwise each byte taken as its
// Latin-1 character: "Ren\xE9" becomes "Ren\xC3\xA9", and "Ren\xC3\xA9"
// stays as it is.
std::string DesignationUtf8(std::string_view text);

// True when text is valid UTF-8 in the sense above.
bool IsValidUtf8(std::string_view text);

// The program's 8-bit (Latin-1) texts as UTF-8, each byte above 127 taken as
// its Latin-1 character: "\xB0" becomes "\xC2\xB0".
std::string Latin1ToUtf8(std::string_view text);

// A line of an input read as characters when its bytes are UTF-8, as the
// window reads its text: the first `columns` characters as Latin-1 bytes (a
// character above U+00FF as '?', as the window gives it to the calculation)
// into latin1, and the line's length in characters into characters. bytes
// is the line's start (at least 4 * columns bytes of it when it has them)
// and length its whole length in bytes; a character cut at the end of a
// line that goes on counts whole. False, and nothing written, when the
// bytes are not UTF-8 or hold no byte above 127: such a line is read as
// Latin-1 bytes.
bool Utf8LineAsLatin1(std::string_view bytes, std::size_t length, std::size_t columns, std::string& latin1,
                      std::size_t& characters);

}  // namespace trasel
