/*
 * Checks the IPC payload format from three sides: values written by the serializer must parse back
 * unchanged, selected payloads must match fixed bytes, and damaged or oversized input must be
 * refused. A shared table, filled once before the tests run, pairs each sample payload with a
 * lambda that parses it, and both the round-trip and the prefix tests take their rows from it. A
 * second group of helpers reads the same bytes with the raw byte reader and with a QDataStream
 * reader and demands the same verdict and the same values. One further test sends registered types
 * through queued calls to an object living in another thread.
 */
#include <functional>
#include <tuple>

#include <QtTest>

#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcstreamreader.h"

using S = IpcDataSerializator;

namespace {

// Collects comparison results inside the round-trip lambdas (QCOMPARE needs a void function).
#define CHECK_EQ(actual, expected) ok = QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__) && ok

// One row of the table: the payload is produced when the table is built, and the function can
// parse any bytes, so the same entry serves the intact payload and its prefixes.
struct PayloadCase
{
    // Holds the complete output of a make call. The prefix test cuts copies from it and leaves
    // this one unchanged.
    QByteArray payload;
    // Parses the payload; with verify set also compares every field with what was written.
    std::function<bool(const QByteArray& payload, bool verify)> parse;
};

// Gives access to the single table, created on the first call. QMap keeps the names sorted, so
// test rows appear in name order and not in the order of the add() calls.
QMap<QString, PayloadCase>& cases()
{
    // Being static, the table outlives buildCases(), and so do the lambdas stored in it. They must
    // therefore own whatever they compare against.
    static QMap<QString, PayloadCase> table;
    return table;
}

// Names have to be unique: QMap::insert() replaces an existing entry, so a second case with the
// same name would silently drop the first one from both tests that use the table.
void add(const QString& name, const QByteArray& payload, std::function<bool(const QByteArray&, bool)> parse)
{
    cases().insert(name, PayloadCase{payload, std::move(parse)});
}

// Mixes characters below and above U+00FF with one outside the basic plane. The last takes two
// UTF-16 units, so the text is 9 units long and fills 18 bytes on the wire.
const QString UNICODE_TEXT = QStringLiteral("Zo\u00eb \u65e5\u672c \U0001F600");
// An empty string that is not null. The two differ on the wire: an empty one is written as length
// 00000000, a null one as ffffffff.
const QString EMPTY_TEXT = QStringLiteral("");

// The order of this list matters, because other code picks entries by index: 0 is an int, 1 a
// string, 2 a null string, 3 bytes, 4 a 64-bit number, 5 a bool, 7 a UTC date and 8 a string list.
// Append new samples at the end, or the cases built from these indexes change their content.
QVariantList sampleVariants()
{
    // The byte array gives its size explicitly because it starts with a zero byte, at which a
    // constructor that looks for the terminator would stop.
    return {QVariant(42), QVariant(QStringLiteral("caf\u00e9")), QVariant(QString()), QVariant(QByteArray("\x00\x01", 2)),
            QVariant(qint64(1) << 40), QVariant(true), QVariant(2.5),
            QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7), Qt::UTC)),
            QVariant(QStringList{QStringLiteral("a"), QString()}),
            QVariant(QVariantList{QVariant(1), QVariant(QVariantList{QStringLiteral("n\u00e9sted")})}),
            QVariant(QVariantMap{{QStringLiteral("k"), QVariant(QVariantHash{{QStringLiteral("h"), QVariant(7)}})}}),
            QVariant::fromValue(QByteArrayList{"x", QByteArray()})};
}

