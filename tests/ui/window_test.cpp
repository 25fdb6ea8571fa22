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
#include "ui/unit1.h"
#include "ui/web_link.h"

using namespace trasel;

namespace {

// 13/11/2025 10:20:30.500: 45974 days after 30/12/1899.
constexpr DateTimeValue kPinnedNow = 45974.0 + (10 * 3600 + 20 * 60 + 30.5) / 86400.0;

const QString kShownRefusal = QStringLiteral("Invalid input value.  Use escape key to abandon changes.");
const QString kPreviousListing = QStringLiteral("previous listing\nsecond line");

// Five observations of (23662), 2025 Nov 13 (fixtures/SOURCES.md).
QString FixtureRecords()
{
    QFile file(QStringLiteral(TRASEL_UI_FIXTURES "/tracklet_23662.obs"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll());
}

struct RecordingBox : ResultBox {
    std::vector<std::string> Lines;
    void Clear() override { Lines.clear(); }
    void Append(std::string_view line) override { Lines.emplace_back(line); }
};

struct RecordingDialog : MessageDialog {
    std::vector<std::string> Shown;
    void ShowMessage(std::string_view text) override { Shown.emplace_back(text); }
};

// The calculation run directly on the text's lines, as the button should run it.
QStringList DirectListing(const QString& text, const RunSettings& settings)
{
    std::vector<std::string> owned;
    for (const QByteArray& line : text.toLatin1().split('\n')) owned.emplace_back(line.toStdString());
    const std::vector<std::string_view> views(owned.begin(), owned.end());
    RecordingBox box;
    RecordingDialog dialog;
    CalculateEphemeris(views, settings, box, dialog);
    QStringList listing;
    for (const std::string& line : box.Lines) listing << QString::fromLatin1(line.data(), qsizetype(line.size()));
    return listing;
}

QString RowTime(int hoursAfterStart)
{
    const QDateTime start(QDate(2025, 11, 13), QTime(0, 0), Qt::UTC);
    return start.addSecs(3600 * hoursAfterStart).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QStringList Lines(const QPlainTextEdit* memo) { return memo->toPlainText().split(u'\n'); }

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form_;
    QStringList messages_;
    QStringList errors_;
    QStringList captions_;
    QList<QUrl> opened_;

    bool ShowForm()
    {
        form_ = std::make_unique<TForm1>();
        form_->show();
        form_->activateWindow();  // no window manager does it under Xvfb
        return QTest::qWaitForWindowActive(form_.get());
    }

    void Paste(QWidget* target, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        target->setFocus();
        QTest::keySequence(target, QKeySequence::Paste);
    }

    // Into a masked field as a user does: Tab selects it all, then type.
    void TypeInto(MaskedEdit* field, const QString& keys)
    {
        QWidget* previous = field->previousInFocusChain();
        while (!(previous->focusPolicy() & Qt::TabFocus)) previous = previous->previousInFocusChain();
        previous->setFocus();
        QTest::keyClick(previous, Qt::Key_Tab);
        QTest::keyClicks(field, keys);
    }

private slots:
    void init()
    {
        Settings() = RegionalSettings{};
        SetLocalClockForTesting([] { return kPinnedNow; });
        messages_.clear();
        errors_.clear();
        captions_.clear();
        opened_.clear();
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
        form_.reset();
        QCOMPARE(Form1, nullptr);
        DialogHooksForTesting() = {};
        WebOpenerForTesting() = {};
        SetLocalClockForTesting({});
    }

    void initialState()
    {
        QVERIFY(ShowForm());
        QCOMPARE(Form1, form_.get());
        QCOMPARE(form_->windowTitle(), QStringLiteral("Trasel (09/01/2011-b)"));
        QCOMPARE(form_->meFecha->text(), QStringLiteral("13/11/2025"));
        QCOMPARE(form_->meHora->text(), QStringLiteral("00:00:00"));
        QCOMPARE(form_->meInc->text(), QStringLiteral("01"));
        QCOMPARE(form_->meCant->text(), QStringLiteral("048"));
        QVERIFY(form_->rbHoras->isChecked());
        QVERIFY(!form_->rbDias->isChecked());
        QVERIFY(!form_->rbMin->isChecked());
        QVERIFY(form_->Memo1->toPlainText().isEmpty());
        QVERIFY(form_->Memo2->toPlainText().isEmpty());
        QCOMPARE(form_->Button2->text(), QStringLiteral("C\u00e1lculo efem\u00e9rides"));
        QVERIFY(!form_->Button2->isDefault());
        QCOMPARE(QApplication::focusWidget(), form_->Memo1);
        QVERIFY(!form_->Memo1->isReadOnly());
        QVERIFY(!form_->Memo2->isReadOnly());
        QCOMPARE(form_->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(form_->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(errors_.isEmpty());
        QVERIFY(messages_.isEmpty());
    }

    void fixedSizeWithoutMaximize()
    {
        QVERIFY(ShowForm());
        QCOMPARE(form_->size(), QSize(636, 462));
        QCOMPARE(form_->minimumSize(), QSize(636, 462));
        QCOMPARE(form_->maximumSize(), QSize(636, 462));
        QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form_->windowFlags() & Qt::WindowCloseButtonHint);
    }

    void centredOnFirstShow()
    {
        QVERIFY(ShowForm());
        const auto offset = [this] {
            return form_->frameGeometry().center() - form_->screen()->availableGeometry().center();
        };
        // Under a window manager the frame is known, and allowed for, a moment after the show.
        QTRY_VERIFY2(qAbs(offset().x()) <= 1 && qAbs(offset().y()) <= 1,
                     qPrintable(QString("off by %1,%2").arg(offset().x()).arg(offset().y())));
    }

    void controlGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Memo1") << "Memo1" << QRect(16, 41, 597, 160);
        QTest::newRow("Button2") << "Button2" << QRect(16, 232, 130, 25);
        QTest::newRow("Memo2") << "Memo2" << QRect(16, 267, 597, 160);
        QTest::newRow("meFecha") << "meFecha" << QRect(188, 234, 73, 21);
        QTest::newRow("meHora") << "meHora" << QRect(268, 234, 51, 21);
        QTest::newRow("meInc") << "meInc" << QRect(379, 234, 20, 21);
        QTest::newRow("rbDias") << "rbDias" << QRect(411, 236, 33, 17);
        QTest::newRow("rbHoras") << "rbHoras" << QRect(447, 236, 33, 17);
        QTest::newRow("rbMin") << "rbMin" << QRect(487, 236, 37, 17);
        QTest::newRow("meCant") << "meCant" << QRect(585, 234, 28, 21);
    }
    void controlGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QVERIFY(ShowForm());
        auto* control = form_->findChild<QWidget*>(name);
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
        QTest::newRow("Label2") << "Label2" << "Medidas:" << QPoint(19, 9) << false << 0;
        QTest::newRow("Label1") << "Label1" << "NNNNNPPPPPPPANNYYYY MM DD.ddddd HH MM SS.dd sDD MM SS.d          MM.M B      OOO"
                                << QPoint(19, 26) << false << 14;
        QTest::newRow("Label3") << "Label3" << "Inicio" << QPoint(188, 215) << false << 0;
        QTest::newRow("Label4") << "Label4" << "Intervalo" << QPoint(379, 215) << false << 0;
        QTest::newRow("Label5") << "Label5" << "Cantidad" << QPoint(585 + 28, 215) << true << 0;
        QTest::newRow("Label6") << "Label6" << "https://trasel.example.org/" << QPoint(16, 440) << false << 0;
    }
    void labels()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QPoint, corner);
        QFETCH(bool, anchoredRight);
        QFETCH(int, height);
        QVERIFY(ShowForm());
        auto* label = form_->findChild<QLabel*>(name);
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
        QVERIFY(ShowForm());
        const QFont ruler = form_->Label1->font();
        QCOMPARE(QFontInfo(ruler).family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(QFontInfo(ruler).pixelSize(), 11);
        QVERIFY(QFontInfo(ruler).fixedPitch());
        QCOMPARE(form_->Memo1->font(), ruler);
        QCOMPARE(form_->Memo2->font(), ruler);
        const QFontMetricsF metrics(ruler);
        QCOMPARE(metrics.horizontalAdvance(form_->Label1->text()), 560.0);

        const QString record = FixtureRecords().section(u'\n', 0, 0);
        QCOMPARE(record.size(), 80);
        form_->Memo1->setPlainText(record);
        QCOMPARE(form_->Memo1->document()->firstBlock().layout()->lineCount(), 1);

        const int rulerLeft = form_->Label1->mapTo(form_.get(), form_->Label1->contentsRect().topLeft()).x();
        for (int column : {0, 1, 40, 79, 80}) {
            QTextCursor cursor(form_->Memo1->document());
            cursor.setPosition(column);
            const QRect at = form_->Memo1->cursorRect(cursor);
            const int memoX = form_->Memo1->viewport()->mapTo(form_.get(), at.topLeft()).x();
            const qreal rulerX = rulerLeft + metrics.horizontalAdvance(form_->Label1->text().left(column));
            QCOMPARE(qreal(memoX), rulerX);
        }
    }

