// Times a big paste into the input box and the press of the calculate
// button over it: 100,000 records (the fixture's five, repeated), then one
// line of 1 MB and one of 10 MB. Reports the times; only the listing's
// shape and the message are checked.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>

#include <memory>

#include "textconv/textconv.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

using namespace trasel;

class PasteBenchmark : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;
    QStringList errors_;

private slots:
    void initTestCase()
    {
        Settings() = RegionalSettings{};
        SetLocalClockForTesting([] { return 45974.0; });  // 13/11/2025
        DialogHooksForTesting().Exception = [this](const QString&, const QString& text) { errors_ << text; };
        DialogHooksForTesting().Message = [this](const QString&, const QString& text) { errors_ << text; };
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanupTestCase()
    {
        window_.reset();
        DialogHooksForTesting() = {};
        SetLocalClockForTesting({});
    }

    void paste100000Records()
    {
        QFile file(QStringLiteral(TRASEL_UI_FIXTURES "/tracklet_23662.obs"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString five = QString::fromLatin1(file.readAll()).trimmed() + u'\n';
        const QString records = five.repeated(20000);
        QGuiApplication::clipboard()->setText(records);
        // The benchmark may run this function more than once.
        window_->recordsEdit->clear();
        window_->recordsEdit->setFocus();
        QBENCHMARK_ONCE
        {
            QTest::keySequence(window_->recordsEdit, QKeySequence::Paste);
        }
        QCOMPARE(window_->recordsEdit->document()->blockCount(), 100000 + 1);
    }

    void pressTheButton()
    {
        QBENCHMARK_ONCE
        {
            QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
        }
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'|')));
        QCOMPARE(window_->listingView->document()->blockCount(), 48 + 6);
    }

    // One very long line pasted, then the button: the window answers with
    // its message, however long the line.
    void pasteOneLongLine_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::newRow("1 MB") << 1000000;
        QTest::newRow("10 MB") << 10000000;
    }
    void pasteOneLongLine()
    {
        QFETCH(int, bytes);
        QGuiApplication::clipboard()->setText(QString(bytes, u'7'));
        window_->recordsEdit->clear();
        window_->recordsEdit->setFocus();
        QBENCHMARK_ONCE
        {
            QTest::keySequence(window_->recordsEdit, QKeySequence::Paste);
            QApplication::processEvents();
            QTest::mouseClick(window_->calculateButton, Qt::LeftButton);
            QApplication::processEvents();
        }
        QCOMPARE(errors_, QStringList{QStringLiteral("Se necesitan al menos dos observaciones")});
        errors_.clear();
        window_->recordsEdit->clear();
    }
};

QTEST_MAIN(PasteBenchmark)
#include "paste_benchmark.moc"
