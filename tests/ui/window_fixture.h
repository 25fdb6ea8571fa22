// What the window's tests share: the window shown with its dialogs and web
// opener caught, the clock pinned, and the ways a user types and pastes.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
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
#include "tests/support/process_runner.h"

using namespace trasel;

namespace window_testing {

// 13/11/2025 10:20:30.500: 45974 days after 30/12/1899.
inline constexpr DateTimeValue kPinnedNow = 45974.0 + (10 * 3600 + 20 * 60 + 30.5) / 86400.0;

// Compared as a whole, so the two blanks after the first full stop matter.
inline const QString kShownRefusal = QStringLiteral("Invalid input value.  Use escape key to abandon changes.");
inline const QString kPreviousListing = QStringLiteral("previous listing\nsecond line");

// Five observations of (23662), 2025 Nov 13 (fixtures/SOURCES.md).
inline QString FixtureRecords()
{
    // The path is joined at compile time from the macro and the literal. A file that cannot be
    // opened gives an empty string rather than a failed check, so callers notice it only through
    // their own comparisons.
    QFile file(QStringLiteral(TRASEL_UI_FIXTURES "/tracklet_23662.obs"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 gives one character per byte, so column n of a record is index n - 1 in the string.
    return QString::fromLatin1(file.readAll());
}

struct RecordingBox : ResultBox {
    std::vector<std::string> Lines;
    void Clear() override { Lines.clear(); }
    // Makes its own copy of the line, because a view need not stay valid after the call.
    void Append(std::string_view line) override { Lines.emplace_back(line); }
};

struct RecordingDialog : MessageDialog {
    std::vector<std::string> Shown;
    void ShowMessage(std::string_view text) override { Shown.emplace_back(text); }
};

// The calculation run directly on the text's lines, as the button should run it.
inline QStringList DirectListing(const QString& text, const RunSettings& settings)
{
    std::vector<std::string> owned;
    // Splits at LF only: a CR would stay in its line, and a final break adds an empty last line.
    for (const QByteArray& line : text.toLatin1().split('\n'))
        owned.emplace_back(line.toStdString());
    // Taken only once owned is complete: a growing vector moves its strings, and views of short
    // ones would then dangle.
    const std::vector<std::string_view> views(owned.begin(), owned.end());
    RecordingBox box;
    // What it records is not handed back, so a run that ends in a message shows here only by its
    // listing.
    RecordingDialog dialog;
    CalculateEphemeris(views, settings, box, dialog);
    QStringList listing;
    for (const std::string& line : box.Lines)
        listing << QString::fromLatin1(line.data(), qsizetype(line.size()));
    return listing;
}

// The settings the window opens with, on the pinned day.
inline RunSettings InitialSettings()
{
    RunSettings settings;
    // All four values are written as the masked fields show them, leading zeros included.
    settings.StartDate = "13/11/2025";
    settings.StartTime = "00:00:00";
    settings.Step = "01";
    settings.Count = "048";
    return settings;
}

inline QString RowTime(int hoursAfterStart)
{
    // UTC keeps every day at 24 hours, free of clock changes: 25 hours after the start is
    // 14/11/2025 01:00:00.
    const QDateTime start(QDate(2025, 11, 13), QTime(0, 0), Qt::UTC);
    return start.addSecs(3600 * hoursAfterStart).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

inline QStringList Lines(const QPlainTextEdit* box)
{
    // An empty box gives one empty string, not an empty list.
    return box->toPlainText().split(u'\n');
}

}  // namespace window_testing

using namespace window_testing;

// Base of the window tests: init pins the clock and points the dialog and web hooks at this
// object's lists, a test then calls ShowWindow and acts through Paste and TypeInto, and cleanup
// undoes the setup. Qt Test calls init and cleanup around every test function and data row, so a
// derived class that declares its own must call these too.
class WindowFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<MainWindow> window_;
    QStringList messages_;
    QStringList errors_;
    QStringList captions_;
    QList<QUrl> opened_;

    // Returns false when the window does not become active in time. Callers wrap it in QVERIFY, as
    // key presses and focus checks depend on an active window.
    bool ShowWindow()
    {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        window_->activateWindow();  // no window manager does it under Xvfb
        return QTest::qWaitForWindowActive(window_.get());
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
        // Walks back to the nearest widget that accepts Tab focus, skipping those that do not, so
        // that one Tab from there lands on the field.
        QWidget* previous = field->previousInFocusChain();
        while (!(previous->focusPolicy() & Qt::TabFocus))
            previous = previous->previousInFocusChain();
        previous->setFocus();
        QTest::keyClick(previous, Qt::Key_Tab);
        QTest::keyClicks(field, keys);
    }

protected slots:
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
            // Both hooks add to captions_, so it holds the captions of messages and errors
            // together in the order shown.
            captions_ << caption;
            errors_ << text;
        };
        DialogHooksForTesting().Beep = [] {};
        WebOpenerForTesting() = [this](const QUrl& url) { opened_ << url; };
    }
    void cleanup()
    {
        // The window goes first, while the hooks are still set, so a dialog raised during its
        // destruction would still be caught.
        window_.reset();
        DialogHooksForTesting() = {};
        WebOpenerForTesting() = {};
        SetLocalClockForTesting({});
    }
};
