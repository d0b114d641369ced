#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

#include "restore/restorefilemaker.h"
#include "restore/restorefileplacer.h"
#include "restore/restorejob.h"
#include "restore/restoretargetfolders.h"
#include "restorefiles.h"

namespace {

using restore_files::content;
using restore_files::write;

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Jobs of a restore to root/a, their folders prepared as the restore does.
struct Restore
{
    explicit Restore(const QString& root, int files)
    {
        for (int i = 0; i < files; ++i) {
            auto job = std::make_unique<RestoreJob>();
            job->action = 1;
            job->targetRoot = root;
            job->targetFileName = root + QStringLiteral("/a/f%1.txt").arg(i + 1);
            if (RestoreFilePlacer::prepareTarget(job.get(), &folders) != 0)
                return;
            jobs.push_back(std::move(job));
        }
        maker = std::make_unique<RestoreFileMaker>(&folders, [this](RestoreJob* job, quint32 code) { placed.append({job, code}); });
        folders.setFileMaker(maker.get());
        for (int i = 0; i < files; ++i)
            maker->add(jobs[size_t(i)].get(), quint64(i + 1));
    }
    QString name(int i) const { return RestoreFileMaker::downloadName(jobs[size_t(i)]->targetFileName, quint64(i + 1)); }
    // As the version getter asks for the file of job i.
    int create(int i) { return RestoreFilePlacer::createDownloadFile(jobs[size_t(i)].get(), name(i), &folders); }

    // Job i downloaded: its one part at its download name.
    void downloaded(int i, const QByteArray& data)
    {
        write(name(i), data);
        jobs[size_t(i)]->versions.append(RestoreFileVersion(QString(), name(i), true, {}));
    }

    RestoreTargetFolders folders;
    std::vector<std::unique_ptr<RestoreJob>> jobs;
    std::unique_ptr<RestoreFileMaker> maker;
    QList<QPair<RestoreJob*, quint32>> placed;
};

} // namespace

class TestRestoreFileMaker : public QObject
{
    Q_OBJECT
private slots:
    void madeAheadTakenAndLeftoversRemoved();
    void safety_data();
    void safety();
    void placing_data();
    void placing();
    void placingNotReachedAtTheEnd();
};

void TestRestoreFileMaker::madeAheadTakenAndLeftoversRemoved()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("T"));
    QVERIFY(QDir().mkpath(root));
    const int files = RestoreFileMaker::AHEAD + 3;
    Restore restore(root, files);
    QCOMPARE(int(restore.jobs.size()), files);
    const QString folder = root + QStringLiteral("/a");

    // The first file is made by the caller before anything is ready: not made again later.
    const int own = restore.create(0);
    QVERIFY(own >= 0);
    ::close(own);
    QVERIFY(QFile::remove(restore.name(0)));
    restore.maker->topUp();
    QTRY_COMPARE(restore.maker->pendingCount(), 0);
    QCOMPARE(restore.maker->readyCount(), RestoreFileMaker::AHEAD);
    QStringList made;
    for (int i = 1; i <= RestoreFileMaker::AHEAD; ++i)
        made << QFileInfo(restore.name(i)).fileName();
    made.sort();
    QCOMPARE(entries(folder), made);

    // Taken: the descriptor is the file at the name.
    const int fd = restore.create(1);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "data", 4), ssize_t(4));
    ::close(fd);
    QCOMPARE(content(restore.name(1)), QByteArray("data"));

    // Taking more asks for the rest; a job that ends leaves no file of its own.
    for (int i = 2; i <= RestoreFileMaker::GROUP; ++i) {
        const int next = restore.create(i);
        QVERIFY(next >= 0);
        ::close(next);
    }
    restore.maker->forget(restore.jobs[5].get());
    QVERIFY(!QFileInfo::exists(restore.name(5)));
    // Asked for under another name: made there by the caller, the one made ahead goes.
    const QString other = restore.jobs[6]->targetFileName + QStringLiteral(".x.tmp");
    const int elsewhere = RestoreFilePlacer::createDownloadFile(restore.jobs[6].get(), other, &restore.folders);
    QVERIFY(elsewhere >= 0);
    ::close(elsewhere);
    QVERIFY(!QFileInfo::exists(restore.name(6)));
    QTRY_COMPARE(restore.maker->pendingCount(), 0);
    QVERIFY(QFileInfo::exists(restore.name(files - 1)));

    // The end removes what nobody took, and only that.
    restore.folders.setFileMaker(nullptr);
    restore.maker.reset();
    QStringList taken;
    for (int i = 1; i <= RestoreFileMaker::GROUP; ++i)
        taken << QFileInfo(restore.name(i)).fileName();
    taken << QFileInfo(other).fileName();
    taken.sort();
    QCOMPARE(entries(folder), taken);
}

void TestRestoreFileMaker::safety_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("handedOut");    // createDownloadFile gives a descriptor
    QTest::addColumn<QByteArray>("atName"); // at the download name at the end of the restore

    const QByteArray none("<absent>");
    // The folder removed and a link to elsewhere put in its place after the file was made.
    QTest::newRow("folder becomes a link") << "link" << false << none;
    // The made file removed: made anew as without the maker.
    QTest::newRow("made file removed") << "removed" << true << QByteArray("data");
    // A file at the name before the maker came to it: untouched by the maker and its end.
    QTest::newRow("name taken before") << "before" << false << QByteArray("user");
    // The made file replaced by another before the job ends: that one stays.
    QTest::newRow("made file replaced") << "replaced" << false << QByteArray("user");
}

