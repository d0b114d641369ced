#include "communication/orvrestoperations.h"

#include <QHash>
#include <QVariantMap>

#include "communication/orvhttpconstants.h"
#include "coresettings.h"
#include "pathtags/tagmanagercache.h"
#include "utils/jsonprocessor.h"
#include "utils/utils.h"
#include "version/orvversionmanager.h"

namespace {

const QString PLATFORM_WORD = QStringLiteral("linux");

using Ops = OrvRestOperations;

const QHash<int, Ops::Operation>& operationTable()
{
    using H = Ops::Host;
    const int T = Ops::SessionToken;
    const int C = Ops::ContentType;
    static const QHash<int, Ops::Operation> table = [&] {
        const QList<Ops::Operation> rows = {
            {BackendRequestId::SignUp, H::Primary, orv_http::API_USER_SIGNUP_URL, C},
            {BackendRequestId::Login, H::Primary, orv_http::API_USER_LOGIN_URL, C},
            {BackendRequestId::Logout, H::Primary, orv_http::API_USER_LOGOUT_URL, T},
            {BackendRequestId::Ping, H::Primary, orv_http::API_USER_PING_URL, T},
            {BackendRequestId::UserSpace, H::Primary, orv_http::API_USER_FETCH_SPACE_URL, T},
            {BackendRequestId::UserDevices, H::Primary, orv_http::API_USER_DEVICES_URL, T},
            {BackendRequestId::RegisterDevice, H::Primary, orv_http::API_USER_ADD_DEVICE_URL, T | C},
            {BackendRequestId::BackupGetSnapshotDates, H::Primary, orv_http::API_BACKUP_SNAPSHOT_DATES_URL, T | C},
            {BackendRequestId::BackupAddShortcuts, H::Primary, orv_http::API_BACKUP_ADD_SHORTCUTS_URL, T | C},
            {BackendRequestId::BackupGetShortcuts, H::Primary, orv_http::API_BACKUP_GET_SHORTCUTS_URL, T | C},
            {BackendRequestId::BackupDirStruct, H::Primary, orv_http::API_BACKUP_DIR_STRUCT_URL, T | C},
            {BackendRequestId::BackupGetFiles, H::Primary, orv_http::API_BACKUP_GET_FILES_URL, T | C},
            {BackendRequestId::BackupFileVersions, H::Primary, orv_http::API_BACKUP_FILE_VERSIONS_URL, T | C},
            {BackendRequestId::BackupSnapshotStart, H::Primary, orv_http::API_BACKUP_SNAPSHOT_START_URL, T | C},
            {BackendRequestId::BackupSnapshotComplete, H::Primary, orv_http::API_BACKUP_SNAPSHOT_COMPLETE_URL, T},
            {BackendRequestId::BackupBeginUpload, H::Primary, orv_http::API_BACKUP_BEGIN_UPLOAD_URL, T | C},
            {BackendRequestId::BackupUploadParams, H::Primary, orv_http::API_BACKUP_NEGOTIATE_UPLOAD_URL, T | C},
            {BackendRequestId::BackupUploadUrls, H::Primary, orv_http::API_BACKUP_UPLOAD_URLS_URL, T | C},
            {BackendRequestId::BackupCompleteUpload, H::Primary, orv_http::API_BACKUP_COMPLETE_UPLOAD_URL, T | C},
            {BackendRequestId::SearchInBackupAndDrive, H::Primary, orv_http::API_SEARCH_SEARCH, T | C},
            {BackendRequestId::BackupDownloadFile, H::Primary, orv_http::API_BACKUP_DOWNLOAD_FILE, T | C},
            {BackendRequestId::FileGroupsExtensions, H::Primary, orv_http::API_FILE_GROUPS_EXTENSIONS_URL, T},
            {BackendRequestId::DeleteDirectory, H::Primary, orv_http::API_DELETE_DIRECTORY, T | C},
            {BackendRequestId::DeleteBatchOfFiles, H::Primary, orv_http::API_DELETE_BATCH_OF_FILES, T | C},
            {BackendRequestId::ChangePassword, H::Primary, orv_http::API_USER_CHANGE_PASSWORD, T | C},
            {BackendRequestId::SupportCreateTicket, H::Secondary, orv_http::API_SUPPORT_CREATE_TICKET, T | C},
            {BackendRequestId::SupportGetTicketProblemTypes, H::Secondary, orv_http::API_SUPPORT_GET_TICKET_TYPES, T},
            {BackendRequestId::SupportGetTickets, H::Secondary, orv_http::API_SUPPORT_GET_TICKETS, T | C},
            {BackendRequestId::SupportMarkAsRead, H::Secondary, orv_http::API_SUPPORT_MARK_AS_READ, T | C},
            {BackendRequestId::SupportReplyToTicket, H::Secondary, orv_http::API_SUPPORT_REPLY_TO_TICKET, T | C},
            // Read before any login, so the service's builder sends no session token with it.
            {BackendRequestId::BackendSettings, H::Primary, orv_http::API_BACKEND_SETTINGS_URL, 0},
        };
        QHash<int, Ops::Operation> byId;
        for (const Ops::Operation& row : rows)
            byId.insert(row.id, row);
        return byId;
    }();
    return table;
}

// Form encoding straight into a body, the bytes percentEncodedParam gives (RFC 3986 unreserved
// characters stay, everything else becomes %XX in upper case), without a string per piece.
// Which bytes stay as they are: a look-up per byte instead of a chain of comparisons, since the
// upload calls encode a whole JSON document per pass.
struct Unreserved
{
    bool keep[256] = {};
    constexpr Unreserved()
    {
        for (int c = 'a'; c <= 'z'; ++c)
            keep[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c)
            keep[c] = true;
        for (int c = '0'; c <= '9'; ++c)
            keep[c] = true;
        keep[int('-')] = keep[int('.')] = keep[int('_')] = keep[int('~')] = true;
    }
};
constexpr Unreserved UNRESERVED;

// Units are bytes, or UTF-16 units of ASCII text (its own UTF-8).
template <typename Unit>
void appendEncodedUnits(QByteArray& out, const Unit* data, int size)
{
    static const char hex[] = "0123456789ABCDEF";
    const int start = out.size();
    out.resize(start + 3 * size);
    char* to = out.data() + start;
    for (int i = 0; i < size; ++i) {
        const uchar c = static_cast<uchar>(data[i]);
        if (UNRESERVED.keep[c]) {
            *to++ = static_cast<char>(c);
        } else {
            *to++ = '%';
            *to++ = hex[c >> 4];
            *to++ = hex[c & 0xF];
        }
    }
    out.truncate(static_cast<int>(to - out.constData()));
}

void appendEncoded(QByteArray& out, const char* data, int size)
{
    appendEncodedUnits(out, data, size);
}

void appendEncoded(QByteArray& out, const QString& text)
{
    // ASCII text is encoded from its characters, without a UTF-8 copy first.
    const ushort* chars = reinterpret_cast<const ushort*>(text.constData());
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        if (chars[i] >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            appendEncoded(out, utf8.constData(), utf8.size());
            return;
        }
    }
    appendEncodedUnits(out, chars, size);
}

