// The main window as the observer uses it: typing into the fields, pasting
// records and pressing the calculate button, the listing and the messages.
#include "window_fixture.h"

class WindowListingTest : public WindowFixture {
    Q_OBJECT

private slots:
    void listingWithTheInitialSettings()
    {
        QVERIFY(ShowWindow());
        const QString records = FixtureRecords();
        QVERIFY(!records.isEmpty());
        Paste(window_->recordsEdit, records);
        QCOMPARE(window_->recordsEdit->toPlainText(), records);
        window_->listingView->setPlainText(kPreviousListing);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        QVERIFY(messages_.isEmpty());

        const QStringList listing = Lines(window_->listingView);
        QCOMPARE(listing.size(), 48 + 6);
        QCOMPARE(listing[0], QStringLiteral("Velocidad aparente: 0.67 \"/min"));
        QCOMPARE(listing[1], QString());
        for (int k = 0; k <= 48; ++k) {
            const QString row = listing[2 + k];
            QVERIFY2(row.startsWith(QStringLiteral("23662  ") + RowTime(k) + QStringLiteral("  ")), qPrintable(row));
            QCOMPARE(row.size(), 5 + 44);
        }
        QCOMPARE(listing[51], QString());
        QCOMPARE(listing[52], QStringLiteral("Trasel (09/01/2011-b)"));
        QCOMPARE(listing[53], QStringLiteral("https://trasel.example.org/"));

        const RunSettings settings = InitialSettings();
        QCOMPARE(listing, DirectListing(records, settings));
    }

