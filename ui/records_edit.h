// The input box of the records. A line of more than kLongestWrappedLine
// characters pasted in makes the box wrap at any character, not only
// between words, until it is emptied. Wrapping one huge word at word
// boundaries costs more than linear time (a 1 MB line took 49 s, a 10 MB
// one minutes); laid out unwrapped it costs linear time but every paint
// draws the whole line. Wrapped anywhere, only its visible part is drawn.
// The text, and so the lines the calculation reads, is as pasted.
#pragma once

#include <QPlainTextEdit>

namespace trasel {

class RecordsEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr qsizetype kLongestWrappedLine = 10000;

    explicit RecordsEdit(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    QTextOption::WrapMode usualWrap_;
};

// Whether some line of the text is longer than length characters.
bool HasLineLongerThan(const QString& text, qsizetype length);

}  // namespace trasel
