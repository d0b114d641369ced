/*
 * Exercises the notification window: where it lands on a screen, how its title, content and action
 * button fit together, what it logs and how it reacts to a new language. Most tests fill a window
 * through one helper, then show it and read the result from its accessors. Screen and work area
 * are passed in as fixed rectangles, so the expected positions do not depend on the monitor. The
 * position calculation is also called directly, with an icon rectangle to aim at.
 */
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "testtranslator.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvnotification.h"
#include "gui/skin/skinmanager.h"
#include "gui/wizards/traypopupposition.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

// The work areas in the tables are this rectangle minus a strip for the taskbar; the side that is
// missing tells where the bar is.
const QRect SCREEN(0, 0, 1920, 1080);

// The fixed width matters, because the title takes its width from the content. The caller passes
// the widget on to a notification.
QWidget* content300()
{
    auto* content = new QWidget;
    content->setFixedSize(300, 60);
    return content;
}

// Title and button text are OrvTrString objects in the context TestNotification. The language test
// registers its translations under the same context and the same source texts, so a change here
// must be repeated there.
void fill(OrvNotification& notification, const QString& background = QStringLiteral("notification_bg_blue"))
{
    notification.setBackgroundClass(background);
    notification.setTitle(OrvTrString("You have a new message", "TestNotification"));
    notification.setContentWidget(content300());
    notification.setActionButton(new QPushButton, OrvTrString("View Message", "TestNotification"));
}

} // namespace

class TestNotification : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLook();
        m_look.installDefaultSkin();
    }
    void cleanup() { m_look.clear(); }

    void placement_data();
    void placement();
    void popupPositionNearAnIcon_data();
    void popupPositionNearAnIcon();
    void visibleFrameSitsTenPixelsInside();
    void secondActionButtonReplacesTheFirst();
    void titleWrapsToTheContentWidth();
    void showAndHideAreLoggedAndNothingClosesIt();
    void titleIsPlainText();
    void languageChangeRetranslatesTitleAndButtonOnly();

private:
    GuiTestLook m_look;
};

// The corner follows the taskbar: top right for a bar at the top, bottom left for one on the left,
// otherwise bottom right.
void TestNotification::placement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QString>("corner");
    QTest::newRow("bar at top") << QRect(0, 25, 1920, 1055) << "top right";
    QTest::newRow("bar at bottom") << QRect(0, 0, 1920, 1040) << "bottom right";
    QTest::newRow("bar on the left") << QRect(60, 0, 1860, 1080) << "bottom left";
    QTest::newRow("bar on the right") << QRect(0, 0, 1860, 1080) << "bottom right";
}

void TestNotification::placement()
{
    QFETCH(QRect, available);
    QFETCH(QString, corner);
    OrvNotification notification;
    fill(notification);
    // The rectangles go in before showNotification(), since the position is worked out from them.
    notification.setScreenGeometries(SCREEN, available);
    notification.showNotification();
    QVERIFY(QTest::qWaitForWindowExposed(&notification));
    const int margin = notification.placementMargin();
    // A negative margin pushes the window 20 pixels beyond the work area. With the bar at the top,
    // y is 25 - 20 = 5, which overlaps the bar; the visible frame lies further in.
    QCOMPARE(margin, -20);
    const QSize size = notification.size();
    const int x = corner.endsWith(QLatin1String("left")) ? available.left() + margin
                                                         : available.right() - size.width() - margin;
    const int y = corner.startsWith(QLatin1String("top")) ? available.top() + margin
                                                          : available.bottom() - size.height() - margin;
    QCOMPARE(notification.pos(), QPoint(x, y));
}

