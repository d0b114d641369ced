#pragma once

// Shared by the database tests: a private data folder, the file name and passphrase of an
// account worked out independently of the code under test, the sqlcipher command line and a
// log capture.

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "databasemodule/databasemanager.h"
#include "databasemodule/databasemanagerworker.h"
#include "logcapture.h"
#include "platform/linux/keychainaesstore.h"

namespace dbtest {

inline const QByteArray DEFAULT_MASK = QByteArray::fromHex("5ec7a9");

// Points the application-data and configuration folders (the key store) and the installation
// settings at a fresh folder.
inline void isolate(const QTemporaryDir& dir)
{
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("ORV_CORE_CONFIG", dir.filePath(QStringLiteral("none.ini")).toUtf8());
    qunsetenv("ORV_DATABASE_KEY_MASK");
}

inline QString dbPath(const QString& user)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(user.toUtf8(), QCryptographicHash::Md5).toHex())
        + QStringLiteral(".db");
}

// The passphrase databases were keyed with before each account had a key of its own.
inline QString passphrase(const QString& user, const QByteArray& mask = DEFAULT_MASK)
{
    QByteArray hex = QCryptographicHash::hash(user.toUtf8(), QCryptographicHash::Sha256).toHex();
    for (int i = 0; i < hex.size(); ++i)
        hex[i] = static_cast<char>(hex[i] ^ mask[i % 3]);
    return QString::fromLatin1(hex.toHex());
}

// The account's key as the local key store holds it, in hex; empty when it has none.
inline QString key(const QString& user)
{
    const SecretBuffer k = KeychainAesStore::findKey(DatabaseManagerWorker::keyLabels(user));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(k.constData()), k.size()).toHex());
}

// Runs statements through the sqlcipher command line under the key; the output lines.
inline QStringList cli(const QString& path, const QString& key, const QString& sql, int* exitCode = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("sqlcipher"),
            {QStringLiteral("-batch"), path, QStringLiteral("PRAGMA key='%1'; %2").arg(key, sql)});
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Newer command lines answer the key pragma with "ok".
    if (!lines.isEmpty() && lines.first() == QLatin1String("ok"))
        lines.removeFirst();
    return lines;
}

// The capture of logged messages is the shared test support's.
using ::LogCapture;

// Starts an operation and waits for its answer; the answer's arguments, empty on time-out.
// The answer is delivered queued to this thread, so nothing is shared with the database thread.
template <typename Object, typename... Args, typename Call>
QList<QVariant> answer(Object* object, void (Object::*signal)(Args...), Call call, int timeoutMs = 60000)
{
    QList<QVariant> result;
    bool got = false;
    QObject context;
    QObject::connect(
        object, signal, &context,
        [&](Args... args) {
            if (!got)
                result = {QVariant::fromValue(args)...};
            got = true;
        },
        Qt::QueuedConnection);
    call();
    QDeadlineTimer deadline(timeoutMs);
    while (!got && !deadline.hasExpired())
        QTest::qWait(5);
    return result;
}

// The job records of the database, through its own calls.
inline bool addJob(DatabaseManager* db, const JobData& job)
{
    return answer(db, &DatabaseManager::addJobDone, [&] { db->addJob(job); }).value(0).toBool();
}

inline QList<JobData> storedJobs(DatabaseManager* db, bool* ok = nullptr)
{
    const QList<QVariant> a = answer(db, &DatabaseManager::getJobsDone, [&] { db->getJobs(); });
    if (ok)
        *ok = a.value(0).toBool();
    return a.value(1).value<QList<JobData>>();
}

// The stored record of that job id, empty when there is none.
inline JobData storedJob(DatabaseManager* db, qint64 id)
{
    const QList<JobData> all = storedJobs(db);
    for (const JobData& j : all) {
        if (j.value(JobDataField::JobId).toLongLong() == id)
            return j;
    }
    return {};
}

} // namespace dbtest
