// The main window as it opens: its initial state and layout, the tab order,
// the regional settings fixed at creation, the link and the icon.
#include "window_fixture.h"

// Opens a MainWindow in each slot that needs one and compares its public widgets with literal
// values. Qt Test runs a slot ending in _data first to fill a table, then runs the slot of the
// same name without the suffix once per row. QVERIFY and QCOMPARE return from the slot on failure,
// so the checks after a failed one do not run.
class WindowLayoutTest : public WindowFixture {
    Q_OBJECT

private slots:
    void initialState()
    {
        QVERIFY(ShowWindow());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Trasel (09/01/2011-b)"));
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
        // The records box holds the focus from the start, so a user can paste at once and
        // tabOrder() can count its stops from there.
        QCOMPARE(QApplication::focusWidget(), window_->recordsEdit);
        QVERIFY(!window_->recordsEdit->isReadOnly());
        QVERIFY(!window_->listingView->isReadOnly());
        QCOMPARE(window_->recordsEdit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(window_->recordsEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(errors_.isEmpty());
        QVERIFY(messages_.isEmpty());
    }

    // Minimum, maximum and current size are the same, which leaves the user nothing to resize to.
    // The window flags are a bit set, so each button is tested by masking its own bit.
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
        // A lambda, not a stored value, because QTRY_VERIFY2 evaluates its condition again and
        // again until it holds or times out. The tolerance of one pixel covers integer centres: a
        // rectangle 636 pixels wide at x = 0 has its centre at (0 + 635) / 2 = 317.
        const auto offset = [this] {
            return window_->frameGeometry().center() - window_->screen()->availableGeometry().center();
        };
        // Under a window manager the frame is known, and allowed for, a moment after the show.
        QTRY_VERIFY2(qAbs(offset().x()) <= 1 && qAbs(offset().y()) <= 1,
                     qPrintable(QString("off by %1,%2").arg(offset().x()).arg(offset().y())));
    }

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
        // 585 + 28 = 613 is the right edge the two text boxes share, 16 + 597 = 613; labels() uses
        // the same sum for its right-hand limit.
        QTest::newRow("countEdit") << "countEdit" << QRect(585, 234, 28, 21);
    }
    void controlGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QVERIFY(ShowWindow());
        // findChild() searches by object name, so the first column must match the names the window
        // gives its widgets. An unknown name returns null and fails on the next line instead of
        // crashing.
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
        QTest::addColumn<QPoint>("corner");  // top left, or top right where anchored right
        QTest::addColumn<bool>("anchoredRight");
        QTest::addColumn<int>("height");  // 0: the caption's
        QTest::newRow("recordsLabel") << "recordsLabel"
                                      << "Medidas:" << QPoint(19, 9) << false << 0;
        // 26 + 14 = 40, so the ruler ends just above the records box, whose top is at 41.
        QTest::newRow("rulerLabel")
            << "rulerLabel"
            << "NNNNNPPPPPPPANNYYYY MM DD.ddddd HH MM SS.dd sDD MM SS.d          MM.M B      OOO" << QPoint(19, 26)
            << false << 14;
        QTest::newRow("startLabel") << "startLabel"
                                    << "Inicio" << QPoint(188, 215) << false << 0;
        QTest::newRow("stepLabel") << "stepLabel"
                                   << "Intervalo" << QPoint(379, 215) << false << 0;
        QTest::newRow("countLabel") << "countLabel"
                                    << "Cantidad" << QPoint(585 + 28, 215) << true << 0;
        QTest::newRow("webLink") << "webLink"
                                 << "https://trasel.example.org/" << QPoint(16, 440) << false << 0;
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
        // pos() is the top left corner, so an expected top right corner is moved left by the
        // label's width: for a caption 50 pixels wide, 613 - 50 = 563.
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
        // QFontInfo describes the font really found, where QFont only tells what was asked for, so
        // a machine without this font fails here rather than in the pixel sums below.
        QCOMPARE(QFontInfo(ruler).family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(QFontInfo(ruler).pixelSize(), 11);
        QVERIFY(QFontInfo(ruler).fixedPitch());
        QCOMPARE(window_->recordsEdit->font(), ruler);
        QCOMPARE(window_->listingView->font(), ruler);
        const QFontMetricsF metrics(ruler);
        // The ruler has 80 characters of 7 pixels each: 80 * 7 = 560.
        QCOMPARE(metrics.horizontalAdvance(window_->rulerLabel->text()), 560.0);

        const QString record = FixtureRecords().section(u'\n', 0, 0);
        QCOMPARE(record.size(), 80);
        window_->recordsEdit->setPlainText(record);
        QCOMPARE(window_->recordsEdit->document()->firstBlock().layout()->lineCount(), 1);

        const int rulerLeft =
            window_->rulerLabel->mapTo(window_.get(), window_->rulerLabel->contentsRect().topLeft()).x();
        // Both ends and the middle are tried, since a small error in the advance grows with the
        // column. Column 40 must lie 40 * 7 = 280 pixels right of the ruler's start; 80 is the
        // caret place after the last character.
        for (int column : {0, 1, 40, 79, 80}) {
            QTextCursor cursor(window_->recordsEdit->document());
            cursor.setPosition(column);
            // cursorRect() is relative to the viewport, not to the box or the window, so it is
            // mapped to the window before it is compared with the ruler.
            const QRect at = window_->recordsEdit->cursorRect(cursor);
            const int memoX = window_->recordsEdit->viewport()->mapTo(window_.get(), at.topLeft()).x();
            const qreal rulerX = rulerLeft + metrics.horizontalAdvance(window_->rulerLabel->text().left(column));
            QCOMPARE(qreal(memoX), rulerX);
        }
    }

