// The line list of the input box, as the calculation reads it.
//
// Each line of the text is one entry, whatever word wrap shows on screen, so
// that a record followed by a remark stays one record. The text is taken as
// 8-bit characters, one per character of the box (Latin-1; a character
// beyond it becomes "?"), so that the record's columns stay in place.
#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>
#include <vector>

namespace trasel {

struct LineList {
    QByteArray Text;                      // the whole text in Latin-1
    std::vector<std::string_view> Lines;  // views into Text, without line ends
};

// Split by the core's one rule (SplitLines of ephemeris/input_lines.h): LF,
// CRLF and a lone CR each end a line; an empty last line after a final line
// break is no entry, and an empty text has none: "a\nb\n" gives {"a", "b"},
// "a\r\n\rb" gives {"a", "", "b"}. The box itself keeps no CR: every line
// end pasted or typed into it is a break between two of its text blocks.
// A byte order mark at the start, U+FEFF or its UTF-8 bytes as Latin-1
// characters, is not part of the first line.
LineList ReadLineList(const QString& text);

// Where entry `index` of the list stands in the text it was read from: the
// position of its first character and its length, in characters of that
// text (the text's characters and the list's bytes are one to one).
struct TextRange {
    qsizetype Start = 0;
    qsizetype Length = 0;
};
TextRange LineRange(const LineList& list, std::size_t index);

}  // namespace trasel
