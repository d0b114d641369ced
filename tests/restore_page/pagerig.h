#pragma once

// The restore page inside a main window, offscreen, its requests answered by a scripted service
// end: one reply script per request type, else the type's standing reply, else the request waits.

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

#include "account/useraccount.h"
#include "gui/mainwindow.h"
#include "gui/views/mainwindow/viewrestore/pagerestore.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "guitestlook.h"
#include "preprig.h"
#include "scriptedclientlink.h"
#include "processingunits/resfileversionsrunner.h"
#include "settings/settingsmanager.h"
#include "trackingrecorder.h"
#include "tracking/trackingmanager.h"

namespace page_test {

using namespace prep_test;
using Reply = QPair<quint32, QByteArray>;

class PageRig : public QObject
{
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        registerIpcMetaTypes();
        registerRestoreItemMetaTypes();
        look.installStandardLookWithSkin();
        recorder = std::make_unique<gui_test::TrackingRecorder>(look.install(new TrackingManager));
        if (!link.start(look, m_dir.filePath(QStringLiteral("ipc")), kWait))
            return false;
        ipc = link.ipc;
        service = link.service.get();
        pool = look.install(new ProcessingManager);
        look.install(new ResFileVersionsRunner(pool));
        settings = look.install(new SettingsManager);
        account = look.install(new UserAccount(ipc, settings, nullptr));
        connect(service, &ScriptedIpcService::messageArrived, this, &PageRig::answer);
        // Installed last, so the look deletes it first.
        window = look.install(new MainWindow);
        window->setupWindow();
        page = qobject_cast<PageRestore*>(window->viewsStack()->view(13)->page(21));
        if (!page)
            return false;
        // On show the page asks for the devices; that request stays unanswered, and each test
        // activates the page again with its own replies.
        window->showView(13, 21, false);
        window->resize(1300, 860);
        window->show();
        return QTest::qWaitForWindowExposed(window);
    }

    void stop()
    {
        window = nullptr;
        page = nullptr;
        look.clear();
        recorder.reset();
        link.stop();
        service = nullptr;
    }

    // Replies for requests of the type, in order; then the standing reply, if any.
    void script(T type, const QList<Reply>& replies) { m_scripts[toCode(type)] += replies; }
    void standing(T type, const Reply& reply) { m_standing[toCode(type)] = reply; }
    // Requests of the type wait for a release from now on.
    void dropStanding(T type) { m_standing.remove(toCode(type)); }
    int count(T type) const
    {
        int n = 0;
        for (const IpcMessage& m : service->received())
            n += m.getType() == toCode(type) ? 1 : 0;
        return n;
    }
    bool waitCount(T type, int n) const
    {
        return QTest::qWaitFor([&] { return count(type) >= n; }, kWait);
    }
    // The count once everything the client sent so far has arrived (a marker request after it).
    int countUntilMarker(T type)
    {
        const int markers = count(T::UserSpace);
        ipc->getUserSpace();
        if (!waitCount(T::UserSpace, markers + 1))
            return -1;
        return count(type);
    }
    // The oldest held request of a type gets this reply now; false when none is held.
    bool releaseFirst(T type, const Reply& reply)
    {
        QList<IpcMessage>& held = m_held[toCode(type)];
        if (held.isEmpty())
            return false;
        send(held.takeFirst(), reply);
        return true;
    }
    // The oldest held folder listing of that folder gets this reply now; false when none is held.
    bool releaseListing(const QString& parent, const Reply& reply)
    {
        QList<IpcMessage>& held = m_held[toCode(T::BackupGetFiles)];
        for (int i = 0; i < held.size(); ++i) {
            FilesRequest r;
            S::parseBackupGetFiles(held.at(i).getPayload(), r.device, r.parent, r.date, r.pageSize, r.token, r.id);
            if (r.parent == parent) {
                send(held.takeAt(i), reply);
                return true;
            }
        }
        return false;
    }
    // The held requests of a type get this reply now.
    void release(T type, const Reply& reply)
    {
        const QList<IpcMessage> held = m_held.take(toCode(type));
        for (const IpcMessage& m : held)
            send(m, reply);
    }

    gui_test::GuiTestLook look;
    std::unique_ptr<gui_test::TrackingRecorder> recorder;
    ScriptedClientLink link;
    ScriptedIpcService* service = nullptr;
    IpcCommunicator* ipc = nullptr;
    ProcessingManager* pool = nullptr;
    SettingsManager* settings = nullptr;
    UserAccount* account = nullptr;
    MainWindow* window = nullptr;
    // A folder listing's reply by the requested folder's path; an empty last page otherwise.
    QHash<QString, QByteArray> folderFiles;
    // Folder listings wait for a release (releaseFirst) instead.
    bool holdFolderListings = false;
    PageRestore* page = nullptr;

private:
    static QByteArray emptyListing() { return prep_test::page(QJsonArray(), true); }

    void answer(const IpcMessage& m)
    {
        const quint16 type = m.getType();
        if (type == toCode(T::BackupGetFiles) && m_scripts.value(type).isEmpty() && !holdFolderListings) {
            FilesRequest r;
            S::parseBackupGetFiles(m.getPayload(), r.device, r.parent, r.date, r.pageSize, r.token, r.id);
            send(m, Reply(0, folderFiles.value(r.parent, emptyListing())));
            return;
        }
        if (!m_scripts.value(type).isEmpty()) {
            send(m, m_scripts[type].takeFirst());
            return;
        }
        if (m_standing.contains(type)) {
            send(m, m_standing.value(type));
            return;
        }
        m_held[type].append(m);
    }

    void send(const IpcMessage& request, const Reply& reply)
    {
        const quint16 type = request.getType();
        if (type == toCode(T::BackupGetFiles)) {
            FilesRequest r;
            S::parseBackupGetFiles(request.getPayload(), r.device, r.parent, r.date, r.pageSize, r.token, r.id);
            service->send(IpcMessage(type, S::makeBackupGetFilesResult(reply.first, reply.second, r.id), 0));
        } else if (type == toCode(T::SearchInBackupAndDrive)) {
            SearchFileData data;
            qint64 id = 0;
            S::parseSearchInBackupAndDrive(request.getPayload(), data, id);
            service->send(IpcMessage(type, S::makeSearchInBackupAndDriveResult(reply.first, reply.second, id), 0));
        } else {
            service->send(IpcMessage(type, reply.second, reply.first));
        }
    }

    QTemporaryDir m_dir;
    QHash<quint16, QList<Reply>> m_scripts;
    QHash<quint16, Reply> m_standing;
    QHash<quint16, QList<IpcMessage>> m_held;
};

inline QByteArray devicesReply(const QList<QPair<QString, QString>>& nameAndId)
{
    QJsonArray rows;
    for (const auto& d : nameAndId)
        rows.append(QJsonArray{d.first, d.second});
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

inline QByteArray datesReply(const QList<quint64>& dates)
{
    QJsonArray rows;
    for (quint64 d : dates)
        rows.append(qint64(d));
    return page(rows, true);
}

inline QByteArray structReply(const QStringList& folders)
{
    QJsonArray rows;
    for (const QString& f : folders)
        rows.append(QJsonArray{f, 2, 20});
    return page(rows, true);
}

} // namespace page_test
