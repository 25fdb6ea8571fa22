// The main window as the observer uses it: typing into the fields, pasting
// records and pressing the calculate button, and the listing.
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

    // A line too long to wrap between words in reasonable time, pasted,
    // makes the box wrap anywhere until it is emptied; the text, and the
    // lines read, are as pasted.
    void longPastedLineWrapsAnywhere_data()
    {
        QTest::addColumn<int>("longest");
        QTest::addColumn<bool>("betweenWords");
        QTest::newRow("records only") << 80 << true;
        QTest::newRow("a line at the bound") << int(RecordsEdit::kLongestWrappedLine) << true;
        QTest::newRow("a line past it") << int(RecordsEdit::kLongestWrappedLine) + 1 << false;
    }
    void longPastedLineWrapsAnywhere()
    {
        QFETCH(int, longest);
        QFETCH(bool, betweenWords);
        QVERIFY(ShowWindow());
        // The second record carries a remark after column 80 up to that length.
        QStringList records = FixtureRecords().trimmed().split(u'\n');
        if (longest > records[1].size())
            records[1] += u' ' + QString(longest - records[1].size() - 1, u'r');
        const QString text = records.join(u'\n') + u'\n';
        Paste(window_->recordsEdit, text);
        QCOMPARE(window_->recordsEdit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(window_->recordsEdit->wordWrapMode() == QTextOption::WrapAnywhere, !betweenWords);
        QCOMPARE(window_->recordsEdit->toPlainText(), text);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        const RunSettings settings = InitialSettings();
        QCOMPARE(Lines(window_->listingView), DirectListing(text, settings));
        window_->recordsEdit->clear();
        QCOMPARE(window_->recordsEdit->wordWrapMode(), QPlainTextEdit().wordWrapMode());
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
};

QTEST_MAIN(WindowListingTest)
#include "window_listing_test.moc"
