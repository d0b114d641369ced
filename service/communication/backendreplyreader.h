#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

// What the service reads out of the back end's successful reply bodies, in one place, so that
// every reply is read by code that only reads (and can be tried on any bytes). A reply of the
// wrong form reads as empty values, an empty list or false, never as a guess; what to do with
// it is the caller's business.
class BackendReplyReader
{
public:
    BackendReplyReader() = delete;

    // The body as a JSON document; null, with isJson false, when it is none. The last short body
    // read on this thread, and the last one read on any thread, are kept with their documents: a
    // reply checked as it arrives and then read by its caller, on that thread or another, is
    // parsed once. Compared byte for byte, never by address.
    static constexpr int KEPT_BODY_BYTES = 64 * 1024;
    static QJsonDocument document(const QByteArray& body, bool* isJson = nullptr);

    // Login and password change: the token and its type ("jwt", "token_type").
    struct AuthToken
    {
        QString jwt;
        QString tokenType;
    };
    static AuthToken authToken(const QByteArray& body);

    // snapshot/start: "snapshot_date" as text (a number given as one reads as its digits).
    static QString snapshotDate(const QByteArray& body);

    // begin_upload, negotiate_upload, upload_urls, complete_upload: the "batch" array, one entry
    // per item of the request in its order.
    static QJsonArray batch(const QByteArray& body);
    // Any entry's "code" (a number, or a number given as text); 0 is success. One that is no
    // 32-bit number reads as AppErrorCode::MalformedReply.
    static quint32 code(const QJsonObject& entry);
    // Any entry's "job_id" as text.
    static QString jobId(const QJsonObject& entry);

    // A begin_upload entry. For a delta the previous signature's address: signReadable false
    // when "sign" is of no form an address has.
    struct BeginUploadEntry
    {
        quint32 code = 0;
        QString jobId;
        bool delta = false;
        bool signReadable = false;
        QString signUrl;
        QMap<QString, QVariant> signHeaders;
    };
    static BeginUploadEntry beginUploadEntry(const QJsonObject& entry);

    // A negotiate_upload entry. A part size that is missing, not a number, not positive or past
    // 32 bits reads as 0: no size the back end agreed to.
    struct UploadParams
    {
        quint32 code = 0;
        bool ignoreDelta = false;
        bool isMultipart = false;
        bool signIsMultipart = false;
        quint32 partSize = 0;
        quint32 signPartSize = 0;
    };
    static UploadParams uploadParams(const QJsonObject& entry);

    // An upload_urls entry's addresses ("urls", or "sign_urls" for the signature), in key order.
    // A key that is not a part number gives part 0 (never asked for); readable is false for an
    // address of no form an address has.
    struct PartAddress
    {
        uint part = 0;
        QString key;
        bool readable = false;
        QString url;
        QMap<QString, QVariant> headers;
    };
    static QVector<PartAddress> partAddresses(const QJsonObject& entry, bool sign);

    // An upload_urls reply: per "batch" entry its job id and addresses, as jobId and
    // partAddresses read them.
    struct UploadUrlsEntry
    {
        QString jobId;
        QVector<PartAddress> urls;
        QVector<PartAddress> signUrls;
    };

    // A complete_upload entry: its code.
    struct CompleteEntry
    {
        quint32 code = 0;
    };
    static CompleteEntry completeEntry(const QJsonObject& entry);

    // A batch reply read whole, Entry one of BeginUploadEntry, UploadParams, UploadUrlsEntry and
    // CompleteEntry: per "batch" entry what the reader of such an entry reads. Straight from the
    // bytes when the reply has its usual form exactly, else through the JSON parse; both read the
    // same. direct tells which one read it. Kept as document keeps its bodies: the arrival check
    // and the caller read it once.
    template <typename Entry>
    static QVector<Entry> batchEntries(const QByteArray& body, bool* direct = nullptr);
    // The two readers on their own. The direct one takes only text without escapes, numbers as
    // plain decimal integers within 32 bits (sizes within 15 digits), true and false as such,
    // numeric part keys in ascending order, no repeated keys and no other members, each entry
    // with the members its kind always has; false (out empty) for anything else.
    template <typename Entry>
    static bool batchEntriesDirect(const QByteArray& body, QVector<Entry>& out);
    template <typename Entry>
    static QVector<Entry> batchEntriesParsed(const QByteArray& body);

    static QVector<UploadUrlsEntry> uploadUrls(const QByteArray& body, bool* direct = nullptr)
    {
        return batchEntries<UploadUrlsEntry>(body, direct);
    }

    // download_file: the file's parts, the base first, then the deltas; each an address as text
    // or an object with "url" and "headers" (name to a list of texts, joined with ","). An
    // element of another form makes the whole list unreadable (parts then stays empty).
    struct DownloadPart
    {
        QString url;
        QMap<QString, QVariant> headers;
    };
    enum class PartList { Read, Empty, BadForm };
    static PartList downloadParts(const QByteArray& body, QList<DownloadPart>& parts);
};