// Each case follows one pattern: write known values, parse them into fresh variables, and compare
// only when verify is set. The lambda returns true only if the parser reported success and no
// comparison failed.
void buildCases()
{
    // A filled table is left alone, so a repeated call neither rebuilds the payloads nor replaces
    // the stored lambdas.
    if (!cases().isEmpty())
        return;
    // One date is in UTC and the other in local time, so the cases below can check that the time
    // specification survives along with the moment. The 250 milliseconds would be lost if only
    // whole seconds were written.
    const QDateTime utc(QDate(2025, 3, 30), QTime(1, 30, 0, 250), Qt::UTC);
    const QDateTime local(QDate(2025, 10, 26), QTime(12, 0, 0), Qt::LocalTime);
    const QVariantList variants = sampleVariants();

    // The value has its top bit set, so it lies outside the range of a signed 32-bit number and
    // has to come back as unsigned.
    add("uint32", S::makeUint32(0xDEADBEEFu), [](const QByteArray& p, bool verify) {
        // CHECK_EQ assigns to a local variable of exactly this name, so each lambda that uses the
        // macro has to declare it. The macro calls qCompare() before it looks at the old value, so
        // later fields are still compared after a mismatch.
        bool ok = true;
        // The parser's own verdict is kept apart from the comparison result. With verify unset, ok
        // stays true and the return value depends on this flag alone.
        bool parsed = false;
        const uint v = S::parseUint32(p, &parsed);
        if (verify)
            CHECK_EQ(v, 0xDEADBEEFu);
        return parsed && ok;
    });
    // The key starts with a zero byte and ends with 0xFF. Its length of 5 is passed explicitly,
    // since otherwise the leading zero would end it at once.
    add("handshake", S::makeHandshake(QByteArray("\x00key\xff", 5)), [](const QByteArray& p, bool verify) {
        bool ok = true;
        bool parsed = false;
        const QByteArray key = S::parseHandshake(p, &parsed);
        if (verify)
            CHECK_EQ(key, QByteArray("\x00key\xff", 5));
        return parsed && ok;
    });
    add("login", S::makeLogin(UNICODE_TEXT, QString()), [](const QByteArray& p, bool verify) {
        bool ok = true;
        // Both variables start with text, so the null check on the password passes only if the
        // parser really overwrites it.
        QString email = "x", password = "x";
        const bool parsed = S::parseLogin(p, email, password);
        if (verify) {
            CHECK_EQ(email, UNICODE_TEXT);
            // QString's == treats null and empty as equal, so a comparison with QString() could
            // not tell them apart. Asking isNull() does.
            CHECK_EQ(password.isNull(), true);
        }
        return parsed && ok;
    });
    // Uses the overloads of makeLogin() and parseLogin() that carry one string instead of two. The
    // payload has no mark shown here that tells the forms apart, so the reader has to call the
    // matching overload.
    add("login token", S::makeLogin(QStringLiteral("tok\u00e9n")), [](const QByteArray& p, bool verify) {
        bool ok = true;
        QString token;
        const bool parsed = S::parseLogin(p, token);
        if (verify)
            CHECK_EQ(token, QStringLiteral("tok\u00e9n"));
        return parsed && ok;
    });
    add("sign up", S::makeSignUp("e@x.org", EMPTY_TEXT, "de_DE"), [](const QByteArray& p, bool verify) {
        bool ok = true;
        QString e, pw, loc;
        const bool parsed = S::parseSignUp(p, e, pw, loc);
        if (verify) {
            CHECK_EQ(e, QStringLiteral("e@x.org"));
            // The counterpart of the null password in the login case: an empty string must stay
            // empty without turning into a null one.
            CHECK_EQ(pw.isNull(), false);
            CHECK_EQ(pw.isEmpty(), true);
            CHECK_EQ(loc, QStringLiteral("de_DE"));
        }
        return parsed && ok;
    });
    add("change password", S::makeChangePassword("old", UNICODE_TEXT), [](const QByteArray& p, bool verify) {
        bool ok = true;
        QString o, n;
        const bool parsed = S::parseChangePassword(p, o, n);
        if (verify) {
            CHECK_EQ(o, QStringLiteral("old"));
            CHECK_EQ(n, UNICODE_TEXT);
        }
        return parsed && ok;
    });
    add("register device", S::makeRegisterDevice(UNICODE_TEXT), [](const QByteArray& p, bool verify) {
        bool ok = true;
        QString name;
        const bool parsed = S::parseRegisterDevice(p, name);
        if (verify)
            CHECK_EQ(name, UNICODE_TEXT);
        return parsed && ok;
    });
    // The page size sits between two strings, so a string read with the wrong length would also
    // shift the number and the token after it.
    add("snapshot dates", S::makeBackupGetSnapshotDates("dev", 50, "next"), [](const QByteArray& p, bool verify) {
        bool ok = true;
        QString d, t;
        quint32 size = 0;
        const bool parsed = S::parseBackupGetSnapshotDates(p, d, size, t);
        if (verify) {
            CHECK_EQ(d, QStringLiteral("dev"));
            CHECK_EQ(size, 50u);
            CHECK_EQ(t, QStringLiteral("next"));
        }
        return parsed && ok;
    });
    // The second record is deliberately empty. It must still take its place in the list, so the
    // list comes back with two records and not one.
    const BackupShortcutDataList shortcuts = {BackupShortcutData{{0, variants.at(1)}, {1, variants.at(5)}},
                                              BackupShortcutData{}};
    // The expected list is captured by value because the lambda is stored in the static table and
    // runs long after buildCases() has returned. A reference would dangle by then.
    add("add shortcuts", S::makeBackupAddShortcuts("dev", shortcuts), [shortcuts](const QByteArray& p, bool verify) {
        bool ok = true;
        QString d;
        BackupShortcutDataList list;
        const bool parsed = S::parseBackupAddShortcuts(p, d, list);
        if (verify) {
            CHECK_EQ(d, QStringLiteral("dev"));
            CHECK_EQ(list, shortcuts);
        }
        return parsed && ok;
    });
    add("get shortcuts", S::makeBackupGetShortcuts(UNICODE_TEXT), [](const QByteArray& p, bool verify) {
        bool ok = true;
        QString d;
        const bool parsed = S::parseBackupGetShortcuts(p, d);
        if (verify)
            CHECK_EQ(d, UNICODE_TEXT);
        return parsed && ok;
    });
    add("dir struct", S::makeBackupDirStruct("dev", 1700000000u, 200, QString()), [](const QByteArray& p, bool verify) {
        bool ok = true;
        // The token starts as "stale" and was written as null, so a parser that skipped null
        // strings would leave the old text and fail the check.
        QString d, t = "stale";
        quint32 date = 0, size = 0;
        const bool parsed = S::parseBackupDirStruct(p, d, date, size, t);
        if (verify) {
            CHECK_EQ(d, QStringLiteral("dev"));
            CHECK_EQ(date, 1700000000u);
            CHECK_EQ(size, 200u);
            CHECK_EQ(t.isNull(), true);
        }
        return parsed && ok;
    });
    // The id is negative to show that its sign survives, while the date and page size before it
    // are unsigned.
    add("get files", S::makeBackupGetFiles("dev", "/home/z\u00f6e", 17, 100, "tok", -5),
        [](const QByteArray& p, bool verify) {
            bool ok = true;
            QString d, dir, t;
            quint32 date = 0, size = 0;
            qint32 id = 0;
            const bool parsed = S::parseBackupGetFiles(p, d, dir, date, size, t, id);
            if (verify) {
                CHECK_EQ(d, QStringLiteral("dev"));
                CHECK_EQ(dir, QStringLiteral("/home/z\u00f6e"));
                CHECK_EQ(date, 17u);
                CHECK_EQ(size, 100u);
                CHECK_EQ(t, QStringLiteral("tok"));
                CHECK_EQ(id, -5);
            }
            return parsed && ok;
        });
    add("get files result", S::makeBackupGetFilesResult(3, "{\"a\":1}", 9), [](const QByteArray& p, bool verify) {
        bool ok = true;
        quint32 code = 0;
        QByteArray body;
        qint32 id = 0;
        const bool parsed = S::parseBackupGetFilesResult(p, code, body, id);
        if (verify) {
            CHECK_EQ(code, 3u);
            CHECK_EQ(body, QByteArray("{\"a\":1}"));
            CHECK_EQ(id, 9);
        }
        return parsed && ok;
    });
    // The writer takes the arguments in the order device, path, token, size, and the parser fills
    // them in the same order. Two neighbouring strings swapped on one side only would show up
    // here.
    add("file versions", S::makeBackupFileVersions("dev", "/a/b.txt", "", 25), [](const QByteArray& p, bool verify) {
        bool ok = true;
        QString d, f, t;
        quint32 size = 0;
        const bool parsed = S::parseBackupFileVersions(p, d, f, t, size);
        if (verify) {
            CHECK_EQ(d, QStringLiteral("dev"));
            CHECK_EQ(f, QStringLiteral("/a/b.txt"));
            CHECK_EQ(t, EMPTY_TEXT);
            CHECK_EQ(size, 25u);
        }
        return parsed && ok;
    });
    // Key 200 lies above the signed 8-bit maximum of 127, so it would come back as a different key
    // if it were handled as a signed byte.
    const DriveNotification notification{{1, variants.at(0)}, {200, variants.at(7)}};
    add("drive notification", S::makeDriveNotification(notification), [notification](const QByteArray& p, bool verify) {
        bool ok = true;
        DriveNotification n;
        const bool parsed = S::parseDriveNotification(p, n);
        if (verify)
            CHECK_EQ(n, notification);
        return parsed && ok;
    });
    const DriveNotificationList notifications{notification, DriveNotification{{0, variants.at(2)}}};
    add("drive notification list", S::makeDriveNotificationList(notifications),
        [notifications](const QByteArray& p, bool verify) {
            bool ok = true;
            DriveNotificationList n;
            const bool parsed = S::parseDriveNotificationList(p, n);
            if (verify)
                CHECK_EQ(n, notifications);
            return parsed && ok;
        });
    // Builds three maps that hold the same twelve variants under shifted keys, so each kind of
    // variant is written inside a list of maps and at differing positions.
    BackupFileDataList files;
    for (int i = 0; i < 3; ++i) {
        BackupFileData file;
        // The key is cut to 8 bits on purpose of the cast: for k = 9 and i = 0, 270 becomes 14.
        // The twelve keys of one file still differ, because the wrapped ones (14, 44, 74 plus i)
        // fall between the others; a changed step or more variants could make keys collide and
        // lose entries. The variant index is rotated, so k = 11 and i = 2 picks entry 13 % 12 = 1.
        for (int k = 0; k < variants.size(); ++k)
            file.insert(quint8(k * 30 + i), variants.at((k + i) % variants.size()));
        files.append(file);
    }
    // The job number is negative and needs more than 32 bits, so cutting it to 32 bits or dropping
    // the sign would be noticed.
    add("start snapshot", S::makeBackupStartSnapshot(files, -(qint64(1) << 50)), [files](const QByteArray& p, bool verify) {
        bool ok = true;
        BackupFileDataList list;
        qint64 job = 0;
        const bool parsed = S::parseBackupStartSnapshot(p, list, job);
        if (verify) {
            CHECK_EQ(list, files);
            CHECK_EQ(job, -(qint64(1) << 50));
        }
        return parsed && ok;
    });
    // Key 0x1234 does not fit in one byte, unlike the keys of the backup files, so it shows that
    // search keys keep both bytes.
    const SearchFileData search{{1, variants.at(1)}, {0x1234, variants.at(8)}};
    add("search", S::makeSearchInBackupAndDrive(search, 77), [search](const QByteArray& p, bool verify) {
        bool ok = true;
        SearchFileData s;
        qint64 id = 0;
        const bool parsed = S::parseSearchInBackupAndDrive(p, s, id);
        if (verify) {
            CHECK_EQ(s, search);
            CHECK_EQ(id, qint64(77));
        }
        return parsed && ok;
    });
    add("search result", S::makeSearchInBackupAndDriveResult(0, QByteArray(), qint64(1) << 40),
        [](const QByteArray& p, bool verify) {
            bool ok = true;
            // Both start values differ from what was written (0 and a null array), so the checks
            // prove that the parser assigns them and does not just leave defaults in place.
            quint32 code = 9;
            QByteArray body = "stale";
            qint64 id = 0;
            const bool parsed = S::parseSearchInBackupAndDriveResult(p, code, body, id);
            if (verify) {
                CHECK_EQ(code, 0u);
                CHECK_EQ(body.isNull(), true);
                CHECK_EQ(id, qint64(1) << 40);
            }
            return parsed && ok;
        });
    // The list ends with an empty record and is followed by the preserve flag, so a miscounted
    // record would also spoil the flag.
    const RestoreFileDataList restoreFiles{RestoreFileData{{2, variants.at(3)}, {9, variants.at(4)}}, RestoreFileData{}};
    add("restore start", S::makeRestoreStart("/restore/t\u00e4rget", "dev", "Laptop", 5, restoreFiles, true),
        [restoreFiles](const QByteArray& p, bool verify) {
            bool ok = true;
            QString loc, d, name;
            qint64 job = 0;
            RestoreFileDataList list;
            bool preserve = false;
            const bool parsed = S::parseRestoreStart(p, loc, d, name, job, list, preserve);
            if (verify) {
                CHECK_EQ(loc, QStringLiteral("/restore/t\u00e4rget"));
                CHECK_EQ(d, QStringLiteral("dev"));
                CHECK_EQ(name, QStringLiteral("Laptop"));
                CHECK_EQ(job, qint64(5));
                CHECK_EQ(list, restoreFiles);
                CHECK_EQ(preserve, true);
            }
            return parsed && ok;
        });
    add("restore completed", S::makeRestoreCompleted(10, local, 2), [local](const QByteArray& p, bool verify) {
        bool ok = true;
        quint32 n = 0, code = 0;
        QDateTime date;
        const bool parsed = S::parseRestoreCompleted(p, n, date, code);
        if (verify) {
            CHECK_EQ(n, 10u);
            CHECK_EQ(date, local);
            // QDateTime's == compares moments in time, so a date that came back as the same moment
            // in UTC would pass the line above. The time specification therefore needs its own
            // check.
            CHECK_EQ(date.timeSpec(), Qt::LocalTime);
            CHECK_EQ(code, 2u);
        }
        return parsed && ok;
    });
    // The middle field is a signed 64-bit number and -1 must come back as -1, not as a large
    // positive value.
    add("restore progress", S::makeRestoreProgress(55, -1, 4), [](const QByteArray& p, bool verify) {
        bool ok = true;
        quint32 progress = 0, done = 0;
        qint64 eta = 0;
        const bool parsed = S::parseRestoreProgress(p, progress, eta, done);
        if (verify) {
            CHECK_EQ(progress, 55u);
            CHECK_EQ(eta, qint64(-1));
            CHECK_EQ(done, 4u);
        }
        return parsed && ok;
    });
    add("backup in progress", S::makeBackupInProgress(123456), [](const QByteArray& p, bool verify) {
        bool ok = true;
        quint32 n = 0;
        const bool parsed = S::parseBackupInProgress(p, n);
        if (verify)
            CHECK_EQ(n, 123456u);
        return parsed && ok;
    });
    // The counters are signed 32-bit here, unlike those of the restore progress, and the middle
    // value of 1 << 33 would become 0 if it were cut to 32 bits.
    add("upload progress", S::makeBackupUploadProgress(-3, qint64(1) << 33, 8), [](const QByteArray& p, bool verify) {
        bool ok = true;
        qint32 progress = 0, done = 0;
        qint64 eta = 0;
        const bool parsed = S::parseBackupUploadProgress(p, progress, eta, done);
        if (verify) {
            CHECK_EQ(progress, -3);
            CHECK_EQ(eta, qint64(1) << 33);
            CHECK_EQ(done, 8);
        }
        return parsed && ok;
    });
    add("backup completed", S::makeBackupCompleted(7, utc, 0), [utc](const QByteArray& p, bool verify) {
        bool ok = true;
        quint32 n = 0, code = 1;
        QDateTime date;
        const bool parsed = S::parseBackupCompleted(p, n, date, code);
        if (verify) {
            CHECK_EQ(n, 7u);
            CHECK_EQ(date, utc);
            CHECK_EQ(date.timeSpec(), Qt::UTC);
            CHECK_EQ(code, 0u);
        }
        return parsed && ok;
    });
    IOrvHttpProxy proxy;
    proxy.setType(IOrvHttpProxy::Socks5Proxy);
    proxy.setHostName(QStringLiteral("pr\u00f6xy.local"));
    proxy.setPort(1080);
    proxy.setUsername(QStringLiteral("user"));
    proxy.setPassword(QString());
    add("proxy settings", S::makeProxySettings(proxy), [](const QByteArray& p, bool verify) {
        bool ok = true;
        IOrvHttpProxy out;
        // The password was written as null, so this leftover text has to be cleared by the parser
        // for the isNull() check to hold.
        out.setPassword("stale");
        const bool parsed = S::parseProxySettings(p, out);
        if (verify) {
            CHECK_EQ(out.getType(), quint8(IOrvHttpProxy::Socks5Proxy));
            CHECK_EQ(out.getHostName(), QStringLiteral("pr\u00f6xy.local"));
            CHECK_EQ(out.getPort(), quint16(1080));
            CHECK_EQ(out.getUsername(), QStringLiteral("user"));
            CHECK_EQ(out.getPassword().isNull(), true);
        }
        return parsed && ok;
    });
    // The keys run from -3 to 10997 in steps of 1000, which covers a negative key and keys wider
    // than one byte.
    JobData job;
    for (int k = 0; k < variants.size(); ++k)
        job.insert(k * 1000 - 3, variants.at(k));
    add("last job data", S::makeLastJobData(job), [job](const QByteArray& p, bool verify) {
        bool ok = true;
        JobData out;
        const bool parsed = S::parseLastJobData(p, out);
        if (verify)
            CHECK_EQ(out, job);
        return parsed && ok;
    });
    // A null entry stands in the middle of the list, so the entry after it is read correctly only
    // if the null mark is taken as having no text behind it.
    const QStringList args{QStringLiteral("--silent"), QString(), UNICODE_TEXT};
    add("updater request", S::makeStartUpdaterRequest("/opt/upd\u00e4ter", args), [args](const QByteArray& p, bool verify) {
        bool ok = true;
        QString path;
        QStringList a;
        const bool parsed = S::parseStartUpdaterRequest(p, path, a);
        if (verify) {
            CHECK_EQ(path, QStringLiteral("/opt/upd\u00e4ter"));
            CHECK_EQ(a, args);
        }
        return parsed && ok;
    });
    add("updater result", S::makeStartUpdaterResult(true), [](const QByteArray& p, bool verify) {
        bool ok = true;
        bool success = false;
        const bool parsed = S::parseStartUpdaterResult(p, success);
        if (verify)
            CHECK_EQ(success, true);
        return parsed && ok;
    });
    add("delete directory", S::makeDeleteDirectory("/d\u00efr", "dev", 99, "t"), [](const QByteArray& p, bool verify) {
        bool ok = true;
        QString dir, d, t;
        quint32 date = 0;
        const bool parsed = S::parseDeleteDirectory(p, dir, d, date, t);
        if (verify) {
            CHECK_EQ(dir, QStringLiteral("/d\u00efr"));
            CHECK_EQ(d, QStringLiteral("dev"));
            CHECK_EQ(date, 99u);
            CHECK_EQ(t, QStringLiteral("t"));
        }
        return parsed && ok;
    });
    // One record has no dates and the other has two with different time specifications, so the
    // date count inside each record matters for finding the next field.
    const DeleteBatchOfFilesDataList batch{DeleteBatchOfFilesData(QStringLiteral("/a/\u00fc.txt"), {}),
                                           DeleteBatchOfFilesData(QStringLiteral("/b"), {utc, local})};
    add("delete batch", S::makeDeleteBatchOfFiles(batch, "dev", 12), [batch](const QByteArray& p, bool verify) {
        bool ok = true;
        DeleteBatchOfFilesDataList list;
        QString d;
        quint32 date = 0;
        const bool parsed = S::parseDeleteBatchOfFiles(p, list, d, date);
        if (verify) {
            CHECK_EQ(list.size(), 2);
            CHECK_EQ(list == batch, true);
            // CHECK_EQ does not leave the function on a mismatch, so this line also runs when the
            // list is too short. value(1) then yields a default record, where at(1) would go out
            // of range.
            CHECK_EQ(list.value(1).snapshotDates.size(), 2);
            CHECK_EQ(d, QStringLiteral("dev"));
            CHECK_EQ(date, 12u);
        }
        return parsed && ok;
    });
    add("client info", S::makeClientInfo("client-\u00df"), [](const QByteArray& p, bool verify) {
        bool ok = true;
        QString id;
        const bool parsed = S::parseClientInfo(p, id);
        if (verify)
            CHECK_EQ(id, QStringLiteral("client-\u00df"));
        return parsed && ok;
    });
    add("create ticket", S::makeSupportCreateTicket(4, "Subj", UNICODE_TEXT, "open"), [](const QByteArray& p, bool verify) {
        bool ok = true;
        quint32 type = 0;
        QString s, m, st;
        const bool parsed = S::parseSupportCreateTicket(p, type, s, m, st);
        if (verify) {
            CHECK_EQ(type, 4u);
            CHECK_EQ(s, QStringLiteral("Subj"));
            CHECK_EQ(m, UNICODE_TEXT);
            CHECK_EQ(st, QStringLiteral("open"));
        }
        return parsed && ok;
    });
    // The ids are compared as sets, because a QSet has no defined order. They include a negative
    // number and one that needs 31 bits.
    const QSet<qint32> ids{5, -1, 1 << 30};
    add("mark as read", S::makeSupportMarkAsRead(ids), [ids](const QByteArray& p, bool verify) {
        bool ok = true;
        QSet<qint32> out;
        const bool parsed = S::parseSupportMarkAsRead(p, out);
        if (verify)
            CHECK_EQ(out, ids);
        return parsed && ok;
    });
    // An empty subject stands directly before the body, so its zero length must consume no text
    // that belongs to the body.
    add("reply to ticket", S::makeSupportReplyToTicket(8, EMPTY_TEXT, "body"), [](const QByteArray& p, bool verify) {
        bool ok = true;
        quint32 id = 0;
        QString s, m;
        const bool parsed = S::parseSupportReplyToTicket(p, id, s, m);
        if (verify) {
            CHECK_EQ(id, 8u);
            CHECK_EQ(s, EMPTY_TEXT);
            CHECK_EQ(m, QStringLiteral("body"));
        }
        return parsed && ok;
    });
    add("http response", S::makeHttpResponse(404, "not found"), [](const QByteArray& p, bool verify) {
        bool ok = true;
        uint status = 0;
        QByteArray body;
        const bool parsed = S::parseHttpResponse(p, status, body);
        if (verify) {
            CHECK_EQ(status, 404u);
            CHECK_EQ(body, QByteArray("not found"));
        }
        return parsed && ok;
    });
}

