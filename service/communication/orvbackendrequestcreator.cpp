#include "communication/orvbackendrequestcreator.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include "communication/orvhttpconstants.h"
#include "coresettings.h"
#include "pathtags/tagmanager.h"
#include "utils/jsonprocessor.h"
#include "utils/utils.h"
#include "version/orvversionmanager.h"

namespace {

const QString PLATFORM_WORD = QStringLiteral("linux");

QString hostSetting(const QString& key)
{
    QString url = CoreSettings::value(key, orv_http::API_DEFAULT_HOST_URL).toString().trimmed();
    // Paths start with '/': a configured trailing slash would double it.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

// Optional numbers travel as an empty value when they are 0.
QVariant emptyWhenZero(quint64 value)
{
    return value == 0 ? QVariant(orv_http::POST_EMPTY) : QVariant(value);
}

QByteArray pair(const QString& name, const QVariant& value, bool more = true)
{
    return Utils::percentEncodedParam(name, value, more);
}

QString batchKey(int position, const QString& field)
{
    return orv_http::POST_BATCH_ARR_TMPL.arg(position).arg(field);
}

QString listKey(const QString& key, int position)
{
    return key + orv_http::POST_ARR_PARAM_TMPL.arg(position);
}

// Drops the "&" after the last item where a list makes up the whole body.
void chopLastSeparator(QByteArray& body)
{
    if (!body.isEmpty())
        body.chop(1);
}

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
    return pair(orv_http::POST_INPUT, JsonProcessor::serializeData(document), false);
}

} // namespace

OrvBackendRequestCreator::OrvBackendRequestCreator()
    : m_primaryHostUrl(hostSetting(orv_http::API_PRIMARY_HOST_URL_SETTING)),
      m_secondaryHostUrl(hostSetting(orv_http::API_SECONDARY_HOST_URL_SETTING))
{
    setupUserAgent();
}

void OrvBackendRequestCreator::setupUserAgent()
{
    m_userAgent = orv_http::USER_AGENT_VALUE.arg(OrvVersionManager::s_appVersion).arg(PLATFORM_WORD);
}

IOrvHttpRequest* OrvBackendRequestCreator::newRequest(quint16 id, const QString& baseUrl, const QString& path,
                                                      int headerFlags) const
{
    auto* request = new IOrvHttpRequest;
    request->setType(HttpRequestType::Post);
    request->setId(id);
    request->setUri(baseUrl + path);
    request->setHeader(orv_http::HEAD_ACCESS_ID, m_accessId);
    request->setHeader(orv_http::HEAD_USER_AGENT, m_userAgent);
    if (headerFlags & WithSessionToken)
        request->setHeader(orv_http::HEAD_SESSION_ID, m_sessionToken);
    if (headerFlags & WithContentType)
        request->setHeader(orv_http::HEAD_CONTENT_TYPE, orv_http::POST_MEDIA_TYPE);
    return request;
}

// ---- account, device and settings

