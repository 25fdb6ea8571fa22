/*
 * Checks pasted text for an overlong line and changes the wrap mode around it; the constructor's
 * textChanged handler undoes the change.
 */
#include "ui/records_edit.h"

#include <QMimeData>

namespace trasel {

// A break moves the start to the next character: with length 3, "abc\nabc" gives false, while
// "abcd" gives true at i = 3.
bool HasLineLongerThan(const QString& text, qsizetype length)
{
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            lineStart = i + 1;
        else if (i - lineStart >= length)
            return true;
    }
    return false;
}

RecordsEdit::RecordsEdit(QWidget* parent) : QPlainTextEdit(parent), usualWrap_(wordWrapMode())
{
    // Wrapping between words comes back once the long line has gone with
    // the rest.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (wordWrapMode() != usualWrap_ && document()->isEmpty())
            setWordWrapMode(usualWrap_);
    });
}

void RecordsEdit::insertFromMimeData(const QMimeData* source)
{
    // Set before the insertion, so that the long line is never laid out with word wrapping.
    if (source != nullptr && source->hasText() && HasLineLongerThan(source->text(), kLongestWrappedLine))
        setWordWrapMode(QTextOption::WrapAnywhere);
    QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace trasel
