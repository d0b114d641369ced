#include "communication/backendreplyreader.h"

#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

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
