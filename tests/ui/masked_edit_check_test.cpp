// The masked field's check when the focus moves away, Enter and Escape.
#include "masked_edit_fixture.h"

// Drives a masked field through refusal and acceptance: keys, the clipboard or the mouse change
// it, an attempt to leave or Enter follows, and the dialogs recorded by the fixture tell whether
// the value was checked. A value the user changed and left incomplete is refused, with the focus
// kept in the field. Text set by the program passes even when incomplete, so what counts is who
// made the last change. TabIn comes before the edits because it leaves the whole value selected.
class MaskedEditCheckTest : public MaskedEditFixture {
    Q_OBJECT

private slots:
    // The sound choice: an incomplete value pasted in cannot leave unchecked.
    void pastedIncompleteValueIsChecked()
    {
        Host host("000;1;_", "048");
        QGuiApplication::clipboard()->setText(QStringLiteral("12"));
        QVERIFY(host.TabIn());
        QTest::keySequence(host.field, QKeySequence::Paste);
        QTest::keyClick(host.field, Qt::Key_Tab);
        QCOMPARE(shown_, QStringList{kShownRefusal});
        QCOMPARE(QApplication::focusWidget(), host.field);
        // Pasting over the selected "048" gives "12_", so the caret belongs at index 2, the first
        // position still unfilled.
        QCOMPARE(host.field->cursorPosition(), 2);
    }

