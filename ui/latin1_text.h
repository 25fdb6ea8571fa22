// The window's texts and the core's: the core works in 8-bit characters
// (Latin-1), one byte per character, so a record's columns stay in place.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace trasel {

// Each byte is the character of the same code: "22\xB0" -> "22°".
QString FromLatin1(std::string_view text);

// Each character up to U+00FF is the byte of the same code; any other
// character becomes "?".
std::string ToLatin1(const QString& text);

}  // namespace trasel
