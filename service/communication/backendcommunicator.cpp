/*
 * Passes calls from other threads to a worker on a dedicated back-end thread, which the
 * constructor starts and the destructor stops. Calls take one of three ways: a queued invocation
 * by method name, a functor through post(), or, for part lists, an entry in a locked list that the
 * worker empties after a single wake-up. Part-list calls also carry a generation number, which
 * dropPartListAnswers advances to mark the earlier ones as outdated.
 */
#include "communication/backendcommunicator.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>
#include <QtDebug>

#include <utility>

#include "threading/orvworkerthread.h"

// The method name and argument types are matched at run time, so a renamed or changed worker
// method still compiles here and the call then fails with no more than a Qt warning. The result of
// the invocation is ignored.
#define ORV_INVOKE(...) QMetaObject::invokeMethod(m_worker, __VA_ARGS__)

// On the back-end thread a call made through here runs at once and so overtakes calls by name that
// are still queued; from another thread both kinds keep the order in which that thread made them.
// Functors must capture by value, as a queued one runs after the calling method has returned.
template <typename Call>
void BackendCommunicator::post(Call call)
{
    // From the back-end thread itself (the upload worker shares it) the request goes out within
    // the call: a post to the own thread cost each upload pass a wake-up and a turn of its loop
    // between the last part's answer and the next request. The worker is built for it: a refusal
    // answered within the call reaches callers that have already recorded what they asked.
    if (QThread::currentThread() == m_thread) {
        call();
        return;
    }
    // Else run on the worker's thread with the arguments as they are: no look-up by name and no
    // boxing of each argument, which cost each request of an upload pass several microseconds.
    QMetaObject::invokeMethod(m_worker, std::move(call), Qt::QueuedConnection);
}

BackendCommunicator::BackendCommunicator(const BackendSessionTimings& timings)
    : QObject(nullptr), m_thread(new OrvWorkerThread(nullptr)), m_worker(new BackendCommunicatorWorker(this, timings))
{
    // Registered before the thread starts and before a call can be made, because a queued
    // invocation by name copies its arguments through their meta types and fails for a type it
    // does not know.
    registerIpcMetaTypes();
    qRegisterMetaType<QList<BackupFileData*>>("QList< BackupFileData* >");
    qRegisterMetaType<SnapshotJobList>("SnapshotJobList");
    qRegisterMetaType<SnapshotUrlDataList>("SnapshotUrlDataList");
    // The argument of sendRequest travels queued as well.
    qRegisterMetaType<IOrvHttpRequest*>("IOrvHttpRequest*");

    // Attached before the start, so that the worker and its two slots are in place when the thread
    // begins to run.
    m_thread->attach(m_worker, SLOT(onThreadStart()), SLOT(onThreadFinish()));
    m_thread->start(QThread::InheritPriority);
}

BackendCommunicator::~BackendCommunicator()
{
    if (!m_thread->stopAndWait(STOP_TIMEOUT_MS)) {
        // Deleting a worker whose thread still runs, or the running thread, would crash.
        qWarning() << "The back-end thread did not stop in time; its worker is left running";
        return;
    }
    // Reached only after the thread has stopped, so no call can still be running in the worker
    // while it is deleted.
    delete m_worker;
    delete m_thread;
}

// For objects living on this thread, post() runs within the call. The thread remains owned here
// and ends with this object, so a user must not delete it or outlast it.
QThread* BackendCommunicator::workerThread() const
{
    return m_thread;
}

void BackendCommunicator::login(const QString& email, const QString& password)
{
    // The queued invocation stores copies of the arguments, so the caller's strings need to live
    // only until this returns.
    ORV_INVOKE("login", Qt::QueuedConnection, Q_ARG(const QString&, email), Q_ARG(const QString&, password));
}

void BackendCommunicator::login(const QString& authToken)
{
    // The single text argument, against two above, is what makes the run-time look-up pick the
    // token variant.
    ORV_INVOKE("login", Qt::QueuedConnection, Q_ARG(const QString&, authToken));
}

void BackendCommunicator::signUp(const QString& email, const QString& password, const QString& locale)
{
    ORV_INVOKE("signUp", Qt::QueuedConnection, Q_ARG(const QString&, email), Q_ARG(const QString&, password),
               Q_ARG(const QString&, locale));
}

void BackendCommunicator::changePassword(const QString& oldPassword, const QString& newPassword)
{
    ORV_INVOKE("changePassword", Qt::QueuedConnection, Q_ARG(const QString&, oldPassword),
               Q_ARG(const QString&, newPassword));
}

void BackendCommunicator::logout()
{
    ORV_INVOKE("logout", Qt::QueuedConnection);
}

void BackendCommunicator::getUserDevices()
{
    ORV_INVOKE("getUserDevices", Qt::QueuedConnection);
}

void BackendCommunicator::getUserSpace()
{
    ORV_INVOKE("getUserSpace", Qt::QueuedConnection);
}