    void tabOrder()
    {
        QVERIFY(ShowForm());
        const QList<QWidget*> expected{form_->Button2, form_->Memo2, form_->meFecha, form_->meHora, form_->meInc,
                                       form_->rbHoras, form_->meCant, form_->Memo1};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QVERIFY(errors_.isEmpty());  // untouched fields are never checked
    }

    void stepUnitsAreOneGroup()
    {
        QVERIFY(ShowForm());
        QTest::mouseClick(form_->rbMin, Qt::LeftButton);
        QVERIFY(form_->rbMin->isChecked());
        QVERIFY(!form_->rbHoras->isChecked());
        QVERIFY(!form_->rbDias->isChecked());
        // Only the checked one is a tab stop; the arrows move the check.
        form_->meInc->setFocus();
        QTest::keyClick(form_->meInc, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form_->rbMin);
        QTest::keyClick(form_->rbMin, Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), form_->rbHoras);
        QVERIFY(form_->rbHoras->isChecked());
        QVERIFY(!form_->rbMin->isChecked());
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
        QVERIFY(ShowForm());
        QCOMPARE(Settings().DecimalSeparator, '.');
        QCOMPARE(Settings().DateSeparator, '/');
        QCOMPARE(Settings().ShortDateFormat, std::string("dd/mm/yyyy"));
        QCOMPARE(Settings().TimeSeparator, time.toLatin1().at(0));
        QCOMPARE(form_->meFecha->text(), QStringLiteral("13/11/2025"));
        QCOMPARE(form_->meHora->text(), shownTime);
    }

    // Pasted records and a press of the button, everything else as it opens.
    void listingWithTheInitialSettings()
    {
        QVERIFY(ShowForm());
        const QString records = FixtureRecords();
        QVERIFY(!records.isEmpty());
        Paste(form_->Memo1, records);
        QCOMPARE(form_->Memo1->toPlainText(), records);
        form_->Memo2->setPlainText(kPreviousListing);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        QVERIFY(messages_.isEmpty());

        const QStringList listing = Lines(form_->Memo2);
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

        RunSettings settings;
        settings.StartDate = "13/11/2025";
        settings.StartTime = "00:00:00";
        settings.Step = "01";
        settings.Count = "048";
        settings.Unit = StepUnit::Hours;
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
        QTest::newRow("Enter on the button") << "Button2" << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter on the button") << "Button2" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Space on the button") << "Button2" << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Enter on the button") << "Button2" << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Enter in the date field") << "meFecha" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("keypad Enter in the count") << "meCant" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
        QTest::newRow("Enter in the result box") << "Memo2" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("Enter on a step unit") << "rbHoras" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    }
    void enterOnTheFocusedButton()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, pressed);
        QVERIFY(ShowForm());
        Paste(form_->Memo1, FixtureRecords());
        form_->Memo2->setPlainText(kPreviousListing);
        auto* target = form_->findChild<QWidget*>(focus);
        QVERIFY(target);
        // Tab from the input box until the control has the focus, as a user gets there.
        for (int tabs = 0; QApplication::focusWidget() != target && tabs < 10; ++tabs) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        if (pressed) {
            QCOMPARE(Lines(form_->Memo2).size(), 54);
            QCOMPARE(Lines(form_->Memo2).at(0), QStringLiteral("Velocidad aparente: 0.67 \"/min"));
        } else if (focus == "Memo2") {
            QCOMPARE(Lines(form_->Memo2).size(), 3);  // the line break typed, nothing listed
        } else {
            QCOMPARE(form_->Memo2->toPlainText(), kPreviousListing);
        }
    }

    // Held down, the key presses once: its repeats run nothing again.
    void heldEnterPressesOnce()
    {
        QVERIFY(ShowForm());
        int presses = 0;
        connect(form_->Button2, &QPushButton::clicked, [&presses] { ++presses; });
        form_->Button2->setFocus();
        QTest::keyPress(form_->Button2, Qt::Key_Return);
        QTest::simulateEvent(form_->Button2, true, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QTest::simulateEvent(form_->Button2, true, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QTest::keyRelease(form_->Button2, Qt::Key_Return);
        QCOMPARE(presses, 1);
    }

    void timeSeparatorOfTheLocaleInTheListing()
    {
        Settings().TimeSeparator = '.';
        QVERIFY(ShowForm());
        Paste(form_->Memo1, FixtureRecords());
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        const QStringList listing = Lines(form_->Memo2);
        QCOMPARE(listing.size(), 54);
        QVERIFY2(listing[3].startsWith(QStringLiteral("23662  13/11/2025 01.00.00  ")), qPrintable(listing[3]));
    }

    // A record with a remark after column 80 wraps on screen but stays one
    // entry, so it is read like the others rather than dropped in pieces.
    void recordWithARemarkIsOneEntry()
    {
        QVERIFY(ShowForm());
        QStringList records = FixtureRecords().split(u'\n');
        records[2] += QStringLiteral("   remark: measured twice, the second time through thin cloud");
        const QString text = records.join(u'\n');
        Paste(form_->Memo1, text);
        QVERIFY(form_->Memo1->document()->findBlockByNumber(2).layout()->lineCount() >= 2);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QVERIFY(errors_.isEmpty());
        RunSettings settings;
        settings.StartDate = "13/11/2025";
        settings.StartTime = "00:00:00";
        settings.Step = "01";
        settings.Count = "048";
        QCOMPARE(Lines(form_->Memo2), DirectListing(text, settings));
        QCOMPARE(Lines(form_->Memo2).at(0), QStringLiteral("Velocidad aparente: 0.67 \"/min"));
    }

    // Text pasted from a file that begins with a byte order mark: the mark
    // is not part of the first record, whose columns stay in place.
    void byteOrderMarkBeforeThePastedRecords()
    {
        QVERIFY(ShowForm());
        const QString records = FixtureRecords();
        Paste(form_->Memo1, QChar(0xFEFF) + records);
        QVERIFY(form_->Memo1->toPlainText().startsWith(QChar(0xFEFF)));
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        RunSettings settings;
        settings.StartDate = "13/11/2025";
        settings.StartTime = "00:00:00";
        settings.Step = "01";
        settings.Count = "048";
        QCOMPARE(Lines(form_->Memo2), DirectListing(records, settings));
        QVERIFY2(Lines(form_->Memo2).at(2).startsWith(QStringLiteral("23662  13/11/2025 00:00:00")), qPrintable(Lines(form_->Memo2).at(2)));
    }

    void fewerThanTwoObservations_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << QString();
        QTest::newRow("one record among short lines") << QStringLiteral("heading\n\n") + FixtureRecords().section(u'\n', 0, 0) + "\n\n";
    }
    void fewerThanTwoObservations()
    {
        QFETCH(QString, input);
        QVERIFY(ShowForm());
        form_->Memo1->setPlainText(input);
        form_->Memo2->setPlainText(kPreviousListing);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(messages_, QStringList{QStringLiteral("Se necesitan al menos dos observaciones")});
        QCOMPARE(captions_, QStringList{ApplicationTitle()});
        QCOMPARE(ApplicationTitle(), QStringLiteral("Ui_window_tests"));
        QVERIFY(errors_.isEmpty());
        QCOMPARE(form_->Memo2->toPlainText(), kPreviousListing);
    }

    // A date the conversion refuses ends the run before the result box is touched.
    void refusedStartDateIsShownWithItsFullStop()
    {
        QVERIFY(ShowForm());
        Paste(form_->Memo1, FixtureRecords());
        form_->Memo2->setPlainText(kPreviousListing);
        TypeInto(form_->meFecha, QStringLiteral("31022011"));
        QCOMPARE(form_->meFecha->text(), QStringLiteral("31/02/2011"));
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("'31/02/2011' is not a valid date.")});
        QCOMPARE(captions_, QStringList{ApplicationTitle()});
        QCOMPARE(form_->Memo2->toPlainText(), kPreviousListing);
        // The window stays usable: a good date lists again.
        TypeInto(form_->meFecha, QStringLiteral("13112025"));
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(Lines(form_->Memo2).size(), 54);
    }

    // Rows past 31/12/9999 cannot be written: the rows before stay in view.
    void errorInARowKeepsTheRowsBefore()
    {
        QVERIFY(ShowForm());
        Paste(form_->Memo1, FixtureRecords());
        form_->Memo2->setPlainText(kPreviousListing);
        TypeInto(form_->meFecha, QStringLiteral("31129999"));
        QTest::mouseClick(form_->rbDias, Qt::LeftButton);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(errors_.size(), 1);
        const QStringList listing = Lines(form_->Memo2);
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
        QVERIFY(ShowForm());
        const QStringList fixture = FixtureRecords().trimmed().split(u'\n');
        QStringList lines;
        if (heading) lines << QStringLiteral("(23662) from D29");
        for (int copy = 0; copy < copies; ++copy) lines << fixture;
        const int index = failing + (heading ? 1 : 0);
        lines[index].replace(51, 4, QStringLiteral("    "));
        lines[index] += remark;
        QString text = lines.join(lineEnd);
        if (finalBreak) text += lineEnd;
        Paste(form_->Memo1, text);
        QCOMPARE(form_->Memo1->document()->blockCount(), lines.size() + (finalBreak ? 1 : 0));
        form_->Memo2->setPlainText(kPreviousListing);

        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("'    ' is not a valid floating point value.")});
        QCOMPARE(form_->Memo2->toPlainText(), kPreviousListing);

        // Every line before it and its one-character break in the box's text.
        qsizetype start = 0;
        for (int i = 0; i < index; ++i) start += lines[i].size() + 1;
        const QTextCursor selection = form_->Memo1->textCursor();
        QCOMPARE(selection.selectionStart(), start);
        QCOMPARE(selection.selectionEnd(), start + lines[index].size());
        QCOMPARE(selection.position(), start);
        QCOMPARE(selection.selectedText(), lines[index]);
        QCOMPARE(selection.block().blockNumber(), index);
        QCOMPARE(QApplication::focusWidget(), form_->Memo1);
        const QRect viewport = form_->Memo1->viewport()->rect();
        QVERIFY(viewport.contains(form_->Memo1->cursorRect()));
        QTextCursor end = selection;
        end.setPosition(selection.selectionEnd());
        QVERIFY(viewport.contains(form_->Memo1->cursorRect(end)));
    }

    // A refusal that comes from no line (the start date) leaves the input
    // box as it was.
    void refusalOfASettingSelectsNoLine()
    {
        QVERIFY(ShowForm());
        Paste(form_->Memo1, FixtureRecords());
        const int caret = form_->Memo1->textCursor().position();
        TypeInto(form_->meFecha, QStringLiteral("31022011"));
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("'31/02/2011' is not a valid date.")});
        QVERIFY(!form_->Memo1->textCursor().hasSelection());
        QCOMPARE(form_->Memo1->textCursor().position(), caret);
        QCOMPARE(QApplication::focusWidget(), form_->Button2);
    }

    void clearedCountCannotBeLeft()
    {
        QVERIFY(ShowForm());
        form_->Memo1->setPlainText(FixtureRecords());
        form_->Memo2->setPlainText(kPreviousListing);
        TypeInto(form_->meCant, QString());
        QTest::keyClick(form_->meCant, Qt::Key_Delete);
        QCOMPARE(form_->meCant->text(), QStringLiteral("___"));
        QTest::keyClick(form_->meCant, Qt::Key_Tab);
        QCOMPARE(errors_, QStringList{kShownRefusal});
        QCOMPARE(QApplication::focusWidget(), form_->meCant);
        QCOMPARE(form_->meCant->cursorPosition(), 0);
        // Clicks elsewhere are refused too, and the button does not calculate.
        QTest::mouseClick(form_->Memo1->viewport(), Qt::LeftButton);
        QCOMPARE(errors_.size(), 2);
        QCOMPARE(QApplication::focusWidget(), form_->meCant);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(errors_.size(), 3);
        QCOMPARE(QApplication::focusWidget(), form_->meCant);
        QCOMPARE(form_->Memo2->toPlainText(), kPreviousListing);
        QVERIFY(messages_.isEmpty());
        QTest::keyClick(form_->meCant, Qt::Key_Escape);
        QCOMPARE(form_->meCant->text(), QStringLiteral("048"));
        QTest::keyClick(form_->meCant, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form_->Memo1);
        QCOMPARE(errors_.size(), 3);
    }

    void stepMustHaveBothDigits()
    {
        QVERIFY(ShowForm());
        TypeInto(form_->meInc, QStringLiteral("7"));
        QCOMPARE(form_->meInc->text(), QStringLiteral("7_"));
        QTest::keyClick(form_->meInc, Qt::Key_Tab);
        QCOMPARE(errors_, QStringList{kShownRefusal});
        QCOMPARE(QApplication::focusWidget(), form_->meInc);
        QCOMPARE(form_->meInc->cursorPosition(), 1);
        QTest::keyClick(form_->meInc, Qt::Key_Home);
        QTest::keyClicks(form_->meInc, QStringLiteral("07"));
        QCOMPARE(form_->meInc->text(), QStringLiteral("07"));
        QTest::keyClick(form_->meInc, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form_->rbHoras);
        QCOMPARE(errors_.size(), 1);
    }

    void linkOpensTheWebAddress()
    {
        QVERIFY(ShowForm());
        const QString before = form_->Label6->text();
        QCOMPARE(form_->Label6->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(form_->Label6->font().underline());
        QCOMPARE(form_->Label6->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QTest::mouseClick(form_->Label6, Qt::LeftButton);
        QCOMPARE(opened_, QList<QUrl>{QUrl(QStringLiteral("https://trasel.example.org/"))});
        QCOMPARE(form_->Label6->text(), before);
        QVERIFY(errors_.isEmpty());
    }

    void iconIsShipped()
    {
        const QIcon icon = ApplicationIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));
        QVERIFY(icon.availableSizes().contains(QSize(128, 128)));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
