#include "communication/backendcommunicatorworker.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QTimer>
#include <QVariantMap>
#include <QtDebug>

#include <limits>
#include <utility>

#include "communication/apperrorcodes.h"
#include "communication/backendcommunicator.h"
#include "communication/backendrequestid.h"
#include "communication/orvbackendrequestcreator.h"
#include "communication/orvhttpconstants.h"
#include "coresettings.h"
#include "httpmodule/implqt/orvhttpqt.h"
#include "orvconstants.h"
#include "communication/backendreplyreader.h"
#include "utils/utils.h"

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The calls a backup makes after its snapshot start, which share one deadline.
bool isBackupJobCall(quint16 id)
{
    return id == BackendRequestId::BackupSnapshotComplete || id == BackendRequestId::BackupBeginUpload
        || id == BackendRequestId::BackupUploadParams || id == BackendRequestId::BackupUploadUrls
        || id == BackendRequestId::BackupCompleteUpload;
}

qint64 positiveSetting(const char* key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = CoreSettings::value(QString::fromLatin1(key)).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

// A login or password-change reply that came back with 200 carries the account token: keep
// its body out of the log even when the transfer itself failed. Any other body may be anything
// a hostile peer sent: only its size and its first bytes, escaped.
QString loggableBody(const IOrvHttpRequest* request)
{
    const quint16 id = request->getId();
    if ((id == BackendRequestId::Login || id == BackendRequestId::ChangePassword) && request->getStatusCode() == 200)
        return QStringLiteral("<not logged>");
    return Utils::loggableBody(request->getResponse());
}

} // namespace

BackendSessionTimings BackendSessionTimings::configured()
{
    BackendSessionTimings timings;
    timings.httpCheckIntervalMs = int(qMin<qint64>(positiveSetting("backend/reply_check_ms", timings.httpCheckIntervalMs),
                                                   std::numeric_limits<int>::max()));
    timings.httpReplyTimeoutMs = positiveSetting("backend/reply_timeout_ms", timings.httpReplyTimeoutMs);
    timings.requestDeadlineMs = positiveSetting("backend/request_deadline_ms", timings.requestDeadlineMs);
    return timings;
}

BackendCommunicatorWorker::BackendCommunicatorWorker(BackendCommunicator* communicator,
                                                     const BackendSessionTimings& timings)
    : QObject(nullptr), m_communicator(communicator), m_timings(timings)
{
}

BackendCommunicatorWorker::~BackendCommunicatorWorker()
{
    // Normally done as the thread ends; covers a worker that was used without one.
    if (m_http || m_requestCreator || !m_pendingRequests.isEmpty() || !m_partListCalls.isEmpty() || m_preparedUrls.built
        || m_preparedPartList.built)
        onThreadFinish();
}

void BackendCommunicatorWorker::onThreadStart()
{
    m_http = new OrvHttpQt(nullptr, m_timings.httpCheckIntervalMs, m_timings.httpReplyTimeoutMs);
    m_requestCreator = new OrvBackendRequestCreator();
    m_requestCreator->m_accessId = m_accessId;
    m_requestCreator->m_sessionToken = m_sessionToken;
    m_maintenanceTimer = new QTimer();
    m_maintenanceTimer->setInterval(m_timings.maintenanceIntervalMs);
    m_nextPingTime = nowMs() + m_timings.pingIntervalMs;

    connect(m_http, &IOrvHttp::requestFinished, this, &BackendCommunicatorWorker::onRequestFinished,
            Qt::DirectConnection);
    connect(m_maintenanceTimer, &QTimer::timeout, this, &BackendCommunicatorWorker::onMaintenanceTimeout,
            Qt::DirectConnection);
    connectToCommunicator();
    m_maintenanceTimer->start();
}

void BackendCommunicatorWorker::onThreadFinish()
{
    m_accessId.clear();
    reset();
    if (m_maintenanceTimer) {
        m_maintenanceTimer->stop();
        delete m_maintenanceTimer;
        m_maintenanceTimer = nullptr;
    }
    delete m_requestCreator;
    m_requestCreator = nullptr;
    // Replies still open die with the HTTP layer without being reported.
    delete m_http;
    m_http = nullptr;

    // Nobody is left to answer: requests in flight and in the queue go unanswered.
    const QSet<IOrvHttpRequest*> inFlight = m_inFlight;
    for (IOrvHttpRequest* request : inFlight)
        disposeRequest(request);
    while (!m_pendingRequests.isEmpty())
        disposeRequest(m_pendingRequests.takeFirst());
    dropPartListCalls();
    dropPrepared(m_preparedUrls);
    m_partListOut = false;
    m_inFlight.clear();
    m_tokenLogins.clear();
    m_resendCounts.clear();
    m_firstSent.clear();
}

