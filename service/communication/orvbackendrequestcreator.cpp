#include "communication/orvbackendrequestcreator.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include "communication/orvhttpconstants.h"
#include "communication/orvrestoperations.h"
#include "utils/jsonprocessor.h"

namespace {

using Rest = OrvRestOperations;

QVariantList numberList(const QList<unsigned int>& numbers)
{
    QVariantList list;
    list.reserve(numbers.size());
    for (unsigned int number : numbers)
        list.append(number);
    return list;
}

QVariantMap etagMap(const QMap<unsigned int, QString>& etags)
{
    QVariantMap map;
    for (auto it = etags.constBegin(); it != etags.constEnd(); ++it)
        map.insert(QString::number(it.key()), it.value());
    return map;
}

QByteArray inputPair(const QVariantList& batch)
{
    QVariantMap document;
    document.insert(orv_http::POST_BATCH, batch);
    return Rest::pair(orv_http::POST_INPUT, JsonProcessor::serializeData(document), false);
}

// An invalid date goes out as 0.
uint secondsOrZero(const QDateTime& date)
{
    return date.isValid() ? static_cast<uint>(date.toSecsSinceEpoch()) : 0;
}

} // namespace

OrvBackendRequestCreator::OrvBackendRequestCreator()
    : m_primaryHostUrl(Rest::hostUrl(Rest::Host::Primary)), m_secondaryHostUrl(Rest::hostUrl(Rest::Host::Secondary))
{
    setupUserAgent();
}

void OrvBackendRequestCreator::setupUserAgent()
{
    m_userAgent = Rest::userAgent();
}

IOrvHttpRequest* OrvBackendRequestCreator::newRequest(BackendRequestId::Id id, const QByteArray& body) const
{
    const Rest::Operation& operation = Rest::operation(id);
    auto* request = new IOrvHttpRequest;
    request->setType(HttpRequestType::Post);
    request->setId(id);
    request->setUri((operation.host == Rest::Host::Secondary ? m_secondaryHostUrl : m_primaryHostUrl)
                    + operation.path);
    request->setHeader(orv_http::HEAD_ACCESS_ID, m_accessId);
    request->setHeader(orv_http::HEAD_USER_AGENT, m_userAgent);
    if (operation.headers & Rest::SessionToken)
        request->setHeader(orv_http::HEAD_SESSION_ID, m_sessionToken);
    if (operation.headers & Rest::ContentType)
        request->setHeader(orv_http::HEAD_CONTENT_TYPE, orv_http::POST_MEDIA_TYPE);
    request->setBody(body);
    return request;
}

// ---- account, device and settings

IOrvHttpRequest* OrvBackendRequestCreator::registerRequest(const QString& email, const QString& password,
                                                           const QString& locale)
{
    return newRequest(BackendRequestId::SignUp, Rest::signUpBody(email, password, locale));
}

IOrvHttpRequest* OrvBackendRequestCreator::loginRequest(const QString& email, const QString& password)
{
    return newRequest(BackendRequestId::Login, Rest::loginBody(email, password));
}

IOrvHttpRequest* OrvBackendRequestCreator::loginRequest(const QString& authToken)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::Login);
    request->setHeader(orv_http::HEAD_AUTHORIZATION, authToken);
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::logoutRequest()
{
    return newRequest(BackendRequestId::Logout);
}

IOrvHttpRequest* OrvBackendRequestCreator::pingRequest()
{
    return newRequest(BackendRequestId::Ping);
}

IOrvHttpRequest* OrvBackendRequestCreator::userSpaceRequest()
{
    return newRequest(BackendRequestId::UserSpace);
}

IOrvHttpRequest* OrvBackendRequestCreator::userDevicesRequest()
{
    return newRequest(BackendRequestId::UserDevices);
}

IOrvHttpRequest* OrvBackendRequestCreator::registerDeviceRequest(const QString& deviceName)
{
    return newRequest(BackendRequestId::RegisterDevice, Rest::registerDeviceBody(deviceName));
}