IOrvHttpRequest* OrvBackendRequestCreator::registerRequest(const QString& email, const QString& password,
                                                           const QString& locale)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::SignUp, m_primaryHostUrl,
                                          orv_http::API_USER_SIGNUP_URL, WithContentType);
    request->setBody(pair(orv_http::POST_EMAIL, email) + pair(orv_http::POST_PASSWORD, password)
                     + pair(orv_http::POST_LOCALE, locale, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::loginRequest(const QString& email, const QString& password)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::Login, m_primaryHostUrl,
                                          orv_http::API_USER_LOGIN_URL, WithContentType);
    request->setBody(pair(orv_http::POST_EMAIL, email) + pair(orv_http::POST_PASSWORD, password, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::loginRequest(const QString& authToken)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::Login, m_primaryHostUrl,
                                          orv_http::API_USER_LOGIN_URL, WithContentType);
    request->setHeader(orv_http::HEAD_AUTHORIZATION, authToken);
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::logoutRequest()
{
    return newRequest(BackendRequestId::Logout, m_primaryHostUrl, orv_http::API_USER_LOGOUT_URL, WithSessionToken);
}

IOrvHttpRequest* OrvBackendRequestCreator::pingRequest()
{
    return newRequest(BackendRequestId::Ping, m_primaryHostUrl, orv_http::API_USER_PING_URL, WithSessionToken);
}

IOrvHttpRequest* OrvBackendRequestCreator::userSpaceRequest()
{
    return newRequest(BackendRequestId::UserSpace, m_primaryHostUrl, orv_http::API_USER_FETCH_SPACE_URL,
                      WithSessionToken);
}

IOrvHttpRequest* OrvBackendRequestCreator::userDevicesRequest()
{
    return newRequest(BackendRequestId::UserDevices, m_primaryHostUrl, orv_http::API_USER_DEVICES_URL,
                      WithSessionToken);
}

IOrvHttpRequest* OrvBackendRequestCreator::registerDeviceRequest(const QString& deviceName)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::RegisterDevice, m_primaryHostUrl,
                                          orv_http::API_USER_ADD_DEVICE_URL, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_DEVICE, deviceName, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::fileGroupsExtensionsRequest()
{
    return newRequest(BackendRequestId::FileGroupsExtensions, m_primaryHostUrl,
                      orv_http::API_FILE_GROUPS_EXTENSIONS_URL, WithSessionToken);
}

IOrvHttpRequest* OrvBackendRequestCreator::changePasswordRequest(const QString& oldPassword,
                                                                 const QString& newPassword)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::ChangePassword, m_primaryHostUrl,
                                          orv_http::API_USER_CHANGE_PASSWORD, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_OLD_PASSWORD, oldPassword)
                     + pair(orv_http::POST_NEW_PASSWORD, newPassword, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backendSettings()
{
    return newRequest(BackendRequestId::BackendSettings, m_primaryHostUrl, orv_http::API_BACKEND_SETTINGS_URL, 0);
}

// ---- browsing, search and download

IOrvHttpRequest* OrvBackendRequestCreator::backupGetSnapshotDatesRequest(const QString& deviceId, uint pageSize,
                                                                         const QString& token)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupGetSnapshotDates, m_primaryHostUrl,
                                          orv_http::API_BACKUP_SNAPSHOT_DATES_URL, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_DEVICE_ID, deviceId) + pair(orv_http::POST_PAGE_SIZE, emptyWhenZero(pageSize))
                     + pair(orv_http::POST_TOKEN, token, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupAddShortcutsRequest(const QString& deviceId,
                                                                     const QList<BackupShortcutData>& shortcuts)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupAddShortcuts, m_primaryHostUrl,
                                          orv_http::API_BACKUP_ADD_SHORTCUTS_URL, WithSessionToken | WithContentType);
    QVariantMap roots;
    for (const BackupShortcutData& shortcut : shortcuts)
        roots.insert(shortcut.value(BackupShortcutDataKey::Tag).toString(),
                     shortcut.value(BackupShortcutDataKey::Path).toString());
    request->setBody(pair(orv_http::POST_DEVICE_ID, deviceId)
                     + pair(orv_http::POST_SHORTCUTS_MAP, JsonProcessor::serializeData(roots), false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupGetShortcutsRequest(const QString& deviceId)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupGetShortcuts, m_primaryHostUrl,
                                          orv_http::API_BACKUP_GET_SHORTCUTS_URL, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_DEVICE_ID, deviceId, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupDirStructRequest(const QString& deviceId, uint snapshotDate,
                                                                  uint pageSize, const QString& token)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupDirStruct, m_primaryHostUrl,
                                          orv_http::API_BACKUP_DIR_STRUCT_URL, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_DEVICE_ID, deviceId)
                     + pair(orv_http::POST_SNAPSHOT_DATE, emptyWhenZero(snapshotDate))
                     + pair(orv_http::POST_PAGE_SIZE, emptyWhenZero(pageSize))
                     + pair(orv_http::POST_TOKEN, token, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupGetFilesRequest(const QString& deviceId,
                                                                 const QString& parentDirectory, uint snapshotDate,
                                                                 uint pageSize, const QString& token, int id)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupGetFiles, m_primaryHostUrl,
                                          orv_http::API_BACKUP_GET_FILES_URL, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_DEVICE_ID, deviceId) + pair(orv_http::POST_PARENT_DIR, parentDirectory)
                     + pair(orv_http::POST_SNAPSHOT_DATE, emptyWhenZero(snapshotDate))
                     + pair(orv_http::POST_PAGE_SIZE, emptyWhenZero(pageSize))
                     + pair(orv_http::POST_TOKEN, token, false));
    if (id != -1)
        request->setUserAttribute(id);
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupFileVersions(const QString& deviceId, const QString& absFileName,
                                                              const QString& token, uint pageSize)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupFileVersions, m_primaryHostUrl,
                                          orv_http::API_BACKUP_FILE_VERSIONS_URL, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_DEVICE_ID, deviceId) + pair(orv_http::POST_ABS_FILE_NAME, absFileName)
                     + pair(orv_http::POST_TOKEN, token)
                     + pair(orv_http::POST_PAGE_SIZE, emptyWhenZero(pageSize), false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::searchInBackupAndDriveRequest(const SearchFileData& searchData, qint64 id)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::SearchInBackupAndDrive, m_primaryHostUrl,
                                          orv_http::API_SEARCH_SEARCH, WithSessionToken | WithContentType);
    QByteArray body = pair(orv_http::POST_DEVICE_ID, searchData.value(SearchFileDataKey::DeviceId).toString())
        + pair(orv_http::POST_BASE_ITEM_NAME, searchData.value(SearchFileDataKey::BaseItemName).toString())
        + pair(orv_http::POST_PAGE_SIZE, emptyWhenZero(searchData.value(SearchFileDataKey::PageSize).toUInt()))
        + pair(orv_http::POST_FILE_MIN_SIZE,
               emptyWhenZero(searchData.value(SearchFileDataKey::FileMinSize).toULongLong()))
        + pair(orv_http::POST_FILE_MAX_SIZE,
               emptyWhenZero(searchData.value(SearchFileDataKey::FileMaxSize).toULongLong()))
        + pair(orv_http::POST_ITEM_DATE_FROM,
               emptyWhenZero(searchData.value(SearchFileDataKey::ItemDateFrom).toULongLong()))
        + pair(orv_http::POST_ITEM_DATE_TO,
               emptyWhenZero(searchData.value(SearchFileDataKey::ItemDateTo).toULongLong()));
    const QStringList extensions = searchData.value(SearchFileDataKey::FileExtensions).toStringList();
    for (int j = 0; j < extensions.size(); ++j)
        body += pair(listKey(orv_http::POST_FILE_EXTS, j), extensions.at(j));
    const QStringList types = searchData.value(SearchFileDataKey::FileTypes).toStringList();
    for (int j = 0; j < types.size(); ++j)
        body += pair(listKey(orv_http::POST_FILE_TYPES, j), types.at(j));
    body += pair(orv_http::POST_TOKEN, searchData.value(SearchFileDataKey::Token).toString(), false);
    request->setBody(body);
    if (id != -1)
        request->setUserAttribute(id);
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupDownloadFileRequest(const QString& deviceId,
                                                                     const QString& absItemName, uint snapshotDate)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupDownloadFile, m_primaryHostUrl,
                                          orv_http::API_BACKUP_DOWNLOAD_FILE, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_DEVICE_ID, deviceId) + pair(orv_http::POST_ABS_ITEM_NAME, absItemName)
                     + pair(orv_http::POST_SNAPSHOT_DATE, snapshotDate, false));
    return request;
}