    // Enter and keypad Enter press the button that has the focus, as Space
    // does; Enter elsewhere never presses it, since it is no default button.
    void enterOnTheFocusedButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("Enter on the button") << "calculateButton" << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter on the button")
            << "calculateButton" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Space on the button") << "calculateButton" << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Enter on the button")
            << "calculateButton" << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Enter in the date field")
            << "startDateEdit" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("keypad Enter in the count")
            << "countEdit" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
        QTest::newRow("Enter in the result box")
            << "listingView" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("Enter on a step unit") << "hoursButton" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    }
    void enterOnTheFocusedButton()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, pressed);
        QVERIFY(ShowWindow());
        Paste(window_->recordsEdit, FixtureRecords());
        window_->listingView->setPlainText(kPreviousListing);
        auto* target = window_->findChild<QWidget*>(focus);
        QVERIFY(target);
        // Tab from the input box until the control has the focus, as a user gets there.
        for (int tabs = 0; QApplication::focusWidget() != target && tabs < 10; ++tabs) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        if (pressed) {
            QCOMPARE(Lines(window_->listingView).size(), 54);
            QCOMPARE(Lines(window_->listingView).at(0), QStringLiteral("Velocidad aparente: 0.67 \"/min"));
        } else if (focus == "listingView") {
            QCOMPARE(Lines(window_->listingView).size(), 3);  // the line break typed, nothing listed
        } else {
            QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);
        }
    }

    // Held down, the key presses once: its repeats run nothing again.
    void heldEnterPressesOnce()
    {
        QVERIFY(ShowWindow());
        int presses = 0;
        connect(window_->calculateButton, &QPushButton::clicked, [&presses] { ++presses; });
        window_->calculateButton->setFocus();
        QTest::keyPress(window_->calculateButton, Qt::Key_Return);
        QTest::simulateEvent(window_->calculateButton, true, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QTest::simulateEvent(window_->calculateButton, true, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QTest::keyRelease(window_->calculateButton, Qt::Key_Return);
        QCOMPARE(presses, 1);
    }

    void timeSeparatorOfTheLocaleInTheListing()
    {
        Settings().TimeSeparator = '.';
        QVERIFY(ShowWindow());
        Paste(window_->recordsEdit, FixtureRecords());
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        const QStringList listing = Lines(window_->listingView);
        QCOMPARE(listing.size(), 54);
        QVERIFY2(listing[3].startsWith(QStringLiteral("23662  13/11/2025 01.00.00  ")), qPrintable(listing[3]));
    }

    // A record with a remark after column 80 wraps on screen but stays one
    // entry, so it is read like the others rather than dropped in pieces.
    void recordWithARemarkIsOneEntry()
    {
        QVERIFY(ShowWindow());
        QStringList records = FixtureRecords().split(u'\n');
        records[2] += QStringLiteral("   remark: measured twice, the second time through thin cloud");
        const QString text = records.join(u'\n');
        Paste(window_->recordsEdit, text);
        QVERIFY(window_->recordsEdit->document()->findBlockByNumber(2).layout()->lineCount() >= 2);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QVERIFY(errors_.isEmpty());
        const RunSettings settings = InitialSettings();
        QCOMPARE(Lines(window_->listingView), DirectListing(text, settings));
        QCOMPARE(Lines(window_->listingView).at(0), QStringLiteral("Velocidad aparente: 0.67 \"/min"));
    }

    // Text pasted from a file that begins with a byte order mark: the mark
    // is not part of the first record, whose columns stay in place.
    void byteOrderMarkBeforeThePastedRecords()
    {
        QVERIFY(ShowWindow());
        const QString records = FixtureRecords();
        Paste(window_->recordsEdit, QChar(0xFEFF) + records);
        QVERIFY(window_->recordsEdit->toPlainText().startsWith(QChar(0xFEFF)));
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        const RunSettings settings = InitialSettings();
        QCOMPARE(Lines(window_->listingView), DirectListing(records, settings));
        QVERIFY2(Lines(window_->listingView).at(2).startsWith(QStringLiteral("23662  13/11/2025 00:00:00")),
                 qPrintable(Lines(window_->listingView).at(2)));
    }

    void fewerThanTwoObservations_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << QString();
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
        QCOMPARE(messages_, QStringList{QStringLiteral("Se necesitan al menos dos observaciones")});
        QCOMPARE(captions_, QStringList{ApplicationTitle()});
        QCOMPARE(ApplicationTitle(), QStringLiteral("Ui_window_listing_tests"));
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
        QCOMPARE(window_->startDateEdit->text(), QStringLiteral("31/02/2011"));
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("'31/02/2011' is not a valid date.")});
        QCOMPARE(captions_, QStringList{ApplicationTitle()});
        QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);
        // The window stays usable: a good date lists again.
        TypeInto(window_->startDateEdit, QStringLiteral("13112025"));
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(Lines(window_->listingView).size(), 54);
    }

    // Rows past 31/12/9999 cannot be written: the rows before stay in view.
    void errorInARowKeepsTheRowsBefore()
    {
        QVERIFY(ShowWindow());
        Paste(window_->recordsEdit, FixtureRecords());
        window_->listingView->setPlainText(kPreviousListing);
        TypeInto(window_->startDateEdit, QStringLiteral("31129999"));
        QTest::mouseClick(window_->daysButton, Qt::LeftButton);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_.size(), 1);
        const QStringList listing = Lines(window_->listingView);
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
        const QStringList fixture = FixtureRecords().trimmed().split(u'\n');
        QStringList lines;
        if (heading)
            lines << QStringLiteral("(23662) from D29");
        for (int copy = 0; copy < copies; ++copy)
            lines << fixture;
        const int index = failing + (heading ? 1 : 0);
        lines[index].replace(51, 4, QStringLiteral("    "));
        lines[index] += remark;
        QString text = lines.join(lineEnd);
        if (finalBreak)
            text += lineEnd;
        Paste(window_->recordsEdit, text);
        QCOMPARE(window_->recordsEdit->document()->blockCount(), lines.size() + (finalBreak ? 1 : 0));
        window_->listingView->setPlainText(kPreviousListing);

        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("'    ' is not a valid floating point value.")});
        QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);

        // Every line before it and its one-character break in the box's text.
        qsizetype start = 0;
        for (int i = 0; i < index; ++i)
            start += lines[i].size() + 1;
        // Marked, the line and its failing columns (52-55), not selected:
        // the focus stays on the button.
        const QList<QTextEdit::ExtraSelection> marks = window_->recordsEdit->extraSelections();
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks[0].cursor.selectionStart(), start);
        QCOMPARE(marks[0].cursor.selectionEnd(), start + lines[index].size());
        QCOMPARE(marks[0].cursor.selectedText(), lines[index]);
        QCOMPARE(marks[1].cursor.selectionStart(), start + 51);
        QCOMPARE(marks[1].cursor.selectionEnd(), start + 55);
        QVERIFY(!window_->recordsEdit->textCursor().hasSelection());
        QCOMPARE(window_->recordsEdit->textCursor().position(), start);
        QCOMPARE(window_->recordsEdit->textCursor().block().blockNumber(), index);
        QCOMPARE(QApplication::focusWidget(), window_->calculateButton);
        const QRect viewport = window_->recordsEdit->viewport()->rect();
        QVERIFY(viewport.contains(window_->recordsEdit->cursorRect()));
        QTextCursor end = window_->recordsEdit->textCursor();
        end.setPosition(start + lines[index].size());
        QVERIFY(viewport.contains(window_->recordsEdit->cursorRect(end)));
    }

    // A line too long to wrap in reasonable time, pasted, turns wrapping off
    // until the box is emptied; the text, and the lines read, are as pasted.
    void longPastedLineIsNotWrapped_data()
    {
        QTest::addColumn<int>("longest");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("records only") << 80 << true;
        QTest::newRow("a line at the bound") << int(RecordsEdit::kLongestWrappedLine) << true;
        QTest::newRow("a line past it") << int(RecordsEdit::kLongestWrappedLine) + 1 << false;
    }
    void longPastedLineIsNotWrapped()
    {
        QFETCH(int, longest);
        QFETCH(bool, wrapped);
        QVERIFY(ShowWindow());
        // The second record carries a remark after column 80 up to that length.
        QStringList records = FixtureRecords().trimmed().split(u'\n');
        if (longest > records[1].size())
            records[1] += u' ' + QString(longest - records[1].size() - 1, u'r');
        const QString text = records.join(u'\n') + u'\n';
        Paste(window_->recordsEdit, text);
        QCOMPARE(window_->recordsEdit->lineWrapMode(), wrapped ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        QCOMPARE(window_->recordsEdit->toPlainText(), text);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        const RunSettings settings = InitialSettings();
        QCOMPARE(Lines(window_->listingView), DirectListing(text, settings));
        window_->recordsEdit->clear();
        QCOMPARE(window_->recordsEdit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    // A designation with a letter beyond ASCII, pasted as text and given to
    // trasel-cli as a UTF-8 file, lists alike in both, written back as it came.
    void utf8DesignationListsAsTheCliDoes()
    {
        QVERIFY(ShowWindow());
        QStringList records = FixtureRecords().trimmed().split(u'\n');
        for (QString& record : records)
            record.replace(0, 12, QStringLiteral("Caf\u00E9 J6666  "));
        const QString text = records.join(u'\n') + u'\n';
        Paste(window_->recordsEdit, text);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        QVERIFY(window_->listingView->toPlainText().contains(QStringLiteral("Caf\u00E9 J6666  13/11/2025 00:00:00")));

        const QString folder = QDir::tempPath() + QStringLiteral("/trasel-utf8-parity");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/records.obs"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        const testing_support::ProcessResult run =
            testing_support::RunProgram(TRASEL_CLI_PATH,
                                        {"--date", "13/11/2025", "--time", "00:00:00", "--step", "01", "--unit",
                                         "hours", "--count", "048", file.fileName().toStdString()},
                                        "/dev/null", folder.toStdString());
        QDir(folder).removeRecursively();
        QCOMPARE(run.Status, 0);
        QCOMPARE(QString::fromUtf8(run.Out.data(), qsizetype(run.Out.size())),
                 window_->listingView->toPlainText() + u'\n');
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
        lines[2].replace(35, 2, QStringLiteral("5x"));  // RA minutes, columns 36-37
        const QString text = lines.join(u'\n') + u'\n';
        Paste(window_->recordsEdit, text);
        QTest::keyClick(window_->recordsEdit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window_->calculateButton);
        QTest::keyClick(window_->calculateButton, Qt::Key_Return);
        QCOMPARE(errors_.size(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(window_->recordsEdit->toPlainText(), text);
        QVERIFY(!window_->recordsEdit->extraSelections().isEmpty());
        window_->recordsEdit->setFocus();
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
        TypeInto(window_->countEdit, QString());
        QTest::keyClick(window_->countEdit, Qt::Key_Delete);
        QCOMPARE(window_->countEdit->text(), QStringLiteral("___"));
        QTest::keyClick(window_->countEdit, Qt::Key_Tab);
        QCOMPARE(errors_, QStringList{kShownRefusal});
        QCOMPARE(QApplication::focusWidget(), window_->countEdit);
        QCOMPARE(window_->countEdit->cursorPosition(), 0);
        // Clicks elsewhere are refused too, and the button does not calculate.
        QTest::mouseClick(window_->recordsEdit->viewport(), Qt::LeftButton);
        QCOMPARE(errors_.size(), 2);
        QCOMPARE(QApplication::focusWidget(), window_->countEdit);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_.size(), 3);
        QCOMPARE(QApplication::focusWidget(), window_->countEdit);
        QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);
        QVERIFY(messages_.isEmpty());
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
        QTest::keyClick(window_->stepEdit, Qt::Key_Home);
        QTest::keyClicks(window_->stepEdit, QStringLiteral("07"));
        QCOMPARE(window_->stepEdit->text(), QStringLiteral("07"));
        QTest::keyClick(window_->stepEdit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window_->hoursButton);
        QCOMPARE(errors_.size(), 1);
    }
};

QTEST_MAIN(WindowListingTest)
#include "window_listing_test.moc"
