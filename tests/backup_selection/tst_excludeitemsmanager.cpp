/*
 * Checks how backup exclusions travel between the stored settings of a user, the manager's memory,
 * its filter and the scanners registered with it. The tests put an ExcludeItemsManager on top of a
 * SettingsManager and then load a user, which makes the manager read its lists, flags and size
 * choices. Changes made through the setters are then looked for in the settings store, in the
 * emitted signals and in the filter a scanner holds. The stores share one temporary home, so test
 * functions use user names of their own to stay apart. Sizes are chosen by index into a fixed set
 * of options and count only while the matching flag is on.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#include "filesystem/basicfsscanner.h"
#include "filesystem/excludeitemsmanager.h"
#include "filesystem/orvfsitem.h"
#include "selectionfixture.h"
#include "settings/settingsmanager.h"

using namespace selection_fixture;

namespace {

// The upper limit of a filter whose larger-files flag is off: the greatest quint64, which no file
// size can exceed.
constexpr quint64 NO_MAX = std::numeric_limits<quint64>::max();

// Every signal of the manager, in order of emission.
struct SignalLog
{
    // The lambdas hold the address of this log, so it must not be copied or moved. The connections
    // have no context object and end with the manager, not with the log, so the manager must not
    // emit once the log is gone.
    explicit SignalLog(ExcludeItemsManager* m)
    {
        QObject::connect(m, &ExcludeItemsManager::excludeItemsLoaded, [this] { events << "loaded"; });
        QObject::connect(m, &ExcludeItemsManager::excludePathsChanged, [this](const QStringList&) { events << "changed"; });
        QObject::connect(m, &ExcludeItemsManager::excludePathAdded, [this](const QString& p) { events << "added " + p; });
        QObject::connect(m, &ExcludeItemsManager::excludePathRemoved, [this](const QString& p) { events << "removed " + p; });
    }
    QStringList events;
};

// File types belong to the list although they are no size. ExcludePaths is left out on purpose: it
// is written even for a new user and after a restore, while these five are then absent.
const QList<SettingsKey> kSizeKeys{SettingsKey::ExcludeFileTypes, SettingsKey::ExcludeSmallerFilesEnabled,
                                   SettingsKey::ExcludeSmallerFilesSize, SettingsKey::ExcludeLargerFilesEnabled,
                                   SettingsKey::ExcludeLargerFilesSize};

} // namespace

class TestExcludeItemsManager : public QObject
{
    Q_OBJECT

private slots:
    // The home must be redirected before the first SettingsManager exists, or user stores would
    // land in the real home.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        useTemporaryHome(m_home);
    }

    // Only the default paths are written to the store on a first load. Types, flags and sizes take
    // their defaults in memory and leave no key behind.
    void freshUserGetsDefaults()
    {
        SettingsManager settings;
        ExcludeItemsManager manager(&settings);
        // Connected before the load, so that the signals of the load itself are caught. Listeners
        // get "changed" first and "loaded" when everything is in place.
        SignalLog log(&manager);
        settings.loadUserSettings(QStringLiteral("fresh@example.com"));

        QCOMPARE(log.events, (QStringList{"changed", "loaded"}));
        const QStringList expected = defaultPaths(m_home.path());
        QCOMPARE(manager.excludedPaths(), expected);
        QCOMPARE(settings.value(SettingsGroup::Backup, SettingsKey::ExcludePaths).toStringList(), expected);
        QVERIFY(manager.excludedFileTypes().isEmpty());
        QVERIFY(!manager.excludeSmallerFiles());
        QVERIFY(!manager.excludeLargerFiles());
        QCOMPARE(manager.smallerThanLabel(), QStringLiteral("1 KB"));
        QCOMPARE(manager.largerThanLabel(), QStringLiteral("5 GB"));
        // With both flags off the limits are open, 0 and NO_MAX, even though the labels already
        // name 1 KB and 5 GB.
        const ExcludeFilter filter = manager.excludeFilter();
        QCOMPARE(filter.excludedPaths, expected);
        QCOMPARE(filter.minFileSize, quint64(0));
        QCOMPARE(filter.maxFileSize, NO_MAX);
        for (SettingsKey key : kSizeKeys)
            QVERIFY(!settings.contains(SettingsGroup::Backup, key));
    }

    // An empty stored list and a missing key mean different things: the defaults come back only
    // when the key is missing. Without that difference, a user who wants no exclusions would get
    // them again at the next start.
    void userWhoRemovedEveryPathStaysEmpty()
    {
        const QString user = QStringLiteral("empty@example.com");
        {
            SettingsManager settings;
            ExcludeItemsManager manager(&settings);
            settings.loadUserSettings(user);
            for (const QString& path : manager.excludedPaths())
                manager.removeExcludedPath(path);
            QVERIFY(manager.excludedPaths().isEmpty());
        }
        // New objects with nothing in memory, so what they show was read from the store.
        SettingsManager settings;
        ExcludeItemsManager manager(&settings);
        SignalLog log(&manager);
        settings.loadUserSettings(user);
        QVERIFY(settings.contains(SettingsGroup::Backup, SettingsKey::ExcludePaths));
        QVERIFY(manager.excludedPaths().isEmpty());
        QVERIFY(settings.value(SettingsGroup::Backup, SettingsKey::ExcludePaths).toStringList().isEmpty());
        // Only the last event is compared; whether an empty list also reports "changed" is left
        // open.
        QCOMPARE(log.events.last(), QStringLiteral("loaded"));
    }

    // A trailing slash is dropped before paths are compared or stored, and letter case counts.
    void pathsNormaliseAndCompareCaseSensitively()
    {
        SettingsManager settings;
        ExcludeItemsManager manager(&settings);
        settings.loadUserSettings(QStringLiteral("paths@example.com"));
        manager.addExcludedPath(QStringLiteral("/x/Docs"));
        SignalLog log(&manager);

        // Probes whether a call stored anything: the key is gone until the manager writes it.
        settings.remove(SettingsGroup::Backup, SettingsKey::ExcludePaths);
        // The same path once normalised, so it is a duplicate. Neither this call nor the removal
        // of an unknown path may emit or write.
        manager.addExcludedPath(QStringLiteral("/x/Docs/"));
        manager.removeExcludedPath(QStringLiteral("/x/Nowhere"));
        QVERIFY(log.events.isEmpty());
        QVERIFY(!settings.contains(SettingsGroup::Backup, SettingsKey::ExcludePaths));

        // Differs from /x/Docs in case only, so it is a new entry, stored and reported without its
        // slash.
        manager.addExcludedPath(QStringLiteral("/x/docs/"));
        QCOMPARE(log.events, (QStringList{"changed", "added /x/docs"}));
        // The first four entries are the defaults this user was given on load; mid(4) leaves the
        // added ones.
        QCOMPARE(manager.excludedPaths().mid(4), (QStringList{"/x/Docs", "/x/docs"}));
        // The key was removed above, yet the whole list is back: a change writes the full list
        // from memory, not just the new entry.
        QCOMPARE(settings.value(SettingsGroup::Backup, SettingsKey::ExcludePaths).toStringList(),
                 manager.excludedPaths());

        log.events.clear();
        manager.removeExcludedPath(QStringLiteral("/x/Docs/"));
        QCOMPARE(log.events, (QStringList{"changed", "removed /x/Docs"}));
        QCOMPARE(manager.excludedPaths().mid(4), QStringList{"/x/docs"});
        QCOMPARE(manager.excludeFilter().excludedPaths, manager.excludedPaths());
    }

    // The options have indexes 0 to 3, so 4 is the first one past the end and -1 the first one
    // before the start.
    void sizeIndexOutsideOptionsDoesNothing_data()
    {
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<int>("index");
        QTest::newRow("smaller 4") << true << 4;
        QTest::newRow("smaller -1") << true << -1;
        QTest::newRow("larger 4") << false << 4;
        QTest::newRow("larger -1") << false << -1;
    }

    // Both flags are on, so a filter built again would carry 1024 as its minimum and overwrite the
    // marker's 77.
    void sizeIndexOutsideOptionsDoesNothing()
    {
        QFETCH(bool, smaller);
        QFETCH(int, index);
        SettingsManager settings;
        ExcludeItemsManager manager(&settings);
        settings.loadUserSettings(QStringLiteral("index@example.com"));
        manager.setExcludeSmallerFilesEnabled(true);
        manager.setExcludeLargerFilesEnabled(true);
        BasicFsScanner scanner;
        manager.registerScanner(&scanner);
        // A filter the manager would never build shows whether it was applied again.
        ExcludeFilter marker;
        marker.minFileSize = 77;
        scanner.setExcludeFilter(marker);

        if (smaller)
            manager.setExcludeSmallerFilesSizeIndex(index);
        else
            manager.setExcludeLargerFilesSizeIndex(index);
        // The rows share one user, so a size key written by one row would also show up in the rows
        // after it.
        QVERIFY(!settings.contains(SettingsGroup::Backup, SettingsKey::ExcludeSmallerFilesSize));
        QVERIFY(!settings.contains(SettingsGroup::Backup, SettingsKey::ExcludeLargerFilesSize));
        QCOMPARE(manager.smallerThanSize(), quint64(1024));
        // 5 GB counted in powers of two: 5 * 1024 * 1024 * 1024 bytes, the option at index 0.
        QCOMPARE(manager.largerThanSize(), quint64(5368709120));
        QCOMPARE(scanner.getExcludeFilter().minFileSize, quint64(77));
    }

    // Both limits are inclusive. The files lie exactly on a limit or one byte outside it, so a
    // wrong comparison changes the listed names.
    void limitsReachRegisteredScanner()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("at.bin"), 10240));
        QVERIFY(writeFile(dir.filePath("below.bin"), 10239));
        QVERIFY(writeFile(dir.filePath("max.bin"), 5368709120));
        QVERIFY(writeFile(dir.filePath("over.bin"), 5368709121));

        SettingsManager settings;
        ExcludeItemsManager manager(&settings);
        settings.loadUserSettings(QStringLiteral("limits@example.com"));
        BasicFsScanner scanner;
        manager.registerScanner(&scanner);
        // Choosing a size with the flag still off stores the index but sets no limit. Index 2 of
        // 1, 5, 10 and 20 KB gives 10240 bytes once the flag is on.
        manager.setExcludeSmallerFilesSizeIndex(2);
        manager.setExcludeSmallerFilesEnabled(true);
        QCOMPARE(manager.smallerThanLabel(), QStringLiteral("10 KB"));
        QCOMPARE(scanner.getExcludeFilter().minFileSize, quint64(10240));
        QCOMPARE(scanner.getExcludeFilter().maxFileSize, NO_MAX);
        QCOMPARE(settings.value(SettingsGroup::Backup, SettingsKey::ExcludeSmallerFilesSize).toInt(), 2);
        QCOMPARE(settings.value(SettingsGroup::Backup, SettingsKey::ExcludeSmallerFilesEnabled).toBool(), true);

        // Scans into a fresh folder item on each call, under the filter the manager last handed to
        // the scanner. The names are sorted because a directory has no fixed order.
        auto names = [&] {
            OrvFsItem folder(dir.path(), OrvFsItem::Folder);
            // QVERIFY returns without a value on failure, which a lambda returning a list cannot
            // do, so it sits in a void lambda of its own. A failed scan is recorded and the outer
            // lambda carries on.
            [&] { QVERIFY(scanner.scan(&folder)); }();
            QStringList list;
            for (const OrvFsItem* child : folder.getChildren())
                list << child->getName();
            list.sort();
            return list;
        };
        QCOMPARE(names(), (QStringList{"at.bin", "max.bin", "over.bin"}));

        // No larger size was chosen, so index 0 applies: max.bin with 5368709120 bytes stays and
        // over.bin, one byte longer, goes.
        manager.setExcludeLargerFilesEnabled(true);
        QCOMPARE(scanner.getExcludeFilter().maxFileSize, quint64(5368709120));
        QCOMPARE(names(), (QStringList{"at.bin", "max.bin"}));

        manager.setExcludeSmallerFilesEnabled(false);
        QCOMPARE(scanner.getExcludeFilter().minFileSize, quint64(0));
        QCOMPARE(names(), (QStringList{"at.bin", "below.bin", "max.bin"}));
    }

    // An invalid QVariant stands for a flag that was never stored. "5 KB" is the label of index 1,
    // which the test sets before the load, so it shows that the stored index was not taken over.
    void storedLimitsLoad_data()
    {
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<bool>("expectEnabled");
        QTest::addColumn<QString>("expectLabel");
        QTest::newRow("on, 10 KB") << QVariant(true) << QVariant(2) << true << "10 KB";
        QTest::newRow("off, 20 KB") << QVariant(false) << QVariant(3) << false << "20 KB";
        QTest::newRow("index 7 ignored") << QVariant(true) << QVariant(7) << true << "5 KB";
        QTest::newRow("index -1 ignored") << QVariant(true) << QVariant(-1) << true << "5 KB";
        QTest::newRow("no flag: index not read") << QVariant() << QVariant(3) << false << "5 KB";
    }

    // The first block writes raw values without a manager, because its setters would refuse
    // indexes such as 7 and -1.
    void storedLimitsLoad()
    {
        QFETCH(QVariant, enabled);
        QFETCH(QVariant, index);
        QFETCH(bool, expectEnabled);
        QFETCH(QString, expectLabel);
        // One user per row, or the row without a flag would find the flag an earlier row stored.
        const QString user = QStringLiteral("stored-%1@example.com").arg(QTest::currentDataTag());
        {
            SettingsManager settings;
            settings.loadUserSettings(user);
            if (enabled.isValid())
                settings.setValue(SettingsGroup::Backup, SettingsKey::ExcludeSmallerFilesEnabled, enabled);
            settings.setValue(SettingsGroup::Backup, SettingsKey::ExcludeSmallerFilesSize, index);
        }
        SettingsManager settings;
        ExcludeItemsManager manager(&settings);
        // The value in memory before the load, which only a valid stored one replaces.
        manager.setExcludeSmallerFilesSizeIndex(1);
        settings.loadUserSettings(user);
        QCOMPARE(manager.excludeSmallerFiles(), expectEnabled);
        QCOMPARE(manager.smallerThanLabel(), expectLabel);
        // For "on, 10 KB" the minimum is 10240; for "off, 20 KB" it is 0 although the size was
        // loaded.
        QCOMPARE(manager.excludeFilter().minFileSize, expectEnabled ? manager.smallerThanSize() : 0);
    }

    // One manager serves two users in turn, so whatever the second store lacks must be reset on
    // load and not carried over.
    void missingFlagsAndTypesAreOffForTheNextUser()
    {
        SettingsManager settings;
        ExcludeItemsManager manager(&settings);
        settings.loadUserSettings(QStringLiteral("first@example.com"));
        manager.setExcludedFileTypes({"log", "tmp"});
        // Index 3 is 30 GB and not the default 5 GB, so it can be told below whether the choice
        // outlived the switch.
        manager.setExcludeLargerFilesSizeIndex(3);
        manager.setExcludeLargerFilesEnabled(true);
        manager.addExcludedPath(QStringLiteral("/first/only"));

        settings.loadUserSettings(QStringLiteral("second@example.com"));
        // The first user's types and limit would leave the second user's files out unasked.
        QVERIFY(manager.excludedFileTypes().isEmpty());
        QVERIFY(!manager.excludeLargerFiles());
        QCOMPARE(manager.excludeFilter().maxFileSize, std::numeric_limits<quint64>::max());
        // The size stays chosen; it counts only with the flag on.
        QCOMPARE(manager.largerThanLabel(), QStringLiteral("30 GB"));
        // The second user has no paths stored, so the defaults replace the first user's.
        QCOMPARE(manager.excludedPaths(), defaultPaths(m_home.path()));
        QVERIFY(manager.excludeFilter().excludedFileTypes.isEmpty());
        // The first user's store still holds them.
        settings.loadUserSettings(QStringLiteral("first@example.com"));
        QCOMPARE(manager.excludedFileTypes(), (QStringList{"log", "tmp"}));
        QVERIFY(manager.excludeLargerFiles());
    }

    // No types are stored as no key at all, unlike paths, where an empty list must be kept.
    // Nothing is lost, since a missing key loads as no types.
    void emptyTypesRemoveTheKey()
    {
        SettingsManager settings;
        ExcludeItemsManager manager(&settings);
        settings.loadUserSettings(QStringLiteral("types@example.com"));
        BasicFsScanner scanner;
        manager.registerScanner(&scanner);
        manager.setExcludedFileTypes({"iso"});
        QCOMPARE(settings.value(SettingsGroup::Backup, SettingsKey::ExcludeFileTypes).toStringList(), QStringList{"iso"});
        QCOMPARE(scanner.getExcludeFilter().excludedFileTypes, QStringList{"iso"});
        manager.setExcludedFileTypes({});
        QVERIFY(!settings.contains(SettingsGroup::Backup, SettingsKey::ExcludeFileTypes));
        QVERIFY(scanner.getExcludeFilter().excludedFileTypes.isEmpty());
    }

    // The paths key is rewritten with the default list, while the five others are removed so that
    // their defaults apply.
    void restoreDefaultsRemovesFiveKeys()
    {
        SettingsManager settings;
        ExcludeItemsManager manager(&settings);
        settings.loadUserSettings(QStringLiteral("restore@example.com"));
        manager.removeExcludedPath(defaultPaths(m_home.path()).first());
        manager.setExcludedFileTypes({"iso"});
        // Indexes 3 and 2 are not the defaults, so the labels below can only match if both choices
        // were reset.
        manager.setExcludeSmallerFilesSizeIndex(3);
        manager.setExcludeSmallerFilesEnabled(true);
        manager.setExcludeLargerFilesSizeIndex(2);
        manager.setExcludeLargerFilesEnabled(true);
        // The keys must be there first, or their absence after the restore would prove nothing.
        for (SettingsKey key : kSizeKeys)
            QVERIFY(settings.contains(SettingsGroup::Backup, key));

        SignalLog log(&manager);
        manager.restoreDefaults();
        // The list is replaced in one step: no "added" or "removed" for single paths, and no
        // "loaded".
        QCOMPARE(log.events, QStringList{"changed"});
        for (SettingsKey key : kSizeKeys)
            QVERIFY(!settings.contains(SettingsGroup::Backup, key));
        QCOMPARE(manager.excludedPaths(), defaultPaths(m_home.path()));
        QCOMPARE(settings.value(SettingsGroup::Backup, SettingsKey::ExcludePaths).toStringList(),
                 defaultPaths(m_home.path()));
        QVERIFY(manager.excludedFileTypes().isEmpty());
        QCOMPARE(manager.smallerThanLabel(), QStringLiteral("1 KB"));
        QCOMPARE(manager.largerThanLabel(), QStringLiteral("5 GB"));
        // The page turns the flags off through their setters; restoring leaves them.
        QVERIFY(manager.excludeSmallerFiles());
        // The flags are still on in memory though their keys are gone, so the filter gets the
        // default sizes instead of 0 and NO_MAX.
        QCOMPARE(manager.excludeFilter().minFileSize, quint64(1024));
        QCOMPARE(manager.excludeFilter().maxFileSize, quint64(5368709120));
    }

private:
    // HOME points here for the whole run, so it has to live as long as the test object; its folder
    // is deleted with it.
    QTemporaryDir m_home;
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestExcludeItemsManager)
#include "tst_excludeitemsmanager.moc"
