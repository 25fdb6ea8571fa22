// What the masked field's tests share: a window with the field between two
// other controls, and the dialogs and beeps caught.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "textconv/textconv.h"
#include "ui/application_title.h"
#include "ui/dialogs.h"
#include "ui/masked_edit.h"

using namespace trasel;

namespace masked_edit_testing {

// Compared as a whole string, so the two spaces between the sentences matter.
inline const QString kShownRefusal = QStringLiteral("Invalid input value.  Use escape key to abandon changes.");

// A window with the field between two other controls.
struct Host {
    QWidget window;
    QLineEdit* before;
    MaskedEdit* field;
    QPushButton* button;

    // Creation order gives the Tab order: before, field, button. The window owns all three, so the
    // raw pointers are valid as long as the Host.
    Host(const char* mask, const char* text)
    {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        field = new MaskedEdit(mask, &window);
        button = new QPushButton(QStringLiteral("OK"), &window);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(button);
        field->SetText(text);
        window.show();
        window.activateWindow();
    }

    // Into the field with Tab, which selects all of it.
    [[nodiscard]] bool TabIn()
    {
        // activateWindow only asks for activation; until it arrives, the application has no focus
        // widget to compare.
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        return QApplication::focusWidget() == field && field->selectedText() == field->text();
    }
};

}  // namespace masked_edit_testing

using namespace masked_edit_testing;

// Qt Test calls init and cleanup around each test function and each data row, so the records start
// empty every time. Dialogs go into the lists instead of opening, and cleanup drops the hooks that
// capture this object.
class MaskedEditFixture : public QObject {
    Q_OBJECT

protected:
    QStringList shown_;
    QStringList captions_;
    int beeps_ = 0;

protected slots:
    void init()
    {
        Settings() = RegionalSettings{};
        FixProgramSettings();
        shown_.clear();
        captions_.clear();
        beeps_ = 0;
        DialogHooksForTesting().Exception = [this](const QString& caption, const QString& text) {
            captions_ << caption;
            shown_ << text;
        };
        // QFAIL returns from this lambda only: the test is marked as failed, but its function runs
        // on.
        DialogHooksForTesting().Message = [](const QString&, const QString&) { QFAIL("no plain message expected"); };
        DialogHooksForTesting().Beep = [this] { ++beeps_; };
    }
    void cleanup() { DialogHooksForTesting() = {}; }
};
