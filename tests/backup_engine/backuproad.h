#pragma once

// The back-end double, the real orvservice between it and a desktop-side test client, and a
// file tree under the service's own HOME. Used by the backup tests and the backup benchmark.

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <cstring>
#include <memory>
#include <unistd.h>

#include "backup/backupfiledata.h"
#include "doubleinstance.h"
#include "eventlog/logrecordreader.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcrecordkeys.h"
#include "orvconstants.h"

#ifndef ORVSERVICE_PATH
#error ORVSERVICE_PATH must name the orvservice binary
#endif

namespace backup_test {

using namespace double_test;
using S = IpcDataSerializator;
using T = IpcMessageType;

constexpr int kPartSize = 65536;

struct Completed
{
    quint32 files = 0;
    quint32 error = 0;
};

// The double, the service between it and a test client, and a file tree under the service's HOME.
class Road
{
public:
    // Small parts by default, so that multipart uploads show with small files.
    bool start(const QStringList& doubleFlags, bool smallParts = true)
    {
        const QStringList parts = smallParts ? QStringList{QStringLiteral("--part-size"), QString::number(kPartSize)} : QStringList();
        if (!m_home.isValid() || !m_double.start(parts + doubleFlags))
            return false;
        return startService();
    }

    // (Re)starts the service on the same HOME and signs in through it.
    bool startService()
    {
        m_ipcName = m_home.filePath(QStringLiteral("orv-ipc"));
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(m_double.port());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("ORV_CORE_CONFIG"), m_home.filePath(QStringLiteral("no-such.ini")));
        env.insert(QStringLiteral("ORV_IPC_NAME"), m_ipcName);
        env.insert(QStringLiteral("ORV_BACKEND_URL"), url);
        env.insert(QStringLiteral("ORV_SUPPORT_URL"), url);
        env.insert(QStringLiteral("ORV_TRACKING_URL"), QString());
        // The service's private temporary folder goes below this, inside the test's home.
        QDir().mkpath(m_home.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("TMPDIR"), m_home.filePath(QStringLiteral("tmp")));
        env.remove(QStringLiteral("ORV_LOGS_KEY"));
        for (auto it = m_serviceEnv.cbegin(); it != m_serviceEnv.cend(); ++it)
            env.insert(it.key(), it.value());
        m_service.setProcessEnvironment(env);
        m_service.setProcessChannelMode(QProcess::ForwardedChannels);
        m_service.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
        if (!m_service.waitForStarted(30000))
            return false;
        m_serviceStarted = true;
        if (!connectClient())
            return false;
        send(T::Login, S::makeLogin(kEmail, kPassword));
        IpcMessage m;
        return take(T::Login, m) && m.getStatus() == 0 && m_double.login();
    }

    // A test client of its own in the place of whichever client the service serves now (the
    // service is signed in already), introduced as kDevice.
    bool connectClient()
    {
        m_received.clear();
        m_client = std::make_unique<IpcClientQt>();
        QObject::connect(m_client.get(), &IIpcClient::messageReceived, [this](IpcMessage m) { m_received << m; });
        QSignalSpy connected(m_client.get(), &IIpcClient::connected);
        QSignalSpy failed(m_client.get(), &IIpcClient::error);
        // The endpoint of a killed service may still be on disk: each refused attempt is followed
        // by the next until the new one has answered the handshake.
        bool trying = false;
        const bool up = QTest::qWaitFor(
            [&] {
                if (!connected.isEmpty())
                    return true;
                if ((trying && failed.isEmpty()) || !QFileInfo::exists(m_ipcName))
                    return false;
                failed.clear();
                trying = true;
                m_client->connect(m_ipcName);
                return false;
            },
            60000);
        if (!up)
            return false;
        send(T::ClientInfo, S::makeClientInfo(kDevice));
        return true;
    }

    // The service's private temporary folder.
    QString serviceTempDir() const
    {
        return m_home.filePath(QStringLiteral("tmp/orvservice-")) + QString::number(::getuid());
    }

    void killService()
    {
        m_service.kill(); // SIGKILL: no clean-up of any kind
        m_service.waitForFinished(60000);
    }

    ~Road()
    {
        if (m_service.state() != QProcess::NotRunning) {
            m_service.terminate();
            if (!m_service.waitForFinished(60000))
                m_service.kill();
        }
    }

    int stopService()
    {
        m_service.terminate();
        if (!m_service.waitForFinished(60000))
            return -1;
        return m_service.exitStatus() == QProcess::NormalExit ? m_service.exitCode() : -1;
    }

    bool serviceEnded() const { return m_serviceStarted && m_service.state() == QProcess::NotRunning; }

