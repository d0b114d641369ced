/*
 * Follows a tray icon wrapper through its life: the underlying QSystemTrayIcon exists between
 * show() and hide(), while the icon picture set on the wrapper outlives it. Calls made outside
 * that span must do nothing. Signals are tested by emitting them on the inner object, so no real
 * tray is needed for that part.
 */
#include <QPixmap>
#include <QSignalSpy>
#include <QSystemTrayIcon>

#include "guitestapp.h"
#include "platform/qt/systrayicon.h"

class TestTrayIcon : public QObject
{
    Q_OBJECT
private slots:
    void nothingBeforeShowOrAfterHide();
    void lifecycle_data();
    void lifecycle();
    void signalsAreForwarded();
};

namespace {
QIcon squareIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}
} // namespace

void TestTrayIcon::nothingBeforeShowOrAfterHide()
{
    implqt::SysTrayIcon tray;
    // messageClicked has two overloads, so the one that carries an id must be picked explicitly.
    QSignalSpy clickedWithId(&tray, QOverload<int>::of(&ISysTrayIcon::messageClicked));
    QVERIFY(!tray.trayIcon());
    QVERIFY(!tray.geometry().isValid());
    tray.showMessage(QStringLiteral("Title"), QStringLiteral("Text"), 7);
    QVERIFY(!tray.trayIcon());

    tray.show();
    tray.hide();
    QVERIFY(!tray.trayIcon());
    QVERIFY(!tray.geometry().isValid());
    tray.showMessage(QStringLiteral("Title"), QStringLiteral("Text"), 7);
    tray.hide(); // twice is harmless
    QCOMPARE(clickedWithId.count(), 0);
}

void TestTrayIcon::lifecycle_data()
{
    QTest::addColumn<bool>("iconBeforeShow");
    QTest::addColumn<bool>("iconAfterShow");
    QTest::newRow("icon before show") << true << false;
    QTest::newRow("icon after show") << false << true;
    QTest::newRow("no icon") << false << false;
}

// The picture may be set before or after show(), or not at all; the inner icon has to exist and
// count as visible in all three cases.
void TestTrayIcon::lifecycle()
{
    QFETCH(bool, iconBeforeShow);
    QFETCH(bool, iconAfterShow);
    const QIcon red = squareIcon(Qt::red);
    implqt::SysTrayIcon tray;
    if (iconBeforeShow)
        tray.setIcon(red);
    tray.show();
    QSystemTrayIcon* first = tray.trayIcon();
    QVERIFY(first);
    QCOMPARE(first->parent(), &tray);
    if (iconAfterShow)
        tray.setIcon(red);
    const bool hasIcon = iconBeforeShow || iconAfterShow;
    QCOMPARE(first->icon().isNull(), !hasIcon);
    QCOMPARE(first->isVisible(), true);
    // Without an icon a message shows nothing but must not fail.
    tray.showMessage(QStringLiteral("Backup complete"), QStringLiteral("All files are saved."), 3);

    // The pointer named first must not be used from here on, because hide() drops the object
    // behind it.
    tray.hide();
    QVERIFY(!tray.trayIcon());
    // The next show makes a new icon with the stored one.
    tray.show();
    QVERIFY(tray.trayIcon());
    QCOMPARE(tray.trayIcon()->icon().isNull(), !hasIcon);
    // One child after a second show() means that the earlier icon was really deleted and did not
    // just lose its pointer.
    QCOMPARE(tray.findChildren<QSystemTrayIcon*>().size(), 1);

    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Offscreen and Xvfb have no tray: the icon exists but has no place.
        QVERIFY(!tray.geometry().isValid());
        QSKIP("no system tray here: geometry of a placed icon not checked");
    }
    // A tray may place the icon some time after show(), so the geometry is polled.
    QTRY_VERIFY(tray.geometry().isValid());
}

void TestTrayIcon::signalsAreForwarded()
{
    implqt::SysTrayIcon tray;
    tray.show();
    QList<QSystemTrayIcon::ActivationReason> activated;
    connect(&tray, &ISysTrayIcon::activated, this, [&](QSystemTrayIcon::ActivationReason reason) { activated << reason; });
    QSignalSpy clicked(&tray, QOverload<>::of(&ISysTrayIcon::messageClicked));
    QSignalSpy clickedWithId(&tray, QOverload<int>::of(&ISysTrayIcon::messageClicked));
    emit tray.trayIcon()->activated(QSystemTrayIcon::Trigger);
    emit tray.trayIcon()->messageClicked();
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0), QSystemTrayIcon::Trigger);
    QCOMPARE(clicked.count(), 1);
    // No showMessage() call came before, so just the overload without an id may fire.
    QCOMPARE(clickedWithId.count(), 0);
}

ORV_GUI_TEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
