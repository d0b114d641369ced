// The sleep inhibitor against a stand-in for logind on a bus of its own, and with no bus at all.

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/powerinhibitor.h"

namespace {

// Hands out the write end of a pipe per Inhibit call, as logind hands out its lock descriptor;
// the read end tells the test when every copy has been closed.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList lastCall;
    int readEnd = -1;
    int calls = 0;

    ~FakeLogind() override
    {
        if (readEnd >= 0)
            ::close(readEnd);
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        ++calls;
        lastCall = QStringList{what, who, why, mode};
        int fds[2];
        if (::pipe(fds) != 0)
            return QDBusUnixFileDescriptor();
        if (readEnd >= 0)
            ::close(readEnd);
        readEnd = fds[0];
        ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
        QDBusUnixFileDescriptor handed(fds[1]); // keeps a duplicate
        ::close(fds[1]);
        return handed;
    }
};

// True once no write end of the pipe is open any more.
bool lockClosed(int readEnd)
{
    pollfd p{readEnd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char c;
    return ::read(readEnd, &c, 1) == 0;
}

} // namespace

class TestPowerInhibitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void holdsTheLockUntilRelease();

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    FakeLogind* m_fake = nullptr;
};

void TestPowerInhibitor::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString conf = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile f(conf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n  <type>session</type>\n  <listen>unix:tmpdir=/tmp</listen>\n"
            "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
    f.close();
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + conf, QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address")});
    if (!m_bus.waitForStarted(10000))
        QSKIP("dbus-daemon is not available");
    QVERIFY(m_bus.waitForReadyRead(30000));
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);

    QDBusConnection fakeBus = QDBusConnection::systemBus();
    QVERIFY(fakeBus.isConnected());
    m_fake = new FakeLogind;
    QVERIFY(fakeBus.registerObject(QStringLiteral("/org/freedesktop/login1"), m_fake, QDBusConnection::ExportAllSlots));
    QVERIFY(fakeBus.registerService(QStringLiteral("org.freedesktop.login1")));
}

void TestPowerInhibitor::cleanupTestCase()
{
    QDBusConnection::systemBus().unregisterObject(QStringLiteral("/org/freedesktop/login1"));
    delete m_fake;
    m_bus.terminate();
    m_bus.waitForFinished(10000);
}

void TestPowerInhibitor::holdsTheLockUntilRelease()
{
    PowerInhibitor inhibitor;
    QVERIFY(!inhibitor.isHeld());
    QVERIFY(inhibitor.acquire(QStringLiteral("why")));
    QVERIFY(inhibitor.isHeld());
    QCOMPARE(m_fake->lastCall, (QStringList{"idle:sleep", "Orvane Backup", "why", "block"}));
    // Our copy keeps the lock, also once whatever the call left for later has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!lockClosed(m_fake->readEnd));

    QVERIFY(inhibitor.acquire(QStringLiteral("again"))); // already held: no second lock
    QCOMPARE(m_fake->calls, 1);

    inhibitor.release();
    QVERIFY(!inhibitor.isHeld());
    QTRY_VERIFY_WITH_TIMEOUT(lockClosed(m_fake->readEnd), 10000);
}

QTEST_GUILESS_MAIN(TestPowerInhibitor)
#include "tst_powerinhibitor.moc"
