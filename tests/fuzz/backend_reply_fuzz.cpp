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

// What the direct reader of an upload_urls reply takes, it reads as the parse does.
void readUploadUrls(const QByteArray& body)
{
    QVector<R::UploadUrlsEntry> direct;
    const bool taken = R::uploadUrlsDirect(body, direct);
    if (!taken) {
        if (!direct.isEmpty())
            abort();
        return;
    }
    const QVector<R::UploadUrlsEntry> parsed = R::uploadUrlsParsed(body);
    if (parsed.size() != direct.size())
        abort();
    for (int i = 0; i < parsed.size(); ++i) {
        if (parsed[i].jobId != direct[i].jobId || !sameAddresses(parsed[i].urls, direct[i].urls)
            || !sameAddresses(parsed[i].signUrls, direct[i].signUrls))
            abort();
    }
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
        readUploadUrls(body);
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