// Bytes sent as the text they decode to: ASCII as it is, anything else through QString as before.
void appendEncodedUtf8(QByteArray& out, const QByteArray& bytes)
{
    for (char c : bytes) {
        if (static_cast<uchar>(c) >= 0x80) {
            appendEncoded(out, QString::fromUtf8(bytes));
            return;
        }
    }
    appendEncoded(out, bytes.constData(), bytes.size());
}

// Decimal digits of n, as QByteArray::number gives them.
void appendNumber(QByteArray& out, qulonglong n)
{
    char digits[24];
    char* end = digits + sizeof(digits);
    char* from = end;
    do {
        *--from = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    out.append(from, int(end - from));
}

// "batch[i][field]=" encoded; `field` is the field's name already encoded.
void appendBatchKey(QByteArray& out, int position, const QByteArray& field)
{
    out.append("batch%5B", 8);
    if (position < 0) {
        out += '-';
        appendNumber(out, qulonglong(-qlonglong(position)));
    } else {
        appendNumber(out, qulonglong(position));
    }
    out.append("%5D%5B", 6);
    out += field;
    out.append("%5D=", 4);
}

QByteArray encoded(const QString& text)
{
    QByteArray out;
    appendEncoded(out, text);
    return out;
}

} // namespace

const OrvRestOperations::Operation& OrvRestOperations::operation(BackendRequestId::Id id)
{
    const QHash<int, Operation>& table = operationTable();
    const auto it = table.constFind(id);
    Q_ASSERT(it != table.constEnd());
    return it.value();
}

