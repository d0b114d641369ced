/*
 * Sets up one process holding both ends of the IPC link and the pool that runs the units under
 * test. Rig::start brings up the service end, then the client, and returns once they are
 * connected. After that a test adds a unit to the pool, waits until the service has recorded its
 * request, reads it back parsed and sends a scripted reply. The free builders make the reply pages
 * and the trees that the units start from.
 */
#pragma once

// The desktop's real IPC client against the scripted service end, a work-unit pool, and
// builders for listing pages and restore trees.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "pathtags/tagmanager.h"
#include "processingunits/processingmanager.h"
#include "scriptedipcservice.h"
#include "selection/restoreitemdata.h"

namespace prep_test {

using S = IpcDataSerializator;
using T = IpcMessageType;
// Milliseconds. It is an upper limit: the waits here return as soon as their condition holds.
constexpr int kWait = 20000;

struct FilesRequest
{
    QString device;
    QString parent;
    quint32 date = 0;
    quint32 pageSize = 0;
    QString token;
    qint32 id = 0;
};

struct VersionsRequest
{
    QString device;
    QString path;
    QString token;
    quint32 pageSize = 0;
};

class Rig
{
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        registerIpcMetaTypes();
        registerRestoreItemMetaTypes();
        m_name = m_dir.filePath(QStringLiteral("ipc"));
        // The client's constructor is not given the name, so the variable is set before the client
        // is created.
        qputenv("ORV_IPC_NAME", m_name.toUtf8());
        service = std::make_unique<ScriptedIpcService>(m_name);
        if (!service->start())
            return false;
        ipc = std::make_unique<IpcCommunicator>(nullptr, 250);
        // The spy has to exist before connect() is called, or an early signal would be missed and
        // the wait would run to its limit.
        QSignalSpy connected(ipc.get(), &IpcCommunicator::connected);
        ipc->connect();
        return connected.wait(kWait);
    }

    // Requests of one type seen so far.
    QList<IpcMessage> requests(T type) const
    {
        QList<IpcMessage> out;
        for (const IpcMessage& m : service->received())
            if (m.getType() == toCode(type))
                out.append(m);
        return out;
    }
    bool waitRequests(T type, int count, int timeoutMs = kWait)
    {
        return QTest::qWaitFor([&] { return requests(type).size() >= count; }, timeoutMs);
    }
    // An index that has not arrived yet yields a default message, so call waitRequests(type, index
    // + 1) first.
    FilesRequest filesRequest(int index) const
    {
        FilesRequest r;
        S::parseBackupGetFiles(requests(T::BackupGetFiles).value(index).getPayload(), r.device, r.parent, r.date,
                               r.pageSize, r.token, r.id);
        return r;
    }
    VersionsRequest versionsRequest(int index) const
    {
        VersionsRequest r;
        S::parseBackupFileVersions(requests(T::BackupFileVersions).value(index).getPayload(), r.device, r.path,
                                   r.token, r.pageSize);
        return r;
    }
    // The types of everything the service got before a marker sent now, so whatever the client
    // sent so far has arrived; {0xffff} when the marker does not come.
    QList<quint16> typesUntilMarker()
    {
        // Taken before the marker is sent, so an earlier UserDevices request is not mistaken for
        // it.
        const int from = service->received().size();
        ipc->getUserDevices();
        int marker = -1;
        if (!QTest::qWaitFor([&] {
                const QList<IpcMessage>& got = service->received();
                for (int i = from; i < got.size() && marker < 0; ++i)
                    marker = got.at(i).getType() == toCode(T::UserDevices) ? i : -1;
                return marker >= 0;
            }, kWait))
            return {0xffff};
        QList<quint16> types;
        // Starts at 0, not at from: the list covers everything since the service began recording.
        for (int i = 0; i < marker; ++i)
            types.append(service->received().at(i).getType());
        return types;
    }
    // The error and the id travel inside the payload here, while replyVersions puts its error in
    // the message itself.
    void replyFiles(quint32 error, const QByteArray& json, qint32 id)
    {
        service->send(IpcMessage(toCode(T::BackupGetFiles), S::makeBackupGetFilesResult(error, json, id), 0));
    }
    void replyVersions(quint32 error, const QByteArray& json)
    {
        service->send(IpcMessage(toCode(T::BackupFileVersions), json, error));
    }

    QTemporaryDir m_dir;
    QString m_name;
    std::unique_ptr<ScriptedIpcService> service;
    std::unique_ptr<IpcCommunicator> ipc;
    // Declared last, so it is destroyed first, while the client its units point to still exists.
    ProcessingManager pool;
};

// For a listing the data is an array of rows; for file versions it is an object keyed by path.
inline QByteArray page(const QJsonValue& data, bool last, const QString& token = QString())
{
    QJsonObject o;
    o.insert(QStringLiteral("data"), data);
    o.insert(QStringLiteral("is_last_page"), last);
    o.insert(QStringLiteral("next_token"), token);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The third value, true, marks a file; folderRow has false there. The size fills both the fourth
// and the ninth place.
inline QJsonArray fileRow(const QString& name, qint64 size = 10, const QString& sha = QStringLiteral("ab"),
                          qint64 date = 1650000000, qint64 mtime = 1640000000)
{
    return QJsonArray{name, date, true, size, sha, false, 1630000000, mtime, size, 1};
}

inline QJsonArray folderRow(const QString& name)
{
    return QJsonArray{name, 0, false, 0, QString(), false, 0, 0, 0, 0};
}

inline TagManager homeTags(const QString& home)
{
    return TagManager([home] { return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 100, 50, home)}; });
}

// A child node; files carry a size and a digest.
inline RestoreItemData* add(RestoreItemData* parent, const QString& name, bool folder, int checkState,
                            quint32 contentState = RestoreItemData::ContentLoaded, quint64 size = 10,
                            const QString& sha = QStringLiteral("ab"))
{
    auto* node = new RestoreItemData(name, folder, size, false, 1650000000, 1630000000, 1640000000, sha, size);
    // A file is marked as loaded whatever contentState says; a test that needs otherwise sets it
    // afterwards.
    node->setContentState(folder ? contentState : RestoreItemData::ContentLoaded);
    parent->appendChild(node);
    node->setCheckState(checkState);
    return node;
}

inline QStringList paths(const RestoreItemDataList& nodes)
{
    QStringList out;
    for (const RestoreItemData* n : nodes)
        out.append(n->getPath());
    return out;
}

} // namespace prep_test
