// libFuzzer target: the first byte picks a parse function, the rest is its payload.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QtGlobal>

#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipcdataserializator.h"

using S = IpcDataSerializator;

namespace {
// Drops all Qt messages. A qFatal still aborts once this returns, so fatal errors stay visible to
// the fuzzer.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // QVariant reports unknown types on every odd input; that is expected here.
    qInstallMessageHandler(quiet);
    // The two arguments are left alone, so libFuzzer's own command line stays as it was.
    return 0;
}

// No parse result is checked: an input fails only by crashing, hanging or tripping a sanitizer.
// Everything is local, so one input leaves nothing behind for the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Must come first: data[0] needs one byte, and with size 0 the length below would wrap to -1,
    // which QByteArray takes as "read up to the NUL".
    if (size == 0)
        return 0;
    // A copy of exactly the payload; an input of one byte gives an empty array, so each parser can
    // also be tried on no data.
    const QByteArray p(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    QString a, b, c, d;
    QByteArray bytes;
    quint32 u1 = 0, u2 = 0;
    qint32 i1 = 0, i2 = 0;
    qint64 l1 = 0;
    uint status = 0;
    bool flag = false;
    QDateTime date;
    // Byte 40 picks case 4 and byte 255 picks case 3 (255 - 7 * 36). A new parser needs its own
    // case and a larger modulus, and changing the modulus makes saved inputs pick other parsers.
    switch (data[0] % 36) {
    case 0: S::parseUint32(p); break;
    case 1: S::parseHandshake(p); break;
    case 2: S::parseLogin(p, a, b); break;
    case 3: S::parseLogin(p, a); break;
    case 4: S::parseSignUp(p, a, b, c); break;
    case 5: S::parseChangePassword(p, a, b); break;
    case 6: S::parseRegisterDevice(p, a); break;
    case 7: S::parseBackupGetSnapshotDates(p, a, u1, b); break;
    // The braces give the list its own scope; without them the later case labels would jump past
    // its construction, which does not compile.
    case 8: { BackupShortcutDataList list; S::parseBackupAddShortcuts(p, a, list); break; }
    case 9: S::parseBackupGetShortcuts(p, a); break;
    case 10: S::parseBackupDirStruct(p, a, u1, u2, b); break;
    case 11: S::parseBackupGetFiles(p, a, b, u1, u2, c, i1); break;
    case 12: S::parseBackupGetFilesResult(p, u1, bytes, i1); break;
    case 13: S::parseBackupFileVersions(p, a, b, c, u1); break;
    case 14: { DriveNotification n; S::parseDriveNotification(p, n); break; }
    case 15: { DriveNotificationList n; S::parseDriveNotificationList(p, n); break; }
    case 16: { BackupFileDataList files; S::parseBackupStartSnapshot(p, files, l1); break; }
    case 17: { SearchFileData s; S::parseSearchInBackupAndDrive(p, s, l1); break; }
    case 18: S::parseSearchInBackupAndDriveResult(p, u1, bytes, l1); break;
    case 19: { RestoreFileDataList files; S::parseRestoreStart(p, a, b, c, l1, files, flag); break; }
    case 20: S::parseRestoreCompleted(p, u1, date, u2); break;
    case 21: S::parseRestoreProgress(p, u1, l1, u2); break;
    case 22: S::parseBackupInProgress(p, u1); break;
    case 23: S::parseBackupUploadProgress(p, i1, l1, i2); break;
    case 24: S::parseBackupCompleted(p, u1, date, u2); break;
    case 25: { IOrvHttpProxy proxy; S::parseProxySettings(p, proxy); break; }
    case 26: { JobData job; S::parseLastJobData(p, job); break; }
    case 27: { QStringList args; S::parseStartUpdaterRequest(p, a, args); break; }
    case 28: S::parseStartUpdaterResult(p, flag); break;
    case 29: S::parseDeleteDirectory(p, a, b, u1, c); break;
    case 30: { DeleteBatchOfFilesDataList list; S::parseDeleteBatchOfFiles(p, list, a, u1); break; }
    case 31: S::parseClientInfo(p, a); break;
    case 32: S::parseSupportCreateTicket(p, u1, a, b, c); break;
    case 33: { QSet<qint32> ids; S::parseSupportMarkAsRead(p, ids); break; }
    case 34: S::parseSupportReplyToTicket(p, u1, a, b); break;
    // Reached by remainder 35 alone, as 0 to 34 have their own cases.
    default: S::parseHttpResponse(p, status, bytes); break;
    }
    Q_UNUSED(d)
    return 0;
}
