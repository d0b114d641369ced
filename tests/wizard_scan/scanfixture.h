#pragma once

// A small disk for the first-run scan: files of every backup category in a "home" volume and a
// "removable" one, the category map they are sorted by, and scanners that let a test see the
// walk between two files.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSemaphore>
#include <QtTest>

#include "../backup_categories/categoryfixture.h"
#include "filesystem/orvscanner.h"
#include "orvjobs/orvscannerresults.h"
#include "selection/backupgroupdata.h"

namespace scan_fixture {

using category_fixture::group;

// Documents, music, pictures, videos; "Others" claims nothing of its own.
inline QMap<quint8, BackupGroupData> categories()
{
    QMap<quint8, BackupGroupData> map;
    map.insert(1, group(1, QStringLiteral("Documents"), {QStringLiteral("doc"), QStringLiteral("txt")}));
    map.insert(2, group(2, QStringLiteral("Music"), {QStringLiteral("mp3")}));
    map.insert(3, group(3, QStringLiteral("Pictures"), {QStringLiteral("jpg"), QStringLiteral("png")}));
    map.insert(5, group(5, QStringLiteral("Videos"), {QStringLiteral("mkv")}));
    map.insert(7, group(7, QStringLiteral("Others"), {}));
    return map;
}

struct FixtureFile
{
    const char* path; // "home/..." or "usb/..."
    int size;
    quint8 category;
};

// Docs only documents (Checked), Junk only others (Unchecked), Mixed both (PartiallyChecked).
inline QVector<FixtureFile> files()
{
    return {{"home/Docs/a.doc", 11, 1},      {"home/Docs/b.TXT", 12, 1},   {"home/Music/s.mp3", 13, 2},
            {"home/Pics/p.jpg", 14, 3},      {"home/Pics/deep/q.png", 15, 3}, {"home/Mixed/v.mkv", 16, 5},
            {"home/Mixed/z.xyz", 17, 7},     {"home/Junk/x.bin", 18, 7},   {"home/Junk/noext", 19, 7},
            {"usb/clip.mkv", 20, 5},         {"usb/notes.txt", 21, 1}};
}

inline bool writeFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(int(size), 'x')) == size;
}

inline bool writeFixture(const QString& base)
{
    for (const FixtureFile& f : files()) {
        if (!writeFile(base + QLatin1Char('/') + QLatin1String(f.path), f.size))
            return false;
    }
    return true;
}

inline quint64 fixtureBytes(const char* prefix)
{
    quint64 sum = 0;
    for (const FixtureFile& f : files()) {
        if (QLatin1String(f.path).startsWith(QLatin1String(prefix)))
            sum += f.size;
    }
    return sum;
}

// A volume of which `used` bytes are taken.
inline OrvVolumeInfo volume(quint8 type, const QString& path, quint64 used)
{
    return OrvVolumeInfo(type, used + 1000, 1000, path);
}

// Waits at every file for a permit from the test (the walk's own stop opens it), so the test
// reads the progress between two files.
class GatedScanner : public OrvScanner
{
public:
    QSemaphore gate;
    explicit GatedScanner(const ExcludeItemsManager* exclusions = nullptr)
        : OrvScanner(nullptr, exclusions)
    {
    }
    ~GatedScanner() override
    {
        // The walk calls into this object: it ends before this part goes.
        stop();
        stopAndWait();
    }
    void open() { gate.release(1 << 24); }
    bool processItem(OrvFsItem* item, const QString& path) override
    {
        if (!item->isFolder()) {
            while (!gate.tryAcquire(1, 5)) {
                if (!runningFlag())
                    break;
            }
        }
        return OrvScanner::processItem(item, path);
    }
};

// Polls like the wizard until the percentage reads 100, then takes the results; null when it
// never did.
inline QSharedPointer<OrvScannerResults> resultsAt100(OrvScanner& scanner, int timeoutMs = 60000)
{
    QSharedPointer<OrvScannerResults> results;
    const bool reached = QTest::qWaitFor([&] {
        QString path;
        double percent = 0;
        scanner.getProgress(path, percent);
        if (percent >= 100.0)
            results = scanner.takeResults();
        return percent >= 100.0;
    }, timeoutMs);
    return reached ? results : QSharedPointer<OrvScannerResults>();
}

} // namespace scan_fixture
