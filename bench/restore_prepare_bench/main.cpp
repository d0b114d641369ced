// Restore preparation over 20,000 backed-up files from canned listing pages, 10,000 of them present
// locally at equal size (half identical): the existence check beside `sha256sum` and an in-process
// SHA-256 pass over the same local files, in the same run.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "pathtags/tagmanager.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resenumfilesunit.h"
#include "processingunits/respreparefilesunit.h"
#include "scriptedipcservice.h"

namespace {

using S = IpcDataSerializator;
using T = IpcMessageType;

constexpr int FILES = 20000;
constexpr int PRESENT = 10000;
constexpr int FOLDERS = 10;
// 20000 / 10 = 2000 files a folder, which at 1000 rows a page makes two pages, so the paging is
// exercised too.
constexpr int PER_FOLDER = FILES / FOLDERS;
constexpr int FILE_SIZE = 16384;
constexpr int WAIT_MS = 600000;

// The index at the start makes each file unique. The altered form differs in one byte, "7#"
// instead of "7:" for file 7, and has the same length, so comparing sizes cannot tell the two
// apart and the content has to be read.
QByteArray content(int i, bool altered)
{
    QByteArray data(FILE_SIZE, char('a' + i % 26));
    const QByteArray head = QByteArray::number(i) + (altered ? "#" : ":");
    data.replace(0, head.size(), head);
    return data;
}

// Folder 3 gives ":home:/data/F03/". The string is both the key of `pages` and the name of the
// tree node, so the spelling, including the closing slash, must match the parent that arrives in a
// listing request.
QString folder(int f)
{
    return QStringLiteral(":home:/data/F%1/").arg(f, 2, 10, QLatin1Char('0'));
}

// Callers may pass 0 bytes, which prints 0.0 MB/s, or a difference of two times; when that is not
// positive both rates print as 0.
void row(const char* what, qint64 ms, int files, double bytes)
{
    const double s = ms / 1000.0;
    std::printf("%-34s %8.2f s %10.0f files/s %8.1f MB/s\n", what, s, s > 0 ? files / s : 0.0,
                s > 0 ? bytes / 1e6 / s : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    registerIpcMetaTypes();
    registerRestoreItemMetaTypes();

    // Canned pages: FOLDERS folders of PER_FOLDER files, 1000 rows a page.
    std::printf("preparing %d canned files, %d local copies of %d bytes...\n", FILES, PRESENT, FILE_SIZE);
    // Folder path to its JSON pages, in the order in which the page tokens ask for them.
    QHash<QString, QList<QByteArray>> pages;
    const QString location = dir.filePath(QStringLiteral("restore"));
    QStringList localFiles;
    for (int f = 0; f < FOLDERS; ++f) {
        QJsonArray rows;
        for (int n = 0; n < PER_FOLDER; ++n) {
            // Index over all folders: folder 3, row 5 is file 6005.
            const int i = f * PER_FOLDER + n;
            const QString name = QStringLiteral("file%1.bin").arg(n);
            // The listing always carries the digest of the unaltered content, so an altered local
            // copy has a matching size and a different hash.
            const QByteArray data = content(i, false);
            const QString sha = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
            rows.append(QJsonArray{name, 1650000000, true, FILE_SIZE, sha, false, 1630000000, 1640000000, FILE_SIZE, 1});
            // Half of 20000 indexes are even, which is exactly PRESENT; the size test only matters
            // if the constants change.
            if (i % 2 == 0 && localFiles.size() < PRESENT) {
                // Even files present; every other one of them identical, the rest altered at equal size.
                const QString local = location + QStringLiteral("/home/data/F%1/").arg(f, 2, 10, QLatin1Char('0')) + name;
                QDir().mkpath(QFileInfo(local).path());
                QFile out(local);
                // File 0 is written as listed, file 2 altered, file 4 as listed, and so on: 5000
                // of each.
                if (!out.open(QIODevice::WriteOnly) || out.write(content(i, (i / 2) % 2 == 1)) != FILE_SIZE)
                    return 1;
                localFiles << local;
            }
            // Row 999 closes page 0 with token "1000"; row 1999 closes page 1, marked as last and
            // with an empty token. The test on the last row also flushes a page that is not full.
            if (rows.size() == 1000 || n == PER_FOLDER - 1) {
                const bool last = n == PER_FOLDER - 1;
                QJsonObject page{{QStringLiteral("data"), rows}, {QStringLiteral("is_last_page"), last},
                                 {QStringLiteral("next_token"), last ? QString() : QString::number(n + 1)}};
                pages[folder(f)].append(QJsonDocument(page).toJson(QJsonDocument::Compact));
                rows = QJsonArray();
            }
        }
    }

    const QString name = dir.filePath(QStringLiteral("ipc"));
    // Set before the communicator is created, with the same name the scripted service gets.
    qputenv("ORV_IPC_NAME", name.toUtf8());
    ScriptedIpcService service(name);
    if (!service.start())
        return 1;
    // Plays the service's side: each listing request is answered from `pages`, so the timings
    // contain no backend or network work.
    QObject::connect(&service, &ScriptedIpcService::messageArrived, [&](IpcMessage m) {
        if (m.getType() != toCode(T::BackupGetFiles))
            return;
        QString device, parent, token;
        quint32 date = 0, size = 0;
        qint32 id = 0;
        S::parseBackupGetFiles(m.getPayload(), device, parent, date, size, token, id);
        const QList<QByteArray>& list = pages.value(parent);
        // Tokens are row offsets: no token is page 0 and "1000" is page 1. This depends on the
        // page size of 1000 used above.
        const int index = token.isEmpty() ? 0 : token.toInt() / 1000;
        // The request's id is sent back with the page. An unknown folder or a page out of range
        // yields empty data rather than a crash, as both lookups use value().
        service.send(IpcMessage(toCode(T::BackupGetFiles), S::makeBackupGetFilesResult(0, list.value(index), id), 0));
    });
    IpcCommunicator ipc(nullptr, 250);
    QSignalSpy connected(&ipc, &IpcCommunicator::connected);
    ipc.connect();
    if (!connected.wait(20000))
        return 1;
    ProcessingManager pool;
    const TagManager tags;

    // `items` holds plain pointers into this tree and both units work on them, so the root stays
    // alive until the end of main().
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    QList<RestoreItemData*> items;
    for (int f = 0; f < FOLDERS; ++f) {
        auto* node = new RestoreItemData(folder(f), true, 0, false, 0, 0, 0, QString(), 0);
        root->appendChild(node);
        node->setCheckState(2);
        items << node;
    }

    // Listing alone, then listing with conversion and the existence check.
    QElapsedTimer timer;
    bool listed = false;
    int listedFiles = 0;
    auto* enumUnit = new ResEnumFilesUnit(items, QStringLiteral("dev"), 0, &ipc, &tags);
    // With `app` as context and a queued connection the lambda runs in the main thread while
    // qWaitFor() processes events, so the plain flag and counters need no lock.
    QObject::connect(enumUnit, &ResEnumFilesUnit::done, &app, [&](uint, RestoreItemBatch batch) {
        const RestoreItemDataList files = takeHanded(batch);
        listedFiles = files.size();
        // The lambda took the items over through takeHanded(), so it has to free them once they
        // are counted.
        qDeleteAll(files);
        listed = true;
    }, Qt::QueuedConnection);
    timer.start();
    pool.addUnit(enumUnit);
    if (!QTest::qWaitFor([&] { return listed; }, WAIT_MS))
        return 1;
    const qint64 listMs = timer.elapsed();

    bool prepared = false;
    int toRestore = 0, conflicts = 0, count = 0;
    // Gets the same folders as the first unit plus the location of the local copies, so the two
    // times can be subtracted.
    auto* prepUnit = new ResPrepareFilesUnit(items, QStringLiteral("dev"), 0, location, true, &ipc, &tags, nullptr);
    QObject::connect(prepUnit, &ResPrepareFilesUnit::restoreFilesListReady, &app,
                     [&](uint, RestoreFileDataList files, RestoreFileDataList clashes, int n, qulonglong) {
                         toRestore = files.size();
                         conflicts = clashes.size();
                         count = n;
                         prepared = true;
                     }, Qt::QueuedConnection);
    // Restarted after the unit is built, so only its run and the delivery of its result are
    // measured.
    timer.restart();
    pool.addUnit(prepUnit);
    if (!QTest::qWaitFor([&] { return prepared; }, WAIT_MS))
        return 1;
    const qint64 prepMs = timer.elapsed();
    pool.stopAll();

    // Peers over the same local files.
    timer.restart();
    QProcess sum;
    sum.setStandardOutputFile(QProcess::nullDevice());
    sum.start(QStringLiteral("sha256sum"), localFiles);
    // waitForFinished() is also false when the program could not be started; the exit code is
    // looked at only after a finished run.
    const bool sumOk = sum.waitForFinished(WAIT_MS) && sum.exitCode() == 0;
    const qint64 sumMs = timer.elapsed();
    timer.restart();
    for (const QString& path : qAsConst(localFiles)) {
        QFile f(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Hashes the file through the device instead of loading it first, one file after another
        // in this thread.
        if (f.open(QIODevice::ReadOnly))
            hash.addData(&f);
        hash.result();
    }
    const qint64 passMs = timer.elapsed();

    const double localBytes = double(PRESENT) * FILE_SIZE;
    std::printf("\n%d backed-up files listed (%d), %d present locally; prepared: %d of %d to restore, %d conflicts\n",
                FILES, listedFiles, PRESENT, toRestore, count, conflicts);
    row("listing alone", listMs, FILES, 0);
    row("listing + existence check", prepMs, FILES, localBytes);
    // The rate is over all 20000 listed files, while the megabytes are those of the 10000 local
    // ones, 163.84 MB.
    row("existence check (difference)", prepMs - listMs, FILES, localBytes);
    if (sumOk)
        row("sha256sum over the local files", sumMs, PRESENT, localBytes);
    else
        std::printf("sha256sum: not run (missing or failed)\n");
    row("in-process SHA-256 pass", passMs, PRESENT, localBytes);
    // Expected outcome: the 10000 absent files are to be restored, the 5000 altered ones are
    // conflicts, and the 5000 identical ones are in neither list, though `count` still covers all
    // 20000. Anything else makes the run fail.
    return count == FILES && toRestore == FILES - PRESENT && conflicts == PRESENT / 2 ? 0 : 1;
}
