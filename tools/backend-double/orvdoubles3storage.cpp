#include "orvdoubles3storage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonValue>

#include <cstdio>

#include "orvdoublefiles.h"

namespace {

const QString kUploadId = QStringLiteral("uploadId");
const QString kPartNumber = QStringLiteral("partNumber");
// Signed as this long ago with a lifetime of a second: expired for certain, yet no clock skew.
constexpr qint64 kExpiredAgoSec = 120;

bool isCompletion(const OrvDoubleS3Gateway::Answer& answer)
{
    // A completion can fail after its 200 went out, with an error document as the body.
    return answer.status == 200 && answer.body.contains("<CompleteMultipartUploadResult")
        && !answer.body.contains("<Error>");
}

} // namespace

OrvDoubleS3Storage::OrvDoubleS3Storage(const OrvDoubleS3Gateway& gateway, const QString& tempFolder, int expiredAddresses)
    : m_gateway(gateway)
    , m_tempFolder(tempFolder)
    , m_expiredLeft(expiredAddresses)
{
}

QString OrvDoubleS3Storage::tempPath() const
{
    return m_tempFolder + QLatin1Char('/') + OrvDoubleFiles::randomId();
}

bool OrvDoubleS3Storage::negotiated(const QString& jobId, bool multipart, bool signMultipart)
{
    forget(jobId);
    JobUploads uploads;
    uploads.data.key = OrvDoubleFiles::randomId();
    uploads.sign.key = OrvDoubleFiles::randomId();
    for (const auto& one : {std::make_pair(&uploads.data, multipart), std::make_pair(&uploads.sign, signMultipart)}) {
        if (!one.second)
            continue;
        OrvDoubleS3Gateway::Answer answer;
        one.first->uploadId = m_gateway.createUpload(one.first->key, answer);
        if (one.first->uploadId.isEmpty()) {
            std::fprintf(stderr, "orvbackend-double: the S3 gateway began no multipart upload (%d %s)\n", answer.status,
                         qPrintable(answer.code()));
            abort(uploads);
            return false;
        }
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs[jobId] = uploads;
    return true;
}

void OrvDoubleS3Storage::forget(const QString& jobId)
{
    JobUploads uploads;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_jobs.find(jobId);
        if (it == m_jobs.end())
            return;
        uploads = it->second;
        m_jobs.erase(it);
    }
    abort(uploads);
}

void OrvDoubleS3Storage::abort(const JobUploads& uploads) const
{
    // Parts of an upload never completed would take room in the gateway's store for good.
    for (const Upload* upload : {&uploads.data, &uploads.sign}) {
        if (!upload->uploadId.isEmpty())
            m_gateway.abortUpload(upload->key, upload->uploadId);
    }
}

QString OrvDoubleS3Storage::uploadAddress(const QString& jobId, bool isSign, quint32 part)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_jobs.find(jobId);
    if (it == m_jobs.end())
        return QString();
    const Upload& upload = isSign ? it->second.sign : it->second.data;
    OrvDoubleS3Gateway::Query query;
    if (!upload.uploadId.isEmpty())
        query = {{kPartNumber, QString::number(part)}, {kUploadId, upload.uploadId}};
    if (m_expiredLeft > 0) {
        --m_expiredLeft;
        ++m_expiredHandedOut;
        return m_gateway.presign("PUT", upload.key, query, 1, kExpiredAgoSec);
    }
    return m_gateway.presign("PUT", upload.key, query, ADDRESS_LIFETIME_SEC);
}

QString OrvDoubleS3Storage::downloadAddress(const QString& key) const
{
    return m_gateway.presign("GET", key, {}, ADDRESS_LIFETIME_SEC);
}

qint64 OrvDoubleS3Storage::storedSize(const QString& key, qint64 fallback) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_sizes.value(key, fallback);
}

int OrvDoubleS3Storage::expiredHandedOut() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_expiredHandedOut;
}

OrvDoubleS3Storage::Outcome OrvDoubleS3Storage::complete(const Completion& completion, Stored& stored)
{
    JobUploads uploads;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_jobs.find(completion.jobId);
        if (it == m_jobs.end())
            return Outcome::PartMissing; // not negotiated here, or refused after its objects were made
        uploads = it->second;
    }
    // Until both objects are made the client may complete again, with other ETags.
    qint64 dataSize = 0, signSize = 0;
    Outcome outcome = finish(uploads.data, completion.partEtags, completion.partCount, dataSize);
    if (outcome == Outcome::Stored)
        outcome = finish(uploads.sign, completion.signPartEtags, completion.signPartCount, signSize);
    if (outcome != Outcome::Stored)
        return outcome;
    outcome = verify(completion, uploads);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.erase(completion.jobId);
        if (outcome == Outcome::Stored) {
            m_sizes.insert(uploads.data.key, dataSize);
            m_sizes.insert(uploads.sign.key, signSize);
        }
    }
    if (outcome != Outcome::Stored) {
        // Objects that are no version go at once.
        m_gateway.send("DELETE", uploads.data.key);
        m_gateway.send("DELETE", uploads.sign.key);
        return outcome;
    }
    stored.dataKey = uploads.data.key;
    stored.signKey = uploads.sign.key;
    stored.parts = completion.partCount + completion.signPartCount;
    stored.bytes = dataSize + signSize;
    return Outcome::Stored;
}

