// The main window as the observer uses it: its initial state and layout,
// typing and tabbing through the fields, pasting records and pressing the
// calculate button, the messages, the link.
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <memory>
#include <vector>

#include "ephemeris/ephemeris.h"
#include "textconv/textconv.h"
#include "ui/application_icon.h"
#include "ui/application_title.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/web_link.h"

using namespace trasel;

namespace {

// 13/11/2025 10:20:30.500: 45974 days after 30/12/1899.
constexpr DateTimeValue kPinnedNow = 45974.0 + (10 * 3600 + 20 * 60 + 30.5) / 86400.0;

// The text the masked fields hand to the exception hook when an incomplete value is left. It is
// compared whole, so the two spaces after the full stop count.
const QString kShownRefusal = QStringLiteral("Invalid input value.  Use escape key to abandon changes.");
// Put in the result box before a run to tell three outcomes apart: untouched it keeps these two
// lines, a typed line break makes three, and a complete listing replaces them with 54.
const QString kPreviousListing = QStringLiteral("previous listing\nsecond line");

// Five observations of (23662), 2025 Nov 13 (fixtures/SOURCES.md).
QString FixtureRecords()
{
    QFile file(QStringLiteral(TRASEL_UI_FIXTURES "/tracklet_23662.obs"));
    // An unreadable file gives an empty string instead of a failure here;
    // listingWithTheInitialSettings() checks for that before it uses the records.
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Latin-1 turns every byte into one character, so a column in the file is the same index in
    // the string.
    return QString::fromLatin1(file.readAll());
}

// Collects a listing in memory where the window would write to its result box. Each line arrives
// as a string_view and is copied, so it stays readable after the caller's buffer is gone.
struct RecordingBox : ResultBox {
    std::vector<std::string> Lines;
    void Clear() override { Lines.clear(); }
    void Append(std::string_view line) override { Lines.emplace_back(line); }
};

// Takes messages in place of a dialog, so a direct run does not stop for one. DirectListing() does
// not read Shown, so a run that ends in a message is seen only as missing lines.
struct RecordingDialog : MessageDialog {
    std::vector<std::string> Shown;
    void ShowMessage(std::string_view text) override { Shown.emplace_back(text); }
};

// The calculation run directly on the text's lines, as the button should run it.
QStringList DirectListing(const QString& text, const RunSettings& settings)
{
    // Owns the line texts for the whole run, because the views made from it below only point into
    // these strings. Nothing may be added or changed here once the views exist.
    std::vector<std::string> owned;
    // Conversion to Latin-1 keeps one byte per column; a character outside it would not survive.
    // Text with a final line break yields one more, empty line.
    for (const QByteArray& line : text.toLatin1().split('\n')) owned.emplace_back(line.toStdString());
    const std::vector<std::string_view> views(owned.begin(), owned.end());
    RecordingBox box;
    RecordingDialog dialog;
    CalculateEphemeris(views, settings, box, dialog);
    QStringList listing;
    for (const std::string& line : box.Lines) listing << QString::fromLatin1(line.data(), qsizetype(line.size()));
    return listing;
}

// Builds the expected date and time of a row from Qt's own calendar, independently of the
// program's date code. RowTime(1) is 13/11/2025 01:00:00, and RowTime(25) crosses midnight to
// 14/11/2025 01:00:00.
QString RowTime(int hoursAfterStart)
{
    // UTC has no summer time change, so adding 3600 seconds moves the clock by one hour wherever
    // the test runs.
    const QDateTime start(QDate(2025, 11, 13), QTime(0, 0), Qt::UTC);
    return start.addSecs(3600 * hoursAfterStart).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// An empty box still gives one entry, an empty string, so a size of 1 does not mean that something
// was listed.
QStringList Lines(const QPlainTextEdit* box) { return box->toPlainText().split(u'\n'); }

}  // namespace

// Drives a MainWindow through key, mouse and clipboard events and records what would otherwise
// reach a person or a browser. init() resets the settings and installs the hooks, the test calls
// ShowWindow(), acts on the widgets and compares their state with the recorded lists, and
// cleanup() takes it all down. Qt Test calls init() and cleanup() around every data row too, so
// one row does not see the window or lists of another.
class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;
    // Filled by the message hook; errors_ is filled by the exception hook, so a test can tell a
    // notice from a refusal.
    QStringList messages_;
    QStringList errors_;
    QStringList captions_;
    QList<QUrl> opened_;

