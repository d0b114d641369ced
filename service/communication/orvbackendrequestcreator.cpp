#include "communication/orvbackendrequestcreator.h"

#include <QDateTime>
#include <QMutex>
#include <QVarLengthArray>

#include <cstring>
#include <memory>
#include <utility>

#include "communication/orvhttpconstants.h"
#include "communication/orvrestoperations.h"
#include "pathtags/tagmanagercache.h"
#include "utils/jsonprocessor.h"

namespace {

using Rest = OrvRestOperations;

// The upload calls send one JSON document as the form's "input" value, with the bytes
// serializeData gives for the variant maps they were once built as: names in QMap's order,
// numbers as Qt writes them. Built once or twice per upload pass, straight in its form encoding:
// the constant pieces encoded once, the values as they are written.
QByteArray formJson(const QByteArray& json)
{
    QByteArray out;
    Rest::appendFormValue(out, json);
    return out;
}

QByteArray jsonName(const QString& name)
{
    QByteArray out;
    JsonProcessor::appendString(out, name);
    return out + ':';
}

struct UploadForm
{
    QByteArray head = Rest::pair(orv_http::POST_INPUT, QVariant(), false) + formJson('{' + jsonName(orv_http::POST_BATCH) + '[');
    QByteArray tail = formJson("]}");
    QByteArray entry = formJson('{' + jsonName(orv_http::POST_JOB_ID));
    QByteArray objectEnd = formJson("}");
    QByteArray comma = formJson(",");
    QByteArray partNumbers = formJson(',' + jsonName(orv_http::POST_JOB_CHUNK_NUMS) + '[');
    QByteArray signPartNumbers = formJson(',' + jsonName(orv_http::POST_JOB_SIGN_CHUNK_NUMS) + '[');
    QByteArray listEnd = formJson("]");
    QByteArray partEtags = formJson(',' + jsonName(orv_http::POST_JOB_CHUNK_ETAGS) + '{');
    QByteArray signPartEtags = formJson(',' + jsonName(orv_http::POST_JOB_SIGN_CHUNK_ETAGS) + '{');
    QByteArray quote = formJson("\"");
    QByteArray quoteColon = formJson("\":");
};

const UploadForm& uploadForm()
{
    static const UploadForm form;
    return form;
}

// About what Rest::appendJsonStringFormValue writes for plain text: quotes and the text.
int jsonStringSize(const QString& text)
{
    return text.size() + 6;
}

void appendNumbers(QByteArray& out, const QByteArray& head, const QList<unsigned int>& numbers)
{
    const UploadForm& form = uploadForm();
    out += head;
    for (int i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            out += form.comma;
        Rest::appendNumber(out, numbers.at(i));
    }
    out += form.listEnd;
}

void appendEtags(QByteArray& out, const QByteArray& head, const QMap<unsigned int, QString>& etags)
{
    // Keyed by the part number as text: "10" comes before "2".
    struct Entry
    {
        char digits[12];
        int size;
        const QString* etag;
        bool operator<(const Entry& other) const
        {
            const int common = qMin(size, other.size);
            const int order = std::memcmp(digits, other.digits, size_t(common));
            return order < 0 || (order == 0 && size < other.size);
        }
    };
    QVarLengthArray<Entry, 8> entries;
    for (auto it = etags.constBegin(); it != etags.constEnd(); ++it) {
        Entry entry;
        char reversed[sizeof(entry.digits)];
        int size = 0;
        for (unsigned int n = it.key(); size == 0 || n != 0; n /= 10)
            reversed[size++] = char('0' + n % 10);
        for (int i = 0; i < size; ++i)
            entry.digits[i] = reversed[size - 1 - i];
        entry.size = size;
        entry.etag = &it.value();
        // Most jobs have a part or two: sorted in place as they come.
        int at = entries.size();
        entries.append(entry);
        for (; at > 0 && entry < entries[at - 1]; --at)
            entries[at] = entries[at - 1];
        entries[at] = entry;
    }
    const UploadForm& form = uploadForm();
    out += head;
    for (int i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += form.comma;
        out += form.quote;
        out.append(entries[i].digits, entries[i].size);
        out += form.quoteColon;
        Rest::appendJsonStringFormValue(out, *entries[i].etag);
    }
    out += form.objectEnd;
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

namespace {
struct PreparedBeginUpload
{
    QList<BackupFileData*> files;
    // Shares each record's data: a record changed since shares it no more.
    QList<BackupFileData> contents;
    std::shared_ptr<const TagManager> tags;
    QByteArray body;
};

QMutex preparedBeginUploadLock;
PreparedBeginUpload preparedBeginUpload;
// The one taken last, let go by the thread that prepares: its copies share the records' data,
// and freeing them on the sending thread cost the request as many cache misses as records.
PreparedBeginUpload spentBeginUpload;

// The body built ahead for exactly these records, or null.
QByteArray takePreparedBeginUploadBody(const QList<BackupFileData*>& files)
{
    PreparedBeginUpload taken;
    {
        QMutexLocker locker(&preparedBeginUploadLock);
        if (preparedBeginUpload.body.isNull())
            return QByteArray();
        taken = std::exchange(preparedBeginUpload, PreparedBeginUpload());
    }
    bool same = taken.files == files;
    for (int i = 0; same && i < files.size(); ++i)
        same = files.at(i)->isSharedWith(taken.contents.at(i));
    same = same && TagManagerCache::shared().current() == taken.tags;
    QByteArray body = same ? std::exchange(taken.body, QByteArray()) : QByteArray();
    // One the preparing thread has not let go yet is freed here instead.
    QMutexLocker locker(&preparedBeginUploadLock);
    std::swap(taken, spentBeginUpload);
    locker.unlock();
    return body;
}
} // namespace

void OrvBackendRequestCreator::prepareBeginUploadBody(const QList<BackupFileData*>& files)
{
    PreparedBeginUpload prepared;
    prepared.tags = TagManagerCache::shared().current();
    prepared.body = Rest::beginUploadBody(files, Rest::BeginUploadForm::TaggedNames32BitDates);
    PreparedBeginUpload spent;
    {
        QMutexLocker locker(&preparedBeginUploadLock);
        std::swap(spent, spentBeginUpload);
    }
    // Tags renewed while it was built: the body may carry either.
    if (files.contains(nullptr) || TagManagerCache::shared().current() != prepared.tags)
        return;
    prepared.files = files;
    for (const BackupFileData* file : files)
        prepared.contents.append(*file);
    QMutexLocker locker(&preparedBeginUploadLock);
    preparedBeginUpload = std::move(prepared);
}

void OrvBackendRequestCreator::dropPreparedBeginUploadBody()
{
    PreparedBeginUpload dropped;
    PreparedBeginUpload spent;
    QMutexLocker locker(&preparedBeginUploadLock);
    std::swap(dropped, preparedBeginUpload);
    std::swap(spent, spentBeginUpload);
}

IOrvHttpRequest* OrvBackendRequestCreator::backupBeginUpload(const QList<BackupFileData*>& files)
{
    QByteArray body = takePreparedBeginUploadBody(files);
    // Never the local absolute path: the back end only sees the tagged form.
    if (body.isNull())
        body = Rest::beginUploadBody(files, Rest::BeginUploadForm::TaggedNames32BitDates);
    return newRequest(BackendRequestId::BackupBeginUpload, body);
}

IOrvHttpRequest* OrvBackendRequestCreator::backupUploadParams(const QList<SnapshotJob*>& jobs)
{
    const QStringList ids = std::exchange(m_preparedParamsIds, QStringList());
    QByteArray body = std::exchange(m_preparedParamsBody, QByteArray());
    bool same = !body.isNull() && ids.size() == jobs.size();
    for (int i = 0; same && i < jobs.size(); ++i) {
        const SnapshotJob* job = jobs.at(i);
        same = job && job->mode == SnapshotMode::Complete && job->jobId == ids.at(i);
    }
    if (!same)
        body = Rest::negotiateUploadBody(jobs);
    return newRequest(BackendRequestId::BackupUploadParams, body);
}

void OrvBackendRequestCreator::prepareUploadParams(const QStringList& completeJobIds)
{
    m_preparedParamsIds = completeJobIds;
    m_preparedParamsBody = completeJobIds.isEmpty() ? QByteArray() : Rest::negotiateUploadBody(completeJobIds);
}

// The two upload calls below send one JSON "input" document, which the session-based builder does not.
IOrvHttpRequest* OrvBackendRequestCreator::backupUploadUrls(const QList<SnapshotUrlData>& urlRequests)
{
    const UploadForm& form = uploadForm();
    // Sized once for plain text, so that the body is allocated once as a rule.
    int expected = form.head.size() + form.tail.size();
    for (const SnapshotUrlData& urlRequest : urlRequests) {
        expected += form.comma.size() + form.entry.size() + jsonStringSize(urlRequest.jobId) + form.objectEnd.size();
        expected += form.partNumbers.size() + form.signPartNumbers.size() + 2 * form.listEnd.size()
                 + (urlRequest.partNumbers.size() + urlRequest.signPartNumbers.size()) * (form.comma.size() + 4);
    }
    QByteArray body;
    body.reserve(expected);
    body += form.head;
    for (int i = 0; i < urlRequests.size(); ++i) {
        const SnapshotUrlData& urlRequest = urlRequests.at(i);
        if (i > 0)
            body += form.comma;
        body += form.entry;
        Rest::appendJsonStringFormValue(body, urlRequest.jobId);
        if (!urlRequest.partNumbers.isEmpty())
            appendNumbers(body, form.partNumbers, urlRequest.partNumbers);
        if (!urlRequest.signPartNumbers.isEmpty())
            appendNumbers(body, form.signPartNumbers, urlRequest.signPartNumbers);
        body += form.objectEnd;
    }
    body += form.tail;
    return newRequest(BackendRequestId::BackupUploadUrls, body);
}

IOrvHttpRequest* OrvBackendRequestCreator::backupCompleteUpload(const QList<SnapshotJob*>& jobs)
{
    const UploadForm& form = uploadForm();
    int expected = form.head.size() + form.tail.size();
    for (const SnapshotJob* job : jobs) {
        if (!job)
            continue;
        expected += form.comma.size() + form.entry.size() + jsonStringSize(job->jobId) + form.objectEnd.size();
        expected += form.partEtags.size() + form.signPartEtags.size() + 2 * form.objectEnd.size();
        for (const QMap<unsigned int, QString>* etags : {&job->partEtags, &job->signPartEtags}) {
            for (const QString& etag : *etags)
                expected += form.comma.size() + form.quote.size() + 4 + form.quoteColon.size() + jsonStringSize(etag);
        }
    }
    QByteArray body;
    body.reserve(expected);
    body += form.head;
    bool first = true;
    for (const SnapshotJob* job : jobs) {
        if (!job)
            continue;
        if (!std::exchange(first, false))
            body += form.comma;
        body += form.entry;
        Rest::appendJsonStringFormValue(body, job->jobId);
        if (!job->partEtags.isEmpty())
            appendEtags(body, form.partEtags, job->partEtags);
        if (!job->signPartEtags.isEmpty())
            appendEtags(body, form.signPartEtags, job->signPartEtags);
        body += form.objectEnd;
    }
    body += form.tail;
    return newRequest(BackendRequestId::BackupCompleteUpload, body);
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