void BackendCommunicator::registerDevice(const QString& deviceName)
{
    ORV_INVOKE("registerDevice", Qt::QueuedConnection, Q_ARG(const QString&, deviceName));
}

void BackendCommunicator::backupGetSnapshotDates(const QString& deviceId, uint pageSize, const QString& token)
{
    // Q_ARG passes the type's written name to the look-up, so quint32 is spelled out although the
    // parameter is a uint, the same type under another name.
    ORV_INVOKE("backupGetSnapshotDates", Qt::QueuedConnection, Q_ARG(const QString&, deviceId),
               Q_ARG(quint32, pageSize), Q_ARG(const QString&, token));
}

void BackendCommunicator::backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts)
{
    ORV_INVOKE("backupAddShortcuts", Qt::QueuedConnection, Q_ARG(const QString&, deviceId),
               Q_ARG(const BackupShortcutDataList&, shortcuts));
}

void BackendCommunicator::backupGetShortcuts(const QString& deviceId)
{
    ORV_INVOKE("backupGetShortcuts", Qt::QueuedConnection, Q_ARG(const QString&, deviceId));
}

void BackendCommunicator::backupGetDirStruct(const QString& deviceId, uint snapshotDate, uint pageSize,
                                             const QString& token)
{
    ORV_INVOKE("backupGetDirStruct", Qt::QueuedConnection, Q_ARG(const QString&, deviceId),
               Q_ARG(quint32, snapshotDate), Q_ARG(quint32, pageSize), Q_ARG(const QString&, token));
}

void BackendCommunicator::backupGetFiles(const QString& deviceId, const QString& parentDir, uint snapshotDate,
                                         uint pageSize, const QString& token, int id)
{
    ORV_INVOKE("backupGetFiles", Qt::QueuedConnection, Q_ARG(const QString&, deviceId),
               Q_ARG(const QString&, parentDir), Q_ARG(quint32, snapshotDate), Q_ARG(quint32, pageSize),
               Q_ARG(const QString&, token), Q_ARG(int, id));
}

void BackendCommunicator::backupFileVersions(const QString& deviceId, const QString& absFileName,
                                             const QString& token, uint pageSize)
{
    ORV_INVOKE("backupFileVersions", Qt::QueuedConnection, Q_ARG(const QString&, deviceId),
               Q_ARG(const QString&, absFileName), Q_ARG(const QString&, token), Q_ARG(quint32, pageSize));
}

void BackendCommunicator::searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id)
{
    ORV_INVOKE("searchInBackupAndDrive", Qt::QueuedConnection, Q_ARG(const SearchFileData&, searchFileData),
               Q_ARG(qint64, id));
}

void BackendCommunicator::backupDownloadFile(const QString& deviceId, const QString& absItemName,
                                             uint snapshotDate)
{
    // The generation is taken here, in the caller's order of calls, not when the worker runs.
    const quint64 generation = partListGeneration();
    bool wake = false;
    {
        // One lock covers the append and the flag. Either the worker still finds this entry before
        // it gives up the flag, or this call sees the flag cleared and wakes it; with separate
        // locks an entry could be left lying.
        QMutexLocker lock(&m_handedLock);
        m_handed.append({deviceId, absItemName, snapshotDate, generation});
        // The old value decides: of three calls made before the worker runs, the first reads false
        // and wakes it, the other two read true and only append.
        wake = !std::exchange(m_workerTakesHanded, true);
    }
    // Done outside the lock: on the back-end thread post() runs the worker's method at once, and
    // takeHandedPartLists needs the same mutex.
    if (wake)
        post([worker = m_worker] { worker->sendHandedPartLists(); });
}

// Moves the waiting calls into the given list, or returns false when there are none. The worker
// has to ask again until it gets false: only that clears the flag, and while it is set new calls
// are appended without a wake-up.
bool BackendCommunicator::takeHandedPartLists(QList<BackendCommunicatorWorker::PartListCall>& calls)
{
    QMutexLocker lock(&m_handedLock);
    if (m_handed.isEmpty()) {
        m_workerTakesHanded = false;
        return false;
    }
    // An empty target takes the whole list by a swap, without copying entries. Otherwise the new
    // calls go behind those already there, which keeps the order in which they were made; both
    // ways leave m_handed empty.
    if (calls.isEmpty())
        calls.swap(m_handed);
    else
        calls.append(std::exchange(m_handed, {}));
    return true;
}

void BackendCommunicator::dropPartListAnswers()
{
    // With the lock held, the number cannot advance while another holder compares a generation and
    // acts on it. If it stood at 4, calls recorded so far carry 4 and later ones 5, which tells
    // their answers apart.
    QMutexLocker lock(&m_partListLock);
    m_partListGeneration.fetchAndAddOrdered(1);
}

void BackendCommunicator::fileGroupsExtensions()
{
    ORV_INVOKE("fileGroupsExtensions", Qt::QueuedConnection);
}

