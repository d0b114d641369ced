#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <mutex>

#include "orvdoubles3gateway.h"

// The double's storage on an S3 gateway (--s3-env) in place of its own storage host: every
// file and signature of an upload job is one object, sent in presigned UploadPart requests of a
// multipart upload the double begins at negotiation, or in one presigned PutObject when it is a
// single part; downloads are presigned GETs. A completion completes the multipart upload with the
// ETags the client reports, then reads the object back and checks its digests (a delta is patched
// onto its base, itself read back from the gateway), as the double does with its own parts. What
// the gateway refuses becomes a refusal here, never a success.
class OrvDoubleS3Storage
{
public:
    // How a completion ended; the back end turns it into its own answer.
    enum class Outcome { Stored, PartMissing, EtagMismatch, ChecksumMismatch, PatchFailed, StorageFailed };

    // Lifetime of the addresses handed out.
    static constexpr int ADDRESS_LIFETIME_SEC = 3600;

    // tempFolder: where objects read back are patched. expiredAddresses: that many of the first
    // part addresses handed out have expired already (a test's fault).
    OrvDoubleS3Storage(const OrvDoubleS3Gateway& gateway, const QString& tempFolder, int expiredAddresses);

    // A job (re)negotiated: objects of its own, with a multipart upload begun for a file or
    // signature sent in parts; uploads of an earlier negotiation are aborted. False when the
    // gateway did not begin one.
    bool negotiated(const QString& jobId, bool multipart, bool signMultipart);
    // The job went without a completion: its open multipart uploads are aborted.
    void forget(const QString& jobId);

    // Presigned PUT of one part (UploadPart), or of the whole object when not multipart; empty
    // for a job not negotiated here.
    QString uploadAddress(const QString& jobId, bool isSign, quint32 part);
    // Presigned GET of a stored object.
    QString downloadAddress(const QString& key) const;

    struct Completion
    {
        QString jobId;
        QJsonObject partEtags, signPartEtags; // as the client reported them, by part number
        quint32 partCount = 0, signPartCount = 0;
        bool isDelta = false;
        qint64 size = 0;
        QByteArray md5, sha256;               // of the version, lower-case hex
        qint64 deltaSize = 0;
        QByteArray deltaMd5, deltaSha256;
        QByteArray signSha256;                // empty: not checked
        QStringList baseChain;                // a delta's base: its whole file's object, then its deltas'
    };
    struct Stored
    {
        QString dataKey, signKey;
        qint64 parts = 0; // parts the client sent, file and signature
        qint64 bytes = 0; // size of both objects
    };
    // Runs the completion on the caller's thread; the job's objects go on a refusal once made.
    Outcome complete(const Completion& completion, Stored& stored);

    // Bytes an object holds, when a completion here learnt them; else fallback.
    qint64 storedSize(const QString& key, qint64 fallback) const;
    // Addresses handed out expired so far.
    int expiredHandedOut() const;

private:
    struct Upload
    {
        QString key;
        QString uploadId; // empty: one PutObject
    };
    struct JobUploads
    {
        Upload data, sign;
    };

    struct Fetched
    {
        QByteArray md5, sha256; // lower-case hex
        qint64 size = 0;
    };
    // Completes one object's upload from the reported ETags (a multipart upload on the gateway);
    // etag is what the object's ETag must then be.
    Outcome finish(const Upload& upload, const QJsonObject& etags, quint32 count, QByteArray& etag) const;
    Outcome verify(const Completion& completion, const JobUploads& uploads, const QByteArray& dataEtag,
                   const QByteArray& signEtag, Fetched& data, Fetched& sign) const;
    // Reads an object with its digests, to a file when path is not empty; Stored when it came
    // whole and with the ETag expected (any when etag is empty).
    Outcome fetch(const QString& key, const QByteArray& etag, const QString& path, Fetched& out) const;
    // The whole file a chain of objects makes (the first whole, the rest deltas); empty on failure.
    QString rebuild(const QStringList& chain, QStringList& temporaries) const;
    void abort(const JobUploads& uploads) const;
    QString tempPath() const;

    const OrvDoubleS3Gateway& m_gateway;
    const QString m_tempFolder;
    mutable std::mutex m_mutex;
    std::map<QString, JobUploads> m_jobs;
    QHash<QString, qint64> m_sizes;
    int m_expiredLeft;
    int m_expiredHandedOut = 0;
};