    void tabOrder()
    {
        QVERIFY(ShowWindow());
        // Starts after the records box, which has the focus, and ends with it, so eight presses
        // prove a closed ring. daysButton and minutesButton are absent because neither is checked.
        const QList<QWidget*> expected{window_->calculateButton, window_->listingView, window_->startDateEdit,
                                       window_->startTimeEdit,   window_->stepEdit,    window_->hoursButton,
                                       window_->countEdit,       window_->recordsEdit};
        for (QWidget* next : expected) {
            // The key goes to whatever has the focus, including both text boxes, which must hand
            // Tab on although a QPlainTextEdit by default inserts it.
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
        QTest::newRow("German-like") << ","
                                     << "."
                                     << "dd.MM.yyyy"
                                     << ":"
                                     << "00:00:00";
        QTest::newRow("month first") << "."
                                     << "/"
                                     << "M/d/yyyy"
                                     << ":"
                                     << "00:00:00";
        // The one row whose time separator is not a colon: it has to survive and appear in the
        // field, while the other three settings are replaced.
        QTest::newRow("dot between the time parts") << ","
                                                    << "-"
                                                    << "d-m-yyyy"
                                                    << "."
                                                    << "00.00.00";
    }
    void regionalSettingsFixedAtCreation()
    {
        QFETCH(QString, decimal);
        QFETCH(QString, date);
        QFETCH(QString, shortDate);
        QFETCH(QString, time);
        QFETCH(QString, shownTime);
        // Set before the window exists, because its creation is what replaces them. The separators
        // are single characters, and at(0) needs a column that is not empty.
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
    void linkOpensTheWebAddress()
    {
        QVERIFY(ShowWindow());
        const QString before = window_->webLink->text();
        QCOMPARE(window_->webLink->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(window_->webLink->font().underline());
        QCOMPARE(window_->webLink->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QTest::mouseClick(window_->webLink, Qt::LeftButton);
        // The list comparison demands exactly one opening, so a click handled twice would fail as
        // well.
        QCOMPARE(opened_, QList<QUrl>{QUrl(QStringLiteral("https://trasel.example.org/"))});
        QCOMPARE(window_->webLink->text(), before);
        QVERIFY(errors_.isEmpty());
    }

    void iconIsShipped()
    {
        const QIcon icon = ApplicationIcon();
        QVERIFY(!icon.isNull());
        // A QIcon may return a smaller pixmap than asked for but does not enlarge one, so the
        // exact size shows that an image of at least 32 by 32 is present.
        QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));
        QVERIFY(icon.availableSizes().contains(QSize(128, 128)));
    }
};

// Supplies main() with the application object and runs the slots. The moc output is included below
// it because a Q_OBJECT class defined in a source file has its generated code compiled there.
QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
