#include "communication/orvbackendrequestcreator.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

#include "communication/orvhttpconstants.h"
#include "communication/orvrestoperations.h"

namespace {

using Rest = OrvRestOperations;

// The "input" documents are written straight out, in the bytes Qt's JSON writer gives for the
// same document (members in name order, compact), without building variant maps first.
void appendJsonString(QByteArray& out, const QString& text)
{
    const int start = out.size();
    out.resize(start + 2 * text.size() + 2);
    char* to = out.data() + start;
    *to++ = '"';
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u >= 0x80) {
            // Control characters and non-ASCII text as Qt's writer has them.
            out.truncate(start);
            const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
            out += array.mid(1, array.size() - 2);
            return;
        }
        if (u == '"' || u == '\\')
            *to++ = '\\';
        *to++ = static_cast<char>(u);
    }
    *to++ = '"';
    out.truncate(static_cast<int>(to - out.constData()));
}

void appendMemberName(QByteArray& out, const QString& name)
{
    appendJsonString(out, name);
    out += ':';
}

void appendNumberList(QByteArray& out, const QList<unsigned int>& numbers)
{
    out += '[';
    for (int i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            out += ',';
        out += QByteArray::number(numbers.at(i));
    }
    out += ']';
}

// Members named by the part numbers' text, so in text order ("10" before "2").
void appendEtagObject(QByteArray& out, const QMap<unsigned int, QString>& etags)
{
    QList<QPair<QByteArray, const QString*>> members;
    members.reserve(etags.size());
    for (auto it = etags.constBegin(); it != etags.constEnd(); ++it)
        members.append({QByteArray::number(it.key()), &it.value()});
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out += '{';
    for (int i = 0; i < members.size(); ++i) {
        if (i > 0)
            out += ',';
        out += '"';
        out += members.at(i).first;
        out += "\":";
        appendJsonString(out, *members.at(i).second);
    }
    out += '}';
}

// input={"batch":[entries]}
QByteArray inputBody(const QByteArray& entries)
{
    QByteArray json;
    json.reserve(entries.size() + 16);
    json += '{';
    appendMemberName(json, orv_http::POST_BATCH);
    json += '[';
    json += entries;
    json += "]}";
    QByteArray body = Rest::pair(orv_http::POST_INPUT, QVariant(), false);
    body.reserve(body.size() + json.size() * 3);
    Rest::appendFormValue(body, json);
    return body;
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
    // Members in name order: job_id, part_numbers, sign_part_numbers.
    QByteArray entries;
    entries.reserve(urlRequests.size() * 128);
    for (int i = 0; i < urlRequests.size(); ++i) {
        const SnapshotUrlData& urlRequest = urlRequests.at(i);
        if (i > 0)
            entries += ',';
        entries += '{';
        appendMemberName(entries, orv_http::POST_JOB_ID);
        appendJsonString(entries, urlRequest.jobId);
        if (!urlRequest.partNumbers.isEmpty()) {
            entries += ',';
            appendMemberName(entries, orv_http::POST_JOB_CHUNK_NUMS);
            appendNumberList(entries, urlRequest.partNumbers);
        }
        if (!urlRequest.signPartNumbers.isEmpty()) {
            entries += ',';
            appendMemberName(entries, orv_http::POST_JOB_SIGN_CHUNK_NUMS);
            appendNumberList(entries, urlRequest.signPartNumbers);
        }
        entries += '}';
    }
    return newRequest(BackendRequestId::BackupUploadUrls, inputBody(entries));
}

IOrvHttpRequest* OrvBackendRequestCreator::backupCompleteUpload(const QList<SnapshotJob*>& jobs)
{
    // Members in name order: job_id, part_etags, sign_part_etags.
    QByteArray entries;
    entries.reserve(jobs.size() * 192);
    for (const SnapshotJob* job : jobs) {
        if (!job)
            continue;
        if (!entries.isEmpty())
            entries += ',';
        entries += '{';
        appendMemberName(entries, orv_http::POST_JOB_ID);
        appendJsonString(entries, job->jobId);
        if (!job->partEtags.isEmpty()) {
            entries += ',';
            appendMemberName(entries, orv_http::POST_JOB_CHUNK_ETAGS);
            appendEtagObject(entries, job->partEtags);
        }
        if (!job->signPartEtags.isEmpty()) {
            entries += ',';
            appendMemberName(entries, orv_http::POST_JOB_SIGN_CHUNK_ETAGS);
            appendEtagObject(entries, job->signPartEtags);
        }
        entries += '}';
    }
    return newRequest(BackendRequestId::BackupCompleteUpload, inputBody(entries));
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
