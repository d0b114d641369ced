#include "communication/backendreplyreader.h"

#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "backup/backuputils.h"
#include "communication/orvhttpconstants.h"
#include "orvconstants.h"
#include "utils/jsonprocessor.h"

namespace {

// Through QVariant, which reads a number given as text (and text as a number) the same way the
// replies were always read.
QVariant field(const QJsonObject& entry, const QString& name)
{
    return entry.value(name).toVariant();
}

quint32 partSizeField(const QJsonObject& entry, const QString& name)
{
    // Cut to 32 bits, a size beyond them (or a negative one) became another, small or huge, and
    // the parts went out in sizes the back end never agreed to: such a size is no size.
    bool ok = false;
    const qlonglong size = field(entry, name).toLongLong(&ok);
    return ok && size > 0 && size <= qlonglong(std::numeric_limits<quint32>::max()) ? quint32(size) : 0;
}

QMap<QString, QVariant> joinedHeaders(const QVariantMap& headers)
{
    QMap<QString, QVariant> result;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        QStringList values;
        for (const QVariant& v : it.value().toList())
            values.append(v.toString());
        if (!values.isEmpty())
            result.insert(it.key(), values.join(QLatin1Char(',')));
    }
    return result;
}

// The usual form of an upload_urls reply read straight from its bytes: {"batch":[entry,...]}, each
// entry {"job_id":text,"urls":{part:address,...},"sign_urls":{...}}, an address text or
// {"uri":text,"headers":{name:[text,...],...}}. Only text of printable ASCII without escapes is
// taken, which the JSON parse reads as the very same characters; anything else (another member,
// a repeated key, part keys out of the parse's key order) is left to the parse.
class UploadUrlsScanner
{
public:
    using Entry = BackendReplyReader::UploadUrlsEntry;
    using Address = BackendReplyReader::PartAddress;

    explicit UploadUrlsScanner(const QByteArray& body) : m_at(body.constData()), m_end(m_at + body.size()) {}

    bool read(QVector<Entry>& out)
    {
        bool batch = false;
        const bool read = object([&](QLatin1String key) {
            if (batch || key != QLatin1String("batch"))
                return false;
            batch = true;
            return array([&] { return entry(out); });
        });
        skipSpace();
        return read && batch && m_at == m_end;
    }

private:
    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool take(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    bool next(char c)
    {
        skipSpace();
        return m_at != m_end && *m_at == c;
    }

    bool text(QLatin1String& out)
    {
        if (!take('"'))
            return false;
        const char* from = m_at;
        for (; m_at != m_end; ++m_at) {
            const uchar c = uchar(*m_at);
            if (c == '"') {
                out = QLatin1String(from, int(m_at - from));
                ++m_at;
                return true;
            }
            if (c < 0x20 || c > 0x7E || c == '\\')
                return false;
        }
        return false;
    }

    bool text(QString& out)
    {
        QLatin1String given;
        if (!text(given))
            return false;
        out = given;
        return true;
    }

    template <typename Member>
    bool object(Member member)
    {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        do {
            QLatin1String key;
            if (!text(key) || !take(':') || !member(key))
                return false;
        } while (take(','));
        return take('}');
    }

    template <typename Element>
    bool array(Element element)
    {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        do {
            if (!element())
                return false;
        } while (take(','));
        return take(']');
    }

    bool entry(QVector<Entry>& out)
    {
        Entry entry;
        bool id = false, urls = false, signUrls = false;
        const bool read = object([&](QLatin1String key) {
            if (!id && key == QLatin1String("job_id")) {
                id = true;
                return text(entry.jobId);
            }
            if (!urls && key == QLatin1String("urls")) {
                urls = true;
                return addresses(entry.urls);
            }
            if (!signUrls && key == QLatin1String("sign_urls")) {
                signUrls = true;
                return addresses(entry.signUrls);
            }
            return false;
        });
        if (!read || !id)
            return false;
        out.append(std::move(entry));
        return true;
    }

    // A part number as the parse's reading of the key gives it, no leading zero, in 32 bits.
    static bool partNumber(QLatin1String key, uint& part)
    {
        if (key.isEmpty() || key.size() > 10 || key.at(0) == QLatin1Char('0'))
            return false;
        quint64 value = 0;
        for (const char c : key) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + quint64(c - '0');
        }
        if (value > std::numeric_limits<uint>::max())
            return false;
        part = uint(value);
        return true;
    }

    static bool ascending(QLatin1String before, QLatin1String after)
    {
        const int common = std::min(before.size(), after.size());
        const int order = std::memcmp(before.data(), after.data(), size_t(common));
        return order < 0 || (order == 0 && before.size() < after.size());
    }

