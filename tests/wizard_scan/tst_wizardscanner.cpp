// The first-run scan on its thread over a fixture home and a removable volume: categories and
// check states, folder states, the percentage as the wizard polls it, exclusions, stop and the
// hand-over of the results.

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "filesystem/excludeitemsmanager.h"
#include "privatehome.h"
#include "scanfixture.h"
#include "settings/settingsmanager.h"

using namespace scan_fixture;

namespace {

// Milliseconds. An upper limit for the polls, which end as soon as their condition holds.
constexpr int kWait = 60000;

// Goes down only where the path continues: for home/Pics/deep it enters the home volume, then
// Pics, and returns deep on the exact match. The root itself is never returned, and a path that is
// not in the tree gives null.
OrvFsItem* findPath(OrvFsItem* root, const QString& path)
{
    for (OrvFsItem* child : root->getChildren()) {
        const QString childPath = child->getPath();
        if (childPath == path)
            return child;
        // Without the slash a folder "Pic" would be entered for a path below "Pics".
        if (child->isFolder() && path.startsWith(childPath + QLatin1Char('/'))) {
            if (OrvFsItem* found = findPath(child, path))
                return found;
        }
    }
    return nullptr;
}

QStringList childNames(const OrvFsItem* item)
{
    QStringList names;
    for (const OrvFsItem* child : item->getChildren())
        names << child->getName();
    return names;
}

// Until the walk has stored the path of a file.
bool fileReached(const OrvScanner& scanner, QString* path = nullptr, double* percent = nullptr)
{
    QString p;
    double pct = 0;
    const bool reached = QTest::qWaitFor([&] {
        // Path and percentage come from one call, so the pair handed out belongs together.
        scanner.getProgress(p, pct);
        return !p.isEmpty();
    }, kWait);
    // Written on a timeout too: the path is then empty and the result false.
    if (path)
        *path = p;
    if (percent)
        *percent = pct;
    return reached;
}

} // namespace

