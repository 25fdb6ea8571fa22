// The input box of the records. A line of more than kLongestWrappedLine
// characters pasted in turns wrapping off until the box is emptied: laying
// out one huge wrapped line costs more than linear time (a 1 MB line took
// 49 s, a 10 MB one minutes), a line laid out unwrapped costs linear time.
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
};

// Whether some line of the text is longer than length characters.
bool HasLineLongerThan(const QString& text, qsizetype length);

}  // namespace trasel