void BackendCommunicatorWorker::connectToCommunicator()
{
    if (!m_communicator)
        return;
#define ORV_FORWARD(name)                                                                                     \
    connect(this, &BackendCommunicatorWorker::name, m_communicator, &BackendCommunicator::name,              \
            Qt::DirectConnection)
    ORV_FORWARD(loginResponse);
    ORV_FORWARD(signUpResponse);
    ORV_FORWARD(changePasswordResponse);
    ORV_FORWARD(logoutResponse);
    ORV_FORWARD(userDevicesResponse);
    ORV_FORWARD(userSpaceResponse);
    ORV_FORWARD(registerDeviceResponse);
    ORV_FORWARD(backupGetSnapshotDatesResponse);
    ORV_FORWARD(backupAddShortcutsResponse);
    ORV_FORWARD(backupGetShortcutsResponse);
    ORV_FORWARD(backupDirStructResponse);
    ORV_FORWARD(backupGetFilesResponse);
    ORV_FORWARD(backupFileVersionsResponse);
    ORV_FORWARD(searchInBackupAndDriveResponse);
    ORV_FORWARD(backupDownloadFileResponse);
    ORV_FORWARD(backupSnapshotStartResponse);
    ORV_FORWARD(backupSnapshotCompleteResponse);
    ORV_FORWARD(backupBeginUploadResponse);
    ORV_FORWARD(backupUploadParamsResponse);
    ORV_FORWARD(backupUploadUrlsResponse);
    ORV_FORWARD(backupCompleteUploadResponse);
    ORV_FORWARD(fileGroupsExtensionsResponse);
    ORV_FORWARD(deleteDirectoryResponse);
    ORV_FORWARD(deleteBatchOfFilesResponse);
    ORV_FORWARD(supportCreateTicketResponse);
    ORV_FORWARD(supportGetTicketProblemTypesResponse);
    ORV_FORWARD(supportGetTicketsResponse);
    ORV_FORWARD(supportMarkAsReadResponse);
    ORV_FORWARD(supportReplyToTicketResponse);
    ORV_FORWARD(backendSettingsResponse);
    ORV_FORWARD(profileUpdate);
    ORV_FORWARD(noConnection);
    ORV_FORWARD(authenticationError);
#undef ORV_FORWARD
}

void BackendCommunicatorWorker::setAccessId(const QString& accessId)
{
    if (accessId == m_accessId)
        return;
    m_accessId = accessId;
    if (m_requestCreator)
        m_requestCreator->m_accessId = accessId;
}

void BackendCommunicatorWorker::reset()
{
    m_sessionToken.clear();
    m_previousSessionToken.clear();
    if (m_requestCreator)
        m_requestCreator->m_sessionToken.clear();
    m_authToken.clear();
    m_backupStalled = false;
}

void BackendCommunicatorWorker::sendRequest(IOrvHttpRequest* request)
{
    if (!request)
        return;
    if (!m_http) {
        qWarning() << "Back-end request before the back-end thread started, Id:" << request->getId();
        delete request;
        return;
    }
    const quint16 id = request->getId();
    if (id == BackendRequestId::BackupSnapshotStart) {
        m_backupStalled = false; // a new backup, with a deadline of its own
    } else if (m_backupStalled && isBackupJobCall(id)) {
        qWarning() << "Id:" << id << "not sent: an earlier call of this backup got no answer in time";
        answerTimedOut(request);
        return;
    }
    switch (m_state) {
    case LoggedIn:
        sendNow(request);
        break;
    case ReloginWanted:
    case ReloginInProgress:
        // A caller's own sign-up or login cannot wait for the re-login: it may be what ends it.
        if (id == BackendRequestId::SignUp || id == BackendRequestId::Login)
            sendNow(request);
        else
            m_pendingRequests.append(request);
        break;
    default:
        if (id == BackendRequestId::SignUp || id == BackendRequestId::Login || id == BackendRequestId::BackendSettings)
            sendNow(request);
        else if (id == BackendRequestId::Logout)
            m_pendingRequests.append(request);
        else
            emitErrorResponse(request);
        break;
    }
}

void BackendCommunicatorWorker::login(const QString& email, const QString& password)
{
    sendRequest(m_requestCreator->loginRequest(email, password));
}

void BackendCommunicatorWorker::login(const QString& authToken)
{
    sendRequest(m_requestCreator->loginRequest(authToken));
}

void BackendCommunicatorWorker::signUp(const QString& email, const QString& password, const QString& locale)
{
    sendRequest(m_requestCreator->registerRequest(email, password, locale));
}

void BackendCommunicatorWorker::changePassword(const QString& oldPassword, const QString& newPassword)
{
    sendRequest(m_requestCreator->changePasswordRequest(oldPassword, newPassword));
}