    bool addresses(QVector<Address>& out)
    {
        QLatin1String last;
        return object([&](QLatin1String key) {
            // The parse lists the keys in their order: others would change the order of the parts.
            if (!out.isEmpty() && !ascending(last, key))
                return false;
            Address given;
            if (!partNumber(key, given.part))
                return false;
            given.key = key;
            if (!address(given))
                return false;
            out.append(std::move(given));
            last = key;
            return true;
        });
    }

    bool address(Address& out)
    {
        if (next('"')) {
            out.readable = text(out.url);
            return out.readable;
        }
        bool uri = false, headers = false;
        const bool read = object([&](QLatin1String key) {
            if (!uri && key == QLatin1String("uri")) {
                uri = true;
                return text(out.url);
            }
            if (!headers && key == QLatin1String("headers")) {
                headers = true;
                return headerLists(out.headers);
            }
            return false;
        });
        out.readable = read && uri;
        return out.readable;
    }

    // Each name's texts joined with ",", a name without any left out.
    bool headerLists(QMap<QString, QVariant>& out)
    {
        QVarLengthArray<QLatin1String, 4> names;
        return object([&](QLatin1String name) {
            if (std::find(names.cbegin(), names.cend(), name) != names.cend())
                return false;
            names.append(name);
            QString joined;
            bool any = false;
            const bool read = array([&] {
                QLatin1String value;
                if (!text(value))
                    return false;
                if (any)
                    joined += QLatin1Char(',');
                joined += value;
                any = true;
                return true;
            });
            if (read && any)
                out.insert(QString(name), joined);
            return read;
        });
    }

    const char* m_at;
    const char* const m_end;
};

} // namespace

BackendReplyReader::AuthToken BackendReplyReader::authToken(const QByteArray& body)
{
    const QVariantMap reply = JsonProcessor::parseData(body).toMap();
    return {reply.value(login::VALUE_JWT_TOKEN).toString(), reply.value(login::VALUE_TOKEN_TYPE).toString()};
}

QString BackendReplyReader::snapshotDate(const QByteArray& body)
{
    return JsonProcessor::parseData(body).toMap().value(orv_http::POST_SNAPSHOT_DATE).toString();
}

QJsonDocument BackendReplyReader::document(const QByteArray& body, bool* isJson)
{
    struct Kept
    {
        QByteArray body;
        QJsonDocument document;
        bool json = false;
        bool valid = false;
    };
    thread_local Kept kept;
    if (!kept.valid || kept.body != body) {
        if (body.size() > KEPT_BODY_BYTES) {
            // A large listing is not held on to for the rest of the thread's life.
            QJsonParseError error;
            QJsonDocument parsed = QJsonDocument::fromJson(body, &error);
            if (isJson)
                *isJson = error.error == QJsonParseError::NoError;
            return parsed;
        }
        // The last one read on any thread too: a reply checked on the back-end thread is read by
        // a state on the backup thread, and a second parse of a batch's answer sat between them.
        // Parsed outside the lock, so no thread waits for another's parse.
        // Never destroyed: a thread still reading at exit must not find it gone.
        static QMutex* const sharedLock = new QMutex;
        static Kept* const shared = new Kept;
        {
            QMutexLocker lock(sharedLock);
            if (shared->valid && shared->body == body)
                kept = *shared;
        }
        if (!kept.valid || kept.body != body) {
            QJsonParseError error;
            Kept parsed;
            parsed.document = QJsonDocument::fromJson(body, &error);
            parsed.json = error.error == QJsonParseError::NoError;
            // A copy of its own: the caller's bytes may be raw data that goes away.
            parsed.body = QByteArray(body.constData(), body.size());
            parsed.valid = true;
            kept = parsed;
            QMutexLocker lock(sharedLock);
            *shared = std::move(parsed);
        }
    }
    if (isJson)
        *isJson = kept.json;
    return kept.document;
}

QJsonArray BackendReplyReader::batch(const QByteArray& body)
{
    // Read as JSON values, not converted to variant maps first: a negotiate reply for a whole
    // batch cost more to convert than the rest of its handling.
    return document(body).object().value(orv_http::POST_BATCH).toArray();
}

quint32 BackendReplyReader::code(const QJsonObject& entry)
{
    return field(entry, orv_http::POST_JOB_CODE).toUInt();
}

QString BackendReplyReader::jobId(const QJsonObject& entry)
{
    // Text as it is; only another form goes through the variant's reading of it.
    const QJsonValue value = entry.value(orv_http::POST_JOB_ID);
    return value.isString() ? value.toString() : value.toVariant().toString();
}

BackendReplyReader::BeginUploadEntry BackendReplyReader::beginUploadEntry(const QJsonObject& entry)
{
    BeginUploadEntry out;
    out.code = code(entry);
    out.jobId = jobId(entry);
    out.delta = field(entry, orv_http::POST_JOB_MODE).toString() == QLatin1String("delta");
    if (out.delta)
        out.signReadable = BackupUtils::processBackupJobUrls(field(entry, orv_http::POST_JOB_SIGNATURE), out.signUrl,
                                                             out.signHeaders);
    return out;
}