// Receives the records that travel between threads by name.
class MetaTypeReceiver : public QObject
{
    Q_OBJECT
public:
    // Counts finished calls and is the only field the test thread reads while the receiver's
    // thread is still running. The plain fields below are read only after that thread has ended.
    QAtomicInt calls;
    DriveNotificationList notes;
    IOrvHttpProxy proxy;
    JobData job;

public slots:
    // The record is stored before the counter goes up, so a counter of 3 means that all three
    // records are in place. Keep this order in each slot. The parameter type is part of the
    // signature by which the call is looked up.
    void takeNotifications(DriveNotificationList list) { notes = list; calls.ref(); }
    void takeProxy(IOrvHttpProxy value) { proxy = value; calls.ref(); }
    void takeJob(JobData value) { job = value; calls.ref(); }
};

// The payload read field by field with the reader straight from the bytes and with the
// QDataStream one: whether each took it, and what they read, written back out.
template <typename... Fields>
struct BothReaders
{
    // Stay false until the reads are done, so they reflect the state of each reader after its last
    // attempted field.
    bool rawOk = false, streamOk = false;
    // Filled only when the matching reader accepted the payload. If both refuse it, both stay
    // empty and compare as equal, so half-read values do not count as a difference.
    QByteArray rawRead, streamRead;
};