OrvDoubleS3Storage::Outcome OrvDoubleS3Storage::finish(const Upload& upload, const QJsonObject& etags, quint32 count,
                                                       qint64& size) const
{
    if (quint32(etags.size()) > count)
        return Outcome::EtagMismatch;
    QMap<quint32, QByteArray> tags;
    for (quint32 part = 1; part <= count; ++part) {
        const QJsonValue etag = etags.value(QString::number(part));
        if (!etag.isString())
            return Outcome::PartMissing;
        tags.insert(part, etag.toString().remove(QLatin1Char('"')).toLatin1().toLower());
    }
    QByteArray expected;
    if (upload.uploadId.isEmpty()) {
        expected = tags.value(1);
    } else {
        const OrvDoubleS3Gateway::Answer done = m_gateway.completeUpload(upload.key, upload.uploadId, tags);
        if (!done.reached)
            return Outcome::StorageFailed;
        if (!isCompletion(done)) {
            const QString code = done.code();
            if (code == QLatin1String("InvalidPart") || code == QLatin1String("InvalidPartOrder"))
                return Outcome::EtagMismatch;
            if (code == QLatin1String("NoSuchUpload") || code == QLatin1String("EntityTooSmall"))
                return Outcome::PartMissing;
            std::fprintf(stderr, "orvbackend-double: the S3 gateway refused a completion (%d %s)\n", done.status, qPrintable(code));
            return Outcome::StorageFailed;
        }
        // The completion's own answer names no ETag: the object's is read below. A multipart
        // object's is the MD5 of its parts' MD5s and their number.
        QByteArray md5s;
        for (const QByteArray& tag : qAsConst(tags))
            md5s += QByteArray::fromHex(tag);
        expected = QCryptographicHash::hash(md5s, QCryptographicHash::Md5).toHex() + '-' + QByteArray::number(count);
    }
    const OrvDoubleS3Gateway::Answer head = m_gateway.send("HEAD", upload.key);
    if (!head.reached || (head.status != 200 && head.status != 404))
        return Outcome::StorageFailed;
    if (head.status == 404)
        return Outcome::PartMissing;
    if (head.etag != expected)
        return Outcome::EtagMismatch;
    size = head.length;
    return Outcome::Stored;
}

OrvDoubleS3Storage::Outcome OrvDoubleS3Storage::verify(const Completion& c, const JobUploads& uploads) const
{
    QByteArray md5, sha256;
    qint64 size = 0;
    if (!fetch(uploads.sign.key, QString(), &md5, &sha256, &size))
        return Outcome::StorageFailed;
    if (!c.signSha256.isEmpty() && sha256 != c.signSha256)
        return Outcome::ChecksumMismatch;
    if (!c.isDelta) {
        if (!fetch(uploads.data.key, QString(), &md5, &sha256, &size))
            return Outcome::StorageFailed;
        return size == c.size && md5 == c.md5 && sha256 == c.sha256 ? Outcome::Stored : Outcome::ChecksumMismatch;
    }
    QStringList temporaries;
    const auto outcome = [&](Outcome o) {
        for (const QString& t : qAsConst(temporaries))
            QFile::remove(t);
        return o;
    };
    const QString delta = tempPath();
    temporaries.append(delta);
    if (!fetch(uploads.data.key, delta, &md5, &sha256, &size))
        return outcome(Outcome::StorageFailed);
    if (size != c.deltaSize || md5 != c.deltaMd5 || sha256 != c.deltaSha256)
        return outcome(Outcome::ChecksumMismatch);
    const QString base = rebuild(c.baseChain, temporaries);
    if (base.isEmpty())
        return outcome(Outcome::PatchFailed);
    const QString full = tempPath();
    temporaries.append(full);
    const OrvDoubleFiles::Digests d = OrvDoubleFiles::patch(base, delta, full);
    if (!d.ok || d.size != c.size || d.md5 != c.md5 || d.sha256 != c.sha256)
        return outcome(Outcome::PatchFailed);
    return outcome(Outcome::Stored);
}

QString OrvDoubleS3Storage::rebuild(const QStringList& chain, QStringList& temporaries) const
{
    if (chain.isEmpty())
        return QString();
    QString current = tempPath();
    temporaries.append(current);
    if (!fetch(chain.first(), current, nullptr, nullptr, nullptr))
        return QString();
    for (int i = 1; i < chain.size(); ++i) {
        const QString delta = tempPath(), next = tempPath();
        temporaries << delta << next;
        if (!fetch(chain.at(i), delta, nullptr, nullptr, nullptr) || !OrvDoubleFiles::patch(current, delta, next).ok)
            return QString();
        current = next;
    }
    return current;
}

bool OrvDoubleS3Storage::fetch(const QString& key, const QString& path, QByteArray* md5, QByteArray* sha256, qint64* size) const
{
    QFile file(path);
    // Users' files: readable by the double's own user only.
    if (!path.isEmpty()
        && (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)))
        return false;
    OrvDoubleFiles::Stream digests(sha256 != nullptr, md5 != nullptr);
    bool written = true;
    qint64 got = 0;
    const OrvDoubleS3Gateway::Answer answer = m_gateway.read(key, [&](const char* data, size_t length) {
        digests.add(data, qint64(length));
        got += qint64(length);
        written = path.isEmpty() || file.write(data, qint64(length)) == qint64(length);
        return written;
    });
    if (!path.isEmpty())
        written = file.flush() && written;
    if (!answer.reached || answer.status != 200 || !written || (answer.length >= 0 && answer.length != got))
        return false;
    const OrvDoubleFiles::Digests d = digests.finish();
    if (!d.ok)
        return false;
    if (md5)
        *md5 = d.md5;
    if (sha256)
        *sha256 = d.sha256;
    if (size)
        *size = got;
    return true;
}