void BackendCommunicator::backupSnapshotStart(qulonglong filesSize)
{
    ORV_INVOKE("backupSnapshotStart", Qt::QueuedConnection, Q_ARG(quint64, filesSize));
}

void BackendCommunicator::backupSnapshotComplete()
{
    ORV_INVOKE("backupSnapshotComplete", Qt::QueuedConnection);
}

void BackendCommunicator::backupBeginUpload(const QList<BackupFileData*>& fileList)
{
    // The capture copies the list but not the BackupFileData objects it points to, so these must
    // stay alive until the worker has used them.
    post([worker = m_worker, fileList] { worker->backupBeginUpload(fileList); });
}

void BackendCommunicator::backupAskUploadParams(const SnapshotJobList& jobsList)
{
    post([worker = m_worker, jobsList] { worker->backupAskUploadParams(jobsList); });
}

void BackendCommunicator::backupGetUploadUrls(const SnapshotUrlDataList& urlsList)
{
    post([worker = m_worker, urlsList] { worker->backupGetUploadUrls(urlsList); });
}

void BackendCommunicator::prepareUploadUrls(const SnapshotUrlDataList& urlsList)
{
    post([worker = m_worker, urlsList] { worker->prepareUploadUrls(urlsList); });
}

void BackendCommunicator::backupCompleteUpload(const SnapshotJobList& jobsList)
{
    // On the back-end thread the worker has already acted when this returns, so a caller there
    // must record its jobs before the call, not after it.
    post([worker = m_worker, jobsList] { worker->backupCompleteUpload(jobsList); });
}

void BackendCommunicator::deleteDirectory(const QString& dirPath, const QString& deviceId, uint snapshotDate,
                                          const QString& token)
{
    ORV_INVOKE("deleteDirectory", Qt::QueuedConnection, Q_ARG(const QString&, dirPath),
               Q_ARG(const QString&, deviceId), Q_ARG(quint32, snapshotDate), Q_ARG(const QString&, token));
}

void BackendCommunicator::deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles, const QString& deviceId,
                                             uint snapshotDate)
{
    ORV_INVOKE("deleteBatchOfFiles", Qt::QueuedConnection, Q_ARG(const DeleteBatchOfFilesDataList&, listOfFiles),
               Q_ARG(const QString&, deviceId), Q_ARG(quint32, snapshotDate));
}

void BackendCommunicator::supportCreateTicket(uint problemTypeId, const QString& subject, const QString& message,
                                              const QString& status)
{
    ORV_INVOKE("supportCreateTicket", Qt::QueuedConnection, Q_ARG(quint32, problemTypeId),
               Q_ARG(const QString&, subject), Q_ARG(const QString&, message), Q_ARG(const QString&, status));
}

void BackendCommunicator::supportGetTicketProblemTypes()
{
    ORV_INVOKE("supportGetTicketProblemTypes", Qt::QueuedConnection);
}

void BackendCommunicator::supportGetTickets(uint date)
{
    ORV_INVOKE("supportGetTickets", Qt::QueuedConnection, Q_ARG(quint32, date));
}

void BackendCommunicator::supportMarkAsRead(const QSet<qint32>& messageIds)
{
    ORV_INVOKE("supportMarkAsRead", Qt::QueuedConnection, Q_ARG(const QSet< qint32 >&, messageIds));
}

void BackendCommunicator::supportReplyToTicket(uint ticketId, const QString& subject, const QString& message)
{
    ORV_INVOKE("supportReplyToTicket", Qt::QueuedConnection, Q_ARG(quint32, ticketId),
               Q_ARG(const QString&, subject), Q_ARG(const QString&, message));
}

void BackendCommunicator::backendSettings()
{
    ORV_INVOKE("backendSettings", Qt::QueuedConnection);
}

void BackendCommunicator::setAccessId(const QString& accessId)
{
    // Queued like the requests, so it takes its place between those made before and after it on
    // the same thread.
    ORV_INVOKE("setAccessId", Qt::QueuedConnection, Q_ARG(const QString&, accessId));
}

void BackendCommunicator::proxySettings(const IOrvHttpProxy& proxy)
{
    // The copy made for the queue has the declared type IOrvHttpProxy, so anything a derived class
    // added would not travel with it.
    ORV_INVOKE("proxySettings", Qt::QueuedConnection, Q_ARG(const IOrvHttpProxy&, proxy));
}

void BackendCommunicator::resetProxySettings()
{
    ORV_INVOKE("resetProxySettings", Qt::QueuedConnection);
}

void BackendCommunicator::reset()
{
    // Returns before the reset has happened; calls queued afterwards from the same thread run
    // after it.
    ORV_INVOKE("reset", Qt::QueuedConnection);
}

void BackendCommunicator::sendRequest(IOrvHttpRequest* request)
{
    // Only the pointer travels, so the request must stay alive, and should be left unchanged,
    // until the worker has received it.
    ORV_INVOKE("sendRequest", Qt::QueuedConnection, Q_ARG(IOrvHttpRequest*, request));
}

#undef ORV_INVOKE
