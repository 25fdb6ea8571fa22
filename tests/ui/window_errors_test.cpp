// The main window's refusals: too few observations, a record or a setting
// that does not convert, a field left incomplete; and what stays as it was.
#include "window_fixture.h"

// Drives the shown window with input it has to refuse and checks which dialog appears, where the
// focus and caret end up, and what stays untouched. Each function calls ShowWindow first, then
// pastes or types, presses the button, and reads the lists that the inherited dialog hooks fill:
// messages_ for plain messages, errors_ for refusals, captions_ for both. A placeholder listing
// set before the run shows whether the result box was written. The inherited init and cleanup run
// around every data row, so the lists start empty each time.
class WindowErrorsTest : public WindowFixture {
    Q_OBJECT

private slots:
    void fewerThanTwoObservations_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << QString();
        // Four lines, but section(0, 0) takes just the first record, so the message shows that
        // observations are counted, not lines.
        QTest::newRow("one record among short lines")
            << QStringLiteral("heading\n\n") + FixtureRecords().section(u'\n', 0, 0) + "\n\n";
    }
    void fewerThanTwoObservations()
    {
        QFETCH(QString, input);
        QVERIFY(ShowWindow());
        window_->recordsEdit->setPlainText(input);
        window_->listingView->setPlainText(kPreviousListing);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        // This text arrives through the message hook, not the exception hook, which is why errors_
        // has to stay empty below.
        QCOMPARE(messages_, QStringList{QStringLiteral("Se necesitan al menos dos observaciones")});
        QCOMPARE(captions_, QStringList{ApplicationTitle()});
        // Spelled out because the line above takes its expected value from the same function and
        // would accept whatever title it returns.
        QCOMPARE(ApplicationTitle(), QStringLiteral("Ui_window_errors_tests"));
        QVERIFY(errors_.isEmpty());
        QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);
    }

    // A date the conversion refuses ends the run before the result box is touched.
    void refusedStartDateIsShownWithItsFullStop()
    {
        QVERIFY(ShowWindow());
        Paste(window_->recordsEdit, FixtureRecords());
        window_->listingView->setPlainText(kPreviousListing);
        TypeInto(window_->startDateEdit, QStringLiteral("31022011"));
        // Only digits were typed; the mask supplies the slashes. The field accepts the impossible
        // day, and the refusal comes when the button is pressed.
        QCOMPARE(window_->startDateEdit->text(), QStringLiteral("31/02/2011"));
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("'31/02/2011' is not a valid date.")});
        QCOMPARE(captions_, QStringList{ApplicationTitle()});
        QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);
        // The window stays usable: a good date lists again.
        TypeInto(window_->startDateEdit, QStringLiteral("13112025"));
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        // The list is not cleared between the two runs, so a size of 1 means the second run added
        // no error.
        QCOMPARE(errors_.size(), 1);
        // The opening count of 048 gives 48 rows, and the other 6 lines surround them.
        QCOMPARE(Lines(window_->listingView).size(), 54);
    }

    // Rows past 31/12/9999 cannot be written: the rows before stay in view.
    void errorInARowKeepsTheRowsBefore()
    {
        QVERIFY(ShowWindow());
        Paste(window_->recordsEdit, FixtureRecords());
        window_->listingView->setPlainText(kPreviousListing);
        TypeInto(window_->startDateEdit, QStringLiteral("31129999"));
        // With the opening step of 01 this makes the second row fall one day after 31/12/9999, the
        // first date that cannot be written.
        QTest::mouseClick(window_->daysButton, Qt::LeftButton);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_.size(), 1);
        const QStringList listing = Lines(window_->listingView);
        // The speed line, an empty line and the one row that could be written; the previous
        // listing is gone.
        QCOMPARE(listing.size(), 3);
        QVERIFY(listing[0].startsWith(QStringLiteral("Velocidad aparente: ")));
        QCOMPARE(listing[1], QString());
        QVERIFY2(listing[2].startsWith(QStringLiteral("23662  31/12/9999 00:00:00  ")), qPrintable(listing[2]));
    }

    // A line whose field the conversion refuses: the message as it always
    // was, then that line selected in the input box with the caret at its
    // start, in view. Dec seconds of blanks (columns 52-55) are refused.
    void failingLineIsMarked_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<int>("copies");      // of the five fixture records
        QTest::addColumn<int>("failing");     // index of the refused record
        QTest::addColumn<QString>("remark");  // after column 80 of that record
        QTest::addColumn<bool>("heading");    // a short line before the records
        QTest::addColumn<bool>("finalBreak");
        QTest::newRow("LF, third record") << "\n" << 1 << 2 << QString() << false << true;
        QTest::newRow("CR LF, third record") << "\r\n" << 1 << 2 << QString() << false << true;
        QTest::newRow("CR, third record") << "\r" << 1 << 2 << QString() << false << true;
        QTest::newRow("first line") << "\n" << 1 << 0 << QString() << false << true;
        QTest::newRow("last line, no final break") << "\n" << 1 << 4 << QString() << false << false;
        QTest::newRow("under a heading") << "\r\n" << 1 << 3 << QString() << true << true;
        // 271 is 54 * 5 + 1, the second record of the 55th copy, and the heading moves it down one
        // more line.
        QTest::newRow("far down, scrolled to") << "\n" << 60 << 271 << QString() << true << true;
        QTest::newRow("CR, far down") << "\r" << 60 << 271 << QString() << false << true;
        QTest::newRow("wrapped by a remark")
            << "\n"
            << 20 << 64 << QStringLiteral("   remark: measured twice, the second time through thin cloud") << false
            << true;
    }
    void failingLineIsMarked()
    {
        QFETCH(QString, lineEnd);
        QFETCH(int, copies);
        QFETCH(int, failing);
        QFETCH(QString, remark);
        QFETCH(bool, heading);
        QFETCH(bool, finalBreak);
        QVERIFY(ShowWindow());
        // Without trimmed() the final break would add an empty sixth entry, and the indexes into
        // later copies would be off.
        const QStringList fixture = FixtureRecords().trimmed().split(u'\n');
        QStringList lines;
        if (heading)
            lines << QStringLiteral("(23662) from D29");
        for (int copy = 0; copy < copies; ++copy)
            lines << fixture;
        const int index = failing + (heading ? 1 : 0);
        // Column 52 is index 51. Four blanks replace four characters, so the columns behind them
        // and the line's length stay the same.
        lines[index].replace(51, 4, QStringLiteral("    "));
        lines[index] += remark;
        QString text = lines.join(lineEnd);
        if (finalBreak)
            text += lineEnd;
        Paste(window_->recordsEdit, text);
        // Whatever the line end, the box must hold one block per line; a final break opens one
        // more, empty block.
        QCOMPARE(window_->recordsEdit->document()->blockCount(), lines.size() + (finalBreak ? 1 : 0));
        window_->listingView->setPlainText(kPreviousListing);

        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("'    ' is not a valid floating point value.")});
        QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);

        // Every line before it and its one-character break in the box's text.
        qsizetype start = 0;
        // The break counts as one even for CR LF, because the document keeps a single separator
        // between blocks. With lines of 80 characters, index 2 starts at 2 * 81 = 162.
        for (int i = 0; i < index; ++i)
            start += lines[i].size() + 1;
        // Marked, the line and its failing columns (52-55), not selected:
        // the focus stays on the button.
        const QList<QTextEdit::ExtraSelection> marks = window_->recordsEdit->extraSelections();
        // The order matters to the checks below: the whole line comes first, the failing columns
        // second.
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks[0].cursor.selectionStart(), start);
        QCOMPARE(marks[0].cursor.selectionEnd(), start + lines[index].size());
        // Also proves that the mark stays within one block, since a selection across blocks would
        // contain a separator character.
        QCOMPARE(marks[0].cursor.selectedText(), lines[index]);
        QCOMPARE(marks[1].cursor.selectionStart(), start + 51);
        // The end is exclusive: start + 51 up to start + 55 covers the four characters of columns
        // 52 to 55.
        QCOMPARE(marks[1].cursor.selectionEnd(), start + 55);
        QVERIFY(!window_->recordsEdit->textCursor().hasSelection());
        QCOMPARE(window_->recordsEdit->textCursor().position(), start);
        QCOMPARE(window_->recordsEdit->textCursor().block().blockNumber(), index);
        QCOMPARE(QApplication::focusWidget(), window_->calculateButton);
        const QRect viewport = window_->recordsEdit->viewport()->rect();
        QVERIFY(viewport.contains(window_->recordsEdit->cursorRect()));
        // textCursor() returns a copy, so moving it leaves the box's own caret alone. Testing the
        // line's end as well as its start shows that a wrapped line is in view down to its last
        // row.
        QTextCursor end = window_->recordsEdit->textCursor();
        end.setPosition(start + lines[index].size());
        QVERIFY(viewport.contains(window_->recordsEdit->cursorRect(end)));
    }

    // After the error, the keys a user presses next (Enter again, a letter)
    // leave the records as they were; an edit of the records clears the mark.
    void keysAfterTheErrorKeepTheRecords_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("a letter") << int(Qt::Key_X);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
    }
    void keysAfterTheErrorKeepTheRecords()
    {
        QFETCH(int, key);
        QVERIFY(ShowWindow());
        QStringList lines = FixtureRecords().trimmed().split(u'\n');
        // Two characters replace two, so the fields behind them keep their columns and only the
        // minutes are refused.
        lines[2].replace(35, 2, QStringLiteral("5x"));  // RA minutes, columns 36-37
        const QString text = lines.join(u'\n') + u'\n';
        Paste(window_->recordsEdit, text);
        // Tab must leave the box rather than insert a tab character; the focus check that follows
        // depends on it.
        QTest::keyClick(window_->recordsEdit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window_->calculateButton);
        QTest::keyClick(window_->calculateButton, Qt::Key_Return);
        QCOMPARE(errors_.size(), 1);
        // Sent to whichever widget has the focus after the error, as a real key press would be.
        // Had the focus moved into the box, the letter or Delete would change the records.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(window_->recordsEdit->toPlainText(), text);
        QVERIFY(!window_->recordsEdit->extraSelections().isEmpty());
        window_->recordsEdit->setFocus();
        // Moves the caret behind the last record first, so that the blank typed next is a plain
        // addition at the end.
        QTest::keyClick(window_->recordsEdit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(window_->recordsEdit, QStringLiteral(" "));
        QVERIFY(window_->recordsEdit->extraSelections().isEmpty());
    }

    // A refusal that comes from no line (the start date) leaves the input
    // box as it was.
    void refusalOfASettingSelectsNoLine()
    {
        QVERIFY(ShowWindow());
        Paste(window_->recordsEdit, FixtureRecords());
        // Read after the paste instead of assuming a value, so that any move of the caret by the
        // refused run is noticed.
        const int caret = window_->recordsEdit->textCursor().position();
        TypeInto(window_->startDateEdit, QStringLiteral("31022011"));
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("'31/02/2011' is not a valid date.")});
        QVERIFY(!window_->recordsEdit->textCursor().hasSelection());
        QCOMPARE(window_->recordsEdit->textCursor().position(), caret);
        QCOMPARE(QApplication::focusWidget(), window_->calculateButton);
    }

    void clearedCountCannotBeLeft()
    {
        QVERIFY(ShowWindow());
        window_->recordsEdit->setPlainText(FixtureRecords());
        window_->listingView->setPlainText(kPreviousListing);
        // With no keys to type, this only enters the field by Tab and leaves its content selected,
        // ready for the Delete that follows.
        TypeInto(window_->countEdit, QString());
        QTest::keyClick(window_->countEdit, Qt::Key_Delete);
        QCOMPARE(window_->countEdit->text(), QStringLiteral("___"));
        QTest::keyClick(window_->countEdit, Qt::Key_Tab);
        QCOMPARE(errors_, QStringList{kShownRefusal});
        QCOMPARE(QApplication::focusWidget(), window_->countEdit);
        // The caret goes to the first position still blank: 0 for "___" here, 1 for "7_" in the
        // step field's test.
        QCOMPARE(window_->countEdit->cursorPosition(), 0);
        // Clicks elsewhere are refused too, and the button does not calculate.
        QTest::mouseClick(window_->recordsEdit->viewport(), Qt::LeftButton);
        QCOMPARE(errors_.size(), 2);
        QCOMPARE(QApplication::focusWidget(), window_->countEdit);
        // The press tries to take the focus from the incomplete field, so it raises a third
        // refusal instead of starting a run.
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_.size(), 3);
        QCOMPARE(QApplication::focusWidget(), window_->countEdit);
        QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);
        QVERIFY(messages_.isEmpty());
        // Escape brings back the value the field had before the edit, which is complete, so the
        // following Tab is allowed to leave.
        QTest::keyClick(window_->countEdit, Qt::Key_Escape);
        QCOMPARE(window_->countEdit->text(), QStringLiteral("048"));
        QTest::keyClick(window_->countEdit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window_->recordsEdit);
        QCOMPARE(errors_.size(), 3);
    }

    void stepMustHaveBothDigits()
    {
        QVERIFY(ShowWindow());
        TypeInto(window_->stepEdit, QStringLiteral("7"));
        QCOMPARE(window_->stepEdit->text(), QStringLiteral("7_"));
        QTest::keyClick(window_->stepEdit, Qt::Key_Tab);
        QCOMPARE(errors_, QStringList{kShownRefusal});
        QCOMPARE(QApplication::focusWidget(), window_->stepEdit);
        QCOMPARE(window_->stepEdit->cursorPosition(), 1);
        // The refusal left the caret at 1. From Home, "0" overwrites the "7" and "7" fills the
        // blank, giving "07".
        QTest::keyClick(window_->stepEdit, Qt::Key_Home);
        QTest::keyClicks(window_->stepEdit, QStringLiteral("07"));
        QCOMPARE(window_->stepEdit->text(), QStringLiteral("07"));
        QTest::keyClick(window_->stepEdit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window_->hoursButton);
        // Still the single refusal from the first Tab: leaving with both digits filled raised
        // none.
        QCOMPARE(errors_.size(), 1);
    }
};

// The widgets need the QApplication that this main creates. The .moc include follows because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(WindowErrorsTest)
#include "window_errors_test.moc"
