#include <QtTest>

#include "gui/wizards/traypopupposition.h"

// Pure geometry: no application, no screen.
class TestTrayPopupPosition : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void degenerateScreensStillGiveAPoint();
};

void TestTrayPopupPosition::placement_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QSize>("popup");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1440, 900);
    const QSize popup(300, 400);
    // Menu bar of 23 pixels at the top; the icon's centre pulls the pop-up left of the corner.
    QTest::newRow("top bar, icon") << screen << QRect(0, 23, 1440, 877) << QRect(1200, 0, 20, 23) << popup
                                   << int(TaskbarEdge::Top) << QPoint(1060, 28);
    QTest::newRow("top bar, no icon") << screen << QRect(0, 23, 1440, 877) << QRect() << popup
                                      << int(TaskbarEdge::Top) << QPoint(1134, 28);
    // An icon near the corner would push the pop-up past the margin: the corner wins.
    QTest::newRow("top bar, icon at the corner") << screen << QRect(0, 23, 1440, 877) << QRect(1420, 0, 20, 23)
                                                 << popup << int(TaskbarEdge::Top) << QPoint(1134, 28);
    QTest::newRow("nothing taken") << screen << screen << QRect() << popup << int(TaskbarEdge::Right)
                                   << QPoint(1439 - 305, 899 - 405);
    QTest::newRow("dock on the left") << screen << QRect(60, 0, 1380, 900) << QRect() << popup
                                      << int(TaskbarEdge::Left) << QPoint(65, 899 - 405);
    QTest::newRow("dock on the left, icon") << screen << QRect(60, 0, 1380, 900) << QRect(10, 300, 40, 40) << popup
                                            << int(TaskbarEdge::Left) << QPoint(65, 300 - 180);
    QTest::newRow("bar at the bottom") << screen << QRect(0, 0, 1440, 860) << QRect() << popup
                                       << int(TaskbarEdge::Bottom) << QPoint(1134, 859 - 405);
    // (10 - 20) / 2 truncates to -5, not -6 as a floor would.
    QTest::newRow("popup narrower than the icon") << screen << QRect(0, 0, 1440, 860) << QRect(1001, 870, 20, 30)
                                                  << QSize(10, 10) << int(TaskbarEdge::Bottom) << QPoint(1006, 844);
    QTest::newRow("popup lower than the icon") << screen << QRect(0, 0, 1380, 900) << QRect(1400, 501, 30, 20)
                                               << QSize(10, 10) << int(TaskbarEdge::Right) << QPoint(1364, 506);
}

void TestTrayPopupPosition::placement()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QRect, icon);
    QFETCH(QSize, popup);
    QFETCH(int, edge);
    QFETCH(QPoint, expected);

    int reported = -1;
    QCOMPARE(calcTrayPopupPosition(screen, available, icon, popup, 5, &reported), expected);
    QCOMPARE(reported, edge);
    QCOMPARE(getTaskbarEdge(screen, available), edge);
}

void TestTrayPopupPosition::degenerateScreensStillGiveAPoint()
{
    int edge = -1;
    // Both empty: heights equal, so a vertical bar on the right of nothing.
    QCOMPARE(calcTrayPopupPosition(QRect(), QRect(), QRect(), QSize(300, 400), 5, &edge), QPoint(-1 - 305, -1 - 405));
    QCOMPARE(edge, int(TaskbarEdge::Right));
    // An invalid available area (right edge 4) reads as a bar at the top; no edge pointer asked for.
    QCOMPARE(calcTrayPopupPosition(QRect(0, 0, 1440, 900), QRect(10, 10, -5, -5), QRect(), QSize(0, 0), 0),
             QPoint(4, 10));
}

QTEST_APPLESS_MAIN(TestTrayPopupPosition)
#include "tst_traypopupposition.moc"