QString OrvRestOperations::hostUrl(Host host)
{
    const QString& key = host == Host::Secondary ? orv_http::API_SECONDARY_HOST_URL_SETTING
                                                 : orv_http::API_PRIMARY_HOST_URL_SETTING;
    QString url = CoreSettings::value(key, orv_http::API_DEFAULT_HOST_URL).toString().trimmed();
    // Paths start with '/': a configured trailing slash would double it.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString OrvRestOperations::userAgent()
{
    return orv_http::USER_AGENT_VALUE.arg(OrvVersionManager::s_appVersion).arg(PLATFORM_WORD);
}

QByteArray OrvRestOperations::pair(const QString& name, const QVariant& value, bool more)
{
    return Utils::percentEncodedParam(name, value, more);
}

QVariant OrvRestOperations::emptyWhenZero(quint64 value)
{
    return value == 0 ? QVariant(orv_http::POST_EMPTY) : QVariant(value);
}

QString OrvRestOperations::batchKey(int position, const QString& field)
{
    return orv_http::POST_BATCH_ARR_TMPL.arg(position).arg(field);
}

QString OrvRestOperations::listKey(const QString& key, int position)
{
    return key + orv_http::POST_ARR_PARAM_TMPL.arg(position);
}

void OrvRestOperations::appendFormValue(QByteArray& body, const QByteArray& utf8Text)
{
    appendEncodedUtf8(body, utf8Text);
}

void OrvRestOperations::appendJsonStringFormValue(QByteArray& body, const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    const ushort* chars = reinterpret_cast<const ushort*>(text.constData());
    const int size = text.size();
    // Measured first, so that the body grows by what it takes: a body sized for the most every
    // piece could take is several times too large, and a large allocation per request costs
    // more than this pass.
    int encoded = 2 * 3; // the quotes
    for (int i = 0; i < size; ++i) {
        const ushort u = chars[i];
        if (u < 0x20 || u >= 0x80) {
            // Escapes and text beyond ASCII as the JSON writer has them, then encoded as a whole.
            QByteArray json;
            JsonProcessor::appendString(json, text);
            appendEncodedUtf8(body, json);
            return;
        }
        encoded += (u == '"' || u == '\\') ? 6 : UNRESERVED.keep[u] ? 1 : 3;
    }
    const int start = body.size();
    body.resize(start + encoded);
    char* to = body.data() + start;
    const auto encode = [&to](uchar c) {
        if (UNRESERVED.keep[c]) {
            *to++ = char(c);
        } else {
            *to++ = '%';
            *to++ = hex[c >> 4];
            *to++ = hex[c & 0xF];
        }
    };
    encode('"');
    for (int i = 0; i < size; ++i) {
        const ushort u = chars[i];
        if (u == '"' || u == '\\')
            encode('\\');
        encode(uchar(u));
    }
    encode('"');
}

void OrvRestOperations::appendNumber(QByteArray& body, qulonglong n)
{
    ::appendNumber(body, n);
}

void OrvRestOperations::chopLastSeparator(QByteArray& body)
{
    if (!body.isEmpty())
        body.chop(1);
}

// ---- account and device

QByteArray OrvRestOperations::signUpBody(const QString& email, const QString& password, const QString& locale)
{
    return pair(orv_http::POST_EMAIL, email) + pair(orv_http::POST_PASSWORD, password)
        + pair(orv_http::POST_LOCALE, locale, false);
}

QByteArray OrvRestOperations::loginBody(const QString& email, const QString& password)
{
    return pair(orv_http::POST_EMAIL, email) + pair(orv_http::POST_PASSWORD, password, false);
}

QByteArray OrvRestOperations::changePasswordBody(const QString& oldPassword, const QString& newPassword)
{
    return pair(orv_http::POST_OLD_PASSWORD, oldPassword) + pair(orv_http::POST_NEW_PASSWORD, newPassword, false);
}

QByteArray OrvRestOperations::registerDeviceBody(const QString& deviceName)
{
    return pair(orv_http::POST_DEVICE, deviceName, false);
}

// ---- browsing, search and download

QByteArray OrvRestOperations::snapshotDatesBody(const QString& deviceId, uint pageSize, const QString& token)
{
    return pair(orv_http::POST_DEVICE_ID, deviceId) + pair(orv_http::POST_PAGE_SIZE, emptyWhenZero(pageSize))
        + pair(orv_http::POST_TOKEN, token, false);
}

QByteArray OrvRestOperations::addShortcutsBody(const QString& deviceId, const QList<BackupShortcutData>& shortcuts)
{
    // A map: members in name order, the later root of a repeated tag wins.
    QVariantMap roots;
    for (const BackupShortcutData& shortcut : shortcuts)
        roots.insert(shortcut.value(BackupShortcutDataKey::Tag).toString(),
                     shortcut.value(BackupShortcutDataKey::Path).toString());
    return pair(orv_http::POST_DEVICE_ID, deviceId)
        + pair(orv_http::POST_SHORTCUTS_MAP, JsonProcessor::serializeData(roots), false);
}

QByteArray OrvRestOperations::getShortcutsBody(const QString& deviceId)
{
    return pair(orv_http::POST_DEVICE_ID, deviceId, false);
}

QByteArray OrvRestOperations::dirStructBody(const QString& deviceId, uint snapshotDate, uint pageSize,
                                            const QString& token)
{
    return pair(orv_http::POST_DEVICE_ID, deviceId) + pair(orv_http::POST_SNAPSHOT_DATE, emptyWhenZero(snapshotDate))
        + pair(orv_http::POST_PAGE_SIZE, emptyWhenZero(pageSize)) + pair(orv_http::POST_TOKEN, token, false);
}

QByteArray OrvRestOperations::getFilesBody(const QString& deviceId, const QString& parentDirectory, uint snapshotDate,
                                           uint pageSize, const QString& token)
{
    return pair(orv_http::POST_DEVICE_ID, deviceId) + pair(orv_http::POST_PARENT_DIR, parentDirectory)
        + pair(orv_http::POST_SNAPSHOT_DATE, emptyWhenZero(snapshotDate))
        + pair(orv_http::POST_PAGE_SIZE, emptyWhenZero(pageSize)) + pair(orv_http::POST_TOKEN, token, false);
}

QByteArray OrvRestOperations::fileVersionsBody(const QString& deviceId, const QString& absFileName,
                                               const QString& token, uint pageSize)
{
    return pair(orv_http::POST_DEVICE_ID, deviceId) + pair(orv_http::POST_ABS_FILE_NAME, absFileName)
        + pair(orv_http::POST_TOKEN, token) + pair(orv_http::POST_PAGE_SIZE, emptyWhenZero(pageSize), false);
}

QByteArray OrvRestOperations::searchBody(const SearchFileData& searchData)
{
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
    return body;
}

QByteArray OrvRestOperations::downloadFileBody(const QString& deviceId, const QString& absItemName,
                                               uint snapshotDate)
{
    // One per restored file: written into one buffer, the names encoded once.
    static const QByteArray deviceKey = encoded(orv_http::POST_DEVICE_ID) + '=';
    static const QByteArray pathKey = '&' + encoded(orv_http::POST_ABS_ITEM_NAME) + '=';
    static const QByteArray dateKey = '&' + encoded(orv_http::POST_SNAPSHOT_DATE) + '=';
    QByteArray body;
    body.reserve(deviceKey.size() + pathKey.size() + dateKey.size() + 3 * (deviceId.size() + absItemName.size()) + 20);
    body += deviceKey;
    appendEncoded(body, deviceId);
    body += pathKey;
    appendEncoded(body, absItemName);
    body += dateKey;
    appendNumber(body, snapshotDate);
    return body;
}

// ---- snapshot and upload

QByteArray OrvRestOperations::snapshotStartBody(qulonglong size)
{
    return pair(orv_http::POST_SIZE, size, false);
}

QByteArray OrvRestOperations::beginUploadBody(const QList<BackupFileData*>& files, BeginUploadForm form)
{
    Q_ASSERT(orv_http::POST_BATCH_ARR_TMPL == QLatin1String("batch[%1][%2]"));
    static const QByteArray absFileName = encoded(orv_http::POST_ABS_FILE_NAME);
    static const QByteArray md5 = encoded(orv_http::POST_MD5);
    static const QByteArray sha256 = encoded(orv_http::POST_SHA256);
    static const QByteArray size = encoded(orv_http::POST_SIZE);
    static const QByteArray modDate = encoded(orv_http::POST_MOD_DATE);
    static const QByteArray signMd5 = encoded(orv_http::POST_SIGN_MD5);
    static const QByteArray signSha256 = encoded(orv_http::POST_SIGN_SHA256);
    static const QByteArray signSize = encoded(orv_http::POST_SIGN_SIZE);
    static const QByteArray creationDate = encoded(orv_http::POST_CREATION_DATE);
    const bool tagged = form == BeginUploadForm::TaggedNames32BitDates;
    std::shared_ptr<const TagManager> tags;
    if (tagged)
        tags = TagManagerCache::shared().current();
    QByteArray body;
    body.reserve(files.size() * 900);
    // A batch's body is built on the chain between two round trips: the fields are read in place
    // and numbers written straight into it, with no copy or text made per field.
    static const QVariant missing;
    for (int i = 0; i < files.size(); ++i) {
        // A null entry still takes its position, with empty fields.
        static const BackupFileData none;
        const BackupFileData& file = files.at(i) ? *files.at(i) : none;
        const auto value = [&file](BackupFileDataField::Key key) -> const QVariant& {
            const auto it = file.constFind(key);
            return it == file.constEnd() ? missing : it.value();
        };
        QString path = value(BackupFileDataField::AbsFileName).toString();
        if (tagged)
            tags->collapseToTag(path);
        const auto key = [&body, i](const QByteArray& name) {
            appendBatchKey(body, i, name);
        };
        const auto text = [&body, &key](const QByteArray& name, const QByteArray& utf8Value) {
            key(name);
            appendEncodedUtf8(body, utf8Value);
            body += '&';
        };
        const auto number = [&body, &key](const QByteArray& name, qulonglong n) {
            key(name);
            appendNumber(body, n);
            body += '&';
        };
        const auto date = [tagged, &number](const QByteArray& name, const QVariant& v) {
            number(name, tagged ? qulonglong(v.toUInt()) : v.toULongLong());
        };
        text(absFileName, path.toUtf8());
        text(md5, value(BackupFileDataField::Md5).toByteArray());
        text(sha256, value(BackupFileDataField::Sha256).toByteArray());
        number(size, value(BackupFileDataField::Size).toULongLong());
        date(modDate, value(BackupFileDataField::ModificationDate));
        text(signMd5, value(BackupFileDataField::SignatureMd5).toByteArray());
        text(signSha256, value(BackupFileDataField::SignatureSha256).toByteArray());
        number(signSize, value(BackupFileDataField::SignatureSize).toULongLong());
        date(creationDate, value(BackupFileDataField::CreationDate));
    }
    chopLastSeparator(body);
    return body;
}

namespace {

// One negotiate_upload entry: the job id, and for a delta what the back end checks it by.
// Written in place, ids from their characters, with no copy made per job.
void appendNegotiateEntry(QByteArray& body, int position, const QString& id, const SnapshotJob* delta)
{
    static const QByteArray jobId = encoded(orv_http::POST_JOB_ID);
    static const QByteArray deltaSize = encoded(orv_http::POST_JOB_DELTA_SIZE);
    static const QByteArray deltaMd5 = encoded(orv_http::POST_JOB_DELTA_MD5);
    static const QByteArray deltaSha256 = encoded(orv_http::POST_JOB_DELTA_SHA256);
    appendBatchKey(body, position, jobId);
    appendEncoded(body, id);
    body += '&';
    if (!delta)
        return;
    appendBatchKey(body, position, deltaSize);
    appendNumber(body, delta->deltaSize);
    body += '&';
    appendBatchKey(body, position, deltaMd5);
    appendEncodedUtf8(body, delta->deltaMd5);
    body += '&';
    appendBatchKey(body, position, deltaSha256);
    appendEncodedUtf8(body, delta->deltaSha256);
    body += '&';
}

// About what an entry of a complete upload takes: its key, the id and the separator.
int negotiateEntrySize(const QString& id)
{
    return 40 + id.size();
}

} // namespace

QByteArray OrvRestOperations::negotiateUploadBody(const QList<SnapshotJob*>& jobs)
{
    int expected = 0;
    for (const SnapshotJob* job : jobs) {
        if (job)
            expected += negotiateEntrySize(job->jobId);
    }
    QByteArray body;
    body.reserve(expected);
    for (int i = 0; i < jobs.size(); ++i) {
        const SnapshotJob* job = jobs.at(i);
        if (job)
            appendNegotiateEntry(body, i, job->jobId, job->mode == SnapshotMode::Delta ? job : nullptr);
    }
    chopLastSeparator(body);
    return body;
}

QByteArray OrvRestOperations::negotiateUploadBody(const QStringList& completeJobIds)
{
    int expected = 0;
    for (const QString& id : completeJobIds)
        expected += negotiateEntrySize(id);
    QByteArray body;
    body.reserve(expected);
    for (int i = 0; i < completeJobIds.size(); ++i)
        appendNegotiateEntry(body, i, completeJobIds.at(i), nullptr);
    chopLastSeparator(body);
    return body;
}

// ---- delete and support

QByteArray OrvRestOperations::deleteDirectoryBody(const QString& directory, const QString& deviceId,
                                                  uint snapshotDate, const QString& token)
{
    return pair(orv_http::POST_DIRECTORY, directory) + pair(orv_http::POST_DEVICE_ID, deviceId)
        + pair(orv_http::POST_SNAPSHOT_DATE, snapshotDate) + pair(orv_http::POST_TOKEN, token, false);
}

QByteArray OrvRestOperations::deleteFilesBody(const QList<DeleteBatchOfFilesData>& files, const QString& deviceId,
                                              uint snapshotDate, DateSeconds dateSeconds)
{
    QByteArray body;
    for (int i = 0; i < files.size(); ++i) {
        const DeleteBatchOfFilesData& file = files.at(i);
        body += pair(batchKey(i, orv_http::POST_ABS_FILE_NAME), file.absFileName);
        const QList<QDateTime> dates = file.snapshotDates;
        for (int j = 0; j < dates.size(); ++j)
            body += pair(listKey(batchKey(i, orv_http::POST_SNAPSHOT_DATES), j), dateSeconds(dates.at(j)));
    }
    body += pair(orv_http::POST_DEVICE_ID, deviceId) + pair(orv_http::POST_SNAPSHOT_DATE, snapshotDate, false);
    return body;
}

QByteArray OrvRestOperations::createTicketBody(uint problemTypeId, const QString& subject, const QString& message,
                                               const QString& status)
{
    return pair(orv_http::POST_SUPPORT_PROBLEM_TYPE_ID, problemTypeId) + pair(orv_http::POST_SUPPORT_SUBJECT, subject)
        + pair(orv_http::POST_SUPPORT_MESSAGE, message) + pair(orv_http::POST_SUPPORT_STATUS, status, false);
}

QByteArray OrvRestOperations::getTicketsBody(uint date)
{
    return pair(orv_http::POST_SUPPORT_DATE, date, false);
}

QByteArray OrvRestOperations::markAsReadBody(const QSet<int>& messageIds)
{
    // Positions follow the set's own (unsorted) order.
    QByteArray body;
    int i = 0;
    for (int messageId : messageIds)
        body += pair(orv_http::POST_SUPPORT_MESSAGES.arg(i++), messageId);
    chopLastSeparator(body);
    return body;
}

QByteArray OrvRestOperations::replyToTicketBody(uint ticketId, const QString& subject, const QString& message)
{
    return pair(orv_http::POST_SUPPORT_TICKET_ID, ticketId) + pair(orv_http::POST_SUPPORT_SUBJECT, subject)
        + pair(orv_http::POST_SUPPORT_MESSAGE, message, false);
}