IOrvHttpRequest* OrvBackendRequestCreator::fileGroupsExtensionsRequest()
{
    return newRequest(BackendRequestId::FileGroupsExtensions);
}

IOrvHttpRequest* OrvBackendRequestCreator::changePasswordRequest(const QString& oldPassword,
                                                                 const QString& newPassword)
{
    return newRequest(BackendRequestId::ChangePassword, Rest::changePasswordBody(oldPassword, newPassword));
}

IOrvHttpRequest* OrvBackendRequestCreator::backendSettings()
{
    return newRequest(BackendRequestId::BackendSettings);
}

// ---- browsing, search and download

IOrvHttpRequest* OrvBackendRequestCreator::backupGetSnapshotDatesRequest(const QString& deviceId, uint pageSize,
                                                                         const QString& token)
{
    return newRequest(BackendRequestId::BackupGetSnapshotDates, Rest::snapshotDatesBody(deviceId, pageSize, token));
}

IOrvHttpRequest* OrvBackendRequestCreator::backupAddShortcutsRequest(const QString& deviceId,
                                                                     const QList<BackupShortcutData>& shortcuts)
{
    return newRequest(BackendRequestId::BackupAddShortcuts, Rest::addShortcutsBody(deviceId, shortcuts));
}

IOrvHttpRequest* OrvBackendRequestCreator::backupGetShortcutsRequest(const QString& deviceId)
{
    return newRequest(BackendRequestId::BackupGetShortcuts, Rest::getShortcutsBody(deviceId));
}

IOrvHttpRequest* OrvBackendRequestCreator::backupDirStructRequest(const QString& deviceId, uint snapshotDate,
                                                                  uint pageSize, const QString& token)
{
    return newRequest(BackendRequestId::BackupDirStruct, Rest::dirStructBody(deviceId, snapshotDate, pageSize, token));
}

IOrvHttpRequest* OrvBackendRequestCreator::backupGetFilesRequest(const QString& deviceId,
                                                                 const QString& parentDirectory, uint snapshotDate,
                                                                 uint pageSize, const QString& token, int id)
{
    IOrvHttpRequest* request = newRequest(
        BackendRequestId::BackupGetFiles, Rest::getFilesBody(deviceId, parentDirectory, snapshotDate, pageSize, token));
    if (id != -1)
        request->setUserAttribute(id);
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupFileVersions(const QString& deviceId, const QString& absFileName,
                                                              const QString& token, uint pageSize)
{
    return newRequest(BackendRequestId::BackupFileVersions,
                      Rest::fileVersionsBody(deviceId, absFileName, token, pageSize));
}

IOrvHttpRequest* OrvBackendRequestCreator::searchInBackupAndDriveRequest(const SearchFileData& searchData, qint64 id)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::SearchInBackupAndDrive, Rest::searchBody(searchData));
    if (id != -1)
        request->setUserAttribute(id);
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupDownloadFileRequest(const QString& deviceId,
                                                                     const QString& absItemName, uint snapshotDate)
{
    return newRequest(BackendRequestId::BackupDownloadFile,
                      Rest::downloadFileBody(deviceId, absItemName, snapshotDate));
}

// ---- snapshot and upload

IOrvHttpRequest* OrvBackendRequestCreator::backupSnapshotStartRequest(qulonglong size)
{
    return newRequest(BackendRequestId::BackupSnapshotStart, Rest::snapshotStartBody(size));
}

IOrvHttpRequest* OrvBackendRequestCreator::backupSnapshotCompleteRequest()
{
    return newRequest(BackendRequestId::BackupSnapshotComplete);
}

IOrvHttpRequest* OrvBackendRequestCreator::backupBeginUpload(const QList<BackupFileData*>& files)
{
    // Never the local absolute path: the back end only sees the tagged form.
    return newRequest(BackendRequestId::BackupBeginUpload,
                      Rest::beginUploadBody(files, Rest::BeginUploadForm::TaggedNames32BitDates));
}