// Tests of the finished tree share the one scan made in initTestCase() and only read it. Those
// that pause, stop or restart a walk each use a scanner of their own, mostly a GatedScanner, whose
// walk waits for a permit before every file.
class TestWizardScanner : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_home;
    QString m_usb;
    QSharedPointer<OrvScannerResults> m_results;

    // The used sizes are what the percentage is measured against, so each test picks them freely,
    // whatever the files on disk add up to.
    OrvVolumeInfoList fixtureVolumes(quint64 homeUsed, quint64 usbUsed) const
    {
        return {volume(OrvVolumeInfo::TypeHome, m_home, homeUsed), volume(OrvVolumeInfo::TypeRemovable, m_usb, usbUsed)};
    }
    QString fixturePath(const char* relative) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFixture(m_dir.path()));
        m_home = m_dir.filePath(QStringLiteral("home"));
        m_usb = m_dir.filePath(QStringLiteral("usb"));
        OrvScanner scanner;
        // Here the used space is exactly the sum of the file sizes, 135 bytes in home and 41 on
        // the removable volume.
        scanner.setVolumes(fixtureVolumes(fixtureBytes("home"), fixtureBytes("usb")));
        scanner.startScan(categories());
        // The scanner goes at the end of this function; the results are held by the shared pointer
        // and stay for the other tests.
        m_results = resultsAt100(scanner);
        QVERIFY(m_results);
    }

    void rootHoldsOneFolderPerVolume()
    {
        OrvFsItem* root = m_results->rootItem();
        // A volume's item is named by its full path, and the volumes keep the order they were
        // given in.
        QCOMPARE(childNames(root), (QStringList{m_home, m_usb}));
        for (const OrvFsItem* volumeRoot : root->getChildren())
            QCOMPARE(volumeRoot->getPopulationState(), quint32(OrvFsItem::Populated));
        QVERIFY(findPath(root, fixturePath("home/Pics/deep")));
    }

    void categoryByExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("category");
        for (const FixtureFile& f : files())
            QTest::newRow(f.path) << QString::fromLatin1(f.path) << int(f.category);
    }

    void categoryByExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, category);
        OrvFsItem* item = findPath(m_results->rootItem(), m_dir.path() + QLatin1Char('/') + path);
        QVERIFY(item);
        QCOMPARE(int(item->getCategory()), category);
        // Files in category 7 are found but left unchecked; every other category starts checked.
        QCOMPARE(int(item->getCheckState()), int(category == 7 ? Qt::Unchecked : Qt::Checked));
        QCOMPARE(item->getPopulationState(), quint32(OrvFsItem::Populated));
        QVERIFY(m_results->groups().value(quint8(category)).getItems().contains(item));
    }

    void countsPerCategory()
    {
        const QMap<quint8, BackupGroupData>& groups = m_results->groups();
        // id: files found, checked
        const QMap<quint8, QPair<int, int>> expected{{1, {3, 3}}, {2, {1, 1}}, {3, {2, 2}}, {5, {2, 2}}, {7, {3, 0}}};
        // Groups span both volumes: category 1 has a.doc and b.TXT from home and notes.txt from
        // the removable one. b.TXT also shows that the case of an extension does not matter.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(groups.value(it.key()).getItems().size(), it->first);
            QCOMPARE(int(groups.value(it.key()).getCheckedCount()), it->second);
        }
        QCOMPARE(groups.value(7).getCheckedSize(), quint64(0));
        QCOMPARE(groups.value(7).getTotalSize(), quint64(17 + 18 + 19));
        // The checked numbers above added up: 3 + 1 + 2 + 2, with nothing from category 7.
        QCOMPARE(m_results->getCheckedItemsCount(), 8);
    }

    void folderStates_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("state");
        QTest::newRow("documents only") << "home/Docs" << int(Qt::Checked);
        QTest::newRow("pictures in a subfolder") << "home/Pics" << int(Qt::Checked);
        QTest::newRow("others only") << "home/Junk" << int(Qt::Unchecked);
        // v.mkv is checked and z.xyz is not. The home volume is partly checked for the same
        // reason, as it contains Mixed and Junk.
        QTest::newRow("mixed") << "home/Mixed" << int(Qt::PartiallyChecked);
        QTest::newRow("home volume") << "home" << int(Qt::PartiallyChecked);
        QTest::newRow("removable volume") << "usb" << int(Qt::Checked);
    }

    void folderStates()
    {
        QFETCH(QString, path);
        QFETCH(int, state);
        OrvFsItem* item = findPath(m_results->rootItem(), m_dir.path() + QLatin1Char('/') + path);
        QVERIFY(item);
        QCOMPARE(int(item->getCheckState()), state);
    }

    // The wizard's poll: the path and the percentage move, and 100 comes with the results.
    void pollingShowsPathAndPercent()
    {
        GatedScanner scanner;
        scanner.setVolumes(fixtureVolumes(fixtureBytes("home"), fixtureBytes("usb")));
        scanner.startScan(categories());
        const int fileCount = files().size();
        int released = 0;
        QStringList paths;
        QList<double> percents;
        QSharedPointer<OrvScannerResults> results;
        QTimer poll;
        // One permit is given per tick, so the walk passes at most one file between two readings.
        poll.setInterval(400);
        connect(&poll, &QTimer::timeout, this, [&] {
            QString path;
            double percent = 0;
            scanner.getProgress(path, percent);
            paths << path;
            percents << percent;
            // Stopping the timer is also what ends the wait further down.
            if (percent >= 100.0) {
                results = scanner.takeResults();
                poll.stop();
                return;
            }
            // Fewer permits than files: the walk cannot have ended.
            if (released < fileCount)
                QVERIFY(!scanner.takeResults());
            // Released after the reading, so a tick sees only what earlier permits let through.
            scanner.gate.release();
            ++released;
        });
        poll.start();
        QTRY_VERIFY_WITH_TIMEOUT(!poll.isActive(), kWait);
        QVERIFY(results);
        QCOMPARE(percents.last(), 100.0);
        QVERIFY(paths.last().isEmpty());
        // The percentage may stand still but never falls, and no reading before the last one is
        // 100.
        for (int i = 1; i < percents.size(); ++i) {
            QVERIFY(percents.at(i) >= percents.at(i - 1));
            if (i < percents.size() - 1)
                QVERIFY(percents.at(i) < 100.0);
        }
        QSet<QString> seen;
        for (const QString& path : qAsConst(paths)) {
            if (path.isEmpty())
                continue;
            QVERIFY2(QFileInfo(path).isFile() && path.startsWith(m_dir.path()), qPrintable(path));
            seen.insert(path);
        }
        // Asks for three different paths out of eleven files, since thread timing decides which of
        // them a tick catches.
        QVERIFY2(seen.size() >= 3, qPrintable(paths.join(QLatin1Char(','))));
        QCOMPARE(results->getCheckedItemsCount(), 8);
    }

    // The excluded volume is neither walked nor counted: the first file's share is of home alone.
    void excludedVolumeSkipped()
    {
        SettingsManager settings;
        settings.loadUserSettings(QStringLiteral("scan@example.com"));
        // Settings and exclusions are declared before the scanner that uses them, so they outlive
        // its walk.
        ExcludeItemsManager exclusions(&settings);
        exclusions.addExcludedPath(m_usb);
        const quint64 homeUsed = 1000;
        GatedScanner scanner(&exclusions);
        // The huge size makes a wrongly counted volume obvious: a first file of 11 bytes reads 1.1
        // percent of home's 1000 bytes, but next to nothing of both volumes together.
        scanner.setVolumes(fixtureVolumes(homeUsed, 1000000000));
        scanner.startScan(categories());
        // A single permit: the walk waits at the second file, so the reading covers the first
        // alone.
        scanner.gate.release();
        QString path;
        double percent = 0;
        QVERIFY(fileReached(scanner, &path, &percent));
        // The size is taken from the reported path, so the test does not assume which file comes
        // first.
        QCOMPARE(percent, 100.0 * QFileInfo(path).size() / homeUsed);
        scanner.open();
        QSharedPointer<OrvScannerResults> results = resultsAt100(scanner);
        QVERIFY(results);
        QCOMPARE(childNames(results->rootItem()), QStringList{m_home});
        // Only v.mkv is left, as clip.mkv is on the excluded volume.
        QCOMPARE(results->groups().value(5).getItems().size(), 1);
    }

    void noUsedBytesReadsZeroUntilTheEnd()
    {
        GatedScanner scanner;
        // Nothing to divide by: the share has to read 0 while files pass, not an infinite or
        // undefined number.
        scanner.setVolumes(fixtureVolumes(0, 0));
        scanner.startScan(categories());
        scanner.gate.release(3);
        double percent = -1;
        QVERIFY(fileReached(scanner, nullptr, &percent));
        QCOMPARE(percent, 0.0);
        scanner.open();
        QVERIFY(resultsAt100(scanner));
        QString path;
        // Taking the results does not reset the progress: it still reads 100 with an empty path
        // until the next start.
        scanner.getProgress(path, percent);
        QCOMPARE(percent, 100.0);
        QVERIFY(path.isEmpty());

        // Started again (gate shut), it no longer reads the last scan's 100.
        scanner.gate.acquire(scanner.gate.available());
        scanner.startScan(categories());
        scanner.getProgress(path, percent);
        QCOMPARE(percent, 0.0);
        QVERIFY(!scanner.takeResults());
        scanner.open();
        QVERIFY(resultsAt100(scanner));
    }

    // A stop drops the results; the same scanner then walks again with fresh counts.
    void stopDiscardsResults()
    {
        GatedScanner scanner;
        scanner.setVolumes(fixtureVolumes(fixtureBytes("home"), fixtureBytes("usb")));
        scanner.startScan(categories());
        // Lets one file through, so the stop hits a walk that has already counted something.
        scanner.gate.release();
        QVERIFY(fileReached(scanner));
        scanner.stop();
        QVERIFY(!scanner.isRunning());
        QVERIFY(!scanner.takeResults());
        QString path;
        double percent = 0;
        scanner.getProgress(path, percent);
        QVERIFY(path.isEmpty());
        // A stopped scan must not look finished to a poll that waits for 100.
        QVERIFY(percent < 100.0);

        scanner.startScan(categories());
        scanner.open();
        QSharedPointer<OrvScannerResults> results = resultsAt100(scanner);
        QVERIFY(results);
        // Three documents and two volumes, as in a first scan: nothing counted before the stop is
        // carried over.
        QCOMPARE(results->groups().value(1).getItems().size(), 3);
        QCOMPARE(results->rootItem()->childCount(), 2);
    }

    // A second start while walking changes nothing; the results are handed over once.
    void restartIgnoredAndResultsTakenOnce()
    {
        GatedScanner scanner;
        scanner.setVolumes(fixtureVolumes(fixtureBytes("home"), fixtureBytes("usb")));
        scanner.startScan(categories());
        scanner.gate.release();
        QVERIFY(fileReached(scanner));
        scanner.startScan(categories());
        QVERIFY(!scanner.takeResults());
        scanner.open();
        QSharedPointer<OrvScannerResults> results = resultsAt100(scanner);
        QVERIFY(results);
        int found = 0;
        for (const BackupGroupData& group : results->groups())
            found += group.getItems().size();
        // Eleven files, each once; a second walk mixed into the first would give more.
        QCOMPARE(found, files().size());
        // The first take emptied the scanner, so the next one gives null.
        QVERIFY(!scanner.takeResults());
    }

    // Sizes adding up past the used space: while walking it reads at most the cap, and
    // reading 100 always finds the results ready.
    void sparseFileNeverReads100WhileRunning()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile sparse(dir.filePath(QStringLiteral("disk.img")));
        // Has a length of 67108864 bytes without any data being written, 64 times the used space
        // of 1048576 given to the volume below.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(64 << 20));
        sparse.close();
        // Spreads 400 files over 20 folders, f0 holding n0, n20, n40 and so on, which gives the
        // loop below many readings while the walk runs.
        for (int i = 0; i < 400; ++i)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("f%1/n%2.txt").arg(i % 20).arg(i)), 10));

        GatedScanner scanner;
        scanner.setVolumes({volume(OrvVolumeInfo::TypeHome, dir.path(), 1 << 20)});
        scanner.startScan(categories());
        // The volume's only top-level file comes first.
        scanner.gate.release();
        QString path;
        double percent = 0;
        QVERIFY(fileReached(scanner, &path, &percent));
        QCOMPARE(path, sparse.fileName());
        // The share works out at 6400 percent, so the reading is exactly the cap.
        QCOMPARE(percent, OrvScanner::RUNNING_PROGRESS_CAP);
        QVERIFY(!scanner.takeResults());

        scanner.open();
        QElapsedTimer clock;
        clock.start();
        QSharedPointer<OrvScannerResults> results;
        int reads = 0;
        // Reads without any pause, to catch the moment between the last file and the results being
        // ready.
        while (!results && clock.elapsed() < kWait) {
            scanner.getProgress(path, percent);
            ++reads;
            if (percent >= 100.0) {
                results = scanner.takeResults();
                // Once 100 has been read, the very next call must deliver; a scanner showing 100
                // too early fails here.
                QVERIFY2(results, "100 read before the results were ready");
            } else {
                QVERIFY(percent <= OrvScanner::RUNNING_PROGRESS_CAP);
            }
        }
        QVERIFY(results);
        QCOMPARE(results->groups().value(1).getItems().size(), 400);
        qInfo("%d reads", reads);
    }
};

// Needs no widgets, so a core application will do. The private home is made before it and goes
// after it, and so is in place for the whole run.
int main(int argc, char** argv)
{
    PrivateHome home;
    QCoreApplication app(argc, argv);
    TestWizardScanner tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_wizardscanner.moc"