    void leavingIncompleteIsRefused_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("caret");
        // The caret column is a zero-based index into the shown text: "7" typed over "01" shows
        // "7_", whose first gap is at 1.
        QTest::newRow("step 7_") << "00;1;_"
                                 << "01"
                                 << "7" << 1;
        // Separators count as positions: "13/" leaves "13/__/____", where the slash is at 2 and
        // the first gap at 3.
        QTest::newRow("date with the month unfilled") << "00/00/0000;1;_"
                                                      << "00/00/0000"
                                                      << "13/" << 3;
        QTest::newRow("time with the seconds unfilled") << "00:00:00;1;_"
                                                        << "00:00:00"
                                                        << "1230" << 6;
    }
    void leavingIncompleteIsRefused()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QFETCH(int, caret);
        // The Latin-1 temporaries live until the end of this declaration, which covers the Host
        // constructor; Host itself keeps neither pointer.
        Host host(mask.toLatin1().constData(), text.toLatin1().constData());
        QVERIFY(host.TabIn());
        QTest::keyClicks(host.field, keys);
        QTest::keyClick(host.field, Qt::Key_Tab);
        QCOMPARE(shown_, QStringList{kShownRefusal});
        QCOMPARE(captions_, QStringList{ApplicationTitle()});
        QCOMPARE(beeps_, 1);
        QCOMPARE(QApplication::focusWidget(), host.field);
        QCOMPARE(host.field->cursorPosition(), caret);
        // QLineEdit reports -1 here when nothing is selected, so by that meaning a selection must
        // also begin at the caret.
        QCOMPARE(host.field->selectionStart(), caret);
    }

    // Two refusals lie between the focus in and Escape, so going back to the last refused text,
    // "1__" or "12_", would not pass: only "048" does.
    void escapeBringsBackTheTextAtFocusIn()
    {
        Host host("000;1;_", "048");
        QVERIFY(host.TabIn());
        QTest::keyClicks(host.field, "1");
        QTest::keyClick(host.field, Qt::Key_Tab);  // refused at "1__"
        // No key moves the caret first: the refusal left it at index 1, so the digit carries on
        // from "1__".
        QTest::keyClicks(host.field, "2");
        QCOMPARE(host.field->text(), QStringLiteral("12_"));
        QTest::keyClick(host.field, Qt::Key_Tab);  // refused at "12_"
        QCOMPARE(shown_.size(), 2);
        QTest::keyClick(host.field, Qt::Key_Escape);
        QCOMPARE(host.field->text(), QStringLiteral("048"));
        QVERIFY(!host.field->IsModified());
        QTest::keyClick(host.field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), host.button);
        QCOMPARE(shown_.size(), 2);
    }

    void completeValueLeaves()
    {
        Host host("00;1;_", "01");
        QVERIFY(host.TabIn());
        QTest::keyClicks(host.field, "07");
        QTest::keyClick(host.field, Qt::Key_Tab);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(QApplication::focusWidget(), host.button);
        QCOMPARE(host.field->text(), QStringLiteral("07"));
    }

    void untouchedFieldIsNeverChecked()
    {
        Host host("000;1;_", "7");  // the program's text: "7__"
        QCOMPARE(host.field->text(), QStringLiteral("7__"));
        QVERIFY(host.TabIn());
        QTest::keyClick(host.field, Qt::Key_Tab);
        QTest::keyClick(host.button, Qt::Key_Backtab);
        // Enter has to respect the same rule as leaving: "7__" is incomplete, but the user has
        // changed nothing.
        QTest::keyClick(host.field, Qt::Key_Return);
        QTest::keyClick(host.field, Qt::Key_Backtab);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(beeps_, 0);
        QCOMPARE(QApplication::focusWidget(), host.before);
    }

    // Delete empties the selected field and marks it as changed. SetText then makes the content
    // the program's again, so the incomplete text may leave without a message.
    void programTextClearsTheChange()
    {
        Host host("000;1;_", "048");
        QVERIFY(host.TabIn());
        QTest::keyClick(host.field, Qt::Key_Delete);
        host.field->SetText("5");
        QTest::keyClick(host.field, Qt::Key_Tab);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(QApplication::focusWidget(), host.button);
    }

    void enterChecksAChangedField()
    {
        Host host("000;1;_", "048");
        QVERIFY(host.TabIn());
        QTest::keyClick(host.field, Qt::Key_Delete);
        QTest::keyClick(host.field, Qt::Key_Return);
        QCOMPARE(shown_, QStringList{kShownRefusal});
        QCOMPARE(host.field->cursorPosition(), 0);
        QTest::keyClicks(host.field, "123");
        // Qt has separate codes for the main Return key and the keypad's Enter; the test uses
        // both. A passed check shows nothing new and does not move the focus.
        QTest::keyClick(host.field, Qt::Key_Enter);
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(QApplication::focusWidget(), host.field);
    }

    // With the real modal box, its taking and giving back the activation is
    // no leaving: one box, and the focus back in the field.
    void refusalWithTheRealBox()
    {
        // Takes out the recorder installed by init, so the refusal opens a real message box. The
        // Beep hook stays in place.
        DialogHooksForTesting().Exception = nullptr;
        Host host("000;1;_", "048");
        QVERIFY(host.TabIn());
        QTest::keyClick(host.field, Qt::Key_Delete);
        QStringList boxes;
        // Declared after boxes and so destroyed before it, which keeps the lambda's reference
        // valid for as long as the timer can fire.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&boxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        // Has to run before the Tab: a modal box waits in its own event loop, and the key click
        // does not return until something closes the box.
        closer.start(10);
        QTest::keyClick(host.field, Qt::Key_Tab);
        // Leaves time for several more ticks, so a second box raised by the returning activation
        // would be noted too and make the list too long.
        QTest::qWait(100);
        QCOMPARE(boxes, QStringList{kShownRefusal});
        // The offscreen platform gives no activation back when the box closes.
        QCOMPARE(host.window.focusWidget(), host.field);
        QCOMPARE(host.field->cursorPosition(), 0);
        QCOMPARE(host.field->text(), QStringLiteral("___"));
    }

    // The click that would take the focus away is dropped with the refusal.
    void clickElsewhereWhileIncompleteDoesNotAct()
    {
        Host host("000;1;_", "048");
        QSignalSpy clicks(host.button, &QPushButton::clicked);
        QVERIFY(host.TabIn());
        QTest::keyClick(host.field, Qt::Key_Delete);
        QTest::mouseClick(host.button, Qt::LeftButton);
        QCOMPARE(shown_, QStringList{kShownRefusal});
        QCOMPARE(QApplication::focusWidget(), host.field);
        QCOMPARE(clicks.count(), 0);
        // The press must not leave the button looking held down either, since the click was
        // dropped.
        QVERIFY(!host.button->isDown());
        // Once the field is complete, the button clicks again.
        QTest::keyClicks(host.field, "321");
        // Lets events still queued from the refusal run before the second click.
        QCoreApplication::processEvents();
        QTest::mouseClick(host.button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(shown_.size(), 1);
    }
};

// Supplies main(), so this test class is a program of its own.
QTEST_MAIN(MaskedEditCheckTest)
#include "masked_edit_check_test.moc"