    // How the service ended, for a run cut short: its exit code, or the signal that ended it.
    QString serviceEnd() const
    {
        if (!serviceEnded())
            return QStringLiteral("still running");
        if (m_service.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("ended by signal %1 (%2)").arg(m_service.exitCode()).arg(QString::fromLatin1(::strsignal(m_service.exitCode())));
        return QStringLiteral("exited with code %1").arg(m_service.exitCode());
    }

    void send(T type, const QByteArray& payload = QByteArray()) { m_client->sendMessage(IpcMessage(toCode(type), payload)); }

    // Handles events as they come, without QTest::qWaitFor's 10 ms naps: the IPC socket sends
    // 8 KiB per turn of this loop, so naps stretched a large request (and the notices coming
    // back) over tenths of a second of the figures the benchmarks take.
    bool take(T type, IpcMessage& out, int timeoutMs = 120000)
    {
        QElapsedTimer waited;
        waited.start();
        QTimer wake; // WaitForMoreEvents returns at least this often
        wake.start(50);
        for (;;) {
            for (int i = 0; i < m_received.size(); ++i) {
                if (m_received.at(i).getType() == toCode(type)) {
                    out = m_received.takeAt(i);
                    return true;
                }
            }
            // A service that ended sends nothing more: no use waiting out the time-out.
            if (waited.elapsed() >= timeoutMs || serviceEnded())
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QString addFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_home.filePath(QStringLiteral("tree/") + name);
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, content);
        m_sources.insert(path, content);
        return path;
    }

    BackupFileDataList records() const
    {
        BackupFileDataList list;
        for (const QString& path : m_order)
            list.append(BackupFileData{{BackupFileDataField::AbsFileName, path},
                                       {BackupFileDataField::Size, qulonglong(QFileInfo(path).size())}});
        return list;
    }

    // Runs one backup; the notices 20-23 it produced, in order of arrival, stay in `notices`.
    bool backup(qint64 jobId, Completed& done, QList<IpcMessage>& notices)
    {
        m_received.clear();
        send(T::BackupStartSnapshot, S::makeBackupStartSnapshot(records(), jobId));
        IpcMessage m;
        if (!take(T::BackupCompleted, m, 240000))
            return false;
        for (const IpcMessage& r : qAsConst(m_received))
            if (r.getType() >= toCode(T::BackupIndexingStarted) && r.getType() <= toCode(T::BackupUploadProgress))
                notices.append(r);
        notices.append(m);
        QDateTime when;
        return S::parseBackupCompleted(m.getPayload(), done.files, when, done.error);
    }

    // One file of a restore: its version at snapshotDate (0: the newest), which has that size
    // and SHA-256 (hex).
    RestoreFileData restoreRecord(const QString& path, quint32 snapshotDate, qulonglong size, const QString& sha256) const
    {
        RestoreFileData r;
        r.insert(RestoreFileDataField::Action, 1);
        r.insert(RestoreFileDataField::FilePath, QStringLiteral(":home:/") + QDir(m_home.path()).relativeFilePath(path));
        r.insert(RestoreFileDataField::SnapshotDate, snapshotDate);
        r.insert(RestoreFileDataField::Size, size);
        r.insert(RestoreFileDataField::Sha256, sha256);
        return r;
    }

    // Restores the files into folder without their folder structure; false without an answer.
    bool restore(const QString& folder, const RestoreFileDataList& files, quint32& restored, quint32& error, int timeoutMs = 1800000)
    {
        m_received.clear();
        send(T::RestoreStart, S::makeRestoreStart(folder, kDevice, QStringLiteral("test"), 2, files, false));
        IpcMessage m;
        QDateTime when;
        return take(T::RestoreCompleted, m, timeoutMs) && S::parseRestoreCompleted(m.getPayload(), restored, when, error);
    }

    JobData lastJob()
    {
        send(T::GetLastJobData);
        IpcMessage m;
        JobData job;
        if (take(T::GetLastJobData, m))
            S::parseLastJobData(m.getPayload(), job);
        return job;
    }

    // The file as the back end rebuilds it: base version, then each delta patched on; empty
    // when the back end has no version of it.
    QByteArray download(const QString& path, bool* hadDelta = nullptr)
    {
        const QString tagged = QStringLiteral(":home:/") + QDir(m_home.path()).relativeFilePath(path);
        if (!m_double.login()) // a fresh session each time: some runs give tokens a 2 s life
            return QByteArray("<no login>");
        const Reply list = m_double.call(orv_http::API_BACKUP_DOWNLOAD_FILE,
                                         form({{orv_http::POST_DEVICE_ID, kDevice},
                                               {orv_http::POST_ABS_ITEM_NAME, tagged},
                                               {orv_http::POST_SNAPSHOT_DATE, QStringLiteral("0")}}));
        if (list.status != 200)
            return QByteArray("<no version>");
        const QJsonArray chain = list.array();
        QByteArray data;
        for (int i = 0; i < chain.size(); ++i) {
            httplib::Headers h;
            const QByteArray body = m_double.get(address(chain.at(i), h), h).body;
            data = i == 0 ? body : rsPatch(m_home.path(), data, body);
        }
        if (hadDelta)
            *hadDelta = chain.size() > 1;
        return data;
    }

    // The service's warnings, for failure messages.
    QString warnings()
    {
        QList<QByteArray> texts;
        LogRecordReader reader;
        reader.readFolder(m_home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH, texts);
        QStringList out;
        for (const QByteArray& t : qAsConst(texts))
            if (t.startsWith("Warning") || t.startsWith("WARN") || t.contains("rror"))
                out.append(QString::fromUtf8(t.left(400)));
        return out.mid(qMax(0, out.size() - 15)).join(QLatin1Char('\n'));
    }

    QTemporaryDir m_home;
    DoubleInstance m_double;
    QProcess m_service;
    // Set for the service on top of the road's own (shortened timings, say).
    QMap<QString, QString> m_serviceEnv;
    bool m_serviceStarted = false;
    QString m_ipcName;
    std::unique_ptr<IpcClientQt> m_client;
    QList<IpcMessage> m_received;
    QMap<QString, QByteArray> m_sources;
    QStringList m_order;
};

} // namespace backup_test
