#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"
#include "backup/snapshoturldata.h"
#include "communication/backendcommunicatorworker.h"
#include "httpmodule/iorvhttpproxy.h"
#include "httpmodule/iorvhttprequest.h"
#include "ipc/ipcmessagetypes.h"

class OrvWorkerThread;

// The service's face of the back-end client. Owns the back-end thread and the session worker on
// it; every method only queues the worker slot of the same name and returns at once (the upload
// calls, begin to complete, made on the back-end thread itself run the slot within the call),
// and every result comes back as the matching response signal, emitted on the back-end thread
// (receivers on other threads get it queued). Callable from any thread.
// Lists of pointers (QList<BackupFileData*>, SnapshotJobList) are read on the back-end thread
// when the request is built: the caller keeps the records alive until the response arrives.
class BackendCommunicator : public QObject
{
    Q_OBJECT
public:
    static constexpr unsigned long STOP_TIMEOUT_MS = 60000;

    explicit BackendCommunicator(const BackendSessionTimings& timings = BackendSessionTimings());
    // Stops the thread (60 s at most). Requests in flight or queued are not answered.
    ~BackendCommunicator() override;

    // The back-end thread, running from construction to destruction.
    QThread* workerThread() const;

    // Part-list answers carry nothing that ties them to their request. Each request belongs to
    // the generation current when it was handed in; only answers of the current one are given.
    quint64 partListGeneration() const { return m_partListGeneration.loadAcquire(); }
    // Held by the worker while it checks an answer's generation and emits it.
    QRecursiveMutex* partListLock() { return &m_partListLock; }
    // For the worker, when no part list is out: moves the ones handed over into calls; false
    // when there were none, and the next one handed over wakes the worker.
    bool takeHandedPartLists(QList<BackendCommunicatorWorker::PartListCall>& calls);

public slots:
    void login(const QString& email, const QString& password);
    void login(const QString& authToken);
    void signUp(const QString& email, const QString& password, const QString& locale);
    void changePassword(const QString& oldPassword, const QString& newPassword);
    void logout();
    void getUserDevices();
    void getUserSpace();
    void registerDevice(const QString& deviceName);
    void backupGetSnapshotDates(const QString& deviceId, uint pageSize, const QString& token);
    void backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts);
    void backupGetShortcuts(const QString& deviceId);
    void backupGetDirStruct(const QString& deviceId, uint snapshotDate, uint pageSize, const QString& token);
    void backupGetFiles(const QString& deviceId, const QString& parentDir, uint snapshotDate, uint pageSize,
                        const QString& token, int id);
    void backupFileVersions(const QString& deviceId, const QString& absFileName, const QString& token,
                            uint pageSize);
    void searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id);
    void backupDownloadFile(const QString& deviceId, const QString& absItemName, uint snapshotDate);
    // The part lists asked for so far are not wanted any more (their restore has ended): the
    // ones still queued are not sent and no answer of theirs is given from now on, so a later
    // caller never takes one for its own.
    void dropPartListAnswers();
    void fileGroupsExtensions();
    void backupSnapshotStart(qulonglong filesSize);
    void backupSnapshotComplete();
    void backupBeginUpload(const QList<BackupFileData*>& fileList);
    void backupAskUploadParams(const SnapshotJobList& jobsList);
    void backupGetUploadUrls(const SnapshotUrlDataList& urlsList);
    // The next pass's request built ahead (see BackendCommunicatorWorker::prepareUploadUrls).
    void prepareUploadUrls(const SnapshotUrlDataList& urlsList);
    void backupCompleteUpload(const SnapshotJobList& jobsList);
    void deleteDirectory(const QString& dirPath, const QString& deviceId, uint snapshotDate, const QString& token);
    void deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles, const QString& deviceId,
                            uint snapshotDate);
    void supportCreateTicket(uint problemTypeId, const QString& subject, const QString& message,
                             const QString& status);
    void supportGetTicketProblemTypes();
    void supportGetTickets(uint date);
    void supportMarkAsRead(const QSet<qint32>& messageIds);
    void supportReplyToTicket(uint ticketId, const QString& subject, const QString& message);
    void backendSettings();

    void setAccessId(const QString& accessId);
    void proxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();
    void reset();
    // Hands an already built request to the session gate; the worker owns it from here.
    void sendRequest(IOrvHttpRequest* request);

signals:
    void loginResponse(uint error, QByteArray response);
    void signUpResponse(uint error, QByteArray response);
    void changePasswordResponse(uint error, QByteArray response);
    void logoutResponse(uint error, QByteArray response);
    void userDevicesResponse(uint error, QByteArray response);
    void userSpaceResponse(uint error, QByteArray response);
    void registerDeviceResponse(uint error, QByteArray response);
    void backupGetSnapshotDatesResponse(uint error, QByteArray response);
    void backupAddShortcutsResponse(uint error, QByteArray response);
    void backupGetShortcutsResponse(uint error, QByteArray response);
    void backupDirStructResponse(uint error, QByteArray response);
    void backupGetFilesResponse(uint error, QByteArray response, int id);
    void backupFileVersionsResponse(uint error, QByteArray response);
    void searchInBackupAndDriveResponse(uint error, QByteArray response, qlonglong id);
    void backupDownloadFileResponse(uint error, QByteArray response);
    void backupSnapshotStartResponse(uint error, QByteArray response);
    void backupSnapshotCompleteResponse(uint error, QByteArray response);
    void backupBeginUploadResponse(uint error, QByteArray response);
    void backupUploadParamsResponse(uint error, QByteArray response);
    void backupUploadUrlsResponse(uint error, QByteArray response);
    void backupCompleteUploadResponse(uint error, QByteArray response);
    void fileGroupsExtensionsResponse(uint error, QByteArray response);
    void deleteDirectoryResponse(uint error, QByteArray response);
    void deleteBatchOfFilesResponse(uint error, QByteArray response);
    void supportCreateTicketResponse(uint error, QByteArray response);
    void supportGetTicketProblemTypesResponse(uint error, QByteArray response);
    void supportGetTicketsResponse(uint error, QByteArray response);
    void supportMarkAsReadResponse(uint error, QByteArray response);
    void supportReplyToTicketResponse(uint error, QByteArray response);
    void backendSettingsResponse(uint error, QByteArray response);
    void profileUpdate();
    void noConnection();
    void authenticationError();

private:
    template <typename Call>
    void post(Call call);

    OrvWorkerThread* m_thread;
    BackendCommunicatorWorker* m_worker;
    QAtomicInteger<quint64> m_partListGeneration{0};
    QRecursiveMutex m_partListLock;
    // Part lists asked for and not yet taken by the worker. While one is out (or the worker was
    // woken for them) it takes them as that one's answer comes: asking wakes no thread then.
    QMutex m_handedLock;
    QList<BackendCommunicatorWorker::PartListCall> m_handed;
    bool m_workerTakesHanded = false;
};