// Turns the read values into bytes so they can be compared strictly. Two strings that == calls
// equal, one null and one empty, give ffffffff and 00000000 here.
template <typename... Fields>
QByteArray written(const std::tuple<Fields...>& fields)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // The stream version fixes how Qt types are laid out. It is the same one the stream in
    // readBoth() uses.
    s.setVersion(QDataStream::Qt_5_4);
    // The fold writes the fields from left to right into one stream, in the order of the template
    // arguments.
    std::apply([&s](const auto&... f) { (s << ... << f); }, fields);
    return out;
}

// The template arguments must list the payload's fields in wire order, since nothing in the bytes
// names their types. Both readers get their own set of variables and the same input.
template <typename... Fields>
BothReaders<Fields...> readBoth(const QByteArray& payload)
{
    BothReaders<Fields...> out;
    // The braces set numbers and flags to zero, so a field that was not reached holds a defined
    // value.
    std::tuple<Fields...> raw{}, stream{};
    ipc_stream::BytesReader reader(payload);
    // The comma fold runs from left to right and asks ok() before each field, so reading stops at
    // the first failure. If the second of four fields is cut short, the third and fourth are not
    // attempted.
    std::apply([&reader](auto&... f) { ((reader.ok() ? ipc_stream::read(reader, f) : void()), ...); }, raw);
    QDataStream s(payload);
    s.setVersion(QDataStream::Qt_5_4);
    // Follows the same stop rule with the stream's status, so both readers give up at the same
    // kind of point and their verdicts can be compared.
    std::apply([&s](auto&... f) { ((s.status() == QDataStream::Ok ? ipc_stream::read(s, f) : void()), ...); },
               stream);
    out.rawOk = reader.ok();
    out.streamOk = s.status() == QDataStream::Ok;
    if (out.rawOk)
        out.rawRead = written(raw);
    if (out.streamOk)
        out.streamRead = written(stream);
    return out;
}

