// The masked field taking what the user types, deletes and pastes.
#include "masked_edit_fixture.h"

// Sends keys, clicks and pastes to a masked field and compares the shown text, the text read by
// the program and the number of beeps. In most tests TabIn selects the whole value first, so the
// input replaces it; others place the caret with Home, End or a click. Unfilled positions show as
// "_" but are read as blanks, while the separators appear in both. Several tests then leave the
// field with Tab to prove that the result raises no refusal.
class MaskedEditTypingTest : public MaskedEditFixture {
    Q_OBJECT

private slots:
    void typedCharacterNotAllowedBeeps_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("letter in the count") << "000;1;_"
                                             << "048"
                                             << "a";
        QTest::newRow("letter in the date") << "00/00/0000;1;_"
                                            << "13/11/2025"
                                            << "x";
        QTest::newRow("minus in the step") << "00;1;_"
                                           << "01"
                                           << "-";
        // A blank is refused as a key even though Text() gives blanks for unfilled positions.
        QTest::newRow("blank in the time") << "00:00:00;1;_"
                                           << "00:00:00"
                                           << " ";
        // The test derives the key code from the upper-case character: U+00E9 becomes U+00C9,
        // which is the code of Qt::Key_Eacute. The key column stays a QString and does not pass
        // through toLatin1 like the mask and the text.
        QTest::newRow("accented letter") << "000;1;_"
                                         << "048"
                                         << "\u00e9";
    }
    void typedCharacterNotAllowedBeeps()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(QString, key);
        Host host(mask.toLatin1().constData(), text.toLatin1().constData());
        QVERIFY(host.TabIn());
        // Sent as a key with its text: keyClicks knows no keys beyond ASCII.
        QTest::sendKeyEvent(QTest::Click, host.field, Qt::Key(key.front().toUpper().unicode()), key, Qt::NoModifier);
        QCOMPARE(beeps_, 1);
        // The whole value was selected when the key arrived, so a refused key must not delete the
        // selection either.
        QCOMPARE(host.field->text(), text);
        QVERIFY(!host.field->IsModified());
        QTest::keyClick(host.field, Qt::Key_Tab);  // and nothing to check on leaving
        QVERIFY(shown_.isEmpty());
    }

    // The shown column is what the user sees and the read column what Text() returns: "12" typed
    // into three positions shows "12_" and reads "12 ", with the length unchanged.
    void typedDigitsFillTheTemplate_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("beeps");
        QTest::newRow("count, two digits") << "000;1;_"
                                           << "048"
                                           << "12"
                                           << "12_"
                                           << "12 " << 0;
        QTest::newRow("count, three digits") << "000;1;_"
                                             << "048"
                                             << "125"
                                             << "125"
                                             << "125" << 0;
        QTest::newRow("date") << "00/00/0000;1;_"
                              << "00/00/0000"
                              << "13112025"
                              << "13/11/2025"
                              << "13/11/2025" << 0;
        // The "1" goes to index 0, the slash moves on to the month at index 3, and the "2" lands
        // there. The skipped second digit of the day stays unfilled, and the slash causes no beep.
        QTest::newRow("date, slash skips ahead") << "00/00/0000;1;_"
                                                 << "00/00/0000"
                                                 << "1/2"
                                                 << "1_/2_/____"
                                                 << "1 /2 /    " << 0;
        // No colon is typed here: after "12" the "3" passes over the separator at index 2 and goes
        // to index 3.
        QTest::newRow("time") << "00:00:00;1;_"
                              << "00:00:00"
                              << "123"
                              << "12:3_:__"
                              << "12:3 :  " << 0;
        // "1" and "2" fill both positions; the "3" finds no place, beeps once and leaves "12" as
        // it was.
        QTest::newRow("step, one more than fits") << "00;1;_"
                                                  << "01"
                                                  << "123"
                                                  << "12"
                                                  << "12" << 1;
    }
    void typedDigitsFillTheTemplate()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, read);
        QFETCH(int, beeps);
        Host host(mask.toLatin1().constData(), text.toLatin1().constData());
        QVERIFY(host.TabIn());
        QTest::keyClicks(host.field, keys);
        QCOMPARE(host.field->text(), shown);
        QCOMPARE(QString::fromStdString(host.field->Text()), read);
        QCOMPARE(beeps_, beeps);
        // Typing marks the field as changed in the last row too, where the final key was refused.
        QVERIFY(host.field->IsModified());
    }

    // A date or time typed the way it is written, separators included, is
    // that date or time, whether the field was entered by a click on its
    // first position or by Tab.
    void typedAsWritten_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("keys");
        QTest::newRow("date after a click") << "00/00/0000;1;_"
                                            << "13/12/2025" << true << "14/11/2025";
        QTest::newRow("date after Tab") << "00/00/0000;1;_"
                                        << "13/12/2025" << false << "14/11/2025";
        QTest::newRow("time after a click") << "00:00:00;1;_"
                                            << "00:00:00" << true << "20:15:30";
        QTest::newRow("time after Tab") << "00:00:00;1;_"
                                        << "00:00:00" << false << "20:15:30";
    }
    // The separators are the delicate part. Once "14" has filled the day, the typed slash must
    // lead to the month and no further; if it skipped another group, the "11" would end up in the
    // year. The same keys therefore serve as input and as expected text.
    void typedAsWritten()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(bool, byClick);
        QFETCH(QString, keys);
        Host host(mask.toLatin1().constData(), text.toLatin1().constData());
        if (byClick) {
            // This path does without TabIn, so it has to wait for the active window itself before
            // the click can give the field the focus.
            QVERIFY(QTest::qWaitForWindowActive(&host.window));
            QTest::mouseClick(host.field, Qt::LeftButton, {},
                              QPoint(host.field->contentsRect().left() + 2, host.field->height() / 2));
            // Confirms that the point, two pixels inside the left edge and halfway down, hit the
            // first position. Elsewhere the keys would start in the middle of the date.
            QCOMPARE(host.field->selectionStart(), 0);
        } else {
            QVERIFY(host.TabIn());
        }
        QTest::keyClicks(host.field, keys);
        QCOMPARE(host.field->text(), keys);
        QCOMPARE(beeps_, 0);
        // A complete value must also get past the check on leaving, so the focus reaches the
        // button with no message shown.
        QTest::keyClick(host.field, Qt::Key_Tab);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(QApplication::focusWidget(), host.button);
        QCOMPARE(QString::fromStdString(host.field->Text()), keys);
    }

    // A selection widened with Shift covers exactly what it shows, and
    // what is typed over it is what the field takes.
    void selectionTypedOver_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Eight digits fill the eight digit positions of the date, and the slashes at 2 and 5 are
        // passed over without being typed.
        QTest::newRow("date, Home then Shift+End") << "00/00/0000;1;_"
                                                   << "13/12/2025" << false << "14112025"
                                                   << "14/11/2025";
        // The "0" is also the mask's own sign for a digit, so typed zeros must count as filled
        // positions: "01022025" gives "01/02/2025".
        QTest::newRow("date with leading zeros") << "00/00/0000;1;_"
                                                 << "13/12/2025" << false << "01022025"
                                                 << "01/02/2025";
        QTest::newRow("date after a click") << "00/00/0000;1;_"
                                            << "13/12/2025" << true << "14112025"
                                            << "14/11/2025";
        QTest::newRow("time, Home then Shift+End") << "00:00:00;1;_"
                                                   << "00:00:00" << false << "203015"
                                                   << "20:30:15";
        QTest::newRow("time after a click") << "00:00:00;1;_"
                                            << "00:00:00" << true << "203015"
                                            << "20:30:15";
    }
    // TabIn has already selected everything, which would hide a faulty Shift+End. Home or the
    // click therefore sets a new starting point at the first position before the selection is
    // widened again.
    void selectionTypedOver()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(bool, byClick);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Host host(mask.toLatin1().constData(), text.toLatin1().constData());
        QVERIFY(host.TabIn());
        if (byClick)
            QTest::mouseClick(host.field, Qt::LeftButton, {},
                              QPoint(host.field->contentsRect().left() + 2, host.field->height() / 2));
        else
            QTest::keyClick(host.field, Qt::Key_Home);
        QTest::keyClick(host.field, Qt::Key_End, Qt::ShiftModifier);
        // The selection must run from index 0 to the end, separators included: all ten characters
        // of a date, all eight of a time. One that began a character late would fail here, before
        // any typing.
        QCOMPARE(host.field->selectedText(), text);
        QCOMPARE(host.field->selectionStart(), 0);
        QTest::keyClicks(host.field, typed);
        QCOMPARE(host.field->text(), expected);
        QCOMPARE(beeps_, 0);
        QTest::keyClick(host.field, Qt::Key_Tab);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(QString::fromStdString(host.field->Text()), expected);
    }
    // Deleting empties positions but never closes the gap. In "048" Backspace at the end clears
    // index 2 and Delete at the start clears index 0, which leaves "_4_" with the 4 still at index
    // 1.
    void deleteAndBackspace()
    {
        Host host("000;1;_", "048");
        QVERIFY(host.TabIn());
        // Drops the selection made by TabIn; otherwise Backspace would act on the whole value
        // instead of the last digit.
        QTest::keyClick(host.field, Qt::Key_End);
        QTest::keyClick(host.field, Qt::Key_Backspace);
        QCOMPARE(host.field->text(), QStringLiteral("04_"));
        // The caret steps back onto the position just emptied, index 2, ready for a digit to
        // replace it.
        QCOMPARE(host.field->cursorPosition(), 2);
        QTest::keyClick(host.field, Qt::Key_Home);
        QTest::keyClick(host.field, Qt::Key_Delete);
        QCOMPARE(host.field->text(), QStringLiteral("_4_"));
        QTest::keyClick(host.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(host.field, Qt::Key_Delete);
        QCOMPARE(host.field->text(), QStringLiteral("___"));
        QCOMPARE(QString::fromStdString(host.field->Text()), QStringLiteral("   "));
    }

    void pasteIsFittedIntoTheTemplate_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("shown");
        // Pasted digits flow around the separators: "010220" fills day, month and half of the
        // year. The rest of the year is emptied, with nothing kept from the old 2025.
        QTest::newRow("date without its slashes") << "00/00/0000;1;_"
                                                  << "13/11/2025"
                                                  << "010220"
                                                  << "01/02/20__";
        // Here the slashes in the clipboard meet those of the template and take up no digit
        // positions.
        QTest::newRow("whole date") << "00/00/0000;1;_"
                                    << "13/11/2025"
                                    << "01/02/2011"
                                    << "01/02/2011";
        // An unsuitable letter still uses up its position, so the 3 stays third: "1_3" and not
        // "13_". When typed, the same kind of letter is refused.
        QTest::newRow("letter becomes blank") << "000;1;_"
                                              << "048"
                                              << "1a3"
                                              << "1_3";
        // The text is cut at the line break, so the 99 after it reaches no position.
        QTest::newRow("only the first line") << "00:00:00;1;_"
                                             << "00:00:00"
                                             << "12:30:45\n99"
                                             << "12:30:45";
    }
    void pasteIsFittedIntoTheTemplate()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QFETCH(QString, shown);
        Host host(mask.toLatin1().constData(), text.toLatin1().constData());
        // The clipboard is filled before the field is entered, so nothing comes between the
        // selection made by TabIn and the paste that replaces it.
        QGuiApplication::clipboard()->setText(clipboard);
        QVERIFY(host.TabIn());
        QTest::keySequence(host.field, QKeySequence::Paste);
        QCOMPARE(host.field->text(), shown);
        QVERIFY(host.field->IsModified());
    }
};

QTEST_MAIN(MaskedEditTypingTest)
#include "masked_edit_typing_test.moc"