void BackendCommunicatorWorker::logout()
{
    sendRequest(m_requestCreator->logoutRequest());
    reset();
    m_state = LoggedOut;
}

void BackendCommunicatorWorker::ping()
{
    sendRequest(m_requestCreator->pingRequest());
}

void BackendCommunicatorWorker::getUserDevices()
{
    sendRequest(m_requestCreator->userDevicesRequest());
}

void BackendCommunicatorWorker::getUserSpace()
{
    sendRequest(m_requestCreator->userSpaceRequest());
}

void BackendCommunicatorWorker::registerDevice(const QString& deviceName)
{
    sendRequest(m_requestCreator->registerDeviceRequest(deviceName));
}

void BackendCommunicatorWorker::backupGetSnapshotDates(const QString& deviceId, quint32 pageSize,
                                                       const QString& token)
{
    sendRequest(m_requestCreator->backupGetSnapshotDatesRequest(deviceId, pageSize, token));
}

void BackendCommunicatorWorker::backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts)
{
    sendRequest(m_requestCreator->backupAddShortcutsRequest(deviceId, shortcuts));
}

void BackendCommunicatorWorker::backupGetShortcuts(const QString& deviceId)
{
    sendRequest(m_requestCreator->backupGetShortcutsRequest(deviceId));
}

void BackendCommunicatorWorker::backupGetDirStruct(const QString& deviceId, quint32 snapshotDate, quint32 pageSize,
                                                   const QString& token)
{
    sendRequest(m_requestCreator->backupDirStructRequest(deviceId, snapshotDate, pageSize, token));
}

void BackendCommunicatorWorker::backupGetFiles(const QString& deviceId, const QString& parentDir,
                                               quint32 snapshotDate, quint32 pageSize, const QString& token, int id)
{
    sendRequest(m_requestCreator->backupGetFilesRequest(deviceId, parentDir, snapshotDate, pageSize, token, id));
}

void BackendCommunicatorWorker::backupFileVersions(const QString& deviceId, const QString& absFileName,
                                                   const QString& token, quint32 pageSize)
{
    sendRequest(m_requestCreator->backupFileVersions(deviceId, absFileName, token, pageSize));
}

void BackendCommunicatorWorker::searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id)
{
    sendRequest(m_requestCreator->searchInBackupAndDriveRequest(searchFileData, id));
}

void BackendCommunicatorWorker::backupDownloadFile(const QString& deviceId, const QString& absItemName,
                                                   quint32 snapshotDate, quint64 generation)
{
    m_partListCalls.append({deviceId, absItemName, snapshotDate, generation});
    if (!m_partListOut)
        sendNextPartList();
}

void BackendCommunicatorWorker::sendHandedPartLists()
{
    if (!m_partListOut)
        sendNextPartList();
    else
        preparePartList();
}

void BackendCommunicatorWorker::dropPartListCalls()
{
    m_partListCalls.clear();
    dropPrepared(m_preparedPartList);
}

void BackendCommunicatorWorker::preparePartList()
{
    // Calls handed over meanwhile are taken now; with none, the next hand-over wakes this thread.
    if (m_partListCalls.isEmpty() && (!m_communicator || !m_communicator->takeHandedPartLists(m_partListCalls)))
        return;
    if (!m_requestCreator)
        return;
    const PartListCall& call = m_partListCalls.first();
    if (m_preparedPartList.built && m_preparedCall == call)
        return;
    dropPrepared(m_preparedPartList);
    if (!isCurrentPartList(call.generation))
        return;
    IOrvHttpRequest* request = m_requestCreator->backupDownloadFileRequest(call.deviceId, call.path, call.snapshotDate);
    request->setUserAttribute(QVariant(qulonglong(call.generation)));
    prepare(m_preparedPartList, request);
    m_preparedCall = call;
}

bool BackendCommunicatorWorker::isCurrentPartList(quint64 generation) const
{
    return !m_communicator || generation == m_communicator->partListGeneration();
}

void BackendCommunicatorWorker::emitPartList(quint64 generation, uint code, const QByteArray& response)
{
    // Checked and emitted under the lock the communicator drops answers under: once a caller
    // dropped them, no answer of its requests is queued to it or to whoever asks next.
    QMutexLocker lock(m_communicator ? m_communicator->partListLock() : nullptr);
    if (isCurrentPartList(generation))
        emit backupDownloadFileResponse(code, response);
}

