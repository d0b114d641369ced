#pragma once

// The service's upload road for one file, played against the double by a plain HTTP client:
// begin_upload, (delta), negotiate, upload_urls, the storage PUTs and complete_upload, with the
// ways a client can get it wrong; and the download of a version's parts.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "doubleinstance.h"

namespace double_test {

using namespace orv_http;

inline QByteArray beginUploadBody(const QList<QPair<QString, QByteArray>>& files, const QByteArray& signature)
{
    Pairs pairs;
    for (int i = 0; i < files.size(); ++i) {
        const QByteArray& c = files.at(i).second;
        auto key = [&](const QString& k) { return POST_BATCH_ARR_TMPL.arg(i).arg(k); };
        pairs += {{key(POST_ABS_FILE_NAME), files.at(i).first},
                  {key(POST_MD5), QString::fromLatin1(hex(c, QCryptographicHash::Md5))},
                  {key(POST_SHA256), QString::fromLatin1(hex(c, QCryptographicHash::Sha256))},
                  {key(POST_SIZE), QString::number(c.size())},
                  {key(POST_MOD_DATE), QStringLiteral("1700000000")},
                  {key(POST_SIGN_MD5), QString::fromLatin1(hex(signature, QCryptographicHash::Md5))},
                  {key(POST_SIGN_SHA256), QString::fromLatin1(hex(signature, QCryptographicHash::Sha256))},
                  {key(POST_SIGN_SIZE), QString::number(signature.size())},
                  {key(POST_CREATION_DATE), QStringLiteral("1600000000")}};
    }
    return form(pairs);
}

inline QList<QByteArray> split(const QByteArray& data, bool multi, int partSize)
{
    if (!multi || partSize <= 0)
        return {data};
    QList<QByteArray> parts;
    for (int off = 0; off < data.size(); off += partSize)
        parts.append(data.mid(off, partSize));
    return parts;
}

struct Upload
{
    QString mode;
    int partCount = 0;
    int signPartCount = 0;
    int code = -1;           // complete_upload entry code (or begin_upload code when refused there)
    int againCode = -1;      // the same complete_upload sent once more, when asked for
    QList<int> putStatuses;  // every storage PUT, in order
    QByteArray completeBody; // the complete_upload form body
    QString firstPartUrl;    // where part 1 went, with its headers
    httplib::Headers firstPartHeaders;
};

// WrongBody: the first file part goes to storage with other bytes, and its ETag as storage gave it.
// NoCompletion: every part is stored but complete_upload is left to the caller (Upload::completeBody).
// CopyAll: the delta is one copy of the whole announced content from the base's start, whatever
// the base holds.
enum class Tamper { None, WrongEtag, MissingPart, WrongContent, WrongBody, NoCompletion, CopyAll };

// A delta of one copy command: length bytes of the base from its start.
inline QByteArray copyAllDelta(qint64 length)
{
    QByteArray delta("rs\x02\x36\x54", 5); // magic; a copy, where and length 8 bytes each
    for (const qint64 value : {qint64(0), length}) {
        for (int byte = 7; byte >= 0; --byte)
            delta.append(char(quint64(value) >> (8 * byte)));
    }
    return delta.append('\0');
}

// The service's upload road for one file: begin_upload, (delta), negotiate, upload_urls, PUT, complete.
inline Upload uploadFile(DoubleInstance& d, const QString& dir, const QString& path, const QByteArray& content,
                  Tamper tamper = Tamper::None, int putAttempts = 1, bool completeTwice = false)
{
    Upload u;
    const QByteArray signature = rsSignature(dir, content);
    const QByteArray announced = tamper == Tamper::WrongContent ? content + "x" : content;
    const Reply begin = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{path, announced}}, signature));
    const QJsonObject entry = begin.object().value(POST_BATCH).toArray().at(0).toObject();
    if (begin.status != 200 || entry.value(POST_JOB_CODE).toInt() != 0) {
        u.code = begin.status == 200 ? entry.value(POST_JOB_CODE).toInt() : -begin.status;
        return u;
    }
    const QString jobId = entry.value(POST_JOB_ID).toString();
    u.mode = entry.value(POST_JOB_MODE).toString();
    QByteArray upload = content;
    Pairs negotiate = {{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_ID), jobId}};
    if (u.mode == SNAPSHOT_MODE_DELTA) {
        httplib::Headers h;
        const QString url = address(entry.value(POST_JOB_SIGNATURE), h);
        const QByteArray previousSignature = d.get(url, h).body;
        upload = tamper == Tamper::CopyAll ? copyAllDelta(content.size()) : rsDelta(dir, previousSignature, content);
        negotiate += {{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_DELTA_SIZE), QString::number(upload.size())},
                      {POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_DELTA_MD5), QString::fromLatin1(hex(upload, QCryptographicHash::Md5))},
                      {POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_DELTA_SHA256), QString::fromLatin1(hex(upload, QCryptographicHash::Sha256))}};
    }
    const QJsonObject params = d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, form(negotiate)).object().value(POST_BATCH).toArray().at(0).toObject();
    const QList<QByteArray> parts = split(upload, params.value(POST_JOB_IS_MULTI).toBool(), params.value(POST_JOB_CHUNK_SIZE).toInt());
    const QList<QByteArray> signParts = split(signature, params.value(POST_JOB_IS_SING_MULTI).toBool(), params.value(POST_JOB_SIGN_CHUNK_SIZE).toInt());
    u.partCount = parts.size();
    u.signPartCount = signParts.size();

    QJsonArray numbers, signNumbers;
    for (int i = 1; i <= parts.size(); ++i)
        numbers.append(i);
    for (int i = 1; i <= signParts.size(); ++i)
        signNumbers.append(i);
    QJsonObject request{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_NUMS, numbers}, {POST_JOB_SIGN_CHUNK_NUMS, signNumbers}};
    const QByteArray input = QJsonDocument(QJsonObject{{POST_BATCH, QJsonArray{request}}}).toJson(QJsonDocument::Compact);
    const QJsonObject urls = d.call(API_BACKUP_UPLOAD_URLS_URL, form({{POST_INPUT, QString::fromUtf8(input)}}))
                                 .object().value(POST_BATCH).toArray().at(0).toObject();

    QJsonObject etags, signEtags;
    auto send = [&](const QJsonObject& addresses, const QList<QByteArray>& data, QJsonObject& out, bool file) {
        for (int i = 0; i < data.size(); ++i) {
            httplib::Headers h;
            const QString url = address(addresses.value(QString::number(i + 1)), h);
            if (file && i == 0) {
                u.firstPartUrl = url;
                u.firstPartHeaders = h;
            }
            QByteArray body = data.at(i);
            if (file && i == 0 && tamper == Tamper::WrongBody && !body.isEmpty())
                body[0] = char(body.at(0) ^ 0x55);
            for (int attempt = 0; attempt < putAttempts; ++attempt) {
                const Reply r = d.put(url, body, h);
                u.putStatuses.append(r.status);
                if (r.status == 200) {
                    out.insert(QString::number(i + 1), r.header(QString::fromLatin1(HEAD_ETAG)).remove(QLatin1Char('"')));
                    break;
                }
            }
        }
    };
    send(urls.value(POST_JOB_URLS).toObject(), parts, etags, true);
    send(urls.value(POST_JOB_SIGN_URLS).toObject(), signParts, signEtags, false);
    if (tamper == Tamper::WrongEtag)
        etags.insert(QStringLiteral("1"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    if (tamper == Tamper::MissingPart)
        etags.remove(QString::number(parts.size()));
    QJsonObject job{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_ETAGS, etags}, {POST_JOB_SIGN_CHUNK_ETAGS, signEtags}};
    const QByteArray completeInput = QJsonDocument(QJsonObject{{POST_BATCH, QJsonArray{job}}}).toJson(QJsonDocument::Compact);
    u.completeBody = form({{POST_INPUT, QString::fromUtf8(completeInput)}});
    if (tamper == Tamper::NoCompletion)
        return u;
    const Reply complete = d.call(API_BACKUP_COMPLETE_UPLOAD_URL, u.completeBody);
    u.code = complete.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_CODE).toInt(-1);
    if (completeTwice) {
        const Reply again = d.call(API_BACKUP_COMPLETE_UPLOAD_URL, u.completeBody);
        u.againCode = again.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_CODE).toInt(-1);
    }
    return u;
}

// download_file, then every listed part from storage.
inline QList<QByteArray> download(DoubleInstance& d, const QString& path, quint32 snapshotDate = 0)
{
    const Reply r = d.call(API_BACKUP_DOWNLOAD_FILE,
                           form({{POST_DEVICE_ID, kDevice}, {POST_ABS_ITEM_NAME, path}, {POST_SNAPSHOT_DATE, QString::number(snapshotDate)}}));
    QList<QByteArray> parts;
    for (const QJsonValue& v : r.array()) {
        httplib::Headers h;
        const QString url = address(v, h);
        parts.append(d.get(url, h).body);
    }
    return parts;
}

inline quint32 startSnapshot(DoubleInstance& d)
{
    const Reply r = d.call(API_BACKUP_SNAPSHOT_START_URL, form({{POST_SIZE, QStringLiteral("1000")}}));
    return r.status == 200 ? quint32(r.object().value(POST_SNAPSHOT_DATE).toDouble()) : 0;
}

} // namespace double_test