// ---- snapshot and upload

IOrvHttpRequest* OrvBackendRequestCreator::backupSnapshotStartRequest(qulonglong size)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupSnapshotStart, m_primaryHostUrl,
                                          orv_http::API_BACKUP_SNAPSHOT_START_URL, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_SIZE, size, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupSnapshotCompleteRequest()
{
    return newRequest(BackendRequestId::BackupSnapshotComplete, m_primaryHostUrl,
                      orv_http::API_BACKUP_SNAPSHOT_COMPLETE_URL, WithSessionToken);
}

IOrvHttpRequest* OrvBackendRequestCreator::backupBeginUpload(const QList<BackupFileData*>& files)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupBeginUpload, m_primaryHostUrl,
                                          orv_http::API_BACKUP_BEGIN_UPLOAD_URL, WithSessionToken | WithContentType);
    const TagManager tags;
    QByteArray body;
    for (int i = 0; i < files.size(); ++i) {
        static const BackupFileData none;
        const BackupFileData& file = files.at(i) ? *files.at(i) : none;
        // Never the local absolute path: the back end only sees the tagged form.
        QString path = file.value(BackupFileDataField::AbsFileName).toString();
        tags.collapseToTag(path);
        body += pair(batchKey(i, orv_http::POST_ABS_FILE_NAME), path);
        body += pair(batchKey(i, orv_http::POST_MD5), QString::fromUtf8(file.value(BackupFileDataField::Md5).toByteArray()));
        body += pair(batchKey(i, orv_http::POST_SHA256),
                     QString::fromUtf8(file.value(BackupFileDataField::Sha256).toByteArray()));
        body += pair(batchKey(i, orv_http::POST_SIZE), file.value(BackupFileDataField::Size).toULongLong());
        body += pair(batchKey(i, orv_http::POST_MOD_DATE), file.value(BackupFileDataField::ModificationDate).toUInt());
        body += pair(batchKey(i, orv_http::POST_SIGN_MD5),
                     QString::fromUtf8(file.value(BackupFileDataField::SignatureMd5).toByteArray()));
        body += pair(batchKey(i, orv_http::POST_SIGN_SHA256),
                     QString::fromUtf8(file.value(BackupFileDataField::SignatureSha256).toByteArray()));
        body += pair(batchKey(i, orv_http::POST_SIGN_SIZE), file.value(BackupFileDataField::SignatureSize).toULongLong());
        body += pair(batchKey(i, orv_http::POST_CREATION_DATE), file.value(BackupFileDataField::CreationDate).toUInt());
    }
    chopLastSeparator(body);
    request->setBody(body);
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupUploadParams(const QList<SnapshotJob*>& jobs)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupUploadParams, m_primaryHostUrl,
                                          orv_http::API_BACKUP_NEGOTIATE_UPLOAD_URL, WithSessionToken | WithContentType);
    QByteArray body;
    for (int i = 0; i < jobs.size(); ++i) {
        const SnapshotJob* job = jobs.at(i);
        if (!job)
            continue;
        body += pair(batchKey(i, orv_http::POST_JOB_ID), job->jobId);
        if (job->mode == SnapshotMode::Delta) {
            body += pair(batchKey(i, orv_http::POST_JOB_DELTA_SIZE), job->deltaSize);
            body += pair(batchKey(i, orv_http::POST_JOB_DELTA_MD5), QString::fromUtf8(job->deltaMd5));
            body += pair(batchKey(i, orv_http::POST_JOB_DELTA_SHA256), QString::fromUtf8(job->deltaSha256));
        }
    }
    chopLastSeparator(body);
    request->setBody(body);
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupUploadUrls(const QList<SnapshotUrlData>& urlRequests)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupUploadUrls, m_primaryHostUrl,
                                          orv_http::API_BACKUP_UPLOAD_URLS_URL, WithSessionToken | WithContentType);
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
    request->setBody(inputPair(batch));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::backupCompleteUpload(const QList<SnapshotJob*>& jobs)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::BackupCompleteUpload, m_primaryHostUrl,
                                          orv_http::API_BACKUP_COMPLETE_UPLOAD_URL, WithSessionToken | WithContentType);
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
    request->setBody(inputPair(batch));
    return request;
}