void BackendCommunicatorWorker::answerPartList(const IOrvHttpRequest* request, uint code, const QByteArray& response)
{
    m_partListAnswers.append({request->getUserAttribute().toULongLong(), code, response});
    // A request refused at once is answered within the send below: its answer waits behind the
    // one that sent it, since the caller matches answers by their order.
    if (m_answeringPartLists) {
        m_partListAnswered = true;
        return;
    }
    m_answeringPartLists = true;
    // The next one goes out first: the back end works on it while this answer is handed on.
    // A receiver on this thread may ask for more as it is handed on, refused at once too.
    do {
        m_partListAnswered = false;
        sendNextPartList();
        if (m_partListAnswered)
            continue;
        while (!m_partListAnswers.isEmpty()) {
            const PartListAnswer answer = m_partListAnswers.takeFirst();
            emitPartList(answer.generation, answer.code, answer.response);
        }
    } while (m_partListAnswered);
    m_answeringPartLists = false;
}

void BackendCommunicatorWorker::sendNextPartList()
{
    m_partListOut = false;
    for (;;) {
        // Calls of a caller that dropped its answers are not sent: nobody waits for them.
        while (!m_partListCalls.isEmpty() && !isCurrentPartList(m_partListCalls.first().generation))
            m_partListCalls.removeFirst();
        if (!m_partListCalls.isEmpty())
            break;
        // None handed over: the communicator wakes this thread for the next one.
        if (!m_communicator || !m_communicator->takeHandedPartLists(m_partListCalls))
            return;
    }
    if (!m_requestCreator || !m_http) {
        qWarning() << "Part list asked for while the back-end thread does not run";
        return;
    }
    const PartListCall call = m_partListCalls.takeFirst();
    // From the answer before it to this send, only the send remains when it was built ahead.
    IOrvHttpRequest* request = nullptr;
    if (m_preparedPartList.built && m_preparedCall == call)
        request = takeCurrentSession(m_preparedPartList);
    dropPrepared(m_preparedPartList);
    if (!request) {
        request = m_requestCreator->backupDownloadFileRequest(call.deviceId, call.path, call.snapshotDate);
        request->setUserAttribute(QVariant(qulonglong(call.generation)));
    }
    // Set first: a request refused at once answers within sendRequest, and that answer sends the next.
    m_partListOut = true;
    sendRequest(request);
    // The next one is built while this one is out, unless this one was answered already.
    if (m_partListOut)
        preparePartList();
}

void BackendCommunicatorWorker::fileGroupsExtensions()
{
    sendRequest(m_requestCreator->fileGroupsExtensionsRequest());
}

void BackendCommunicatorWorker::backupSnapshotStart(quint64 filesSize)
{
    sendRequest(m_requestCreator->backupSnapshotStartRequest(filesSize));
}

void BackendCommunicatorWorker::backupSnapshotComplete()
{
    sendRequest(m_requestCreator->backupSnapshotCompleteRequest());
}

void BackendCommunicatorWorker::backupBeginUpload(const QList<BackupFileData*>& fileList)
{
    sendRequest(m_requestCreator->backupBeginUpload(fileList));
}

void BackendCommunicatorWorker::backupAskUploadParams(const SnapshotJobList& jobsList)
{
    sendRequest(m_requestCreator->backupUploadParams(jobsList));
}

void BackendCommunicatorWorker::prepare(PreparedRequest& prepared, IOrvHttpRequest* request) const
{
    dropPrepared(prepared);
    prepared.built = request;
    prepared.accessId = m_requestCreator->m_accessId;
    prepared.sessionToken = m_requestCreator->m_sessionToken;
}

IOrvHttpRequest* BackendCommunicatorWorker::takeCurrentSession(PreparedRequest& prepared) const
{
    IOrvHttpRequest* request = std::exchange(prepared.built, nullptr);
    if (!request)
        return nullptr;
    if (prepared.accessId != m_requestCreator->m_accessId)
        request->setHeader(orv_http::HEAD_ACCESS_ID, m_requestCreator->m_accessId);
    if (prepared.sessionToken != m_requestCreator->m_sessionToken && request->getHeaders().contains(orv_http::HEAD_SESSION_ID))
        request->setHeader(orv_http::HEAD_SESSION_ID, m_requestCreator->m_sessionToken);
    return request;
}

void BackendCommunicatorWorker::dropPrepared(PreparedRequest& prepared)
{
    delete prepared.built;
    prepared = PreparedRequest();
}

void BackendCommunicatorWorker::backupGetUploadUrls(const SnapshotUrlDataList& urlsList)
{
    // From the last part's answer to this send, only the send remains when it was built ahead.
    IOrvHttpRequest* request = nullptr;
    if (m_preparedUrls.built && m_preparedUrlsList == urlsList)
        request = takeCurrentSession(m_preparedUrls);
    dropPrepared(m_preparedUrls);
    m_preparedUrlsList.clear();
    sendRequest(request ? request : m_requestCreator->backupUploadUrls(urlsList));
}