// Every cut of the payload and (unless only cuts) every byte of it replaced by a few others: both
// readers take the same ones and read the same from them. Returns how many were accepted.
// Only cuts where a date is read: Qt's own writer of a date fails on some garbled time zones.
enum class Damage { CutsAndBytes, CutsOnly };

// Returns -1 after the first disagreement and otherwise the number of damaged forms that both
// readers accepted. Callers require a result above 0, which also rules out two readers that agree
// merely by refusing everything. An 8-byte payload means 9 cuts and 48 byte changes, 57 checks in
// all.
template <typename... Fields>
int agreeOnEveryDamage(const QByteArray& payload, const char* what, Damage damage = Damage::CutsAndBytes)
{
    int accepted = 0;
    auto check = [&](const QByteArray& bytes, const QByteArray& how) {
        const auto both = readBoth<Fields...>(bytes);
        // The verdicts are compared as well as the bytes, because a payload accepted by one reader
        // and refused by the other is a difference in itself.
        if (both.rawOk != both.streamOk || both.rawRead != both.streamRead) {
            // qFail() records the failure but does not leave the function, so the false below is
            // what ends the loops.
            QTest::qFail(qPrintable(QStringLiteral("%1, %2: raw %3, stream %4").arg(what, QString::fromLatin1(how))
                                        .arg(both.rawOk).arg(both.streamOk)),
                         __FILE__, __LINE__);
            return false;
        }
        accepted += both.rawOk ? 1 : 0;
        return true;
    };
    // The range includes both ends: cut 0 gives an empty payload, and the last cut is the
    // undamaged payload, which should be accepted and so contributes to the count.
    for (int cut = 0; cut <= payload.size(); ++cut)
        if (!check(payload.left(cut), "cut at " + QByteArray::number(cut)))
            return -1;
    // With CutsOnly the condition is false from the start and this loop does nothing.
    for (int at = 0; damage == Damage::CutsAndBytes && at < payload.size(); ++at) {
        // The values sit at the edges of signed and unsigned bytes, plus the old byte with its
        // lowest bit flipped, which differs from the original by one. Put into the first byte of
        // the length 00000002, 0x7F declares 0x7F000002 bytes, far more than the payload holds.
        for (const uchar by : {uchar(0x00), uchar(0x01), uchar(0x7F), uchar(0x80), uchar(0xFF), uchar(payload[at] ^ 0x01)}) {
            // Each change starts from a fresh copy, so only one byte differs from the valid
            // payload at a time.
            QByteArray bytes = payload;
            bytes[at] = char(by);
            if (!check(bytes, "byte " + QByteArray::number(at) + " = " + QByteArray::number(by)))
                return -1;
        }
    }
    return accepted;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs initTestCase() first. A slot
// ending in _data supplies the rows for the slot of the same name without that ending, so the two
// have to be renamed together.
class TestIpcPayloads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void shortPayloadsFail_data();
    void shortPayloadsFail();
    void exactBytes_data();
    void exactBytes();
    void hashIsWrittenLastToFirst();
    void laterDuplicateKeyShadowsEarlier();
    void emptyPayloadGivesZerosAndFalse();
    void hugeDeclaredLengthFailsCleanly_data();
    void hugeDeclaredLengthFailsCleanly();
    void hugeDeclaredCountFailsCleanly_data();
    void hugeDeclaredCountFailsCleanly();
    void metaTypesAreRegistered();
    void readersAgreeOnFrames_data();
    void readersAgreeOnFrames();
    void readersAgreeOnDamagedPayloads();
};

// Has to fill the table before any data function runs, because roundTrip_data() turns its entries
// into rows and would find none in an empty table.
void TestIpcPayloads::initTestCase()
{
    buildCases();
}

