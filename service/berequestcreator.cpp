#include "berequestcreator.h"

#include <limits>

#include "communication/orvhttpconstants.h"
#include "communication/orvrestoperations.h"

namespace service_refactor {

namespace {

using Rest = OrvRestOperations;

// The marker the session manager replaces with its current value.
const QVariant PLACEHOLDER = QVariant(QString());

BERequestPtr newRequest(BackendRequestId::Id id, const QByteArray& body = QByteArray())
{
    const Rest::Operation& operation = Rest::operation(id);
    const QString& base = operation.host == Rest::Host::Secondary ? BERequestCreator::s_secondaryHostUrl
                                                                  : BERequestCreator::s_primaryHostUrl;
    BERequestPtr request(new BERequest(base + operation.path));
    request->type = BERequest::Post;
    request->body = body;
    request->headers.insert(orv_http::HEAD_ACCESS_ID, PLACEHOLDER);
    // Every call but the two logins and the sign-up runs inside a session.
    if (id != BackendRequestId::Login && id != BackendRequestId::SignUp)
        request->headers.insert(orv_http::HEAD_SESSION_ID, PLACEHOLDER);
    if (operation.headers & Rest::ContentType)
        request->headers.insert(orv_http::HEAD_CONTENT_TYPE, orv_http::POST_MEDIA_TYPE);
    request->headers.insert(orv_http::HEAD_USER_AGENT, BERequestCreator::s_userAgent);
    return request;
}

// Seconds since 1970 as 32 bits; an invalid date or one outside that range goes out as all ones.
uint secondsOrAllOnes(const QDateTime& date)
{
    constexpr uint allOnes = std::numeric_limits<uint>::max();
    if (!date.isValid())
        return allOnes;
    const qint64 seconds = date.toSecsSinceEpoch();
    return seconds < 0 || seconds >= qint64(allOnes) ? allOnes : uint(seconds);
}

// Upload lists are numbered from 1.
void appendNumbers(QByteArray& body, const QString& prefix, const QList<unsigned int>& numbers)
{
    for (int k = 0; k < numbers.size(); ++k)
        body += Rest::pair(Rest::listKey(prefix, k + 1), numbers.at(k));
}

// ETags are keyed by their part number, in ascending order.
void appendEtags(QByteArray& body, const QString& prefix, const QMap<unsigned int, QString>& etags)
{
    for (auto it = etags.constBegin(); it != etags.constEnd(); ++it)
        body += Rest::pair(Rest::listKey(prefix, int(it.key())), it.value());
}

} // namespace

QString BERequestCreator::s_primaryHostUrl = OrvRestOperations::hostUrl(OrvRestOperations::Host::Primary);
QString BERequestCreator::s_secondaryHostUrl = OrvRestOperations::hostUrl(OrvRestOperations::Host::Secondary);
QString BERequestCreator::s_userAgent;

void BERequestCreator::setUserAgent(const QString& userAgent)
{
    s_userAgent = userAgent;
}

// ---- account, device and settings

BERequestPtr BERequestCreator::loginRequest(const QString& email, const QString& password)
{
    return newRequest(BackendRequestId::Login, Rest::loginBody(email, password));
}

BERequestPtr BERequestCreator::loginRequest(const QString& authToken)
{
    BERequestPtr request = newRequest(BackendRequestId::Login);
    request->headers.insert(orv_http::HEAD_AUTHORIZATION, authToken);
    return request;
}

BERequestPtr BERequestCreator::registerRequest(const QString& email, const QString& password, const QString& locale)
{
    return newRequest(BackendRequestId::SignUp, Rest::signUpBody(email, password, locale));
}

BERequestPtr BERequestCreator::changePasswordRequest(const QString& oldPassword, const QString& newPassword)
{
    return newRequest(BackendRequestId::ChangePassword, Rest::changePasswordBody(oldPassword, newPassword));
}

BERequestPtr BERequestCreator::logoutRequest()
{
    return newRequest(BackendRequestId::Logout);
}

BERequestPtr BERequestCreator::pingRequest()
{
    return newRequest(BackendRequestId::Ping);
}

BERequestPtr BERequestCreator::userDevicesRequest()
{
    return newRequest(BackendRequestId::UserDevices);
}

BERequestPtr BERequestCreator::userSpaceRequest()
{
    return newRequest(BackendRequestId::UserSpace);
}

BERequestPtr BERequestCreator::registerDeviceRequest(const QString& deviceName)
{
    return newRequest(BackendRequestId::RegisterDevice, Rest::registerDeviceBody(deviceName));
}

BERequestPtr BERequestCreator::fileGroupsExtensionsRequest()
{
    return newRequest(BackendRequestId::FileGroupsExtensions);
}

BERequestPtr BERequestCreator::backendSettingsRequest()
{
    return newRequest(BackendRequestId::BackendSettings);
}

// ---- browsing, search and download

BERequestPtr BERequestCreator::backupGetSnapshotDatesRequest(const QString& deviceId, uint pageSize,
                                                             const QString& token)
{
    return newRequest(BackendRequestId::BackupGetSnapshotDates, Rest::snapshotDatesBody(deviceId, pageSize, token));
}

BERequestPtr BERequestCreator::backupAddShortcutsRequest(const QString& deviceId,
                                                         const QList<BackupShortcutData>& shortcuts)
{
    return newRequest(BackendRequestId::BackupAddShortcuts, Rest::addShortcutsBody(deviceId, shortcuts));
}

BERequestPtr BERequestCreator::backupGetShortcutsRequest(const QString& deviceId)
{
    return newRequest(BackendRequestId::BackupGetShortcuts, Rest::getShortcutsBody(deviceId));
}

BERequestPtr BERequestCreator::backupDirStructRequest(const QString& deviceId, uint snapshotDate, uint pageSize,
                                                      const QString& token)
{
    return newRequest(BackendRequestId::BackupDirStruct, Rest::dirStructBody(deviceId, snapshotDate, pageSize, token));
}

BERequestPtr BERequestCreator::backupGetFilesRequest(const QString& deviceId, const QString& parentDirectory,
                                                     uint snapshotDate, uint pageSize, const QString& token)
{
    return newRequest(BackendRequestId::BackupGetFiles,
                      Rest::getFilesBody(deviceId, parentDirectory, snapshotDate, pageSize, token));
}

BERequestPtr BERequestCreator::backupFileVersions(const QString& deviceId, const QString& absFileName,
                                                  const QString& token, uint pageSize)
{
    return newRequest(BackendRequestId::BackupFileVersions,
                      Rest::fileVersionsBody(deviceId, absFileName, token, pageSize));
}

BERequestPtr BERequestCreator::searchInBackupAndDriveRequest(const SearchFileData& searchData)
{
    return newRequest(BackendRequestId::SearchInBackupAndDrive, Rest::searchBody(searchData));
}

BERequestPtr BERequestCreator::backupDownloadFileRequest(const QString& deviceId, const QString& absItemName,
                                                         uint snapshotDate)
{
    return newRequest(BackendRequestId::BackupDownloadFile,
                      Rest::downloadFileBody(deviceId, absItemName, snapshotDate));
}

// ---- snapshot and upload

BERequestPtr BERequestCreator::backupSnapshotStartRequest(quint64 totalSize)
{
    return newRequest(BackendRequestId::BackupSnapshotStart, Rest::snapshotStartBody(totalSize));
}

BERequestPtr BERequestCreator::backupSnapshotCompleteRequest()
{
    return newRequest(BackendRequestId::BackupSnapshotComplete);
}

BERequestPtr BERequestCreator::backupBeginUpload(const QList<BackupFileData*>& files)
{
    return newRequest(BackendRequestId::BackupBeginUpload,
                      Rest::beginUploadBody(files, Rest::BeginUploadForm::PlainNames64BitDates));
}

BERequestPtr BERequestCreator::backupUploadParams(const QList<SnapshotJob*>& jobs)
{
    return newRequest(BackendRequestId::BackupUploadParams, Rest::negotiateUploadBody(jobs));
}

BERequestPtr BERequestCreator::backupUploadUrls(const QList<SnapshotUrlData>& urlRequests)
{
    QByteArray body;
    for (int i = 0; i < urlRequests.size(); ++i) {
        const SnapshotUrlData& record = urlRequests.at(i);
        body += Rest::pair(Rest::batchKey(i, orv_http::POST_JOB_ID), record.jobId);
        appendNumbers(body, Rest::batchKey(i, orv_http::POST_JOB_CHUNK_NUMS), record.partNumbers);
        appendNumbers(body, Rest::batchKey(i, orv_http::POST_JOB_SIGN_CHUNK_NUMS), record.signPartNumbers);
    }
    Rest::chopLastSeparator(body);
    return newRequest(BackendRequestId::BackupUploadUrls, body);
}

BERequestPtr BERequestCreator::backupCompleteUpload(const QList<SnapshotJob*>& jobs)
{
    QByteArray body;
    for (int i = 0; i < jobs.size(); ++i) {
        const SnapshotJob* job = jobs.at(i);
        if (!job)
            continue;
        body += Rest::pair(Rest::batchKey(i, orv_http::POST_JOB_ID), job->jobId);
        appendEtags(body, Rest::batchKey(i, orv_http::POST_JOB_CHUNK_ETAGS), job->partEtags);
        appendEtags(body, Rest::batchKey(i, orv_http::POST_JOB_SIGN_CHUNK_ETAGS), job->signPartEtags);
    }
    Rest::chopLastSeparator(body);
    return newRequest(BackendRequestId::BackupCompleteUpload, body);
}

// ---- delete and support

BERequestPtr BERequestCreator::deleteDirectory(const QString& directory, const QString& deviceId, uint snapshotDate,
                                               const QString& token)
{
    return newRequest(BackendRequestId::DeleteDirectory,
                      Rest::deleteDirectoryBody(directory, deviceId, snapshotDate, token));
}

BERequestPtr BERequestCreator::deleteBatchOfFiles(const QList<DeleteBatchOfFilesData>& files,
                                                  const QString& deviceId, uint snapshotDate)
{
    return newRequest(BackendRequestId::DeleteBatchOfFiles,
                      Rest::deleteFilesBody(files, deviceId, snapshotDate, secondsOrAllOnes));
}

BERequestPtr BERequestCreator::supportCreateTicket(uint problemTypeId, const QString& subject,
                                                   const QString& message, const QString& status)
{
    return newRequest(BackendRequestId::SupportCreateTicket,
                      Rest::createTicketBody(problemTypeId, subject, message, status));
}

BERequestPtr BERequestCreator::supportGetTicketProblemTypes()
{
    return newRequest(BackendRequestId::SupportGetTicketProblemTypes);
}

BERequestPtr BERequestCreator::supportGetTickets(uint date)
{
    return newRequest(BackendRequestId::SupportGetTickets, Rest::getTicketsBody(date));
}

BERequestPtr BERequestCreator::supportMarkAsRead(const QSet<int>& messageIds)
{
    return newRequest(BackendRequestId::SupportMarkAsRead, Rest::markAsReadBody(messageIds));
}

BERequestPtr BERequestCreator::supportReplyToTicket(uint ticketId, const QString& subject, const QString& message)
{
    return newRequest(BackendRequestId::SupportReplyToTicket, Rest::replyToTicketBody(ticketId, subject, message));
}

} // namespace service_refactor
