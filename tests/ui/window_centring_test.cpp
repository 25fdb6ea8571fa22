// Where a window goes to stand in the centre of the screen, frame included.
#include <QTest>

#include "ui/window_centring.h"

using namespace trasel;

class WindowCentringTest : public QObject {
    Q_OBJECT

private slots:
    // Expected positions by hand: the framed size's leftover space halved
    // (rounded down), then the frame's left and top added.
    void centredClientPosition_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("position");
        // (1024 - 638) / 2 + 1 = 194, (768 - 483) / 2 + 20 = 142 + 20.
        QTest::newRow("title bar of 20") << QSize(636, 462) << QMargins(1, 20, 1, 1) << QRect(0, 0, 1024, 768)
                                         << QPoint(194, 162);
        QTest::newRow("no frame") << QSize(636, 462) << QMargins() << QRect(0, 0, 1024, 768) << QPoint(194, 153);
        QTest::newRow("even frame") << QSize(636, 462) << QMargins(2, 2, 2, 2) << QRect(0, 0, 800, 800)
                                    << QPoint(82, 169);
        // A panel of 24 at the top: (1024 - 259) / 2 + 1 = 383, (744 - 105) / 2 + 24 + 20 = 363.
        QTest::newRow("below a panel") << QSize(257, 84) << QMargins(1, 20, 1, 1) << QRect(0, 24, 1024, 744)
                                       << QPoint(383, 363);
        QTest::newRow("second screen") << QSize(200, 100) << QMargins(4, 30, 4, 4) << QRect(1920, 0, 1280, 1024)
                                       << QPoint(1920 + 536 + 4, 445 + 30);
        // Larger than the screen: the frame's top left goes off it evenly.
        QTest::newRow("larger than the area")
            << QSize(900, 700) << QMargins(0, 20, 0, 0) << QRect(0, 0, 800, 600) << QPoint(-50, -60 + 20);
    }
    void centredClientPosition()
    {
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, position);
        QCOMPARE(CentredClientPosition(client, frame, available), position);
    }
};

QTEST_GUILESS_MAIN(WindowCentringTest)
#include "window_centring_test.moc"
