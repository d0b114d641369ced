#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>

// An S3 endpoint on loopback (the RADOS Gateway of tools/s3/start-rgw.sh) as the double's storage
// host: its address and keys come from the s3.env file that script writes. Every request, the
// double's own as well as those it hands out, is a query-string presigned SigV4 address that signs
// the host only, with an unsigned payload. The keys never leave this object: no message names them.
class OrvDoubleS3Gateway
{
public:
    using Query = QList<QPair<QString, QString>>;

    struct Answer
    {
        bool reached = false; // an HTTP answer came at all
        int status = 0;
        QByteArray body;      // empty for GETs read through a sink
        QByteArray etag;      // with its quotes taken off
        qint64 length = -1;   // Content-Length, when given
        QString code() const { return tag(body, "Code"); } // of an XML error body
    };

    // Reads S3_ENDPOINT, S3_ACCESS_KEY, S3_SECRET_KEY, S3_BUCKET and S3_REGION (optional) from
    // the file; false with a reason (never a key) when one is missing or the endpoint is not a
    // plain http address on 127.0.0.1.
    bool load(const QString& envFile, QString& error);

    const QString& endpoint() const { return m_endpoint; }

    // A presigned address of one request on an object. signedAgoSec > 0 signs it as if made that
    // long ago: with a shorter lifetime it has expired when handed out.
    QString presign(const QByteArray& method, const QString& key, const Query& query, int lifetimeSec,
                    qint64 signedAgoSec = 0) const;

    // The double's own requests, each through a fresh presigned address.
    Answer send(const QByteArray& method, const QString& key, const Query& query = {}, const QByteArray& body = {},
                const char* contentType = nullptr) const;
    // A GET whose body goes to sink piece by piece (false from it stops the read); head sees the
    // answer's status, ETag and length first, and false from it leaves the body unread. An error
    // answer's body is kept in the answer instead.
    Answer read(const QString& key, const std::function<bool(const Answer&)>& head,
                const std::function<bool(const char*, size_t)>& sink) const;

    // CreateMultipartUpload: the upload id, empty when the gateway gave none.
    QString createUpload(const QString& key, Answer& answer) const;
    // CompleteMultipartUpload with the parts' ETags by number (quotes added here).
    Answer completeUpload(const QString& key, const QString& uploadId, const QMap<quint32, QByteArray>& etags) const;
    Answer abortUpload(const QString& key, const QString& uploadId) const;

    // The text of the first <name> element of an XML body; empty when there is none.
    static QString tag(const QByteArray& xml, const char* name);
    // RFC 3986 encoding as SigV4 wants it: everything but unreserved characters (and '/' where
    // keepSlash) as %XX in upper case.
    static QByteArray uriEncode(const QByteArray& text, bool keepSlash);

    static constexpr int OWN_REQUEST_LIFETIME_SEC = 300;

private:
    QByteArray canonicalPath(const QString& key) const;

    QString m_endpoint;   // http://127.0.0.1:PORT
    QByteArray m_hostPort; // what the Host header of every request must be: the signed host
    int m_port = 0;
    QByteArray m_accessKey;
    QByteArray m_secretKey;
    QString m_bucket;
    QByteArray m_region = "us-east-1";
};
