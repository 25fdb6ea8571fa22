// Designations and other record texts as UTF-8: observation files come in
// UTF-8 or in an 8-bit code page, and the chart and the JSON document are
// UTF-8 throughout.
#pragma once

#include <string>
#include <string_view>

namespace trasel::observer {

// The text itself when its bytes are valid UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF); otherwise each byte taken as its
// Latin-1 character: "Ren\xE9" becomes "Ren\xC3\xA9", and "Ren\xC3\xA9"
// stays as it is.
std::string DesignationUtf8(std::string_view text);

// True when text is valid UTF-8 in the sense above.
bool IsValidUtf8(std::string_view text);

}  // namespace trasel::observer