// The edge column reads 0 for bottom, 1 for top, 2 for left and 3 for right. Along the bar the
// pop-up is centred on the icon: for an icon 30 wide at 1000, x is 1000 - (200 - 30) / 2 = 915.
// The corner is the limit: an icon at 1880 would give 1795, so 1919 - 200 - 10 = 1709 is used.
void TestNotification::popupPositionNearAnIcon_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QPoint>("expected");
    // 200 x 100 pop-up, margin 10.
    QTest::newRow("bottom, icon far left of the corner") << QRect(0, 0, 1920, 1040) << QRect(1000, 1045, 30, 30) << 0
                                                         << QPoint(1000 - 85, 1039 - 100 - 10);
    QTest::newRow("bottom, icon at the corner") << QRect(0, 0, 1920, 1040) << QRect(1880, 1045, 30, 30) << 0
                                                << QPoint(1919 - 200 - 10, 1039 - 100 - 10);
    QTest::newRow("top, no icon") << QRect(0, 25, 1920, 1055) << QRect() << 1 << QPoint(1919 - 200 - 10, 35);
    QTest::newRow("left, icon high up") << QRect(60, 0, 1860, 1080) << QRect(10, 300, 40, 40) << 2
                                        << QPoint(70, 300 - 30);
    QTest::newRow("right, icon low down") << QRect(0, 0, 1860, 1080) << QRect(1870, 1050, 40, 20) << 3
                                          << QPoint(1859 - 200 - 10, 1079 - 100 - 10);
}

void TestNotification::popupPositionNearAnIcon()
{
    QFETCH(QRect, available);
    QFETCH(QRect, icon);
    QFETCH(int, edge);
    QFETCH(QPoint, expected);
    // Starts outside the range of edges, so a call that leaves it untouched fails the comparison.
    int reported = -1;
    QCOMPARE(calcTrayPopupPosition(SCREEN, available, icon, QSize(200, 100), 10, &reported), expected);
    QCOMPARE(reported, edge);
    QCOMPARE(getTaskbarEdge(SCREEN, available), edge);
}

void TestNotification::visibleFrameSitsTenPixelsInside()
{
    OrvNotification notification;
    fill(notification);
    notification.setScreenGeometries(SCREEN, QRect(0, 25, 1920, 1055));
    notification.showNotification();
    QVERIFY(QTest::qWaitForWindowExposed(&notification));
    // The frame's position is relative to the window, so the window's own position is added to get
    // screen coordinates.
    const QRect frame(notification.pos() + notification.visibleFrame()->pos(), notification.visibleFrame()->size());
    QCOMPARE(frame.top() - 25, 10);
    // One more than at the top, because QRect::right() is the last column inside the rectangle.
    // The window's x subtracts its full width from column 1919, which leaves one extra column
    // free.
    QCOMPARE(1919 - frame.right(), 11);
}

void TestNotification::secondActionButtonReplacesTheFirst()
{
    OrvNotification notification;
    fill(notification);
    QPointer<QAbstractButton> first = notification.actionButton();
    auto* second = new QPushButton;
    notification.setActionButton(second, OrvTrString("Open", "TestNotification"));
    // No event loop has run since the replacement, so the first button must be deleted at once and
    // not by deleteLater().
    QVERIFY(first.isNull());
    QCOMPARE(notification.actionButton(), second);
    QCOMPARE(second->text(), QStringLiteral("Open"));
    QCOMPARE(notification.footer()->findChildren<QAbstractButton*>().size(), 1);
    QCOMPARE(notification.footer()->layout()->contentsMargins(), QMargins(0, 10, 0, 10));

    notification.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notification));
    // Centred between the two stretches.
    const QRect geometry = second->geometry();
    const int left = geometry.left();
    // Counts the columns to the right of the button; the extra 1 is there because right() is
    // inclusive. In a footer 300 wide, a button on columns 100 to 199 leaves 100 on either side.
    // An odd remainder cannot be halved, hence the tolerance of 1.
    const int right = notification.footer()->width() - geometry.right() - 1;
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(left).arg(right)));
}