BackendReplyReader::UploadParams BackendReplyReader::uploadParams(const QJsonObject& entry)
{
    UploadParams out;
    out.code = code(entry);
    out.ignoreDelta = field(entry, orv_http::POST_JOB_IGN_DELTA).toBool();
    out.isMultipart = field(entry, orv_http::POST_JOB_IS_MULTI).toBool();
    out.signIsMultipart = field(entry, orv_http::POST_JOB_IS_SING_MULTI).toBool();
    out.partSize = partSizeField(entry, orv_http::POST_JOB_CHUNK_SIZE);
    out.signPartSize = partSizeField(entry, orv_http::POST_JOB_SIGN_CHUNK_SIZE);
    return out;
}

QVector<BackendReplyReader::PartAddress> BackendReplyReader::partAddresses(const QJsonObject& entry, bool sign)
{
    const QJsonObject given = entry.value(sign ? orv_http::POST_JOB_SIGN_URLS : orv_http::POST_JOB_URLS).toObject();
    // In one block: read for every upload pass, a list made a node per address.
    QVector<PartAddress> addresses;
    addresses.reserve(given.size());
    for (auto it = given.constBegin(); it != given.constEnd(); ++it) {
        PartAddress address;
        address.key = it.key();
        bool ok = false;
        address.part = address.key.toUInt(&ok);
        if (!ok)
            address.part = 0;
        const QJsonValue value = it.value();
        if (value.isString()) {
            // An address as text, as the variant reading takes it, without a variant made of it.
            address.url = value.toString();
            address.readable = true;
        } else {
            address.readable = BackupUtils::processBackupJobUrls(value.toVariant(), address.url, address.headers);
        }
        addresses.append(std::move(address));
    }
    return addresses;
}

bool BackendReplyReader::uploadUrlsDirect(const QByteArray& body, QVector<UploadUrlsEntry>& out)
{
    out.clear();
    if (UploadUrlsScanner(body).read(out))
        return true;
    out.clear();
    return false;
}

QVector<BackendReplyReader::UploadUrlsEntry> BackendReplyReader::uploadUrlsParsed(const QByteArray& body)
{
    const QJsonArray given = batch(body);
    QVector<UploadUrlsEntry> entries;
    entries.reserve(given.size());
    for (const QJsonValue item : given) {
        const QJsonObject entry = item.toObject();
        entries.append({jobId(entry), partAddresses(entry, false), partAddresses(entry, true)});
    }
    return entries;
}

QVector<BackendReplyReader::UploadUrlsEntry> BackendReplyReader::uploadUrls(const QByteArray& body, bool* direct)
{
    // Every upload pass has one such reply, checked as it arrives and then read: a JSON parse of
    // it cost more than the rest of the pass's own work.
    struct Kept
    {
        QByteArray body;
        QVector<UploadUrlsEntry> entries;
        bool direct = false;
        bool valid = false;
    };
    thread_local Kept kept;
    if (!kept.valid || kept.body != body) {
        Kept read;
        read.direct = uploadUrlsDirect(body, read.entries);
        if (!read.direct)
            read.entries = uploadUrlsParsed(body);
        if (body.size() > KEPT_BODY_BYTES) {
            if (direct)
                *direct = read.direct;
            return read.entries;
        }
        // A copy of its own: the caller's bytes may be raw data that goes away.
        read.body = QByteArray(body.constData(), body.size());
        read.valid = true;
        kept = std::move(read);
    }
    if (direct)
        *direct = kept.direct;
    return kept.entries;
}

BackendReplyReader::PartList BackendReplyReader::downloadParts(const QByteArray& body, QList<DownloadPart>& parts)
{
    parts.clear();
    // Only the fields read are turned into variants: one such reply comes per restored file.
    // Parsed here rather than taken from the arrival check's document: that one was made on the
    // back-end thread, and reading it from this one cost more than a parse of these few bytes.
    const QJsonArray given = QJsonDocument::fromJson(body).array();
    if (given.isEmpty())
        return PartList::Empty;
    parts.reserve(given.size());
    for (const QJsonValue& part : given) {
        DownloadPart out;
        if (part.isObject()) {
            const QJsonObject object = part.toObject();
            out.url = object.value(QStringLiteral("url")).toVariant().toString();
            const QJsonValue headers = object.value(QStringLiteral("headers"));
            if (!headers.isUndefined())
                out.headers = joinedHeaders(headers.toVariant().toMap());
        } else if (part.isString()) {
            out.url = part.toString();
        } else {
            parts.clear();
            return PartList::BadForm;
        }
        parts.append(out);
    }
    return PartList::Read;
}
