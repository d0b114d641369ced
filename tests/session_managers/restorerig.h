#pragma once

// Test side of the session-based restore: the three services started (the session manager
// signed in at a base address), a version chain made with the rdiff tool, and a log collector.

#include <QDir>
#include <QMutex>
#include <QStringList>
#include <QtTest>

#include "../rdiff_storage/rdifftestfiles.h"
#include "communication/fscommunicator.h"
#include "rdiff/rdiffmanager_refactor.h"
#include "restore/restorejob_refactor.h"
#include "sessionrig.h"

namespace restore_rig {

using namespace service_refactor;
using namespace RdiffTestFiles;

// Warnings of every thread, kept in order.
class LogCollector
{
public:
    LogCollector() { s_current = this; s_previous = qInstallMessageHandler(&LogCollector::handle); }
    ~LogCollector()
    {
        qInstallMessageHandler(s_previous);
        s_current = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    int count(const QString& text) const
    {
        int n = 0;
        for (const QString& line : lines())
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_current) {
            QMutexLocker lock(&s_current->m_mutex);
            s_current->m_lines.append(message);
        }
        if (s_previous)
            s_previous(type, context, message);
    }
    mutable QMutex m_mutex;
    QStringList m_lines;
    static inline LogCollector* s_current = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

// Session manager signed in at base, storage transfers and the rdiff queue, all running.
struct Services
{
    Services(const QString& base, const QString& email, const QString& password, const QString& deviceId)
        : session(base)
    {
        session.manager.setAccessId(deviceId);
        session.manager.login(email, password);
        storage.startUp();
        rdiff.startUp();
    }
    ~Services()
    {
        storage.shutDown();
        rdiff.shutDown();
    }
    bool signedIn() const
    {
        return QTest::qWaitFor([this] { return !session.listener->logins.isEmpty(); }, 30000)
            && session.listener->logins.first().status == 200 && session.listener->logins.first().error == 0;
    }
    RestoreJobServices services() { return {&session.manager, &storage, &rdiff}; }

    session_test::Rig session;
    FSCommunicator storage;
    RdiffManager rdiff;
};

// A base and two deltas made by the tool, and the file they make patched in order.
struct Chain
{
    bool make(const QString& dir, quint32 seed)
    {
        base = randomBytes(120000, seed);
        const QByteArray v1 = edited(base, seed + 10);
        const QByteArray v2 = edited(v1, seed + 20);
        auto file = [&dir](const char* name) { return QDir(dir).filePath(QLatin1String(name)); };
        if (!writeFile(file("v0"), base) || !writeFile(file("v1"), v1) || !writeFile(file("v2"), v2))
            return false;
        if (!runRdiff({QStringLiteral("signature"), file("v0"), file("s0")})
            || !runRdiff({QStringLiteral("delta"), file("s0"), file("v1"), file("d1")})
            || !runRdiff({QStringLiteral("signature"), file("v1"), file("s1")})
            || !runRdiff({QStringLiteral("delta"), file("s1"), file("v2"), file("d2")})
            || !runRdiff({QStringLiteral("patch"), file("v0"), file("d1"), file("p1")})
            || !runRdiff({QStringLiteral("patch"), file("p1"), file("d2"), file("p2")}))
            return false;
        delta1 = readFile(file("d1"));
        delta2 = readFile(file("d2"));
        patched = readFile(file("p2"));
        return !delta1.isEmpty() && !delta2.isEmpty() && patched == v2;
    }
    QByteArray base;
    QByteArray delta1;
    QByteArray delta2;
    QByteArray patched;
};

// Leftovers of a job beside its destination: ".tmp" files.
inline QStringList tempFilesIn(const QString& dir)
{
    QStringList found;
    QDirIterator it(dir, {QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

} // namespace restore_rig