void BackendCommunicatorWorker::prepareUploadUrls(const SnapshotUrlDataList& urlsList)
{
    dropPrepared(m_preparedUrls);
    m_preparedUrlsList.clear();
    if (!m_requestCreator || urlsList.isEmpty())
        return;
    m_preparedUrlsList = urlsList;
    prepare(m_preparedUrls, m_requestCreator->backupUploadUrls(urlsList));
}

void BackendCommunicatorWorker::backupCompleteUpload(const SnapshotJobList& jobsList)
{
    sendRequest(m_requestCreator->backupCompleteUpload(jobsList));
}

void BackendCommunicatorWorker::deleteDirectory(const QString& dirPath, const QString& deviceId,
                                                quint32 snapshotDate, const QString& token)
{
    sendRequest(m_requestCreator->deleteDirectory(dirPath, deviceId, snapshotDate, token));
}

void BackendCommunicatorWorker::deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles,
                                                   const QString& deviceId, quint32 snapshotDate)
{
    sendRequest(m_requestCreator->deleteBatchOfFiles(listOfFiles, deviceId, snapshotDate));
}

void BackendCommunicatorWorker::supportCreateTicket(quint32 problemTypeId, const QString& subject,
                                                    const QString& message, const QString& status)
{
    sendRequest(m_requestCreator->supportCreateTicket(problemTypeId, subject, message, status));
}

void BackendCommunicatorWorker::supportGetTicketProblemTypes()
{
    sendRequest(m_requestCreator->supportGetTicketProblemTypes());
}

void BackendCommunicatorWorker::supportGetTickets(quint32 date)
{
    sendRequest(m_requestCreator->supportGetTickets(date));
}

void BackendCommunicatorWorker::supportMarkAsRead(const QSet<qint32>& messageIds)
{
    sendRequest(m_requestCreator->supportMarkAsRead(messageIds));
}

void BackendCommunicatorWorker::supportReplyToTicket(quint32 ticketId, const QString& subject,
                                                     const QString& message)
{
    sendRequest(m_requestCreator->supportReplyToTicket(ticketId, subject, message));
}

void BackendCommunicatorWorker::backendSettings()
{
    sendRequest(m_requestCreator->backendSettings());
}

void BackendCommunicatorWorker::proxySettings(const IOrvHttpProxy& proxy)
{
    if (m_http)
        m_http->setProxy(proxy);
}

void BackendCommunicatorWorker::resetProxySettings()
{
    IOrvHttpProxy none;
    none.setType(IOrvHttpProxy::NoProxy);
    none.setHostName(QString());
    none.setPort(0);
    none.setUsername(QString());
    none.setPassword(QString());
    if (m_http)
        m_http->setProxy(none);
}

void BackendCommunicatorWorker::onMaintenanceTimeout()
{
    expireOverdue();
    switch (m_state) {
    case LoggedIn:
        if (nowMs() >= m_nextPingTime) {
            ping();
            m_nextPingTime = nowMs() + m_timings.pingIntervalMs;
        }
        break;
    case ReloginWanted:
        if (!m_authToken.isEmpty()) {
            IOrvHttpRequest* request = m_requestCreator->loginRequest(m_authToken);
            m_tokenLogins.insert(request);
            m_state = ReloginInProgress;
            sendNow(request);
        } else {
            m_state = LoggedOut;
            refuseQueue();
        }
        break;
    default:
        break;
    }
}