// ---- delete and support

IOrvHttpRequest* OrvBackendRequestCreator::deleteDirectory(const QString& directory, const QString& deviceId,
                                                           uint snapshotDate, const QString& token)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::DeleteDirectory, m_primaryHostUrl,
                                          orv_http::API_DELETE_DIRECTORY, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_DIRECTORY, directory) + pair(orv_http::POST_DEVICE_ID, deviceId)
                     + pair(orv_http::POST_SNAPSHOT_DATE, snapshotDate) + pair(orv_http::POST_TOKEN, token, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::deleteBatchOfFiles(const QList<DeleteBatchOfFilesData>& files,
                                                              const QString& deviceId, uint snapshotDate)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::DeleteBatchOfFiles, m_primaryHostUrl,
                                          orv_http::API_DELETE_BATCH_OF_FILES, WithSessionToken | WithContentType);
    QByteArray body;
    for (int i = 0; i < files.size(); ++i) {
        const DeleteBatchOfFilesData& file = files.at(i);
        body += pair(batchKey(i, orv_http::POST_ABS_FILE_NAME), file.absFileName);
        const QList<QDateTime> dates = file.snapshotDates;
        for (int j = 0; j < dates.size(); ++j) {
            const QDateTime& date = dates.at(j);
            const uint seconds = date.isValid() ? static_cast<uint>(date.toSecsSinceEpoch()) : 0;
            body += pair(listKey(batchKey(i, orv_http::POST_SNAPSHOT_DATES), j), seconds);
        }
    }
    body += pair(orv_http::POST_DEVICE_ID, deviceId) + pair(orv_http::POST_SNAPSHOT_DATE, snapshotDate, false);
    request->setBody(body);
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::supportCreateTicket(uint problemTypeId, const QString& subject,
                                                               const QString& message, const QString& status)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::SupportCreateTicket, m_secondaryHostUrl,
                                          orv_http::API_SUPPORT_CREATE_TICKET, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_SUPPORT_PROBLEM_TYPE_ID, problemTypeId)
                     + pair(orv_http::POST_SUPPORT_SUBJECT, subject) + pair(orv_http::POST_SUPPORT_MESSAGE, message)
                     + pair(orv_http::POST_SUPPORT_STATUS, status, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::supportGetTicketProblemTypes()
{
    return newRequest(BackendRequestId::SupportGetTicketProblemTypes, m_secondaryHostUrl,
                      orv_http::API_SUPPORT_GET_TICKET_TYPES, WithSessionToken);
}

IOrvHttpRequest* OrvBackendRequestCreator::supportGetTickets(uint date)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::SupportGetTickets, m_secondaryHostUrl,
                                          orv_http::API_SUPPORT_GET_TICKETS, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_SUPPORT_DATE, date, false));
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::supportMarkAsRead(const QSet<int>& messageIds)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::SupportMarkAsRead, m_secondaryHostUrl,
                                          orv_http::API_SUPPORT_MARK_AS_READ, WithSessionToken | WithContentType);
    QByteArray body;
    int i = 0;
    for (int messageId : messageIds)
        body += pair(orv_http::POST_SUPPORT_MESSAGES.arg(i++), messageId);
    chopLastSeparator(body);
    request->setBody(body);
    return request;
}

IOrvHttpRequest* OrvBackendRequestCreator::supportReplyToTicket(uint ticketId, const QString& subject,
                                                                const QString& message)
{
    IOrvHttpRequest* request = newRequest(BackendRequestId::SupportReplyToTicket, m_secondaryHostUrl,
                                          orv_http::API_SUPPORT_REPLY_TO_TICKET, WithSessionToken | WithContentType);
    request->setBody(pair(orv_http::POST_SUPPORT_TICKET_ID, ticketId) + pair(orv_http::POST_SUPPORT_SUBJECT, subject)
                     + pair(orv_http::POST_SUPPORT_MESSAGE, message, false));
    return request;
}
