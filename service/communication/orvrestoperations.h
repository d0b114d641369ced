#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"
#include "communication/backendrequestid.h"
#include "ipc/deletebatchoffilesdata.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcrecordkeys.h"

// The back end's REST operations in one table, shared by both request builders: the path, which
// base address, which headers an operation needs, and every form body the two builders send
// alike. A builder keeps only what is its own: its request object, header values, and the few
// bodies that differ on purpose. Nothing here logs (bodies carry passwords).
class OrvRestOperations
{
public:
    enum class Host { Primary, Secondary };

    // Accessid and User-Agent go with every request; these two depend on the operation.
    enum HeaderFlag { SessionToken = 0x1, ContentType = 0x2 };

    struct Operation
    {
        BackendRequestId::Id id;
        Host host;
        QString path;
        int headers; // HeaderFlag bits
    };

    static const Operation& operation(BackendRequestId::Id id);

    // Base address from the installation settings (backend/primary_url, backend/secondary_url,
    // overridden by ORV_BACKEND_URL / ORV_SUPPORT_URL), without a trailing '/'. Read per call.
    static QString hostUrl(Host host);

    // "Orvane Backup App <version> <platform word>".
    static QString userAgent();

    // Form pieces: one percent-encoded "name=value" (with "&" when more follows), the empty value
    // sent for an optional 0, array names, and the "&" cut after a body made by a loop.
    static QByteArray pair(const QString& name, const QVariant& value, bool more = true);
    static QVariant emptyWhenZero(quint64 value);
    static QString batchKey(int position, const QString& field);
    static QString listKey(const QString& key, int position);
    static void chopLastSeparator(QByteArray& body);
    // Appends text given as UTF-8 bytes in the encoding pair() gives its value.
    static void appendFormValue(QByteArray& body, const QByteArray& utf8Text);
    // The same encoding of the JSON string JsonProcessor::appendString writes for text, and of a
    // whole number's digits: a JSON document's value written piece by piece without the text of
    // the whole document in between.
    static void appendJsonStringFormValue(QByteArray& body, const QString& text);
    static void appendNumber(QByteArray& body, qulonglong n);

    // Bodies both builders send byte for byte.
    static QByteArray signUpBody(const QString& email, const QString& password, const QString& locale);
    static QByteArray loginBody(const QString& email, const QString& password);
    static QByteArray changePasswordBody(const QString& oldPassword, const QString& newPassword);
    static QByteArray registerDeviceBody(const QString& deviceName);
    static QByteArray snapshotDatesBody(const QString& deviceId, uint pageSize, const QString& token);
    static QByteArray addShortcutsBody(const QString& deviceId, const QList<BackupShortcutData>& shortcuts);
    static QByteArray getShortcutsBody(const QString& deviceId);
    static QByteArray dirStructBody(const QString& deviceId, uint snapshotDate, uint pageSize, const QString& token);
    static QByteArray getFilesBody(const QString& deviceId, const QString& parentDirectory, uint snapshotDate,
                                   uint pageSize, const QString& token);
    static QByteArray fileVersionsBody(const QString& deviceId, const QString& absFileName, const QString& token,
                                       uint pageSize);
    static QByteArray searchBody(const SearchFileData& searchData);
    static QByteArray downloadFileBody(const QString& deviceId, const QString& absItemName, uint snapshotDate);
    static QByteArray snapshotStartBody(qulonglong size);
    static QByteArray negotiateUploadBody(const QList<SnapshotJob*>& jobs);
    // The same body for jobs of these ids, all of them complete uploads.
    static QByteArray negotiateUploadBody(const QStringList& completeJobIds);
    static QByteArray deleteDirectoryBody(const QString& directory, const QString& deviceId, uint snapshotDate,
                                          const QString& token);
    static QByteArray createTicketBody(uint problemTypeId, const QString& subject, const QString& message,
                                       const QString& status);
    static QByteArray getTicketsBody(uint date);
    static QByteArray markAsReadBody(const QSet<int>& messageIds);
    static QByteArray replyToTicketBody(uint ticketId, const QString& subject, const QString& message);

    // begin_upload: the service's builder sends home paths in tag form and the two dates as
    // 32-bit numbers; the session-based builder sends key 0 as given and 64-bit dates.
    enum class BeginUploadForm { TaggedNames32BitDates, PlainNames64BitDates };
    static QByteArray beginUploadBody(const QList<BackupFileData*>& files, BeginUploadForm form);

    // delete_files: the two builders differ only in what an unusable snapshot date becomes.
    using DateSeconds = uint (*)(const QDateTime& date);
    static QByteArray deleteFilesBody(const QList<DeleteBatchOfFilesData>& files, const QString& deviceId,
                                      uint snapshotDate, DateSeconds dateSeconds);
};