void BackendCommunicatorWorker::onRequestFinished(IOrvHttpRequest* request)
{
    if (!request || !m_inFlight.remove(request)) {
        qWarning() << "A finished request that was not in flight was ignored";
        return;
    }
    const quint16 status = request->getStatusCode();
    const quint16 error = request->getError();
    const quint16 id = request->getId();
    const bool tokenLogin = m_tokenLogins.remove(request);
    const bool transferFailed = status != 200 || error != HttpRequestError::NoError;
    // A 200 whose body is not what the operation returns (a portal's page) fails like any other
    // reply; its body may be anything, so it is not logged.
    // Read once: the response signal reuses it.
    const qint64 bodyCode = transferFailed ? -1 : qint64(AppErrorCode::checkSuccessBody(id, request->getResponse()));
    const bool malformed = bodyCode > 0;
    const bool failed = transferFailed || malformed;
    if (malformed)
        qWarning() << "Id:" << id << "Status: 200 with a body that is not what the operation returns ("
                   << request->getResponse().size() << "bytes ); answered as failed";

    bool authenticationFailed = false;
    if (transferFailed) {
        qWarning().noquote() << "Id:" << id << "Status:" << status << "Error:" << error
                             << loggableBody(request);
        const bool exempt = id == BackendRequestId::SignUp || id == BackendRequestId::Login
                            || id == BackendRequestId::BackendSettings;
        if (hasConnectionIssues(error)) {
            if (exempt)
                authenticationFailed = status == 401;
            else if (requeueForResend(request))
                return;
        } else if (status == 401) {
            if (exempt || id == BackendRequestId::Logout)
                authenticationFailed = true;
            else if (requeueForResend(request))
                return;
        }
    }

    takeSessionToken(request);
    if (request->getReplyHeaders().contains(orv_http::HEAD_PROFILE_UPDATE)
        && isProfileUpdate(request->getReplyHeader(orv_http::HEAD_PROFILE_UPDATE)))
        emit profileUpdate();
    m_nextPingTime = nowMs() + m_timings.pingIntervalMs;

    switch (id) {
    case BackendRequestId::ChangePassword:
        if (!failed)
            takeAuthToken(request);
        emitResponse(request, bodyCode);
        break;
    case BackendRequestId::Login:
        // The worker's own token logins are not reported; a caller's login always is.
        if (!tokenLogin)
            emitResponse(request, bodyCode);
        if (!failed) {
            takeAuthToken(request);
            m_state = LoggedIn;
            resendRequests();
            m_reloginAttemptsLeft = RELOGIN_ATTEMPTS;
        } else if (tokenLogin && m_state == ReloginInProgress) {
            if (--m_reloginAttemptsLeft == 0)
                giveUpRelogin(authenticationFailed);
            else
                m_state = ReloginWanted;
        }
        break;
    default:
        emitResponse(request, bodyCode);
        break;
    }
    disposeRequest(request);
}

bool BackendCommunicatorWorker::requeueForResend(IOrvHttpRequest* request)
{
    if (m_backupStalled && isBackupJobCall(request->getId()))
        return false;
    // Without a cap a request refused after every successful re-login would loop for ever.
    if (m_resendCounts.value(request) >= MAX_RESENDS) {
        qWarning() << "Id:" << request->getId() << "still failing after" << MAX_RESENDS
                   << "resends; reporting its last reply";
        return false;
    }
    // A hung back end times every try out after the HTTP layer's reply time-out; the caller must
    // not wait for all resends of that.
    const qint64 age = nowMs() - m_firstSent.value(request, nowMs());
    if (age >= m_timings.requestDeadlineMs) {
        qWarning() << "Id:" << request->getId() << "still failing" << age << "ms after it was first sent;"
                   << "reporting its last reply";
        if (isBackupJobCall(request->getId()))
            m_backupStalled = true; // the backup's other calls follow at the next tick
        return false;
    }
    m_pendingRequests.append(request);
    if (m_state == LoggedIn)
        m_state = ReloginWanted;
    return true;
}

bool BackendCommunicatorWorker::overdue(IOrvHttpRequest* request, qint64 now) const
{
    if (m_backupStalled && isBackupJobCall(request->getId()))
        return true;
    const auto sent = m_firstSent.constFind(request);
    return sent != m_firstSent.cend() && now - sent.value() >= m_timings.requestDeadlineMs;
}

void BackendCommunicatorWorker::expireOverdue()
{
    const qint64 now = nowMs();
    if (!m_backupStalled) {
        for (auto it = m_firstSent.cbegin(); it != m_firstSent.cend(); ++it) {
            if (isBackupJobCall(it.key()->getId()) && now - it.value() >= m_timings.requestDeadlineMs) {
                qWarning() << "Id:" << it.key()->getId() << "unanswered" << now - it.value()
                           << "ms after it was first sent; the backup's calls are answered as timed out";
                m_backupStalled = true;
                break;
            }
        }
    }
    // One at a time, looked up afresh: answering one may end others. The worker's own token
    // logins are left to the re-login, which counts its attempts.
    for (;;) {
        IOrvHttpRequest* late = nullptr;
        for (IOrvHttpRequest* request : qAsConst(m_inFlight)) {
            if (!m_tokenLogins.contains(request) && overdue(request, now)) {
                late = request;
                break;
            }
        }
        if (!late)
            break;
        // Comes back through onRequestFinished as timed out; past its deadline it is not resent.
        if (!m_http->abort(late)) {
            qWarning() << "Id:" << late->getId() << "overdue but not found in the HTTP layer";
            m_inFlight.remove(late);
            answerTimedOut(late);
        }
    }
    for (int i = 0; i < m_pendingRequests.size();) {
        IOrvHttpRequest* request = m_pendingRequests.at(i);
        if (!overdue(request, now)) {
            ++i;
            continue;
        }
        m_pendingRequests.removeAt(i);
        answerTimedOut(request);
    }
}

void BackendCommunicatorWorker::answerTimedOut(IOrvHttpRequest* request)
{
    request->setStatusCode(0);
    request->setError(HttpRequestError::Timeout);
    emitResponse(request);
    disposeRequest(request);
}

