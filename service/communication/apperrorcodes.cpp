/*
 * Reduces the outcome of a back-end request to one 32-bit number. fromReply decides in a fixed
 * order: session refusal, status 200, no status at all, and last the error object in the body,
 * whose code passes readCode and the range table. It does not look at the body of a 200 reply;
 * checkSuccessBody does that and leaves its parse with the reader for the caller's own read.
 */
#include "communication/apperrorcodes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <cmath>

#include "communication/backendreplyreader.h"
#include "communication/backendrequestid.h"
#include "communication/orvhttpconstants.h"
#include "httpmodule/iorvhttprequest.h"
#include "orvconstants.h"
#include "utils/jsonprocessor.h"

namespace AppErrorCode {

namespace {

// "Code" as an unsigned integer: a JSON number or a numeric text; anything else reads as 0.
quint32 readCode(const QVariant& value)
{
    // The type is checked before converting, because QVariant would also turn a bool into a
    // number. A missing code arrives as an invalid variant and reads as 0, which lies in no range
    // and so becomes Unknown.
    switch (value.userType()) {
    case QMetaType::QString: {
        bool ok = false;
        const uint code = value.toString().trimmed().toUInt(&ok, 10);
        return ok ? code : 0;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Checked before the cast, since casting a double outside the target's range is undefined.
        // A fraction such as 502002.5 gives 0, and so does NaN, which is unequal to itself.
        if (number < 0 || number > 4294967295.0 || std::floor(number) != number)
            return 0;
        return static_cast<quint32>(number);
    }
    default:
        return 0;
    }
}

struct CodeRange
{
    quint32 first;
    quint32 last;
    quint32 appFirst;
};

// The ranges include both ends and do not overlap, so their order is free. Numbers run on within a
// group: 502003 to 502007 fill 0x05000002 to 0x05000006, so 502012 starts at 0x05000007.
const CodeRange BACKEND_RANGES[] = {
    {100001, 100005, 0x03000001},
    {500001, 500001, 0x03000006},
    {500002, 500002, 0x03000007},
    {101001, 101014, 0x04000001},
    {102001, 102005, 0x07000001},
    {102203, 102203, 0x07000006},
    {104001, 104003, 0x06000001},
    {502001, 502001, 0x05000001},
    {502002, 502002, 0x02000001},
    {502003, 502007, 0x05000002},
    {502008, 502011, 0x02000002},
    {502012, 502014, 0x05000007},
    {502015, 502017, 0x02000006},
};

// Whether the reader of a batch reply's kind took it straight from its bytes.
bool readDirect(quint16 requestId, const QByteArray& body)
{
    using R = BackendReplyReader;
    // The entries returned are dropped here; only the flag counts. It stays false for other
    // operations, which sends them to the document checks.
    bool direct = false;
    switch (requestId) {
    case BackendRequestId::BackupBeginUpload: R::batchEntries<R::BeginUploadEntry>(body, &direct); break;
    case BackendRequestId::BackupUploadParams: R::batchEntries<R::UploadParams>(body, &direct); break;
    case BackendRequestId::BackupUploadUrls: R::batchEntries<R::UploadUrlsEntry>(body, &direct); break;
    case BackendRequestId::BackupCompleteUpload: R::batchEntries<R::CompleteEntry>(body, &direct); break;
    default: break;
    }
    return direct;
}

} // namespace

// Packs the sparse transport numbers without gaps into 0x01 to 0x1E of the group: 104 becomes
// 0x0100000D (0x0A + 3) and 203 becomes 0x01000012 (0x10 + 2).
quint32 fromTransportError(ushort error)
{
    if (error >= 1 && error <= 9)
        return TransportGroup + error;
    if (error >= 101 && error <= 105)
        return TransportGroup + 0x0A + (error - 101);
    if (error == 199)
        return TransportGroup + 0x0F;
    if (error >= 201 && error <= 208)
        return TransportGroup + 0x10 + (error - 201);
    if (error >= 301 && error <= 303)
        return TransportGroup + 0x18 + (error - 301);
    switch (error) {
    case 401:
        return TransportGroup + 0x1B;
    case 402:
        return TransportGroup + 0x1C;
    case 403:
        return TransportGroup + 0x1D;
    case 499:
        return TransportGroup + 0x1E;
    default:
        return TransportUnknown;
    }
}

quint32 fromBackendCode(quint32 backendCode)
{
    for (const CodeRange& range : BACKEND_RANGES) {
        // For 502009 the range starting at 502008 matches and gives 0x02000002 + 1 = 0x02000003.
        if (backendCode >= range.first && backendCode <= range.last)
            return range.appFirst + (backendCode - range.first);
    }
    return Unknown;
}

quint32 checkSuccessBody(quint16 requestId, const QByteArray& body)
{
    // The batch replies (one per upload pass, two per batch), in their usual form, read without
    // a JSON parse; the reader keeps what it read for the caller.
    if (readDirect(requestId, body))
        return NoError;
    // Through the reader's document: the caller reads the same body next, without a second parse.
    bool json = false;
    const QJsonDocument document = BackendReplyReader::document(body, &json);
    // A document that is not an object yields an empty one, so the field checks below fail without
    // a test of their own.
    const QJsonObject object = document.object();
    bool wellFormed = false;
    switch (requestId) {
    case BackendRequestId::Login:
    case BackendRequestId::ChangePassword:
        wellFormed = !object.value(login::VALUE_JWT_TOKEN).toString().isEmpty();
        break;
    case BackendRequestId::BackupSnapshotStart: {
        const QJsonValue date = object.value(orv_http::POST_SNAPSHOT_DATE);
        wellFormed = date.isDouble() || (date.isString() && !date.toString().isEmpty());
        break;
    }
    case BackendRequestId::BackupSnapshotComplete:
        wellFormed = object.value(orv_http::VALUE_SNAPSHOT_VERSIONS).isDouble();
        break;
    case BackendRequestId::BackupBeginUpload:
    case BackendRequestId::BackupUploadParams:
    case BackendRequestId::BackupUploadUrls:
    case BackendRequestId::BackupCompleteUpload:
        wellFormed = object.value(orv_http::POST_BATCH).isArray();
        break;
    case BackendRequestId::BackupDownloadFile:
        wellFormed = document.isArray();
        break;
    default:
        wellFormed = body.trimmed().isEmpty() || (json && (document.isObject() || document.isArray()));
        break;
    }
    return wellFormed ? NoError : MalformedReply;
}

quint32 fromReply(uint status, const QByteArray& body, ushort error)
{
    // Tested before the status, so a session refusal keeps its own code whatever status comes with
    // it.
    if (error == HttpRequestError::NotLoggedIn)
        return NotLoggedIn;
    if (status == 200)
        return NoError;
    if (status == 0)
        return fromTransportError(error);
    if (body.isEmpty())
        return Unknown;
    const QVariantMap object = JsonProcessor::parseData(body).toMap();
    if (!object.contains(PARAM_ERROR))
        return Unknown;
    return fromBackendCode(readCode(object.value(PARAM_ERROR).toMap().value(PARAM_CODE)));
}

} // namespace AppErrorCode
