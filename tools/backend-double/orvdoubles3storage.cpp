/*
 * Keeps the uploads of running jobs as objects on the S3 gateway and decides whether a finished
 * job may become a version. negotiated() picks the object keys and begins multipart uploads,
 * uploadAddress() hands out addresses for them, and complete() closes the uploads with finish()
 * and reads the objects back through verify(). It then reports their keys, deletes them, or leaves
 * the job open for another try. m_mutex guards the jobs, sizes and expiry counters; it is released
 * before requests go to the gateway, so a slow one does not block other jobs.
 */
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

// The result tag is matched without its closing bracket, so one that carries attributes such as
// xmlns counts too.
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

// Only makes up a name; the file appears when fetch() or a patch writes it, and removing it is up
// to the caller.
QString OrvDoubleS3Storage::tempPath() const
{
    return m_tempFolder + QLatin1Char('/') + OrvDoubleFiles::randomId();
}

bool OrvDoubleS3Storage::negotiated(const QString& jobId, bool multipart, bool signMultipart)
{
    // A job negotiated again starts afresh: its earlier multipart uploads are aborted and its old
    // keys dropped.
    forget(jobId);
    JobUploads uploads;
    uploads.data.key = OrvDoubleFiles::randomId();
    uploads.sign.key = OrvDoubleFiles::randomId();
    for (const auto& one : {std::make_pair(&uploads.data, multipart), std::make_pair(&uploads.sign, signMultipart)}) {
        // Without multipart the upload id stays empty, which marks an object sent by one plain
        // PUT; nothing is asked of the gateway for it.
        if (!one.second)
            continue;
        OrvDoubleS3Gateway::Answer answer;
        one.first->uploadId = m_gateway.createUpload(one.first->key, answer);
        if (one.first->uploadId.isEmpty()) {
            std::fprintf(stderr, "orvbackend-double: the S3 gateway began no multipart upload (%d %s)\n", answer.status,
                         qPrintable(answer.code()));
            // The job is not in m_jobs yet. If data's upload began and sign's did not, data's is
            // aborted here, as no later call could find it.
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
    // Copied and erased under the lock, aborted after it: the abort waits on the gateway.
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
    // The part number matters only to a multipart upload; a plain one has the same target for
    // whatever part is asked.
    if (!upload.uploadId.isEmpty())
        query = {{kPartNumber, QString::number(part)}, {kUploadId, upload.uploadId}};
    // The count runs over all jobs together: with 2 to give, the first two addresses are expired
    // and the third works. A job that is not known uses up none.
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

// Sizes are noted when complete() succeeds; a key without one gets the caller's fallback.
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
    // A copy, because the requests below run without the lock while m_jobs may change.
    JobUploads uploads;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_jobs.find(completion.jobId);
        if (it == m_jobs.end())
            return Outcome::PartMissing; // not negotiated here, or refused after its objects were made
        uploads = it->second;
    }
    // Until the objects are read the client may complete again, with other ETags.
    QByteArray dataEtag, signEtag;
    Outcome outcome = finish(uploads.data, completion.partEtags, completion.partCount, dataEtag);
    if (outcome == Outcome::Stored)
        outcome = finish(uploads.sign, completion.signPartEtags, completion.signPartCount, signEtag);
    if (outcome != Outcome::Stored)
        return outcome;
    Fetched data, sign;
    outcome = verify(completion, uploads, dataEtag, signEtag, data, sign);
    // An object that is not there, or not the one the client sent (a part sent again meanwhile),
    // leaves the job as it is.
    if (outcome == Outcome::PartMissing || outcome == Outcome::EtagMismatch)
        return outcome;
    {
        // The remaining outcomes end the job, failed checksums, patches and reads as well as
        // success. With its entry gone, uploadAddress() gives no more addresses and another
        // complete() gets PartMissing. For a delta the size noted is that of the delta object, not
        // of the rebuilt file.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.erase(completion.jobId);
        if (outcome == Outcome::Stored) {
            m_sizes.insert(uploads.data.key, data.size);
            m_sizes.insert(uploads.sign.key, sign.size);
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
    stored.bytes = data.size + sign.size;
    return Outcome::Stored;
}

OrvDoubleS3Storage::Outcome OrvDoubleS3Storage::finish(const Upload& upload, const QJsonObject& etags, quint32 count,
                                                       QByteArray& etag) const
{
    // Together with the loop below this demands exactly the keys 1 to count: with a count of 2,
    // three tags are a mismatch, while {1, 3} passes here and fails at part 2.
    if (quint32(etags.size()) > count)
        return Outcome::EtagMismatch;
    QMap<quint32, QByteArray> tags;
    for (quint32 part = 1; part <= count; ++part) {
        const QJsonValue given = etags.value(QString::number(part));
        if (!given.isString())
            return Outcome::PartMissing;
        // Quotes off and lower case, to match the bare hex that fetch() compares with.
        tags.insert(part, given.toString().remove(QLatin1Char('"')).toLatin1().toLower());
    }
    // A plain PUT needs no closing request. The client's tag is only passed on here; fetch()
    // compares it with the object's own.
    if (upload.uploadId.isEmpty()) {
        etag = tags.value(1);
        return Outcome::Stored;
    }
    const OrvDoubleS3Gateway::Answer done = m_gateway.completeUpload(upload.key, upload.uploadId, tags);
    if (!done.reached)
        return Outcome::StorageFailed;
    if (!isCompletion(done)) {
        // Codes that concern the client's part list become a mismatch or a missing part, which the
        // client can act on; the rest count as a storage failure and are logged.
        const QString code = done.code();
        if (code == QLatin1String("InvalidPart") || code == QLatin1String("InvalidPartOrder"))
            return Outcome::EtagMismatch;
        if (code == QLatin1String("NoSuchUpload") || code == QLatin1String("EntityTooSmall"))
            return Outcome::PartMissing;
        std::fprintf(stderr, "orvbackend-double: the S3 gateway refused a completion (%d %s)\n", done.status, qPrintable(code));
        return Outcome::StorageFailed;
    }
    // The completion's answer names no ETag: the object's own is checked as it is read. A
    // multipart object's is the MD5 of its parts' MD5s, and their number.
    QByteArray md5s;
    // The raw 16 bytes of each MD5 are hashed, not their 32 hex digits, and in part order. Two
    // parts give 32 bytes to hash and an ETag ending in "-2".
    for (const QByteArray& tag : qAsConst(tags))
        md5s += QByteArray::fromHex(tag);
    etag = QCryptographicHash::hash(md5s, QCryptographicHash::Md5).toHex() + '-' + QByteArray::number(count);
    return Outcome::Stored;
}

OrvDoubleS3Storage::Outcome OrvDoubleS3Storage::verify(const Completion& c, const JobUploads& uploads, const QByteArray& dataEtag,
                                                       const QByteArray& signEtag, Fetched& data, Fetched& sign) const
{
    // An empty path means the object is digested as it streams by and never written to disk. The
    // sign object's SHA-256 is compared only if the client gave one.
    Outcome outcome = fetch(uploads.sign.key, signEtag, QString(), sign);
    if (outcome != Outcome::Stored)
        return outcome;
    if (!c.signSha256.isEmpty() && sign.sha256 != c.signSha256)
        return Outcome::ChecksumMismatch;
    if (!c.isDelta) {
        outcome = fetch(uploads.data.key, dataEtag, QString(), data);
        if (outcome != Outcome::Stored)
            return outcome;
        return data.size == c.size && data.md5 == c.md5 && data.sha256 == c.sha256 ? Outcome::Stored : Outcome::ChecksumMismatch;
    }
    QStringList temporaries;
    // Every return from here on goes through done(). It holds the list by reference, so it also
    // removes files added later, rebuild()'s among them.
    const auto done = [&](Outcome o) {
        for (const QString& t : qAsConst(temporaries))
            QFile::remove(t);
        return o;
    };
    const QString delta = tempPath();
    temporaries.append(delta);
    outcome = fetch(uploads.data.key, dataEtag, delta, data);
    if (outcome != Outcome::Stored)
        return done(outcome);
    // The delta itself is checked before the base is fetched, so a damaged one costs no rebuild
    // and is told apart from a patch that fails.
    if (data.size != c.deltaSize || data.md5 != c.deltaMd5 || data.sha256 != c.deltaSha256)
        return done(Outcome::ChecksumMismatch);
    const QString base = rebuild(c.baseChain, temporaries);
    if (base.isEmpty())
        return done(Outcome::PatchFailed);
    const QString full = tempPath();
    temporaries.append(full);
    // The digests are those of the patched result, compared with what the client stated for the
    // whole file: a delta made against another base is caught here.
    const OrvDoubleFiles::Digests d = OrvDoubleFiles::patch(base, delta, full);
    if (!d.ok || d.size != c.size || d.md5 != c.md5 || d.sha256 != c.sha256)
        return done(Outcome::PatchFailed);
    return done(Outcome::Stored);
}

// The chain starts with a whole file, followed by deltas in the order they apply. For [full, d1,
// d2], d1 turns full into a second file and d2 turns that into a third, whose path is returned;
// five temporaries are listed on the way. Each path is listed before its file is made, so a
// failure midway leaves nothing behind. An empty result means failure or an empty chain.
QString OrvDoubleS3Storage::rebuild(const QStringList& chain, QStringList& temporaries) const
{
    if (chain.isEmpty())
        return QString();
    Fetched unused;
    QString current = tempPath();
    temporaries.append(current);
    if (fetch(chain.first(), QByteArray(), current, unused) != Outcome::Stored)
        return QString();
    for (int i = 1; i < chain.size(); ++i) {
        const QString delta = tempPath(), next = tempPath();
        temporaries << delta << next;
        if (fetch(chain.at(i), QByteArray(), delta, unused) != Outcome::Stored || !OrvDoubleFiles::patch(current, delta, next).ok)
            return QString();
        current = next;
    }
    return current;
}

OrvDoubleS3Storage::Outcome OrvDoubleS3Storage::fetch(const QString& key, const QByteArray& etag, const QString& path,
                                                      Fetched& out) const
{
    QFile file(path);
    // Users' files: readable by the double's own user only.
    if (!path.isEmpty()
        && (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)))
        return Outcome::StorageFailed;
    OrvDoubleFiles::Stream digests(true);
    bool written = true;
    qint64 got = 0;
    // With an ETag to match, a different object is turned down at its headers, before its body is
    // read. The answer still holds the ETag found, from which the check below reports the
    // mismatch.
    const OrvDoubleS3Gateway::Answer answer = m_gateway.read(
        key, [&](const OrvDoubleS3Gateway::Answer& head) { return etag.isEmpty() || head.etag == etag; },
        [&](const char* data, size_t length) {
            digests.add(data, qint64(length));
            got += qint64(length);
            written = path.isEmpty() || file.write(data, qint64(length)) == qint64(length);
            return written;
        });
    // QFile buffers its writes, so a full disk may show only at this flush. The file must be
    // complete before a patch reads it.
    if (!path.isEmpty())
        written = file.flush() && written;
    if (!answer.reached)
        return Outcome::StorageFailed;
    if (answer.status == 404)
        return Outcome::PartMissing;
    if (answer.status == 200 && !etag.isEmpty() && answer.etag != etag)
        return Outcome::EtagMismatch;
    // Fewer bytes than the announced length mean the transfer broke off, even though the status
    // was 200.
    if (answer.status != 200 || !written || (answer.length >= 0 && answer.length != got))
        return Outcome::StorageFailed;
    const OrvDoubleFiles::Digests d = digests.finish();
    if (!d.ok)
        return Outcome::StorageFailed;
    // Filled in on success only; after a failure the caller's values are unchanged.
    out.md5 = d.md5;
    out.sha256 = d.sha256;
    out.size = got;
    return Outcome::Stored;
}