// The row carries only the name. The test looks the case up again, so the payload and its lambda
// need not pass through a QVariant column.
void TestIpcPayloads::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    for (auto it = cases().cbegin(); it != cases().cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestIpcPayloads::roundTrip()
{
    QFETCH(QString, name);
    const PayloadCase& c = cases()[name];
    // Also guards the lookup above: operator[] adds a default entry for an unknown name, and
    // calling its empty function on the next line would throw.
    QVERIFY(!c.payload.isEmpty());
    QVERIFY(c.parse(c.payload, true));
}

// Uses the same rows, so a case added to the table gets its prefix test without further work.
void TestIpcPayloads::shortPayloadsFail_data()
{
    roundTrip_data();
}

// Every strict prefix of a valid payload misses a field and must be reported.
void TestIpcPayloads::shortPayloadsFail()
{
    // Verify is passed as false below because a prefix naturally yields other values. A failed
    // qCompare() would mark the test as failed even where the parser refuses the prefix as it
    // should.
    QFETCH(QString, name);
    const PayloadCase& c = cases()[name];
    for (int length = 0; length < c.payload.size(); ++length)
        QVERIFY2(!c.parse(c.payload.left(length), false), qPrintable(QStringLiteral("prefix %1").arg(length)));
}

// These rows pin the wire format itself. A round trip cannot do that, since a change made to both
// the writer and the parser would still pass it.
void TestIpcPayloads::exactBytes_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("uint32 7") << S::makeUint32(7) << QByteArray("00000007");
    // String lengths count bytes, not characters: "a" is length 2 followed by 0061. The empty
    // second string is a zero length with nothing behind it.
    QTest::newRow("login a, empty") << S::makeLogin("a", QStringLiteral("")) << QByteArray("00000002006100000000");
    QTest::newRow("login a, null") << S::makeLogin("a", QString()) << QByteArray("000000020061ffffffff");
    // The entry with the larger key comes first: count 2, key 6, type 2 (int), null mark 00 and
    // 0x3c = 60, then key 1 with 0x0a = 10. Each variant is a 4-byte type, a 1-byte null mark and
    // its value.
    QTest::newRow("job data 1 and 6")
        << S::makeLastJobData(JobData{{1, QVariant(10)}, {6, QVariant(60)}})
        << QByteArray("00000002" "00000006" "00000002" "00" "0000003c" "00000001" "00000002" "00" "0000000a");
    // An empty list still writes its count of zero, and the job number follows as 8 bytes, highest
    // byte first.
    QTest::newRow("empty start snapshot") << S::makeBackupStartSnapshot({}, 0x0102030405060708)
                                          << QByteArray("00000000" "0102030405060708");
    QTest::newRow("mark as read 5") << S::makeSupportMarkAsRead({5}) << QByteArray("00000001" "00000005");
    IOrvHttpProxy proxy;
    proxy.setType(IOrvHttpProxy::HttpProxy);
    proxy.setHostName("h");
    proxy.setPort(8080);
    proxy.setUsername(QStringLiteral(""));
    proxy.setPassword(QString());
    // In order: a type of one byte, the host "h", port 8080 as the two bytes 1f90, the empty user
    // name as a zero length and the null password as ffffffff.
    QTest::newRow("proxy settings") << S::makeProxySettings(proxy)
                                    << QByteArray("00" "000000020068" "1f90" "00000000" "ffffffff");
    // Read from the left: one file, one entry, key 03 in a single byte, type 1 (bool), null mark,
    // value 01, and then the 8-byte job number.
    QTest::newRow("backup file data: 1-byte key")
        << S::makeBackupStartSnapshot({BackupFileData{{3, QVariant(true)}}}, 0)
        << QByteArray("00000001" "00000001" "03" "00000001" "00" "01" "0000000000000000");
    QTest::newRow("search data: 2-byte key") << S::makeSearchInBackupAndDrive(SearchFileData{{0x0102, QVariant(1)}}, 2)
                                             << QByteArray("00000001" "0102" "00000002" "00" "00000001" "0000000000000002");
    // One record with path "f" and a date count of zero, then the empty device id and the date 1.
    // The two zero groups next to each other are different fields.
    QTest::newRow("delete batch form")
        << S::makeDeleteBatchOfFiles({DeleteBatchOfFilesData(QStringLiteral("f"), {})}, QStringLiteral(""), 1)
        << QByteArray("00000001" "000000020066" "00000000" "00000000" "00000001");
    // The key is written as a byte array, so its length of 16 (00000010) stands in front of it.
    QTest::newRow("handshake key") << S::makeHandshake(QByteArray(16, '\x11'))
                                   << QByteArray("00000010") + QByteArray(16, '\x11').toHex();
}

// Comparing as hex makes a mismatch readable. toHex() gives lowercase digits without gaps, so the
// expected column has to be written the same way.
void TestIpcPayloads::exactBytes()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, hex);
    QCOMPARE(payload.toHex(), hex);
}

// Entries must be written in the reverse of the container's iteration order. The test takes that
// order from the map itself, so it does not depend on where a hash happens to place its keys.
void TestIpcPayloads::hashIsWrittenLastToFirst()
{
    BackupFileData file;
    for (quint8 k = 1; k <= 20; ++k)
        file.insert(k, QVariant(int(k)));
    QByteArray expected;
    {
        QDataStream out(&expected, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_4);
        // The list count of 1 comes first, then the number of entries of that one file, 20.
        out << quint32(1) << quint32(file.size());
        QList<quint8> order;
        // prepend() reverses the order while iterating: keys visited as a, b, c end up as c, b, a.
        for (auto it = file.cbegin(); it != file.cend(); ++it)
            order.prepend(it.key());
        for (quint8 key : qAsConst(order))
            out << key << file.value(key);
        // The job number closes the payload and must be a 64-bit value, or the expected bytes
        // would be 4 short.
        out << qint64(0);
    }
    QCOMPARE(S::makeBackupStartSnapshot({file}, 0).toHex(), expected.toHex());
}

void TestIpcPayloads::laterDuplicateKeyShadowsEarlier()
{
    // count 2, key 1 -> 10, key 1 -> 20: the later pair wins for value().
    const QByteArray payload = QByteArray::fromHex("00000002" "00000001" "00000002" "00" "0000000a"
                                                   "00000001" "00000002" "00" "00000014");
    JobData job;
    QVERIFY(S::parseLastJobData(payload, job));
    // value() returns the most recently inserted entry of a key, here 0x14 = 20 from the second
    // pair.
    QCOMPARE(job.value(1).toInt(), 20);
    using MultiJobData = QMultiMap<int, QVariant>;
    // Both pairs must still be present after parsing. A parser that replaced the first value would
    // pass the check above but leave only one entry here.
    QCOMPARE(MultiJobData(job).values(1).size(), 2);
}

// On failure the output arguments must not keep their old content. They start with visible
// leftovers, and each has to be empty or zero after the refused parse.
void TestIpcPayloads::emptyPayloadGivesZerosAndFalse()
{
    QString device = "stale", dir = "stale", token = "stale";
    quint32 date = 9, size = 9;
    qint32 id = 9;
    QVERIFY(!S::parseBackupGetFiles(QByteArray(), device, dir, date, size, token, id));
    QVERIFY(device.isEmpty() && dir.isEmpty() && token.isEmpty());
    QCOMPARE(date, 0u);
    QCOMPARE(size, 0u);
    QCOMPARE(id, 0);

    // The list starts with one record, so the isEmpty() check shows that a failed parse clears it.
    DeleteBatchOfFilesDataList list{DeleteBatchOfFilesData("x", {})};
    QVERIFY(!S::parseDeleteBatchOfFiles(QByteArray(), list, device, date));
    QVERIFY(list.isEmpty());

    // Starts as true, so the check below proves that the parser sets the flag to false itself.
    bool ok = true;
    QCOMPARE(S::parseUint32(QByteArray(), &ok), 0u);
    QVERIFY(!ok);
}

// Each payload declares a huge length but has only 4 bytes behind it. 0x7FFFFFFF is odd, which no
// UTF-16 text can be, 0x7FFFFFFE is even and gets past such a check, and 0xFFFFFFFE is one below
// the mark for null.
void TestIpcPayloads::hugeDeclaredLengthFailsCleanly_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("string 0x7FFFFFFF") << QByteArray::fromHex("7fffffff00410042");
    QTest::newRow("string 0x7FFFFFFE") << QByteArray::fromHex("7ffffffe00410042");
    QTest::newRow("string 0xFFFFFFFE") << QByteArray::fromHex("fffffffe00410042");
}