void BackendCommunicatorWorker::sendNow(IOrvHttpRequest* request)
{
    if (!m_firstSent.contains(request))
        m_firstSent.insert(request, nowMs());
    m_inFlight.insert(request);
    m_http->send(request);
}

void BackendCommunicatorWorker::disposeRequest(IOrvHttpRequest* request)
{
    m_inFlight.remove(request);
    m_tokenLogins.remove(request);
    m_resendCounts.remove(request);
    m_firstSent.remove(request);
    delete request;
}

void BackendCommunicatorWorker::resendRequests()
{
    while (!m_pendingRequests.isEmpty()) {
        IOrvHttpRequest* request = m_pendingRequests.takeFirst();
        // A logout belongs to the session it was made in.
        if (request->getId() != BackendRequestId::Logout)
            request->setHeader(orv_http::HEAD_SESSION_ID, m_sessionToken);
        ++m_resendCounts[request];
        sendNow(request);
    }
}

void BackendCommunicatorWorker::refuseQueue()
{
    while (!m_pendingRequests.isEmpty())
        emitErrorResponse(m_pendingRequests.takeFirst());
}

void BackendCommunicatorWorker::giveUpRelogin(bool authenticationFailed)
{
    refuseQueue();
    if (authenticationFailed)
        emit authenticationError();
    else
        emit noConnection();
    reset();
    m_state = LoggedOut;
    m_reloginAttemptsLeft = RELOGIN_ATTEMPTS;
}