    // Creates the window only when the test asks, which leaves room to change Settings()
    // beforehand. Returns false if the window does not become active before Qt's time limit.
    // Callers wrap it in QVERIFY, since without an active window focusWidget() is null and the
    // keyboard steps mean nothing.
    bool ShowWindow()
    {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        window_->activateWindow();  // no window manager does it under Xvfb
        return QTest::qWaitForWindowActive(window_.get());
    }

    // Goes through the clipboard and the platform's paste keys, so the box's own handling of
    // pasted text runs; setPlainText() would go round it. Whatever the clipboard held before is
    // replaced.
    void Paste(QWidget* target, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        target->setFocus();
        QTest::keySequence(target, QKeySequence::Paste);
    }

    // Into a masked field as a user does: Tab selects it all, then type.
    void TypeInto(MaskedEdit* field, const QString& keys)
    {
        // Walks back along the focus chain past widgets that Tab does not stop at, such as plain
        // labels, so that the single Tab below arrives at the field. The chain is circular.
        QWidget* previous = field->previousInFocusChain();
        while (!(previous->focusPolicy() & Qt::TabFocus)) previous = previous->previousInFocusChain();
        previous->setFocus();
        QTest::keyClick(previous, Qt::Key_Tab);
        // With an empty string nothing is typed and the field is left entered and selected, which
        // clearedCountCannotBeLeft() uses to press Delete next.
        QTest::keyClicks(field, keys);
    }

private slots:
    void init()
    {
        // A window changes these shared settings when it is created, so each test starts again
        // from the defaults.
        Settings() = RegionalSettings{};
        // Pinned before any window exists, because the start date shown at opening depends on the
        // clock.
        SetLocalClockForTesting([] { return kPinnedNow; });
        messages_.clear();
        errors_.clear();
        captions_.clear();
        opened_.clear();
        // The hooks take the place of the dialogs and keep a pointer to this test object, which is
        // why cleanup() clears them again.
        DialogHooksForTesting().Message = [this](const QString& caption, const QString& text) {
            captions_ << caption;
            messages_ << text;
        };
        DialogHooksForTesting().Exception = [this](const QString& caption, const QString& text) {
            captions_ << caption;
            errors_ << text;
        };
        DialogHooksForTesting().Beep = [] {};
        WebOpenerForTesting() = [this](const QUrl& url) { opened_ << url; };
    }
    void cleanup()
    {
        // The window goes first, while the hooks are still in place, so anything it reports as it
        // closes still lands in the lists.
        window_.reset();
        DialogHooksForTesting() = {};
        WebOpenerForTesting() = {};
        SetLocalClockForTesting({});
    }