void TestNotification::titleWrapsToTheContentWidth()
{
    OrvNotification notification;
    // The content is set before the title here, the reverse of fill(), so the title has to take
    // its width from a content that is already there.
    notification.setContentWidget(content300());
    notification.setTitle(OrvTrString("A title long enough to need more than one line at twenty pixels", "TestNotification"));
    notification.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notification));
    QLabel* title = notification.titleLabel();
    QCOMPARE(title->width(), 300);
    QVERIFY(title->height() >= 2 * title->fontMetrics().lineSpacing());

    // A narrower content narrows the title; the old content is hidden.
    QPointer<QWidget> old = notification.contentWidget();
    auto* narrow = new QWidget;
    narrow->setFixedSize(200, 40);
    notification.setContentWidget(narrow);
    // Read without processing events: the new width must be in force when setContentWidget()
    // returns.
    QCOMPARE(title->width(), 200);
    QVERIFY(old && !old->isVisible());
}

void TestNotification::showAndHideAreLoggedAndNothingClosesIt()
{
    // The recorder has to be in place before the notification is shown, or the first event would
    // be missed.
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    OrvNotification notification;
    fill(notification);
    notification.setScreenGeometries(SCREEN, QRect(0, 25, 1920, 1055));
    notification.showNotification();
    QVERIFY(recorder.waitFor(QStringLiteral("Notification Window Shown")));
    // Nothing closes it but the user: no timer runs on it.
    QVERIFY(notification.findChildren<QTimer*>().isEmpty());
    QVERIFY(notification.isVisible());

    QTest::mouseClick(notification.closeButton(), Qt::LeftButton);
    QVERIFY(recorder.waitFor(QStringLiteral("Notification Window Hidden")));
    QVERIFY(!notification.isVisible());
    const QList<TrackedEvent> events = recorder.events();
    // Exactly two events: neither showing nor closing may be logged twice.
    QCOMPARE(events.size(), 2);
    for (const TrackedEvent& event : events) {
        QCOMPARE(event.level, 5);
        QCOMPARE(event.category, QStringLiteral("OrvNotification"));
        QVERIFY(event.label.isEmpty());
    }
    QCOMPARE(events.at(0).action, QStringLiteral("Notification Window Shown"));
    QCOMPARE(events.at(1).action, QStringLiteral("Notification Window Hidden"));
}

void TestNotification::titleIsPlainText()
{
    OrvNotification notification;
    notification.setTitle(OrvTrString("Re: <b>backup</b> < 2 GB", "TestNotification"));
    // With Qt::AutoText a label may take such a title for rich text and swallow the tags; plain
    // text shows the characters as they are.
    QCOMPARE(notification.titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(notification.titleLabel()->text(), QStringLiteral("Re: <b>backup</b> < 2 GB"));
}

void TestNotification::languageChangeRetranslatesTitleAndButtonOnly()
{
    OrvNotification notification;
    fill(notification);
    notification.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notification));
    // A baseline for the same check after the language change, which must not lose the logo.
    QVERIFY(!notification.logoLabel()->pixmap(Qt::ReturnByValue).isNull());

    TestTranslator translator;
    translator.add("TestNotification", "You have a new message", QStringLiteral("Vous avez un nouveau message"));
    translator.add("TestNotification", "View Message", QStringLiteral("Voir le message"));
    QCoreApplication::installTranslator(&translator);
    QTRY_COMPARE(notification.titleLabel()->text(), QStringLiteral("Vous avez un nouveau message"));
    // Compared without polling, so the button has to be updated in the same pass as the title.
    QCOMPARE(notification.actionButton()->text(), QStringLiteral("Voir le message"));
    QCOMPARE(notification.headerTitleLabel()->text(), QStringLiteral("Orvane Backup"));
    QVERIFY(!notification.logoLabel()->pixmap(Qt::ReturnByValue).isNull());
    QCoreApplication::removeTranslator(&translator);
    // Getting the English text back requires the notification to keep the source string and not
    // just its last translation.
    QTRY_COMPARE(notification.titleLabel()->text(), QStringLiteral("You have a new message"));
}

ORV_GUI_TEST_MAIN(TestNotification)
#include "tst_notification.moc"