IOrvHttpRequest* OrvBackendRequestCreator::backupUploadParams(const QList<SnapshotJob*>& jobs)
{
    return newRequest(BackendRequestId::BackupUploadParams, Rest::negotiateUploadBody(jobs));
}

// The two upload calls below send one JSON "input" document, which the session-based builder does not.
IOrvHttpRequest* OrvBackendRequestCreator::backupUploadUrls(const QList<SnapshotUrlData>& urlRequests)
{
    QVariantList batch;
    for (const SnapshotUrlData& urlRequest : urlRequests) {
        QVariantMap entry;
        entry.insert(orv_http::POST_JOB_ID, urlRequest.jobId);
        if (!urlRequest.partNumbers.isEmpty())
            entry.insert(orv_http::POST_JOB_CHUNK_NUMS, numberList(urlRequest.partNumbers));
        if (!urlRequest.signPartNumbers.isEmpty())
            entry.insert(orv_http::POST_JOB_SIGN_CHUNK_NUMS, numberList(urlRequest.signPartNumbers));
        batch.append(entry);
    }
    return newRequest(BackendRequestId::BackupUploadUrls, inputPair(batch));
}

IOrvHttpRequest* OrvBackendRequestCreator::backupCompleteUpload(const QList<SnapshotJob*>& jobs)
{
    QVariantList batch;
    for (const SnapshotJob* job : jobs) {
        if (!job)
            continue;
        QVariantMap entry;
        entry.insert(orv_http::POST_JOB_ID, job->jobId);
        if (!job->partEtags.isEmpty())
            entry.insert(orv_http::POST_JOB_CHUNK_ETAGS, etagMap(job->partEtags));
        if (!job->signPartEtags.isEmpty())
            entry.insert(orv_http::POST_JOB_SIGN_CHUNK_ETAGS, etagMap(job->signPartEtags));
        batch.append(entry);
    }
    return newRequest(BackendRequestId::BackupCompleteUpload, inputPair(batch));
}

// ---- delete and support

IOrvHttpRequest* OrvBackendRequestCreator::deleteDirectory(const QString& directory, const QString& deviceId,
                                                           uint snapshotDate, const QString& token)
{
    return newRequest(BackendRequestId::DeleteDirectory,
                      Rest::deleteDirectoryBody(directory, deviceId, snapshotDate, token));
}

IOrvHttpRequest* OrvBackendRequestCreator::deleteBatchOfFiles(const QList<DeleteBatchOfFilesData>& files,
                                                              const QString& deviceId, uint snapshotDate)
{
    return newRequest(BackendRequestId::DeleteBatchOfFiles,
                      Rest::deleteFilesBody(files, deviceId, snapshotDate, secondsOrZero));
}

IOrvHttpRequest* OrvBackendRequestCreator::supportCreateTicket(uint problemTypeId, const QString& subject,
                                                               const QString& message, const QString& status)
{
    return newRequest(BackendRequestId::SupportCreateTicket,
                      Rest::createTicketBody(problemTypeId, subject, message, status));
}

IOrvHttpRequest* OrvBackendRequestCreator::supportGetTicketProblemTypes()
{
    return newRequest(BackendRequestId::SupportGetTicketProblemTypes);
}

IOrvHttpRequest* OrvBackendRequestCreator::supportGetTickets(uint date)
{
    return newRequest(BackendRequestId::SupportGetTickets, Rest::getTicketsBody(date));
}

IOrvHttpRequest* OrvBackendRequestCreator::supportMarkAsRead(const QSet<int>& messageIds)
{
    return newRequest(BackendRequestId::SupportMarkAsRead, Rest::markAsReadBody(messageIds));
}

IOrvHttpRequest* OrvBackendRequestCreator::supportReplyToTicket(uint ticketId, const QString& subject,
                                                                const QString& message)
{
    return newRequest(BackendRequestId::SupportReplyToTicket, Rest::replyToTicketBody(ticketId, subject, message));
}