// Reads the same announced size three ways, as a string length, as a byte array length and as a
// list count, and expects a refusal with empty results each time.
void TestIpcPayloads::hugeDeclaredLengthFailsCleanly()
{
    QFETCH(QByteArray, payload);
    QString name = "stale";
    QVERIFY(!S::parseRegisterDevice(payload, name));
    QVERIFY(name.isEmpty());
    bool ok = true;
    QVERIFY(S::parseHandshake(payload, &ok).isEmpty());
    QVERIFY(!ok);
    // A list announcing two billion entries with nothing behind them.
    QStringList args;
    QString path;
    // The zero length gives an empty path, so the four bytes taken from the row are read as the
    // number of list entries.
    QVERIFY(!S::parseStartUpdaterRequest(QByteArray::fromHex("00000000") + payload.left(4), path, args));
    QVERIFY(args.isEmpty());
}

void TestIpcPayloads::hugeDeclaredCountFailsCleanly_data()
{
    // BackupStartSnapshot payloads whose counts promise far more than the bytes behind them.
    QTest::addColumn<QByteArray>("payload");
    // A valid beginning of one file with one entry under key 1. Whatever is appended to it is read
    // as that entry's variant.
    const QByteArray oneFileKey1 = QByteArray::fromHex("00000001" "00000001" "01");
    QTest::newRow("file list count") << QByteArray::fromHex("ffffffff" "00000000");
    QTest::newRow("map count") << QByteArray::fromHex("00000001" "7fffffff" "01");
    // The outer counts are honest here, and the false one sits inside a variant, so a check on the
    // outer containers alone would not catch it.
    QTest::newRow("variant list count") << oneFileKey1 + QByteArray::fromHex("00000009" "00" "7fffffff" "00000002");
    QTest::newRow("variant list id with high bits") << oneFileKey1 + QByteArray::fromHex("40000009" "00" "7fffffff");
    QTest::newRow("variant string list count") << oneFileKey1 + QByteArray::fromHex("0000000b" "00" "7fffffff");
    QTest::newRow("variant map count") << oneFileKey1 + QByteArray::fromHex("00000008" "00" "7fffffff");
    // A type given by name ("QVariantList\0") would reach Qt's own list reader.
    QTest::newRow("variant named user type") << oneFileKey1 + QByteArray::fromHex("0000007f" "00" "0000000d"
                                                                                    "5156617269616e744c69737400"
                                                                                    "7fffffff");
    QTest::newRow("variant bit array") << oneFileKey1 + QByteArray::fromHex("0000000d" "00" "7fffffff");
    // Each round adds a list that holds exactly one list, at 9 bytes a level. About 45 KB thus
    // describe 5000 levels, which a reader that calls itself for each one would have to follow,
    // and the innermost list promises an entry that is not there.
    QByteArray deep = oneFileKey1;
    for (int i = 0; i < 5000; ++i)
        deep += QByteArray::fromHex("00000009" "00" "00000001");
    QTest::newRow("variant lists nested 5000 deep") << deep;
}

void TestIpcPayloads::hugeDeclaredCountFailsCleanly()
{
    QFETCH(QByteArray, payload);
    // Starts with a record in the list and a job number of 5, so the checks after the parse show
    // that both are reset, even though the failure lies in the list and the job was not reached.
    BackupFileDataList files{BackupFileData{{1, QVariant(1)}}};
    qint64 job = 5;
    QVERIFY(!S::parseBackupStartSnapshot(payload, files, job));
    QVERIFY(files.isEmpty());
    QCOMPARE(job, qint64(0));

    // The same for the dates of a delete batch.
    DeleteBatchOfFilesDataList batch;
    QString device;
    quint32 date = 0;
    // One record with path "f", followed by a date count of 0x7fffffff and no dates. The record
    // was begun before the failure, yet the list must come back empty.
    QVERIFY(!S::parseDeleteBatchOfFiles(QByteArray::fromHex("00000001" "00000002" "0066" "7fffffff"), batch, device, date));
    QVERIFY(batch.isEmpty());
}