void TestRestoreFileMaker::safety()
{
    QFETCH(QString, change);
    QFETCH(bool, handedOut);
    QFETCH(QByteArray, atName);

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("T"));
    const QString elsewhere = dir.filePath(QStringLiteral("E"));
    QVERIFY(QDir().mkpath(root));
    QVERIFY(QDir().mkpath(elsewhere));
    Restore restore(root, 1);
    QCOMPARE(int(restore.jobs.size()), 1);
    const QString name = restore.name(0);
    if (change == QLatin1String("before"))
        write(name, "user");
    restore.maker->topUp();
    QTRY_COMPARE(restore.maker->pendingCount(), 0);
    QCOMPARE(restore.maker->readyCount(), change == QLatin1String("before") ? 0 : 1);
    QCOMPARE(content(name), change == QLatin1String("before") ? QByteArray("user") : QByteArray());

    if (change == QLatin1String("link")) {
        QVERIFY(QDir(root + QStringLiteral("/a")).removeRecursively());
        QVERIFY(QFile::link(elsewhere, root + QStringLiteral("/a")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Restore target refused for file: ")));
    } else if (change == QLatin1String("removed")) {
        QVERIFY(QFile::remove(name));
    } else if (change == QLatin1String("replaced")) {
        QVERIFY(QFile::remove(name));
        write(name, "user");
    }

    if (change == QLatin1String("link") || change == QLatin1String("removed")) {
        const int fd = restore.create(0);
        QCOMPARE(fd >= 0, handedOut);
        if (fd >= 0) {
            QCOMPARE(::write(fd, "data", 4), ssize_t(4));
            ::close(fd);
        }
    }
    restore.maker->forget(restore.jobs[0].get());
    restore.folders.setFileMaker(nullptr);
    restore.maker.reset();
    QCOMPARE(entries(elsewhere), QStringList());
    QCOMPARE(content(name), atName);
}

void TestRestoreFileMaker::placing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("action");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QStringList>("left"); // in the target's folder: name, content

    QTest::newRow("new file") << "" << 1 << 0u << QStringList{"f1.txt", "restored"};
    QTest::newRow("existing file kept") << "existing" << 0 << 0u << QStringList{"f1(1).txt", "user", "f1.txt", "restored"};
    QTest::newRow("existing file replaced") << "existing" << 1 << 0u << QStringList{"f1.txt", "restored"};
    QTest::newRow("download gone") << "gone" << 0 << 3001u << QStringList{};
    // Refused as the restore thread refuses it, nothing written through the link.
    QTest::newRow("folder becomes a link") << "link" << 1 << 3002u << QStringList{};
}

void TestRestoreFileMaker::placing()
{
    QFETCH(QString, change);
    QFETCH(int, action);
    QFETCH(uint, code);
    QFETCH(QStringList, left);

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("T"));
    const QString elsewhere = dir.filePath(QStringLiteral("E"));
    const QString folder = root + QStringLiteral("/a");
    QVERIFY(QDir().mkpath(root));
    QVERIFY(QDir().mkpath(elsewhere));
    Restore restore(root, 1);
    QCOMPARE(int(restore.jobs.size()), 1);
    RestoreJob* job = restore.jobs[0].get();
    job->action = quint8(action);
    restore.downloaded(0, "restored");
    if (change == QLatin1String("existing")) {
        write(job->targetFileName, "user");
    } else if (change == QLatin1String("gone")) {
        QVERIFY(QFile::remove(restore.name(0)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Restored data is not a plain file")));
    } else if (change == QLatin1String("link")) {
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(elsewhere, folder));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Restore target refused for file: ")));
    }
    QVERIFY(restore.maker->place(job));
    QTRY_COMPARE(restore.placed.size(), 1);
    QCOMPARE(restore.placed.first().first, job);
    QCOMPARE(restore.placed.first().second, code);

    QStringList found;
    if (change != QLatin1String("link")) {
        for (const QString& name : entries(folder))
            found << name << QString::fromUtf8(content(folder + QLatin1Char('/') + name));
    }
    QCOMPARE(found, left);
    QCOMPARE(entries(elsewhere), QStringList());
}

void TestRestoreFileMaker::placingNotReachedAtTheEnd()
{
    // Handed over and the restore ends at once: each file is either in place, its code never
    // coming, or its download removed; no download is left behind.
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("T"));
    QVERIFY(QDir().mkpath(root));
    const int files = 20;
    Restore restore(root, files);
    for (int i = 0; i < files; ++i) {
        restore.downloaded(i, "restored");
        QVERIFY(restore.maker->place(restore.jobs[size_t(i)].get()));
    }
    QVERIFY(restore.maker->stop());
    QCoreApplication::processEvents();
    QVERIFY(restore.placed.isEmpty());
    for (const QString& name : entries(root + QStringLiteral("/a"))) {
        QVERIFY2(name.endsWith(QLatin1String(".txt")), qPrintable(name));
        QCOMPARE(content(root + QStringLiteral("/a/") + name), QByteArray("restored"));
    }
}

QTEST_GUILESS_MAIN(TestRestoreFileMaker)
#include "tst_restorefilemaker.moc"