namespace {

// A reply header's bytes, read in place; empty when the reply has none.
QByteArray replyHeaderBytes(const IOrvHttpRequest* request, const QString& name)
{
    const QMap<QString, QVariant>& headers = request->getReplyHeaders();
    const auto it = headers.constFind(name);
    if (it == headers.cend())
        return QByteArray();
    if (it->userType() == QMetaType::QByteArray)
        return *static_cast<const QByteArray*>(it->constData());
    return it->toByteArray();
}

// While the backup thread makes the jobs of a begin_upload answer, the negotiate body of those
// it sends straight to the upload is built from the answer: ids of the accepted files that are
// no delta, in their order.
void prepareUploadParams(OrvBackendRequestCreator* creator, const QByteArray& response)
{
    if (!creator)
        return;
    const QVector<BackendReplyReader::BeginUploadEntry> entries =
        BackendReplyReader::batchEntries<BackendReplyReader::BeginUploadEntry>(response);
    QStringList ids;
    ids.reserve(entries.size());
    for (const BackendReplyReader::BeginUploadEntry& entry : entries) {
        if (entry.code == 0 && !entry.delta)
            ids.append(entry.jobId);
    }
    creator->prepareUploadParams(ids);
}

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (static_cast<uchar>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

void BackendCommunicatorWorker::takeSessionToken(const IOrvHttpRequest* request)
{
    const QByteArray bytes = replyHeaderBytes(request, orv_http::HEAD_SESSION_ID);
    if (bytes.isEmpty())
        return;
    // Nearly every reply carries the token held: ASCII is compared as it is, without making text.
    if (isAscii(bytes)) {
        const QLatin1String ascii(bytes.constData(), bytes.size());
        if (m_sessionToken == ascii || m_previousSessionToken == ascii)
            return;
    }
    const QString token = QString::fromUtf8(bytes);
    // A reply that still carries the previous token does not bring it back.
    if (token.isEmpty() || token == m_sessionToken || token == m_previousSessionToken)
        return;
    m_requestCreator->m_sessionToken = token;
    m_previousSessionToken = m_sessionToken;
    m_sessionToken = token;
}

void BackendCommunicatorWorker::takeAuthToken(const IOrvHttpRequest* request)
{
    const BackendReplyReader::AuthToken token = BackendReplyReader::authToken(request->getResponse());
    // Without a token there is nothing to log in again with; a blank Authorization is no value.
    m_authToken = token.jwt.isEmpty() ? QString() : Utils::formatAuthToken(token.jwt, token.tokenType);
}

void BackendCommunicatorWorker::emitErrorResponse(IOrvHttpRequest* request)
{
    request->clearBody();
    request->setStatusCode(401);
    request->setError(HttpRequestError::NotLoggedIn);
    emitResponse(request);
    disposeRequest(request);
}

void BackendCommunicatorWorker::emitResponse(IOrvHttpRequest* request, qint64 bodyCode)
{
    const quint16 status = request->getStatusCode();
    const quint16 error = request->getError();
    const QByteArray& response = request->getResponse();
    uint code = mapAppErrorCode(status, response, error);
    if (code == AppErrorCode::NoError && status == 200)
        code = bodyCode >= 0 ? uint(bodyCode) : AppErrorCode::checkSuccessBody(request->getId(), response);
    if (code == AppErrorCode::Unknown) {
        qWarning().noquote() << QStringLiteral("ERROR_UNKNOWN when processing request: ")
                                    + QStringLiteral("\r\n status -> ") + QString::number(status)
                                    + QStringLiteral("\r\n body -> ") + loggableBody(request)
                                    + QStringLiteral("\r\n error -> ") + QString::number(error)
                                    + QStringLiteral("\r\n reqID -> ") + QString::number(request->getId());
    }

    switch (request->getId()) {
    case BackendRequestId::SignUp: emit signUpResponse(code, response); break;
    case BackendRequestId::Login: emit loginResponse(code, response); break;
    case BackendRequestId::Logout: emit logoutResponse(code, response); break;
    case BackendRequestId::Ping: break;
    case BackendRequestId::UserSpace: emit userSpaceResponse(code, response); break;
    case BackendRequestId::UserDevices: emit userDevicesResponse(code, response); break;
    case BackendRequestId::RegisterDevice: emit registerDeviceResponse(code, response); break;
    case BackendRequestId::BackupGetSnapshotDates: emit backupGetSnapshotDatesResponse(code, response); break;
    case BackendRequestId::BackupAddShortcuts: emit backupAddShortcutsResponse(code, response); break;
    case BackendRequestId::BackupGetShortcuts: emit backupGetShortcutsResponse(code, response); break;
    case BackendRequestId::BackupDirStruct: emit backupDirStructResponse(code, response); break;
    case BackendRequestId::BackupGetFiles: {
        const QVariant attribute = request->getUserAttribute();
        bool ok = false;
        const int callerId = attribute.isValid() ? attribute.toInt(&ok) : -1;
        emit backupGetFilesResponse(code, response, ok ? callerId : -1);
        break;
    }
    case BackendRequestId::BackupFileVersions: emit backupFileVersionsResponse(code, response); break;
    case BackendRequestId::BackupSnapshotStart: emit backupSnapshotStartResponse(code, response); break;
    case BackendRequestId::BackupSnapshotComplete: emit backupSnapshotCompleteResponse(code, response); break;
    case BackendRequestId::BackupBeginUpload:
        emit backupBeginUploadResponse(code, response);
        if (code == AppErrorCode::NoError)
            prepareUploadParams(m_requestCreator, response);
        break;
    case BackendRequestId::BackupUploadParams: emit backupUploadParamsResponse(code, response); break;
    case BackendRequestId::BackupUploadUrls: emit backupUploadUrlsResponse(code, response); break;
    case BackendRequestId::BackupCompleteUpload: emit backupCompleteUploadResponse(code, response); break;
    case BackendRequestId::SearchInBackupAndDrive: {
        const QVariant attribute = request->getUserAttribute();
        bool ok = false;
        const qlonglong callerId = attribute.isValid() ? attribute.toLongLong(&ok) : -1;
        emit searchInBackupAndDriveResponse(code, response, ok ? callerId : -1);
        break;
    }
    case BackendRequestId::BackupDownloadFile:
        answerPartList(request, code, response);
        break;
    case BackendRequestId::FileGroupsExtensions: emit fileGroupsExtensionsResponse(code, response); break;
    case BackendRequestId::DeleteDirectory: emit deleteDirectoryResponse(code, response); break;
    case BackendRequestId::DeleteBatchOfFiles: emit deleteBatchOfFilesResponse(code, response); break;
    case BackendRequestId::ChangePassword: emit changePasswordResponse(code, response); break;
    case BackendRequestId::SupportCreateTicket: emit supportCreateTicketResponse(code, response); break;
    case BackendRequestId::SupportGetTicketProblemTypes:
        emit supportGetTicketProblemTypesResponse(code, response);
        break;
    case BackendRequestId::SupportGetTickets: emit supportGetTicketsResponse(code, response); break;
    case BackendRequestId::SupportMarkAsRead: emit supportMarkAsReadResponse(code, response); break;
    case BackendRequestId::SupportReplyToTicket: emit supportReplyToTicketResponse(code, response); break;
    case BackendRequestId::BackendSettings: emit backendSettingsResponse(code, response); break;
    default: break;
    }
}

bool BackendCommunicatorWorker::hasConnectionIssues(uint error)
{
    return (error >= 1 && error <= 9) || error == 99 || (error >= 101 && error <= 105) || error == 199
           || error == 499;
}

uint BackendCommunicatorWorker::mapAppErrorCode(uint status, const QByteArray& body, ushort error)
{
    return AppErrorCode::fromReply(status, body, error);
}

bool BackendCommunicatorWorker::isProfileUpdate(const QVariant& value)
{
    const QString text = QString::fromUtf8(value.toByteArray()).trimmed();
    return !text.isEmpty() && text != QLatin1String("0") && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}