void TestIpcPayloads::metaTypesAreRegistered()
{
    // Has to run before the calls below: a queued call copies its arguments by type name, and
    // invokeMethod() returns false for a type that is not registered.
    registerIpcMetaTypes();
    for (const char* name : {"BackupFileDataList", "RestoreFileDataList", "BackupShortcutDataList", "SearchFileData",
                             "DeleteBatchOfFilesDataList", "QSet< qint32 >", "QSet<qint32>", "IpcMessage",
                             "DriveNotificationList", "IOrvHttpProxy", "JobData"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);

    // Calls by name across threads, as the communicators of both programs make them.
    QThread thread;
    MetaTypeReceiver receiver;
    // From here on the slots run in the event loop of the other thread. The calls below may be
    // posted at once, since events wait until that loop runs.
    receiver.moveToThread(&thread);
    thread.start();
    const DriveNotificationList notes{DriveNotification{{quint8(1), QVariant(QStringLiteral("/media/usb"))}}};
    IOrvHttpProxy proxy;
    proxy.setHostName(QStringLiteral("proxy.test"));
    proxy.setPort(3128);
    const JobData job{{6, 4}, {12, qint64(9)}};
    // The type name in Q_ARG must match the slot's parameter type, because the slot is found by
    // comparing signatures at run time.
    QVERIFY(QMetaObject::invokeMethod(&receiver, "takeNotifications", Qt::QueuedConnection,
                                      Q_ARG(DriveNotificationList, notes)));
    QVERIFY(QMetaObject::invokeMethod(&receiver, "takeProxy", Qt::QueuedConnection, Q_ARG(IOrvHttpProxy, proxy)));
    QVERIFY(QMetaObject::invokeMethod(&receiver, "takeJob", Qt::QueuedConnection, Q_ARG(JobData, job)));
    // Keeps checking until the three calls have been counted or the time limit is reached, so the
    // test does not depend on how quickly the other thread starts.
    QTRY_COMPARE(receiver.calls.loadAcquire(), 3);
    thread.quit();
    // Waiting for the thread to end is what makes it correct to read the receiver's plain fields
    // below without a lock, and to destroy both objects at the end of the function.
    thread.wait();
    QCOMPARE(receiver.notes, notes);
    QCOMPARE(receiver.proxy.getHostName(), proxy.getHostName());
    QCOMPARE(receiver.proxy.getPort(), proxy.getPort());
    QCOMPARE(receiver.job, job);
}

void TestIpcPayloads::readersAgreeOnFrames_data()
{
    // One restore record's map (key 1) holding a single variant; accepted or refused as Qt's
    // reader takes it.
    QTest::addColumn<QByteArray>("variant");
    QTest::addColumn<bool>("accepted");
    // Short helper to keep the rows legible. Neighbouring literals are joined, so the gaps in a
    // row only separate type, null mark, length and value.
    const auto hex = [](const char* text) { return QByteArray::fromHex(text); };
    QTest::newRow("int") << hex("00000002" "00" "fffffffe") << true;
    QTest::newRow("uint") << hex("00000003" "00" "ffffffff") << true;
    QTest::newRow("long long") << hex("00000004" "00" "8000000000000000") << true;
    QTest::newRow("unsigned long long") << hex("00000005" "00" "ffffffffffffffff") << true;
    QTest::newRow("bool 2 reads as true") << hex("00000001" "00" "02") << true;
    // Length 4 means two UTF-16 units, the second being half of a surrogate pair. It is accepted,
    // so the readers must not check that text is well formed.
    QTest::newRow("string") << hex("0000000a" "00" "00000004" "00e9" "d83d") << true;
    QTest::newRow("string, empty") << hex("0000000a" "00" "00000000") << true;
    QTest::newRow("string, null") << hex("0000000a" "00" "ffffffff") << true;
    // A length of 3 cannot be split into 2-byte units and is refused, although three bytes do
    // follow.
    QTest::newRow("string, odd length") << hex("0000000a" "00" "00000003" "004100") << false;
    QTest::newRow("string, short") << hex("0000000a" "00" "00000006" "0041") << false;
    // A null mark of 01 does not remove the value: length and text still follow and have to be
    // read, or the next field would start in the wrong place.
    QTest::newRow("string marked null") << hex("0000000a" "01" "00000002" "0041") << true;
    QTest::newRow("int marked null") << hex("00000002" "01" "00000007") << true;
    QTest::newRow("int, short") << hex("00000002" "00" "0000") << false;
    QTest::newRow("int id with high bits") << hex("40000002" "00" "00000007") << true;
    QTest::newRow("byte array") << hex("0000000c" "00" "00000002" "0001") << true;
    QTest::newRow("double") << hex("00000006" "00" "4004000000000000") << true;
    QTest::newRow("invalid") << hex("00000000" "00") << true;
    QTest::newRow("list of int") << hex("00000009" "00" "00000001" "00000002" "00" "00000005") << true;
    QTest::newRow("user type") << hex("0000007f" "00" "00000005" "51536574" "00") << false;
    // Ends after the type. The flag byte that the test appends is then read as the null mark, and
    // the 4 bytes of the int are missing.
    QTest::newRow("no room for the null mark") << hex("00000002") << false;
}

void TestIpcPayloads::readersAgreeOnFrames()
{
    QFETCH(QByteArray, variant);
    QFETCH(bool, accepted);
    // Location, device id, device name, job, one record, preserve flag, as a restore request.
    const QByteArray head = QByteArray::fromHex("00000002" "0061" "ffffffff" "00000000" "0000000000000007");
    // The preserve flag comes directly after the variant, so a variant that reads too few or too
    // many bytes shows up in it. In the row "int, short" only 00 00 and this 01 are left for a
    // 4-byte value, so the payload is refused.
    const QByteArray payload = head + QByteArray::fromHex("00000001" "00000001" "01") + variant + QByteArray::fromHex("01");
    const auto both = readBoth<QString, QString, QString, qint64, RestoreFileDataList, bool>(payload);
    QCOMPARE(both.rawOk, accepted);
    QCOMPARE(both.streamOk, accepted);
    QCOMPARE(both.rawRead, both.streamRead);
    QString location, device, name;
    qint64 job = 0;
    RestoreFileDataList files;
    bool preserve = false;
    // The public parser has to reach the same verdict as the two readers called directly.
    QCOMPARE(S::parseRestoreStart(payload, location, device, name, job, files, preserve), accepted);
    // The output values have a meaning only for accepted payloads. The device was written as
    // ffffffff and the name as a zero length, so one must be null and the other must not.
    if (accepted) {
        QCOMPARE(files.size(), 1);
        QCOMPARE(job, qint64(7));
        QVERIFY(preserve);
        QVERIFY(device.isNull());
        QVERIFY(!name.isNull());
    }
}

// Each payload is checked in all its cuts, and those without dates also with changed bytes. The
// field types given to the template repeat the order in which the serializer writes them.
void TestIpcPayloads::readersAgreeOnDamagedPayloads()
{
    const QVariantList variants = sampleVariants();
    RestoreFileData every;
    for (int i = 0; i < variants.size(); ++i) {
        // Dates are left out because this payload also has its bytes changed. The other variants
        // keep their index as key, so key 7 is simply missing.
        if (variants.at(i).type() != QVariant::DateTime)
            every.insert(quint8(i), variants.at(i));
    }
    // Holds plain scalars and strings. 5000000000 does not fit in 32 bits, and the null string
    // exercises the ffffffff length inside a variant.
    const RestoreFileData plain{{0, 1}, {1, UNICODE_TEXT}, {2, 0u}, {3, qulonglong(5000000000ull)}, {5, QString()}};
    // Parenthesised twice: the template arguments' commas are not the macro's.
    QVERIFY((agreeOnEveryDamage<QString, QString, QString, qint64, RestoreFileDataList, bool>(
                 S::makeRestoreStart(UNICODE_TEXT, QString(), EMPTY_TEXT, -3, {plain, every, {}}, true), "restore")
             > 0));

    const BackupFileDataList backup{BackupFileData{{0, QStringLiteral("/a")}, {3, 42ull}, {7, QByteArray("s")}}};
    QVERIFY((agreeOnEveryDamage<BackupFileDataList, qint64>(S::makeBackupStartSnapshot(backup, 9), "backup") > 0));

    const QDateTime when(QDate(2025, 3, 30), QTime(1, 30), Qt::UTC);
    // Two dates make the cuts fall before, inside and between dates, so the count of 2 is tested
    // against one complete date as well.
    const DeleteBatchOfFilesDataList batch{DeleteBatchOfFilesData(QStringLiteral("f"), QList<QDateTime>{when, when.addDays(1)})};
    QVERIFY((agreeOnEveryDamage<DeleteBatchOfFilesDataList, QString, quint32>(
                 S::makeDeleteBatchOfFiles(batch, QStringLiteral("d"), 3), "delete batch", Damage::CutsOnly)
             > 0));
    QVERIFY((agreeOnEveryDamage<quint32, QDateTime, quint32>(S::makeRestoreCompleted(4, when, 0), "completed",
                                                              Damage::CutsOnly)
             > 0));
    // With a single template argument there is no comma for the macro to trip over, so one pair of
    // parentheses is enough.
    QVERIFY(agreeOnEveryDamage<QSet<qint32>>(S::makeSupportMarkAsRead({3, -1, 70000}), "mark as read") > 0);
    QVERIFY((agreeOnEveryDamage<QString, QStringList>(
                 S::makeStartUpdaterRequest(QStringLiteral("/u"), {QStringLiteral("-x"), QString()}), "updater")
             > 0));
    QVERIFY(agreeOnEveryDamage<JobData>(S::makeLastJobData(JobData{{6, 4}, {12, qint64(9)}, {3, QStringLiteral("t")}}),
                                        "job") > 0);
    // The string list inside a variant puts a count within a map entry, so changed bytes also hit
    // nested counts, and the -1 after it is the field that a wrong count would shift.
    const SearchFileData search{{0, QStringLiteral("dev")}, {2, 25u}, {8, QStringList{QStringLiteral("doc")}}};
    QVERIFY((agreeOnEveryDamage<SearchFileData, qint64>(S::makeSearchInBackupAndDrive(search, -1), "search") > 0));
}

// Runs the tests with a QCoreApplication, so no display is needed. The include below it is
// required because classes with Q_OBJECT are defined in this source file and their generated code
// must be compiled along with it.
QTEST_GUILESS_MAIN(TestIpcPayloads)
#include "tst_ipcpayloads.moc"
