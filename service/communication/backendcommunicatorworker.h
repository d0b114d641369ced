#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"
#include "backup/snapshoturldata.h"
#include "httpmodule/iorvhttpproxy.h"
#include "httpmodule/iorvhttprequest.h"
#include "ipc/ipcmessagetypes.h"

class BackendCommunicator;
class IOrvHttp;
class OrvBackendRequestCreator;
class QTimer;

// Timings of the session worker; parameters only so that tests can shorten them.
struct BackendSessionTimings
{
    int maintenanceIntervalMs = 100;     // session tick
    qint64 pingIntervalMs = 60000;       // keep-alive after this long without a handled reply
    int httpCheckIntervalMs = 15000;     // HTTP layer's look at stalled replies
    qint64 httpReplyTimeoutMs = 300000;  // HTTP layer's reply time-out
    // A request still unanswered this long after its first send is answered as timed out,
    // resends left or not, so a back end that never answers ends the caller's work with an
    // error. The calls of one backup share it: once one of them ran out of it, the others and
    // any later one of that backup are answered so at once (the backup ends within one
    // deadline, not one per call).
    qint64 requestDeadlineMs = 900000;

    // The defaults, each of the last three replaced by a positive whole number of ms under
    // "backend/reply_check_ms", "backend/reply_timeout_ms" and "backend/request_deadline_ms"
    // of the installation's settings (or their environment variables).
    static BackendSessionTimings configured();
};

// The service's one client of the back end. Lives on the back-end thread: builds each request,
// passes it through the session gate (send, hold or refuse), keeps the session token, pings,
// logs in again with the stored authorisation value and resends what failed meanwhile, and
// answers every operation with exactly one response signal (application code, raw reply body).
class BackendCommunicatorWorker : public QObject
{
    Q_OBJECT
public:
    enum SessionState : quint8 { LoggedIn = 0, ReloginWanted = 1, ReloginInProgress = 2, LoggedOut = 3 };

    static constexpr quint8 RELOGIN_ATTEMPTS = 5;
    // Resends of one request before its last reply is reported as it is; time-outs count too.
    static constexpr int MAX_RESENDS = 5;

    // communicator may be null (the signals are then not forwarded).
    explicit BackendCommunicatorWorker(BackendCommunicator* communicator,
                                       const BackendSessionTimings& timings = BackendSessionTimings());
    ~BackendCommunicatorWorker() override;

    // A part list asked for; generation: the communicator's part-list generation at the call.
    struct PartListCall
    {
        QString deviceId;
        QString path;
        quint32 snapshotDate;
        quint64 generation;
        bool operator==(const PartListCall& other) const
        {
            return snapshotDate == other.snapshotDate && generation == other.generation
                   && deviceId == other.deviceId && path == other.path;
        }
    };

    // Read on the worker's own thread only.
    SessionState state() const { return static_cast<SessionState>(m_state); }
    int pendingCount() const { return m_pendingRequests.size(); }
    int inFlightCount() const { return m_inFlight.size(); }

public slots:
    void onThreadStart();
    void onThreadFinish();

    void setAccessId(const QString& accessId);
    void reset();
    void sendRequest(IOrvHttpRequest* request);

