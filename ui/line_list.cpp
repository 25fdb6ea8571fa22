#include "ui/line_list.h"

#include "ephemeris/input_lines.h"

namespace trasel {

LineList ReadLineList(const QString& text)
{
    LineList list;
    list.Text = text.toLatin1();
    const std::string_view all(list.Text.constData(), static_cast<std::size_t>(list.Text.size()));
    // Text pasted from a file with a byte order mark may keep it as U+FEFF,
    // which Latin-1 has not: it is no character of the first line either.
    const std::size_t mark = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    list.Lines = SplitLines(all.substr(mark));
    return list;
}

TextRange LineRange(const LineList& list, std::size_t index)
{
    const std::string_view line = list.Lines.at(index);
    return {static_cast<qsizetype>(line.data() - list.Text.constData()), static_cast<qsizetype>(line.size())};
}

}  // namespace trasel
