// The message boxes (their text, buttons and place), the closing full stop
// and the application title.
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "textconv/textconv.h"
#include "ui/application_title.h"
#include "ui/dialogs.h"

using namespace trasel;

namespace {

// What the modal box showed, read while it is open; then closed by `key`.
struct SeenBox {
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    bool buttonIcons = false;  // any button showing an icon
    QPoint offCentre;          // of the framed box from the screen's available area
};

// Must be called before the box is opened, because opening it blocks the test until the box
// closes. The result is written through the reference, so `seen` has to outlive the box.
void CloseNextBoxWith(int key, SeenBox& seen)
{
    // A zero timer fires once events are processed, which here happens in the box's own modal
    // loop.
    QTimer::singleShot(0, [key, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Leaves `seen.seen` false, which the tests check before they look at the other fields.
        if (box == nullptr)
            return;
        bool buttonIcons = false;
        for (const QAbstractButton* button : box->buttons())
            buttonIcons = buttonIcons || !button->icon().isNull();
        // Under a window manager the frame, and the move that allows for it,
        // come a moment after the box is shown.
        const auto offCentreNow = [box] {
            return box->frameGeometry().center() - box->screen()->availableGeometry().center();
        };
        // The result is dropped on purpose: if the box is still off centre after two seconds it is
        // read and closed all the same, and the caller's check on offCentre reports it.
        static_cast<void>(QTest::qWaitFor([&] { return offCentreNow().manhattanLength() <= 2; }, 2000));
        const QPoint offCentre = offCentreNow();
        // Copied before the key is sent, since the box may be gone once it closes.
        seen = {true, box->windowTitle(), box->text(), box->icon(), box->buttons().size(), buttonIcons, offCentre};
        QTest::keyClick(box, Qt::Key(key));
    });
}

// A style that gives the buttons of a box their icons, as some desktops do
// (OK with a tick).
class ButtonIconsStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Answers this one hint and passes the others on, so the boxes keep the look of the base
        // style apart from the icons.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

// Tests that open a real box arm CloseNextBoxWith first; the others install a hook or call the
// text functions directly. The slots ending in _data supply the rows for the slot of the same name
// without that ending.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The application takes ownership of the style, so it is not deleted here.
        QApplication::setStyle(new ButtonIconsStyle);
        // Without an OK icon in the style, the later checks that the buttons show none would pass
        // whatever the dialogs did.
        QVERIFY(!QApplication::style()->standardIcon(QStyle::SP_DialogOkButton).isNull());
    }
    // Runs after each test function. The hooks capture local variables by reference, so one left
    // installed would write to variables that no longer exist.
    void cleanup() { DialogHooksForTesting() = {}; }

    // The rows follow the code of the last character: above the full stop (2E) one is added, as
    // for a slash (2F); at or below it the text stays, as for a hyphen (2D), a parenthesis (29) or
    // an apostrophe (27). Empty text stays empty.
    void closingFullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Floating point division by zero"
                                << "Floating point division by zero.";
        QTest::newRow("full stop") << "Invalid argument."
                                   << "Invalid argument.";
        QTest::newRow("closing parenthesis") << "Range error (x)"
                                             << "Range error (x)";
        QTest::newRow("apostrophe") << "'abc'"
                                    << "'abc'";
        QTest::newRow("hyphen, below the full stop") << "value -"
                                                     << "value -";
        QTest::newRow("slash, just above it") << "a/"
                                              << "a/.";
        QTest::newRow("digit") << "code 0"
                               << "code 0.";
        QTest::newRow("degree sign") << "22\u00b0"
                                     << "22\u00b0.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void closingFullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(WithClosingFullStop(message), shown);
    }

    // The title is the part after the last slash or backslash, cut at its first dot, with a
    // capital first and small letters after: MYPROG.BIN gives Myprog. A name that starts with a
    // dot leaves nothing.
    void applicationTitleFromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("installed program") << "/usr/bin/trasel"
                                           << "Trasel";
        QTest::newRow("upper case with a suffix") << "/opt/tools/MYPROG.BIN"
                                                  << "Myprog";
        QTest::newRow("cut at the first dot") << "/opt/trasel.bin.old"
                                              << "Trasel";
        QTest::newRow("dot in a folder only") << "/home/a.b/TRASEL"
                                              << "Trasel";
        QTest::newRow("backslash separates too") << "x\\y/build\\trasel"
                                                 << "Trasel";
        QTest::newRow("digit first") << "/tmp/2trasel"
                                     << "2trasel";
        QTest::newRow("nothing before the dot") << "/usr/bin/.hidden"
                                                << "";
    }
    void applicationTitleFromPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitleFromPath(path), title);
    }

    // This is the form that ApplicationTitleFromPath gives to a program called ui_dialogs_tests.
    // The caption checks below expect the same text, so a new name for the test program affects
    // them too.
    void titleOfThisProgram() { QCOMPARE(ApplicationTitle(), QStringLiteral("Ui_dialogs_tests")); }

    void plainMessageDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("closed with Enter") << int(Qt::Key_Return);
        QTest::newRow("closed with Escape") << int(Qt::Key_Escape);
    }
    // Both keys have to close a box that has a single button; if one did not, the call to
    // ShowMessage would not return.
    void plainMessageDialog()
    {
        QFETCH(int, key);
        SeenBox seen;
        CloseNextBoxWith(key, seen);
        ShowMessage(QStringLiteral("Se necesitan al menos dos observaciones"));
        QVERIFY(seen.seen);
        QCOMPARE(seen.caption, QStringLiteral("Ui_dialogs_tests"));
        // A plain message is shown as given. It ends in a letter and still gets no full stop,
        // unlike the text of an exception.
        QCOMPARE(seen.text, QStringLiteral("Se necesitan al menos dos observaciones"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, 1);
        // ButtonIconsStyle asks for icons, so this holds only if the dialog itself keeps them off
        // its button.
        QVERIFY(!seen.buttonIcons);
        // Centres are whole pixels, so a box and a screen whose sizes are not both odd or both
        // even can differ by one without being misplaced.
        QVERIFY2(qAbs(seen.offCentre.x()) <= 1 && qAbs(seen.offCentre.y()) <= 1,
                 qPrintable(QString("off by %1,%2").arg(seen.offCentre.x()).arg(seen.offCentre.y())));
    }

    // The exception is built without a text, so its own default message is shown, with the closing
    // full stop added.
    void defaultExceptionDisplay()
    {
        SeenBox seen;
        CloseNextBoxWith(Qt::Key_Escape, seen);
        ShowException(EZeroDivide());
        QVERIFY(seen.seen);
        QCOMPARE(seen.caption, QStringLiteral("Ui_dialogs_tests"));
        QCOMPARE(seen.text, QStringLiteral("Floating point division by zero."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, 1);
        QVERIFY(!seen.buttonIcons);
        QVERIFY2(qAbs(seen.offCentre.x()) <= 1 && qAbs(seen.offCentre.y()) <= 1,
                 qPrintable(QString("off by %1,%2").arg(seen.offCentre.x()).arg(seen.offCentre.y())));
    }

    // A core message is Latin-1: a quoted degree sign stays one.
    void exceptionMessageIsLatin1()
    {
        QString shown;
        // The hook stands in for the box, which is why no key is arranged to close one here.
        DialogHooksForTesting().Exception = [&shown](const QString&, const QString& text) { shown = text; };
        ShowException(EConvertError("'22\xB0' is not a valid integer value"));
        QCOMPARE(shown, QStringLiteral("'22\u00b0' is not a valid integer value."));
    }

    void coreMessageDialogIsThePlainOne()
    {
        QString caption;
        QString shown;
        DialogHooksForTesting().Message = [&](const QString& c, const QString& text) {
            caption = c;
            shown = text;
        };
        PlainMessageDialog dialog;
        // Called through the base class, as code that knows nothing of Qt would do it, so the test
        // also covers the override and its conversion from a narrow string.
        MessageDialog& asCoreSees = dialog;
        asCoreSees.ShowMessage(kTooFewObservationsMessage);
        QCOMPARE(shown, QStringLiteral("Se necesitan al menos dos observaciones"));
        QCOMPARE(caption, QStringLiteral("Ui_dialogs_tests"));
    }
};

// Makes a QApplication, which the widgets opened here need.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