    void initialState()
    {
        QVERIFY(ShowWindow());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Trasel (09/01/2011-b)"));
        // The date is the pinned clock's day, while the time opens at midnight and not at the
        // clock's 10:20:30.
        QCOMPARE(window_->startDateEdit->text(), QStringLiteral("13/11/2025"));
        QCOMPARE(window_->startTimeEdit->text(), QStringLiteral("00:00:00"));
        QCOMPARE(window_->stepEdit->text(), QStringLiteral("01"));
        QCOMPARE(window_->countEdit->text(), QStringLiteral("048"));
        QVERIFY(window_->hoursButton->isChecked());
        QVERIFY(!window_->daysButton->isChecked());
        QVERIFY(!window_->minutesButton->isChecked());
        QVERIFY(window_->recordsEdit->toPlainText().isEmpty());
        QVERIFY(window_->listingView->toPlainText().isEmpty());
        QCOMPARE(window_->calculateButton->text(), QStringLiteral("C\u00e1lculo efem\u00e9rides"));
        QVERIFY(!window_->calculateButton->isDefault());
        QCOMPARE(QApplication::focusWidget(), window_->recordsEdit);
        QVERIFY(!window_->recordsEdit->isReadOnly());
        QVERIFY(!window_->listingView->isReadOnly());
        QCOMPARE(window_->recordsEdit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(window_->recordsEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(errors_.isEmpty());
        QVERIFY(messages_.isEmpty());
    }

    void fixedSizeWithoutMaximize()
    {
        QVERIFY(ShowWindow());
        QCOMPARE(window_->size(), QSize(636, 462));
        QCOMPARE(window_->minimumSize(), QSize(636, 462));
        QCOMPARE(window_->maximumSize(), QSize(636, 462));
        QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(window_->windowFlags() & Qt::WindowCloseButtonHint);
    }

    void centredOnFirstShow()
    {
        QVERIFY(ShowWindow());
        // Both rectangles are in screen coordinates, and they are read anew at each attempt.
        // frameGeometry() includes the title bar and borders, so it is the whole window that is
        // centred and not just its contents.
        const auto offset = [this] {
            return window_->frameGeometry().center() - window_->screen()->availableGeometry().center();
        };
        // Under a window manager the frame is known, and allowed for, a moment after the show.
        QTRY_VERIFY2(qAbs(offset().x()) <= 1 && qAbs(offset().y()) <= 1,
                     qPrintable(QString("off by %1,%2").arg(offset().x()).arg(offset().y())));
    }

    // Rows hold left, top, width and height. The unit buttons start 2 pixels lower than the fields
    // but share their middle: 236 + 17 / 2 = 244.5 and 234 + 21 / 2 = 244.5.
    void controlGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("recordsEdit") << "recordsEdit" << QRect(16, 41, 597, 160);
        QTest::newRow("calculateButton") << "calculateButton" << QRect(16, 232, 130, 25);
        QTest::newRow("listingView") << "listingView" << QRect(16, 267, 597, 160);
        QTest::newRow("startDateEdit") << "startDateEdit" << QRect(188, 234, 73, 21);
        QTest::newRow("startTimeEdit") << "startTimeEdit" << QRect(268, 234, 51, 21);
        QTest::newRow("stepEdit") << "stepEdit" << QRect(379, 234, 20, 21);
        QTest::newRow("daysButton") << "daysButton" << QRect(411, 236, 33, 17);
        QTest::newRow("hoursButton") << "hoursButton" << QRect(447, 236, 33, 17);
        QTest::newRow("minutesButton") << "minutesButton" << QRect(487, 236, 37, 17);
        QTest::newRow("countEdit") << "countEdit" << QRect(585, 234, 28, 21);
    }
    void controlGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QVERIFY(ShowWindow());
        auto* control = window_->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    // Labels keep their place and size themselves to their caption; the
    // ruler is as high as the gap above the input box, and "Cantidad" ends
    // where its field ends, whatever width the font gives it.
    void labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("corner");     // top left, or top right where anchored right
        QTest::addColumn<bool>("anchoredRight");
        QTest::addColumn<int>("height");        // 0: the caption's
        QTest::newRow("recordsLabel") << "recordsLabel" << "Medidas:" << QPoint(19, 9) << false << 0;
        QTest::newRow("rulerLabel") << "rulerLabel" << "NNNNNPPPPPPPANNYYYY MM DD.ddddd HH MM SS.dd sDD MM SS.d          MM.M B      OOO"
                                << QPoint(19, 26) << false << 14;
        QTest::newRow("startLabel") << "startLabel" << "Inicio" << QPoint(188, 215) << false << 0;
        QTest::newRow("stepLabel") << "stepLabel" << "Intervalo" << QPoint(379, 215) << false << 0;
        // 613 is the right edge of countEdit, 585 + 28, and this row is the only one measured from
        // the right.
        QTest::newRow("countLabel") << "countLabel" << "Cantidad" << QPoint(585 + 28, 215) << true << 0;
        QTest::newRow("webLink") << "webLink" << "https://trasel.example.org/" << QPoint(16, 440) << false << 0;
    }
    void labels()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QPoint, corner);
        QFETCH(bool, anchoredRight);
        QFETCH(int, height);
        QVERIFY(ShowWindow());
        auto* label = window_->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->pos(), anchoredRight ? corner - QPoint(label->width(), 0) : corner);
        QCOMPARE(label->width(), label->sizeHint().width());
        QCOMPARE(label->height(), height > 0 ? height : label->sizeHint().height());
        QVERIFY(label->width() >= QFontMetrics(label->font()).horizontalAdvance(caption));
        // No caption reaches past the right edge of the fields below.
        QVERIFY(label->x() + label->width() <= 585 + 28);
    }

    // The ruler's character k stands over the input column k, and a record's
    // 80 columns make one row of the input box.
    void rulerAlignedWithInputColumns()
    {
        QVERIFY(ShowWindow());
        const QFont ruler = window_->rulerLabel->font();
        QCOMPARE(QFontInfo(ruler).family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(QFontInfo(ruler).pixelSize(), 11);
        QVERIFY(QFontInfo(ruler).fixedPitch());
        QCOMPARE(window_->recordsEdit->font(), ruler);
        QCOMPARE(window_->listingView->font(), ruler);
        const QFontMetricsF metrics(ruler);
        QCOMPARE(metrics.horizontalAdvance(window_->rulerLabel->text()), 560.0);

        const QString record = FixtureRecords().section(u'\n', 0, 0);
        QCOMPARE(record.size(), 80);
        window_->recordsEdit->setPlainText(record);
        // lineCount() counts rows on screen after wrapping, so 1 means that all 80 columns fit
        // beside the scroll bar.
        QCOMPARE(window_->recordsEdit->document()->firstBlock().layout()->lineCount(), 1);

        const int rulerLeft = window_->rulerLabel->mapTo(window_.get(), window_->rulerLabel->contentsRect().topLeft()).x();
        for (int column : {0, 1, 40, 79, 80}) {
            QTextCursor cursor(window_->recordsEdit->document());
            cursor.setPosition(column);
            const QRect at = window_->recordsEdit->cursorRect(cursor);
            const int memoX = window_->recordsEdit->viewport()->mapTo(window_.get(), at.topLeft()).x();
            const qreal rulerX = rulerLeft + metrics.horizontalAdvance(window_->rulerLabel->text().left(column));
            QCOMPARE(qreal(memoX), rulerX);
        }
    }

    void tabOrder()
    {
        QVERIFY(ShowWindow());
        // The order does not follow the screen from top to bottom: after the button comes the
        // result box below it, and only then the fields that stand beside the button.
        const QList<QWidget*> expected{window_->calculateButton, window_->listingView, window_->startDateEdit, window_->startTimeEdit, window_->stepEdit,
                                       window_->hoursButton, window_->countEdit, window_->recordsEdit};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QVERIFY(errors_.isEmpty());  // untouched fields are never checked
    }

    void stepUnitsAreOneGroup()
    {
        QVERIFY(ShowWindow());
        QTest::mouseClick(window_->minutesButton, Qt::LeftButton);
        QVERIFY(window_->minutesButton->isChecked());
        QVERIFY(!window_->hoursButton->isChecked());
        QVERIFY(!window_->daysButton->isChecked());
        // Only the checked one is a tab stop; the arrows move the check.
        window_->stepEdit->setFocus();
        QTest::keyClick(window_->stepEdit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window_->minutesButton);
        QTest::keyClick(window_->minutesButton, Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), window_->hoursButton);
        QVERIFY(window_->hoursButton->isChecked());
        QVERIFY(!window_->minutesButton->isChecked());
    }

    void regionalSettingsFixedAtCreation_data()
    {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shownTime");
        QTest::newRow("German-like") << "," << "." << "dd.MM.yyyy" << ":" << "00:00:00";
        QTest::newRow("month first") << "." << "/" << "M/d/yyyy" << ":" << "00:00:00";
        // Here the shown time changes to 00.00.00, since the time separator is the one setting of
        // the four that the window takes over as it finds it.
        QTest::newRow("dot between the time parts") << "," << "-" << "d-m-yyyy" << "." << "00.00.00";
    }
    void regionalSettingsFixedAtCreation()
    {
        QFETCH(QString, decimal);
        QFETCH(QString, date);
        QFETCH(QString, shortDate);
        QFETCH(QString, time);
        QFETCH(QString, shownTime);
        Settings().DecimalSeparator = decimal.toLatin1().at(0);
        Settings().DateSeparator = date.toLatin1().at(0);
        Settings().ShortDateFormat = shortDate.toStdString();
        Settings().TimeSeparator = time.toLatin1().at(0);
        QVERIFY(ShowWindow());
        QCOMPARE(Settings().DecimalSeparator, '.');
        QCOMPARE(Settings().DateSeparator, '/');
        QCOMPARE(Settings().ShortDateFormat, std::string("dd/mm/yyyy"));
        QCOMPARE(Settings().TimeSeparator, time.toLatin1().at(0));
        QCOMPARE(window_->startDateEdit->text(), QStringLiteral("13/11/2025"));
        QCOMPARE(window_->startTimeEdit->text(), shownTime);
    }

    // Pasted records and a press of the button, everything else as it opens.
    void listingWithTheInitialSettings()
    {
        QVERIFY(ShowWindow());
        const QString records = FixtureRecords();
        QVERIFY(!records.isEmpty());
        Paste(window_->recordsEdit, records);
        QCOMPARE(window_->recordsEdit->toPlainText(), records);
        // Old text first, so that the exact size below also shows that the new listing replaces it
        // and is not appended.
        window_->listingView->setPlainText(kPreviousListing);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        QVERIFY(messages_.isEmpty());

        const QStringList listing = Lines(window_->listingView);
        // One speed line, one blank, 49 rows, one blank, the title and the address: 1 + 1 + 49 + 1
        // + 1 + 1 = 54.
        QCOMPARE(listing.size(), 48 + 6);
        QCOMPARE(listing[0], QStringLiteral("Velocidad aparente: 0.67 \"/min"));
        QCOMPARE(listing[1], QString());
        // The count is of steps, so 48 steps of one hour give 49 rows including the start:
        // listing[2] is 00:00:00 on the 13th and listing[50] is 00:00:00 on the 15th.
        for (int k = 0; k <= 48; ++k) {
            const QString row = listing[2 + k];
            QVERIFY2(row.startsWith(QStringLiteral("23662  ") + RowTime(k) + QStringLiteral("  ")), qPrintable(row));
            QCOMPARE(row.size(), 5 + 44);
        }
        QCOMPARE(listing[51], QString());
        QCOMPARE(listing[52], QStringLiteral("Trasel (09/01/2011-b)"));
        QCOMPARE(listing[53], QStringLiteral("https://trasel.example.org/"));

        RunSettings settings;
        settings.StartDate = "13/11/2025";
        settings.StartTime = "00:00:00";
        settings.Step = "01";
        settings.Count = "048";
        settings.Unit = StepUnit::Hours;
        // Compares the window with the calculation run on its own. The literal checks above are
        // needed as well, because an error in the calculation itself would appear on both sides
        // here.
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
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both need
        // a row.
        QTest::newRow("keypad Enter on the button") << "calculateButton" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Space on the button") << "calculateButton" << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Enter on the button") << "calculateButton" << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Enter in the date field") << "startDateEdit" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("keypad Enter in the count") << "countEdit" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
        QTest::newRow("Enter in the result box") << "listingView" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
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
        // Ten presses are more than the eight stops of tabOrder(), so a control that cannot be
        // reached by Tab fails here instead of looping for ever.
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
        // Counts the signal, because a repeated run would give the same result and leave no trace
        // in the boxes.
        connect(window_->calculateButton, &QPushButton::clicked, [&presses] { ++presses; });
        window_->calculateButton->setFocus();
        QTest::keyPress(window_->calculateButton, Qt::Key_Return);
        // The last argument marks the event as an auto-repeat, which keyPress() cannot do; two
        // repeats arrive between one press and one release.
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
        // Guards the test itself: without a second row on screen the remark would not have wrapped
        // and nothing would be proved.
        QVERIFY(window_->recordsEdit->document()->findBlockByNumber(2).layout()->lineCount() >= 2);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QVERIFY(errors_.isEmpty());
        RunSettings settings;
        settings.StartDate = "13/11/2025";
        settings.StartTime = "00:00:00";
        settings.Step = "01";
        settings.Count = "048";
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
        // The box keeps the mark, so it has to be dropped on the way from the box to the
        // calculation.
        QVERIFY(window_->recordsEdit->toPlainText().startsWith(QChar(0xFEFF)));
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        RunSettings settings;
        settings.StartDate = "13/11/2025";
        settings.StartTime = "00:00:00";
        settings.Step = "01";
        settings.Count = "048";
        // The expected listing is made from the records without the mark. If the mark were
        // counted, the columns of the first record would be off by one.
        QCOMPARE(Lines(window_->listingView), DirectListing(records, settings));
        QVERIFY2(Lines(window_->listingView).at(2).startsWith(QStringLiteral("23662  13/11/2025 00:00:00")), qPrintable(Lines(window_->listingView).at(2)));
    }

    void fewerThanTwoObservations_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << QString();
        // Only the 80-column record counts as an observation; the heading and the blank lines do
        // not, which leaves one.
        QTest::newRow("one record among short lines") << QStringLiteral("heading\n\n") + FixtureRecords().section(u'\n', 0, 0) + "\n\n";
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
        QCOMPARE(ApplicationTitle(), QStringLiteral("Ui_window_tests"));
        QVERIFY(errors_.isEmpty());
        // The run ends before the result box is cleared, so the old listing stays.
        QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);
    }

    // A date the conversion refuses ends the run before the result box is touched.
    void refusedStartDateIsShownWithItsFullStop()
    {
        QVERIFY(ShowWindow());
        Paste(window_->recordsEdit, FixtureRecords());
        window_->listingView->setPlainText(kPreviousListing);
        // Only digits are typed; the field supplies the slashes. Every place is filled, so the
        // field can be left, and 31 February is refused only when the button starts the
        // calculation.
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
        // The last day before the year needs five digits. With a step of one day, row 0 is
        // 31/12/9999 and row 1 would be 01/01/10000, where the run stops.
        TypeInto(window_->startDateEdit, QStringLiteral("31129999"));
        QTest::mouseClick(window_->daysButton, Qt::LeftButton);
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_.size(), 1);
        const QStringList listing = Lines(window_->listingView);
        // The speed line, the blank and one row. The old listing is gone and the closing title and
        // address are missing, since the error comes between.
        QCOMPARE(listing.size(), 3);
        QVERIFY(listing[0].startsWith(QStringLiteral("Velocidad aparente: ")));
        QCOMPARE(listing[1], QString());
        QVERIFY2(listing[2].startsWith(QStringLiteral("23662  31/12/9999 00:00:00  ")), qPrintable(listing[2]));
    }

    // A line whose field the conversion refuses: the message as it always
    // was, then that line selected in the input box with the caret at its
    // start, in view. Dec seconds of blanks (columns 52-55) are refused.
    void failingLineIsSelected_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<int>("copies");     // of the five fixture records
        QTest::addColumn<int>("failing");    // index of the refused record
        QTest::addColumn<QString>("remark"); // after column 80 of that record
        QTest::addColumn<bool>("heading");   // a short line before the records
        QTest::addColumn<bool>("finalBreak");
        QTest::newRow("LF, third record") << "\n" << 1 << 2 << QString() << false << true;
        QTest::newRow("CR LF, third record") << "\r\n" << 1 << 2 << QString() << false << true;
        QTest::newRow("CR, third record") << "\r" << 1 << 2 << QString() << false << true;
        QTest::newRow("first line") << "\n" << 1 << 0 << QString() << false << true;
        QTest::newRow("last line, no final break") << "\n" << 1 << 4 << QString() << false << false;
        QTest::newRow("under a heading") << "\r\n" << 1 << 3 << QString() << true << true;
        // 60 copies of five records make 300 lines. Counting from 0, record 271 is the second in
        // its copy, 54 * 5 + 1 = 271, and the heading moves it to line index 272, so the box has
        // to scroll to show it.
        QTest::newRow("far down, scrolled to") << "\n" << 60 << 271 << QString() << true << true;
        QTest::newRow("CR, far down") << "\r" << 60 << 271 << QString() << false << true;
        QTest::newRow("wrapped by a remark") << "\n" << 20 << 64 << QStringLiteral("   remark: measured twice, the second time through thin cloud") << false << true;
    }
    void failingLineIsSelected()
    {
        QFETCH(QString, lineEnd);
        QFETCH(int, copies);
        QFETCH(int, failing);
        QFETCH(QString, remark);
        QFETCH(bool, heading);
        QFETCH(bool, finalBreak);
        QVERIFY(ShowWindow());
        // trimmed() removes the final break, which would otherwise add an empty sixth entry to
        // every copy.
        const QStringList fixture = FixtureRecords().trimmed().split(u'\n');
        QStringList lines;
        if (heading) lines << QStringLiteral("(23662) from D29");
        for (int copy = 0; copy < copies; ++copy) lines << fixture;
        const int index = failing + (heading ? 1 : 0);
        // Index 51 is column 52, as columns count from 1. Four blanks replace four characters, so
        // the columns after them stay where they were.
        lines[index].replace(51, 4, QStringLiteral("    "));
        lines[index] += remark;
        QString text = lines.join(lineEnd);
        if (finalBreak) text += lineEnd;
        Paste(window_->recordsEdit, text);
        // One block per line whichever break was pasted: CR LF must not give two, and a final
        // break opens one empty block at the end.
        QCOMPARE(window_->recordsEdit->document()->blockCount(), lines.size() + (finalBreak ? 1 : 0));
        window_->listingView->setPlainText(kPreviousListing);

        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("'    ' is not a valid floating point value.")});
        QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);

        // Every line before it and its one-character break in the box's text.
        qsizetype start = 0;
        // A break counts as one character even where CR LF was pasted. With 80-column records and
        // no heading, the third starts at 2 * 81 = 162 and its selection ends at 242.
        for (int i = 0; i < index; ++i) start += lines[i].size() + 1;
        const QTextCursor selection = window_->recordsEdit->textCursor();
        QCOMPARE(selection.selectionStart(), start);
        QCOMPARE(selection.selectionEnd(), start + lines[index].size());
        QCOMPARE(selection.position(), start);
        // selectedText() would show a line break as a separator character, so equality also proves
        // that the selection stays inside one line.
        QCOMPARE(selection.selectedText(), lines[index]);
        QCOMPARE(selection.block().blockNumber(), index);
        QCOMPARE(QApplication::focusWidget(), window_->recordsEdit);
        const QRect viewport = window_->recordsEdit->viewport()->rect();
        QVERIFY(viewport.contains(window_->recordsEdit->cursorRect()));
        QTextCursor end = selection;
        // Moves a copy of the cursor only; the box keeps its selection. With the end checked too,
        // a record wrapped by a remark must have both its first and its last row in view.
        end.setPosition(selection.selectionEnd());
        QVERIFY(viewport.contains(window_->recordsEdit->cursorRect(end)));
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
        // The focus stays on the button that was clicked; a refused record would have moved it to
        // the input box.
        QCOMPARE(QApplication::focusWidget(), window_->calculateButton);
    }

    void clearedCountCannotBeLeft()
    {
        QVERIFY(ShowWindow());
        window_->recordsEdit->setPlainText(FixtureRecords());
        window_->listingView->setPlainText(kPreviousListing);
        TypeInto(window_->countEdit, QString());
        // Entering by Tab has selected all three digits, so one Delete empties the field.
        QTest::keyClick(window_->countEdit, Qt::Key_Delete);
        QCOMPARE(window_->countEdit->text(), QStringLiteral("___"));
        QTest::keyClick(window_->countEdit, Qt::Key_Tab);
        QCOMPARE(errors_, QStringList{kShownRefusal});
        QCOMPARE(QApplication::focusWidget(), window_->countEdit);
        // The caret goes to the first place still to be filled: 0 here, 1 for the 7_ in
        // stepMustHaveBothDigits().
        QCOMPARE(window_->countEdit->cursorPosition(), 0);
        // Clicks elsewhere are refused too, and the button does not calculate.
        QTest::mouseClick(window_->recordsEdit->viewport(), Qt::LeftButton);
        QCOMPARE(errors_.size(), 2);
        QCOMPARE(QApplication::focusWidget(), window_->countEdit);
        // The press tries to move the focus first, the field does not let it go, and the
        // calculation does not start.
        QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        QCOMPARE(errors_.size(), 3);
        QCOMPARE(QApplication::focusWidget(), window_->countEdit);
        QCOMPARE(window_->listingView->toPlainText(), kPreviousListing);
        QVERIFY(messages_.isEmpty());
        // Escape brings back the value the field had when it was entered, and with a complete
        // value Tab works again.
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
        // Home is needed because the refusal left the caret at 1; typing from 0 then overwrites
        // the 7 with both digits.
        QTest::keyClick(window_->stepEdit, Qt::Key_Home);
        QTest::keyClicks(window_->stepEdit, QStringLiteral("07"));
        QCOMPARE(window_->stepEdit->text(), QStringLiteral("07"));
        QTest::keyClick(window_->stepEdit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window_->hoursButton);
        QCOMPARE(errors_.size(), 1);
    }

    void linkOpensTheWebAddress()
    {
        QVERIFY(ShowWindow());
        const QString before = window_->webLink->text();
        QCOMPARE(window_->webLink->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(window_->webLink->font().underline());
        QCOMPARE(window_->webLink->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QTest::mouseClick(window_->webLink, Qt::LeftButton);
        // The address arrives through the opener hook set in init(), so the click is recorded here
        // and exactly one opening is accepted.
        QCOMPARE(opened_, QList<QUrl>{QUrl(QStringLiteral("https://trasel.example.org/"))});
        QCOMPARE(window_->webLink->text(), before);
        QVERIFY(errors_.isEmpty());
    }

    void iconIsShipped()
    {
        const QIcon icon = ApplicationIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));
        // availableSizes() lists the sizes the icon really holds, so 128 by 128 must be stored as
        // such and not merely be scaled on request.
        QVERIFY(icon.availableSizes().contains(QSize(128, 128)));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
