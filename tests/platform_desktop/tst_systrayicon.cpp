/*
 * Checks the tray icon wrapper and its desktop notifications. One case watches the QSystemTrayIcon
 * child being created by show and destroyed by hide. The others send messages to a fake
 * notification server on a private session bus, let it report clicks and follow them back to the
 * wrapper's signals. The server and its list of notifications are shared by these cases, so they
 * compare with the earlier count or look at the last entry.
 */
#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include "fakenotificationserver.h"
#include "platform/linux/systrayicon.h"
#include "privatebus.h"

using platform_linux::SysTrayIcon;

class TstSysTrayIcon : public QObject
{
    Q_OBJECT

private:
    // A solid colour makes two icons differ in their pixels, which is how they are told apart
    // below.
    static QIcon colouredIcon(Qt::GlobalColor colour)
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(colour);
        return QIcon(pixmap);
    }

    // Stays null when there is no private bus or the server fails to start; otherwise it lives
    // from initTestCase to cleanupTestCase.
    FakeNotificationServer* m_server = nullptr;

    void requireServer()
    {
        if (!PrivateBus::available())
            QSKIP("dbus-run-session is not installed: no private session bus for the notification cases");
        QVERIFY2(m_server, "fake notification server did not start");
    }

private slots:
    void initTestCase()
    {
        if (!PrivateBus::available())
            return;
        m_server = new FakeNotificationServer;
        if (!m_server->start()) {
            delete m_server;
            m_server = nullptr;
        }
    }

    void cleanupTestCase() { delete m_server; }

    void hideThenShowMakesNewIconWithLastIcon()
    {
        SysTrayIcon tray;
        QCOMPARE(tray.findChild<QSystemTrayIcon*>(), nullptr);
        QCOMPARE(tray.geometry(), QRect());

        tray.setIcon(colouredIcon(Qt::red));
        tray.show();
        // A QPointer becomes null when its object is destroyed, so after hide it shows that the
        // icon was deleted and not just made invisible.
        QPointer<QSystemTrayIcon> first = tray.findChild<QSystemTrayIcon*>();
        QVERIFY(first);
        QVERIFY(first->isVisible());

        tray.hide();
        QVERIFY(first.isNull());
        QCOMPARE(tray.geometry(), QRect());

        const QIcon blue = colouredIcon(Qt::blue);
        // Set while no QSystemTrayIcon exists, so the wrapper has to remember the icon for the
        // next show.
        tray.setIcon(blue);
        tray.show();
        QSystemTrayIcon* second = tray.findChild<QSystemTrayIcon*>();
        QVERIFY(second);
        // QIcon has no comparison operator, so the rendered pixels are compared.
        QCOMPARE(second->icon().pixmap(16, 16).toImage(), blue.pixmap(16, 16).toImage());
    }

    void messageWhileHiddenIsNotifiedAndClickReportsItsId()
    {
        requireServer();
        SysTrayIcon tray;
        // messageClicked is overloaded; the signature in the string picks the one with the id.
        QSignalSpy clicked(&tray, SIGNAL(messageClicked(int)));
        QSignalSpy plainClicked(&tray, SIGNAL(messageClicked()));
        const int before = m_server->notifications().size();

        // The tray has never been shown here, so the message has to reach the server without a
        // tray icon.
        tray.showMessage(QStringLiteral("Backup finished"), QStringLiteral("12 files"), 7);
        // The call travels over D-Bus, so the server sees it only after the event loop has run.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notifications().size(), before + 1, 10000);
        const FakeNotificationServer::Notification n = m_server->notifications().constLast();
        QCOMPARE(n.summary, QStringLiteral("Backup finished"));
        QCOMPARE(n.body, QStringLiteral("12 files"));
        // The click below is reported under this action key, so the notification has to offer it.
        QVERIFY(n.actions.contains(QStringLiteral("default")));

        m_server->invokeAction(n.id, QStringLiteral("default"));
        QVERIFY(clicked.wait(10000));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 7);
        // A message sent with an id reports its click through the signal that carries the id, and
        // not through the plain one as well.
        QCOMPARE(plainClicked.size(), 0);
        // After a click the wrapper itself asks the server to close the notification.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->closed().contains(n.id), 10000);
    }

    void foreignNotificationIdsAreIgnored()
    {
        requireServer();
        SysTrayIcon tray;
        QSignalSpy clicked(&tray, SIGNAL(messageClicked(int)));
        const int before = m_server->notifications().size();
        tray.showMessage(QStringLiteral("t"), QStringLiteral("b"), 3);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notifications().size(), before + 1, 10000);
        const uint ours = m_server->notifications().constLast().id;

        // Both clicks go out with no wait between them, the foreign one first, so a single wait
        // covers the two.
        m_server->invokeAction(99999, QStringLiteral("default"));
        m_server->invokeAction(ours, QStringLiteral("default"));
        QVERIFY(clicked.wait(10000));
        // Signals arrive in order: had the foreign id counted, it would be first.
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 3);
        QVERIFY(!m_server->closed().contains(99999));
    }

    void clickBeforeNotifyAnswerIsStillReported()
    {
        requireServer();
        SysTrayIcon tray;
        QSignalSpy clicked(&tray, SIGNAL(messageClicked(int)));
        // The click arrives before the tray has learned the server's id for its message. It has to
        // be kept until the answer links that id to message 5.
        m_server->setClickBeforeAnswer(true);
        tray.showMessage(QStringLiteral("t"), QStringLiteral("b"), 5);
        const bool got = clicked.wait(10000);
        // Reset before the check, because a failed QVERIFY returns early and the server is shared
        // with the next case.
        m_server->setClickBeforeAnswer(false);
        QVERIFY(got);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 5);
        const uint id = m_server->notifications().constLast().id;
        QTRY_VERIFY_WITH_TIMEOUT(m_server->closed().contains(id), 10000);
    }

    void clickAfterTrayIsGoneOnlyClosesTheNotification()
    {
        requireServer();
        auto* tray = new SysTrayIcon;
        const int before = m_server->notifications().size();
        tray->showMessage(QStringLiteral("t"), QStringLiteral("b"), 11);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notifications().size(), before + 1, 10000);
        const uint id = m_server->notifications().constLast().id;
        // The notification is still open at this point. Closing it after the click therefore
        // cannot depend on the tray object.
        delete tray;

        m_server->invokeAction(id, QStringLiteral("default"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server->closed().contains(id), 10000);
    }
};

int main(int argc, char** argv)
{
    // The bus has to be settled before Qt can open its session connection.
    PrivateBus::enter(argv);
    QApplication app(argc, argv);
    TstSysTrayIcon test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_systrayicon.moc"