    void login(const QString& email, const QString& password);
    void login(const QString& authToken);
    void signUp(const QString& email, const QString& password, const QString& locale);
    void changePassword(const QString& oldPassword, const QString& newPassword);
    void logout();
    void ping();
    void getUserDevices();
    void getUserSpace();
    void registerDevice(const QString& deviceName);
    void backupGetSnapshotDates(const QString& deviceId, quint32 pageSize, const QString& token);
    void backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts);
    void backupGetShortcuts(const QString& deviceId);
    void backupGetDirStruct(const QString& deviceId, quint32 snapshotDate, quint32 pageSize, const QString& token);
    void backupGetFiles(const QString& deviceId, const QString& parentDir, quint32 snapshotDate, quint32 pageSize,
                        const QString& token, int id);
    void backupFileVersions(const QString& deviceId, const QString& absFileName, const QString& token,
                            quint32 pageSize);
    void searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id);
    // generation: the communicator's part-list generation when the call was made.
    void backupDownloadFile(const QString& deviceId, const QString& absItemName, quint32 snapshotDate,
                            quint64 generation = 0);
    // Part lists were handed to the communicator: sends the oldest when none is out, else
    // builds the next one ahead.
    void sendHandedPartLists();
    void fileGroupsExtensions();
    void backupSnapshotStart(quint64 filesSize);
    void backupSnapshotComplete();
    void backupBeginUpload(const QList<BackupFileData*>& fileList);
    void backupAskUploadParams(const SnapshotJobList& jobsList);
    void backupGetUploadUrls(const SnapshotUrlDataList& urlsList);
    // Builds that upload_urls request now, while the pass before it is out; the next
    // backupGetUploadUrls sends it if it asks for exactly that list (else it is dropped).
    void prepareUploadUrls(const SnapshotUrlDataList& urlsList);
    void backupCompleteUpload(const SnapshotJobList& jobsList);
    void deleteDirectory(const QString& dirPath, const QString& deviceId, quint32 snapshotDate, const QString& token);
    void deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles, const QString& deviceId,
                            quint32 snapshotDate);
    void supportCreateTicket(quint32 problemTypeId, const QString& subject, const QString& message,
                             const QString& status);
    void supportGetTicketProblemTypes();
    void supportGetTickets(quint32 date);
    void supportMarkAsRead(const QSet<qint32>& messageIds);
    void supportReplyToTicket(quint32 ticketId, const QString& subject, const QString& message);
    void backendSettings();

    void proxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();

    void onMaintenanceTimeout();
    void onRequestFinished(IOrvHttpRequest* request);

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
    void connectToCommunicator();
    void sendNow(IOrvHttpRequest* request);
    void disposeRequest(IOrvHttpRequest* request);
    // bodyCode: what checkSuccessBody gave for this reply's body, when already read (else -1).
    void emitResponse(IOrvHttpRequest* request, qint64 bodyCode = -1);
    void emitErrorResponse(IOrvHttpRequest* request);
    void refuseQueue();
    void giveUpRelogin(bool authenticationFailed);
    void resendRequests();
    void takeSessionToken(const IOrvHttpRequest* request);
    void takeAuthToken(const IOrvHttpRequest* request);
    static bool hasConnectionIssues(uint error);
    static uint mapAppErrorCode(uint status, const QByteArray& body, ushort error);
    bool requeueForResend(IOrvHttpRequest* request);
    // Answers the requests that ran out of their deadline, and every outstanding call of a
    // backup once one of its calls did.
    void expireOverdue();
    // A request not sent (any more) answered as timed out.
    void answerTimedOut(IOrvHttpRequest* request);
    bool overdue(IOrvHttpRequest* request, qint64 now) const;
    static bool isProfileUpdate(const QVariant& value);
    // Sends the oldest part list asked for; called when none is out (its answer came or was given).
    void sendNextPartList();
    // A request built ahead, with the session it was built with.
    struct PreparedRequest
    {
        IOrvHttpRequest* built = nullptr; // owned
        QString accessId;
        QString sessionToken;
    };
    void prepare(PreparedRequest& prepared, IOrvHttpRequest* request) const;
    // The built request given the session of this moment, as one built now would have; the
    // caller owns it.
    IOrvHttpRequest* takeCurrentSession(PreparedRequest& prepared) const;
    static void dropPrepared(PreparedRequest& prepared);
    // Not dropped by the communicator since it was asked for (true without a communicator).
    bool isCurrentPartList(quint64 generation) const;
    void emitPartList(quint64 generation, uint code, const QByteArray& response);
    // Sends the next part list, then hands on this answer and any given meanwhile, in order.
    void answerPartList(const IOrvHttpRequest* request, uint code, const QByteArray& response);

    BackendCommunicator* m_communicator;
    IOrvHttp* m_http = nullptr;
    quint8 m_state = LoggedOut;
    OrvBackendRequestCreator* m_requestCreator = nullptr;
    QList<IOrvHttpRequest*> m_pendingRequests;
    QString m_previousSessionToken;
    QString m_sessionToken;
    QString m_accessId;
    QString m_authToken;
    QTimer* m_maintenanceTimer = nullptr;
    qint64 m_nextPingTime = 0;
    quint8 m_reloginAttemptsLeft = RELOGIN_ATTEMPTS;

    BackendSessionTimings m_timings;
    // Requests handed to the HTTP layer and not back yet; deleted unanswered at thread end.
    QSet<IOrvHttpRequest*> m_inFlight;
    // The worker's own token logins, which are never reported.
    QSet<IOrvHttpRequest*> m_tokenLogins;
    // How often each held request was sent again.
    QHash<IOrvHttpRequest*, int> m_resendCounts;
    // When each request first went out (ms since the epoch), for its deadline.
    QHash<IOrvHttpRequest*, qint64> m_firstSent;
    // A call of the current backup ran out of its deadline; until the next snapshot start, the
    // backup's calls are answered as timed out without going out.
    bool m_backupStalled = false;
    // Part lists go out one at a time; the ones asked for meanwhile wait here and leave as the
    // answer before them comes, without a trip through the caller's thread. The oldest is built
    // ahead while the one before it is out and given the session of the moment it leaves.
    void dropPartListCalls();
    void preparePartList();
    QList<PartListCall> m_partListCalls;
    PartListCall m_preparedCall{};
    PreparedRequest m_preparedPartList;
    bool m_partListOut = false;
    struct PartListAnswer
    {
        quint64 generation;
        uint code;
        QByteArray response;
    };
    // Answers not handed on yet, oldest first; filled while answerPartList runs.
    QList<PartListAnswer> m_partListAnswers;
    // The next upload pass's request, built ahead.
    SnapshotUrlDataList m_preparedUrlsList;
    PreparedRequest m_preparedUrls;
    bool m_answeringPartLists = false;
    bool m_partListAnswered = false;
};
