#pragma once

// Stores file versions in orvbackend-double the way the service's backup does: begin_upload,
// a delta against the previous signature when the double asks for one, negotiate, upload
// addresses, storage PUTs and complete_upload.

#include "doubleinstance.h"

namespace restore_test {

using namespace double_test;
using namespace orv_http;

inline QList<QByteArray> splitParts(const QByteArray& data, bool multi, int partSize)
{
    if (!multi || partSize <= 0)
        return {data};
    QList<QByteArray> parts;
    for (int off = 0; off < data.size(); off += partSize)
        parts.append(data.mid(off, partSize));
    return parts;
}

// Returns the complete_upload code of the file (0 = stored); -1 when a step gave no answer.
inline int storeVersion(DoubleInstance& d, const QString& workDir, const QString& path, const QByteArray& content)
{
    const QByteArray signature = rsSignature(workDir, content);
    auto key = [](const QString& k) { return POST_BATCH_ARR_TMPL.arg(0).arg(k); };
    const Pairs announce = {{key(POST_ABS_FILE_NAME), path},
                            {key(POST_MD5), QString::fromLatin1(hex(content, QCryptographicHash::Md5))},
                            {key(POST_SHA256), QString::fromLatin1(hex(content, QCryptographicHash::Sha256))},
                            {key(POST_SIZE), QString::number(content.size())},
                            {key(POST_MOD_DATE), QStringLiteral("1700000000")},
                            {key(POST_SIGN_MD5), QString::fromLatin1(hex(signature, QCryptographicHash::Md5))},
                            {key(POST_SIGN_SHA256), QString::fromLatin1(hex(signature, QCryptographicHash::Sha256))},
                            {key(POST_SIGN_SIZE), QString::number(signature.size())},
                            {key(POST_CREATION_DATE), QStringLiteral("1600000000")}};
    const Reply begin = d.call(API_BACKUP_BEGIN_UPLOAD_URL, form(announce));
    const QJsonObject entry = begin.object().value(POST_BATCH).toArray().at(0).toObject();
    if (begin.status != 200 || entry.value(POST_JOB_CODE).toInt() != 0)
        return -1;
    const QString jobId = entry.value(POST_JOB_ID).toString();
    QByteArray upload = content;
    Pairs negotiate = {{key(POST_JOB_ID), jobId}};
    if (entry.value(POST_JOB_MODE).toString() == SNAPSHOT_MODE_DELTA) {
        httplib::Headers h;
        const QString url = address(entry.value(POST_JOB_SIGNATURE), h);
        upload = rsDelta(workDir, d.get(url, h).body, content);
        negotiate += {{key(POST_JOB_DELTA_SIZE), QString::number(upload.size())},
                      {key(POST_JOB_DELTA_MD5), QString::fromLatin1(hex(upload, QCryptographicHash::Md5))},
                      {key(POST_JOB_DELTA_SHA256), QString::fromLatin1(hex(upload, QCryptographicHash::Sha256))}};
    }
    const QJsonObject params =
        d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, form(negotiate)).object().value(POST_BATCH).toArray().at(0).toObject();
    const QList<QByteArray> parts = splitParts(upload, params.value(POST_JOB_IS_MULTI).toBool(), params.value(POST_JOB_CHUNK_SIZE).toInt());
    const QList<QByteArray> signParts =
        splitParts(signature, params.value(POST_JOB_IS_SING_MULTI).toBool(), params.value(POST_JOB_SIGN_CHUNK_SIZE).toInt());
    QJsonArray numbers, signNumbers;
    for (int i = 1; i <= parts.size(); ++i)
        numbers.append(i);
    for (int i = 1; i <= signParts.size(); ++i)
        signNumbers.append(i);
    const QJsonObject request{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_NUMS, numbers}, {POST_JOB_SIGN_CHUNK_NUMS, signNumbers}};
    const QByteArray input = QJsonDocument(QJsonObject{{POST_BATCH, QJsonArray{request}}}).toJson(QJsonDocument::Compact);
    const QJsonObject urls = d.call(API_BACKUP_UPLOAD_URLS_URL, form({{POST_INPUT, QString::fromUtf8(input)}}))
                                 .object().value(POST_BATCH).toArray().at(0).toObject();
    auto send = [&](const QJsonObject& addresses, const QList<QByteArray>& data, QJsonObject& etags) {
        for (int i = 0; i < data.size(); ++i) {
            httplib::Headers h;
            const QString url = address(addresses.value(QString::number(i + 1)), h);
            const Reply r = d.put(url, data.at(i), h);
            etags.insert(QString::number(i + 1), r.header(QString::fromLatin1(HEAD_ETAG)).remove(QLatin1Char('"')));
        }
    };
    QJsonObject etags, signEtags;
    send(urls.value(POST_JOB_URLS).toObject(), parts, etags);
    send(urls.value(POST_JOB_SIGN_URLS).toObject(), signParts, signEtags);
    const QJsonObject job{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_ETAGS, etags}, {POST_JOB_SIGN_CHUNK_ETAGS, signEtags}};
    const QByteArray done = QJsonDocument(QJsonObject{{POST_BATCH, QJsonArray{job}}}).toJson(QJsonDocument::Compact);
    const Reply complete = d.call(API_BACKUP_COMPLETE_UPLOAD_URL, form({{POST_INPUT, QString::fromUtf8(done)}}));
    return complete.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_CODE).toInt(-1);
}

// One snapshot holding the given versions; returns its date (0 on failure).
inline quint32 storeSnapshot(DoubleInstance& d, const QString& workDir, const QList<QPair<QString, QByteArray>>& files)
{
    const Reply start = d.call(API_BACKUP_SNAPSHOT_START_URL, form({{POST_SIZE, QStringLiteral("1000")}}));
    const quint32 date = start.status == 200 ? quint32(start.object().value(POST_SNAPSHOT_DATE).toDouble()) : 0;
    for (const auto& f : files) {
        if (storeVersion(d, workDir, f.first, f.second) != 0)
            return 0;
    }
    return d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status == 200 ? date : 0;
}

} // namespace restore_test
