// libFuzzer target: the service's readers of the back end's replies. The first byte picks the
// reader, the next three the HTTP status and transport error where they count; the rest is the
// reply body. Each reader is held to what its callers rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QJsonObject>
#include <QtGlobal>

#include "backup/backuputils.h"
#include "communication/apperrorcodes.h"
#include "communication/backendreplyreader.h"
#include "communication/backendrequestid.h"
#include "utils/jsonprocessor.h"

using R = BackendReplyReader;

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

bool isKnownCode(quint32 code)
{
    const quint32 group = code >> 24;
    return code == AppErrorCode::Unknown || code == AppErrorCode::NoError || (group >= 1 && group <= 7 && (code & 0xFFFFFF) != 0);
}

void readErrorCodes(const QByteArray& body, uint status, ushort error)
{
    const quint32 code = AppErrorCode::fromReply(status, body, error);
    if (!isKnownCode(code))
        abort();
    // A 200 reply is a success whatever its body, unless the session answered it itself.
    if (status == 200 && error != 669 && code != AppErrorCode::NoError)
        abort();
    for (quint16 id = BackendRequestId::SignUp; id <= BackendRequestId::BackendSettings; ++id) {
        const quint32 checked = AppErrorCode::checkSuccessBody(id, body);
        if (checked != AppErrorCode::NoError && checked != AppErrorCode::MalformedReply)
            abort();
    }
}

void readBatch(const QByteArray& body)
{
    for (const QJsonValue value : R::batch(body)) {
        const QJsonObject entry = value.toObject();
        const R::BeginUploadEntry begin = R::beginUploadEntry(entry);
        if (!begin.delta && (begin.signReadable || !begin.signUrl.isEmpty() || !begin.signHeaders.isEmpty()))
            abort();
        if (begin.code != R::code(entry) || begin.jobId != R::jobId(entry))
            abort();
        const R::UploadParams params = R::uploadParams(entry);
        if (params.code != begin.code)
            abort();
        for (const bool sign : {false, true}) {
            for (const R::PartAddress& address : R::partAddresses(entry, sign)) {
                bool ok = false;
                const uint part = address.key.toUInt(&ok);
                if (address.part != (ok ? part : 0u))
                    abort();
                if (!address.readable && (!address.url.isEmpty() || !address.headers.isEmpty()))
                    abort();
            }
        }
    }
}

bool sameAddresses(const QVector<R::PartAddress>& a, const QVector<R::PartAddress>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].part != b[i].part || a[i].key != b[i].key || a[i].readable != b[i].readable || a[i].url != b[i].url
            || a[i].headers != b[i].headers)
            return false;
    }
    return true;
}

bool same(const R::UploadUrlsEntry& a, const R::UploadUrlsEntry& b)
{
    return a.jobId == b.jobId && sameAddresses(a.urls, b.urls) && sameAddresses(a.signUrls, b.signUrls);
}

bool same(const R::BeginUploadEntry& a, const R::BeginUploadEntry& b)
{
    return a.code == b.code && a.jobId == b.jobId && a.delta == b.delta && a.signReadable == b.signReadable
           && a.signUrl == b.signUrl && a.signHeaders == b.signHeaders;
}

bool same(const R::UploadParams& a, const R::UploadParams& b)
{
    return a.code == b.code && a.ignoreDelta == b.ignoreDelta && a.isMultipart == b.isMultipart
           && a.signIsMultipart == b.signIsMultipart && a.partSize == b.partSize && a.signPartSize == b.signPartSize;
}

bool same(const R::CompleteEntry& a, const R::CompleteEntry& b)
{
    return a.code == b.code;
}

// What the direct reader of a batch reply takes, it reads as the parse does, and the arrival
// check takes it; the kept read gives what the parse gives either way.
template <typename Entry>
void readBatchAs(const QByteArray& body, quint16 requestId)
{
    const QVector<Entry> parsed = R::batchEntriesParsed<Entry>(body);
    bool keptDirect = false;
    const QVector<Entry> kept = R::batchEntries<Entry>(body, &keptDirect);
    QVector<Entry> direct;
    const bool taken = R::batchEntriesDirect(body, direct);
    if (taken != keptDirect || kept.size() != parsed.size())
        abort();
    for (int i = 0; i < parsed.size(); ++i) {
        if (!same(parsed[i], kept[i]))
            abort();
    }
    if (!taken) {
        if (!direct.isEmpty())
            abort();
        return;
    }
    if (AppErrorCode::checkSuccessBody(requestId, body) != AppErrorCode::NoError || parsed.size() != direct.size())
        abort();
    for (int i = 0; i < parsed.size(); ++i) {
        if (!same(parsed[i], direct[i]))
            abort();
    }
}

void readBatchReplies(const QByteArray& body)
{
    readBatchAs<R::BeginUploadEntry>(body, BackendRequestId::BackupBeginUpload);
    readBatchAs<R::UploadParams>(body, BackendRequestId::BackupUploadParams);
    readBatchAs<R::UploadUrlsEntry>(body, BackendRequestId::BackupUploadUrls);
    readBatchAs<R::CompleteEntry>(body, BackendRequestId::BackupCompleteUpload);
}

void readDownloadParts(const QByteArray& body)
{
    QList<R::DownloadPart> parts;
    parts.append(R::DownloadPart()); // a caller's list is replaced, not added to
    const R::PartList result = R::downloadParts(body, parts);
    if ((result == R::PartList::Read) == parts.isEmpty())
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data) + 4, int(size - 4));
    // Statuses around the ones that matter (0, 200, 4xx, 5xx) and the transport errors' range.
    const uint status = uint(data[1]) * 2 + (data[2] & 1);
    const ushort error = ushort(data[3]) * 3;
    switch (data[0] % 5) {
    case 0: readErrorCodes(body, status, error); break;
    case 1: {
        R::authToken(body);
        R::snapshotDate(body);
        break;
    }
    case 2: {
        readBatch(body);
        readBatchReplies(body);
        break;
    }
    case 3: readDownloadParts(body); break;
    default: {
        QString url;
        QMap<QString, QVariant> headers;
        const QString before = QStringLiteral("unchanged");
        url = before;
        if (!BackupUtils::processBackupJobUrls(JsonProcessor::parseData(body), url, headers) && (url != before || !headers.isEmpty()))
            abort(); // a value of no address form leaves both alone
        break;
    }
    }
    return 0;
}
