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

}  // namespace trasel
