/*
 * Checks the single-instance guard from outside by running a helper program as separate processes
 * and reading the lines it prints. The first process with an id reports itself as primary, later
 * ones as secondary, and a sender adds whether its message was acknowledged. The tests also call
 * serverPath() and lockPath() in their own process, so XDG_RUNTIME_DIR here must match what the
 * children get. Ids are made fresh because the runtime folder is shared, and cleanup() kills
 * whatever a test left running.
 */
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

#include <unistd.h>

#include "platform/linux/orvsingleapplication.h"

// The single-instance guard, with each instance a child process sharing one runtime folder.
class TstSingleApplication : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;
    // Set by a test that needs another folder; XDG_RUNTIME_DIR of this process has to be changed
    // along with it, and cleanup() resets both.
    QString m_runtimePath; // the children's runtime folder; m_runtime's when empty
    // Owns the processes. The raw pointers that start() hands out stay valid while the vector
    // grows, but not after cleanup() clears it.
    std::vector<std::unique_ptr<QProcess>> m_children;
    int m_idCounter = 0;

    // Gives "guardtest1", "guardtest2" and so on, so files left by a killed child can't affect a
    // later test.
    QString freshId() { return QStringLiteral("guardtest%1").arg(++m_idCounter); }

    QProcess* start(const QStringList& args)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimePath.isEmpty() ? m_runtime.path() : m_runtimePath);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        // Keeps warnings on stderr out of the output, which is compared line by line.
        p->setProcessChannelMode(QProcess::SeparateChannels);
        // Doesn't wait for the child. A helper that fails to start shows up later, as an empty
        // line from nextLine().
        p->start(QStringLiteral(GUARD_HELPER_PATH), args);
        QProcess* raw = p.get();
        m_children.push_back(std::move(p));
        return raw;
    }

    // Reads the next line the child prints; empty on time-out.
    static QByteArray nextLine(QProcess* p, int timeoutMs = 30000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!p->canReadLine()) {
            // Gives up at the deadline, or earlier if the child has ended. A wait that fails while
            // the child still runs just goes round again. Lines already buffered can be read after
            // the child's exit, because canReadLine() is asked first.
            if (deadline.hasExpired() || (!p->waitForReadyRead(int(deadline.remainingTime()))
                                          && p->state() == QProcess::NotRunning))
                return p->canReadLine() ? p->readLine().trimmed() : QByteArray();
        }
        return p->readLine().trimmed();
    }

    QProcess* startPrimary(const QString& id, const QString& mode = QStringLiteral("serve"))
    {
        QProcess* p = start({id, mode});
        // The helper prints its role after building its guard, so once this returns a test can
        // start further instances without racing the first.
        const QByteArray role = nextLine(p);
        if (role != "primary") {
            qWarning() << "expected a primary, got" << role << p->readAllStandardError();
            return nullptr;
        }
        return p;
    }

    // Runs a sender to its end; returns its two lines joined ("secondary sent:1").
    QByteArray send(const QString& id, const QString& text, int timeoutMs = 5000)
    {
        // This time-out limits the sending inside the child. The 60 seconds below limit the whole
        // process and are much longer, so that an ordinary send time-out is reported as "sent:0"
        // and not as a hang.
        QProcess* p = start({id, QStringLiteral("send"), text, QString::number(timeoutMs)});
        if (!p->waitForFinished(60000))
            return "sender hung";
        // simplified() turns the line break between the two lines into a space.
        return p->readAllStandardOutput().simplified();
    }

    static void stop(QProcess* p)
    {
        if (p->state() != QProcess::NotRunning) {
            // A killed child can't tidy up, so its lock file stays behind; staleLockTakenOver()
            // relies on the same effect.
            p->kill();
            p->waitForFinished(30000);
        }
    }

    // Builds a frame as the guard expects it: a four-byte big-endian length, then the payload. The
    // length is passed separately so that it can be wrong: frame(10, "abc") gives 00 00 00 0a and
    // three bytes, seven in all.
    static QByteArray frame(quint32 declared, const QByteArray& payload)
    {
        QByteArray bytes(4, '\0');
        qToBigEndian<quint32>(declared, bytes.data());
        return bytes + payload;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        // serverPath() of this process must name the children's socket.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }

    void cleanup()
    {
        // Runs after failed tests too. The children are ended before their QProcess objects are
        // destroyed, and the folder settings go back to the shared one for the next test.
        for (auto& p : m_children)
            stop(p.get());
        m_children.clear();
        m_runtimePath.clear();
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }

    // A socket address holds 107 bytes; the guard must work in a runtime folder longer than that.
    void longRuntimeFolder()
    {
        QString deep = m_runtime.path();
        // Adds a slash and up to 40 letters per round, with the last round shortened to end at
        // 150. Starting from 20 characters the lengths run 61, 102, 143, 150. No folder name
        // exceeds 40, so only the whole path is long.
        while (deep.size() < 150)
            deep += QLatin1Char('/') + QString(qMin(40, 149 - deep.size()), QLatin1Char('r'));
        QCOMPARE(deep.size(), 150);
        QVERIFY(QDir().mkpath(deep));
        // The XDG rules ask for a runtime folder that only its owner can enter.
        QVERIFY(QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_runtimePath = deep;
        qputenv("XDG_RUNTIME_DIR", deep.toLocal8Bit());

        const QString id = freshId();
        QProcess* primary = startPrimary(id);
        QVERIFY(primary);
        // The reported path must still be the long one, not a shorter place chosen to fit the
        // address.
        QCOMPARE(QFileInfo(OrvSingleApplication::serverPath(id)).path(), deep);
        QVERIFY(QFileInfo::exists(OrvSingleApplication::serverPath(id)));
        QCOMPARE(send(id, QStringLiteral("-terminate")), QByteArray("secondary sent:1"));
        QCOMPARE(nextLine(primary), QByteArray("msg:") + QByteArray("-terminate").toHex());
        QProcess* second = start({id, QStringLiteral("serve")});
        QCOMPARE(nextLine(second), QByteArray("secondary"));
        QVERIFY(second->waitForFinished(30000));
        // 3 is the helper's exit code for a "serve" start that found a primary.
        QCOMPARE(second->exitCode(), 3);
    }

    void onePrimaryPerId()
    {
        const QString id = freshId();
        QProcess* first = startPrimary(id);
        QVERIFY(first);

        QProcess* second = start({id, QStringLiteral("serve")});
        QCOMPARE(nextLine(second), QByteArray("secondary"));
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitCode(), 3);

        // Another id is guarded on its own.
        QVERIFY(startPrimary(freshId()));

        const QFileInfo socket(OrvSingleApplication::serverPath(id));
        QVERIFY(socket.exists());
        // Masks out the owner and execute bits: what must be absent is read or write access for
        // the group and others.
        QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        // The name ends in the user's number, for example "-1000" for user id 1000.
        QVERIFY(socket.fileName().endsWith(QStringLiteral("-%1").arg(::getuid())));
    }

    void idStaysInTheRuntimeFolder_data()
    {
        QTest::addColumn<QString>("id");
        // Ids that would leave the folder, be hidden or be empty if used as file names unchanged.
        // The paths are only computed here; no child is started.
        QTest::newRow("parent folder") << QStringLiteral("../../etc/x");
        QTest::newRow("absolute") << QStringLiteral("/tmp/x");
        QTest::newRow("hidden") << QStringLiteral(".x");
        QTest::newRow("empty") << QString();
    }
    void idStaysInTheRuntimeFolder()
    {
        QFETCH(QString, id);
        const QFileInfo socket(OrvSingleApplication::serverPath(id));
        QCOMPARE(socket.absolutePath(), QFileInfo(m_runtime.path()).absoluteFilePath());
        QVERIFY(!socket.fileName().startsWith(QLatin1Char('.')));
        QCOMPARE(QFileInfo(OrvSingleApplication::lockPath(id)).absolutePath(), socket.absolutePath());
    }

    void staleLockTakenOver()
    {
        const QString id = freshId();
        QProcess* first = startPrimary(id);
        QVERIFY(first);
        first->kill();
        QVERIFY(first->waitForFinished(30000));
        // Confirms that the lock really survived the kill; without it the takeover below would
        // prove nothing.
        QVERIFY(QFile::exists(OrvSingleApplication::lockPath(id)));

        QProcess* next = startPrimary(id);
        QVERIFY(next);
        // Being primary isn't enough: the successor must also be reachable at the address the dead
        // process had used.
        QCOMPARE(send(id, QStringLiteral("-raise")), QByteArray("secondary sent:1"));
        QCOMPARE(nextLine(next), QByteArray("msg:") + QByteArray("-raise").toHex());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("raise") << QStringLiteral("-raise");
        QTest::newRow("terminate") << QStringLiteral("-terminate");
        // An empty text is still a message: it must arrive and be acknowledged, printed as "msg:"
        // with nothing after it.
        QTest::newRow("empty") << QString();
        QTest::newRow("non-ASCII") << QStringLiteral("-r\u00e4ise \u4e2d");
        // The cap counts bytes and is inclusive. 'x' is one byte in UTF-8, so characters and bytes
        // agree here; one more is refused in refusedWithoutSending().
        QTest::newRow("at the cap") << QString(OrvSingleApplication::MAX_MESSAGE_BYTES, QLatin1Char('x'));
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        const QString id = freshId();
        QProcess* primary = startPrimary(id);
        QVERIFY(primary);
        QCOMPARE(send(id, text), QByteArray("secondary sent:1"));
        // The helper prints the text as hex, so spaces, non-ASCII letters and an empty text come
        // through the line-based output unchanged.
        QCOMPARE(nextLine(primary), QByteArray("msg:") + text.toUtf8().toHex());
    }

    void refusedWithoutSending_data()
    {
        QTest::addColumn<bool>("withPrimary");
        QTest::newRow("too long") << true;
        QTest::newRow("nobody listens") << false;
    }
    void refusedWithoutSending()
    {
        QFETCH(bool, withPrimary);
        const QString id = freshId();
        QProcess* primary = withPrimary ? startPrimary(id) : nullptr;
        if (withPrimary) {
            QVERIFY(primary);
            const QString tooLong(OrvSingleApplication::MAX_MESSAGE_BYTES + 1, QLatin1Char('x'));
            QCOMPARE(send(id, tooLong), QByteArray("secondary sent:0"));
            // A second, valid message shows that nothing of the refused one got through: the
            // primary's next line must be "after".
            QCOMPARE(send(id, QStringLiteral("after")), QByteArray("secondary sent:1"));
            QCOMPARE(nextLine(primary), QByteArray("msg:") + QByteArray("after").toHex());
        } else {
            // The only instance is the primary, which does not message itself.
            QCOMPARE(send(id, QStringLiteral("-raise")), QByteArray("primary sent:0"));
        }
    }

    void timesOutWhenPrimaryDoesNotRead()
    {
        const QString id = freshId();
        // This primary holds the guard but never runs its event loop, so no acknowledgement can
        // come. The sender has to give up after its 1000 ms and report failure instead of counting
        // a connection or a write as delivery.
        QVERIFY(startPrimary(id, QStringLiteral("hang")));
        QCOMPARE(send(id, QStringLiteral("-raise"), 1000), QByteArray("secondary sent:0"));
    }

    void badFramesDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("declared over the cap") << frame(OrvSingleApplication::MAX_MESSAGE_BYTES + 1, "x");
        // The largest 32-bit length, 4294967295, with no payload at all: it must be turned down on
        // the length alone.
        QTest::newRow("declared 4 GiB") << frame(0xffffffffu, QByteArray());
        // The length is right, so the bytes themselves are the only fault: 0xff can't occur in
        // UTF-8.
        QTest::newRow("not UTF-8") << frame(3, "\xff\xfe\x80");
        // Promises ten bytes and sends three, leaving the primary waiting for seven that don't
        // come until its read time runs out.
        QTest::newRow("cut short") << frame(10, "abc");
    }
    void badFramesDropped()
    {
        QFETCH(QByteArray, bytes);
        const QString id = freshId();
        QProcess* primary = startPrimary(id);
        QVERIFY(primary);

        // A plain socket, because these frames have to go out exactly as built, without
        // sendMessage() in between.
        QLocalSocket socket;
        socket.connectToServer(OrvSingleApplication::serverPath(id));
        QVERIFY(socket.waitForConnected(30000));
        socket.write(bytes);
        QVERIFY(socket.waitForBytesWritten(30000));
        // Closed by the primary (a short frame once its read time has passed), never acknowledged.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState,
                                  OrvSingleApplication::READ_TIMEOUT_MS + 30000);
        QVERIFY(!socket.readAll().contains(OrvSingleApplication::ACK));

        // Nothing was handed on, and the guard still serves.
        QCOMPARE(send(id, QStringLiteral("next")), QByteArray("secondary sent:1"));
        // If the bad frame had been passed on, its line would come first and this comparison would
        // fail.
        QCOMPARE(nextLine(primary), QByteArray("msg:") + QByteArray("next").toHex());
    }
};

// Provides the QCoreApplication whose events the local socket and the QTRY wait depend on, without
// needing a display.
QTEST_GUILESS_MAIN(TstSingleApplication)
#include "tst_singleapplication.moc"
