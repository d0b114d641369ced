// The backup source tree over a generated home folder and two folders standing in for removable
// volumes: lazy listing in ticks, change records, shortcut entries, path walks, reset.

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QIdentityProxyModel>
#include <QListView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "filesystem/excludeitemsmanager.h"
#include "gui/guiutils.h"
#include "platform/linux/icongrabber.h"
#include "gui/models/backupsourcemodel.h"
#include "gui/models/fileitemrole.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "settings/settingsmanager.h"

// The model's timer and task list, so tests can drive ticks one by one and hand it records.
class BackupSourceModelTestAccess
{
public:
    // Callers stop the timer after setRootItem(), so from then on the ticks a test makes by hand
    // are the ones it counts.
    static void stopTimer(BackupSourceModel& model) { model.m_populateTimer->stop(); }
    static void startTimer(BackupSourceModel& model) { model.m_populateTimer->start(); }
    // Takes the budget as an argument, so a test can end a tick after one or two records. The slot
    // onPopulateTimer() goes the ordinary way, with the model's own budget.
    static void tick(BackupSourceModel& model, int budget) { model.applyListings(budget); }
    // True once every queued task has been used up. Loops that tick by hand stop on this and not
    // on the folder's state, because one folder may have several tasks queued.
    static bool idle(BackupSourceModel& model) { return model.m_pendingTasks.isEmpty(); }
    // Queues records as if a listing of the folder had arrived, without reading the disk. The
    // folder is kept as a persistent index, so the task still finds it when rows above it come or
    // go before the tick that applies it.
    static void addTask(BackupSourceModel& model, const QModelIndex& folder, const FsChangeRecordList& records)
    {
        model.m_pendingTasks.append(BackupSourceModel::PendingTask{QPersistentModelIndex(folder), records, 0});
    }
};

using Access = BackupSourceModelTestAccess;

namespace {

// The ull suffix makes the whole product 64 bits wide. The value is 5368709120, past the 32-bit
// limit of 4294967296; cut to 32 bits it would read 1073741824, so a size narrowed anywhere on its
// way to the view shows up as 1 GiB.
constexpr quint64 FIVE_GIB = 5ull * 1024 * 1024 * 1024;

// Creates the missing parent folders first, so callers can name a nested path straight away.
// Opening for writing empties a file that is already there, which is why calling it again puts a
// changed file back to its 3 bytes.
bool writeFile(const QString& path, qint64 size = 3)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Sparse: only the length matters.
    if (size > 4096)
        return file.resize(size);
    // Sizes above 4096 have returned by now, so the cast to int loses nothing. A short write
    // counts as a failure too.
    return file.write(QByteArray(int(size), 'x')) == size;
}

// A complete record, with each value in the type the model accepts: the size and both times are
// unsigned 64-bit numbers. The tests for bad records start from this one and spoil a single field.
FsChangeRecord added(const QString& name, quint64 size = 1, bool folder = false)
{
    return {{FsChange::Kind, int(FsChange::Added)},   {FsChange::Name, name},
            {FsChange::IsFolder, folder},              {FsChange::Size, QVariant::fromValue<qulonglong>(size)},
            {FsChange::CreationTime, qulonglong(100)}, {FsChange::ModificationTime, qulonglong(200)}};
}

// Carries no folder flag, so the model has to find the entry by its name alone.
FsChangeRecord removed(const QString& name)
{
    return {{FsChange::Kind, int(FsChange::Removed)}, {FsChange::Name, name}};
}

// Added records in the order the enumerator hands them over, the others where they were.
FsChangeRecordList sortedForTree(FsChangeRecordList records)
{
    // Remembers which slots held Added records, so the sorted ones go back into the same slots and
    // a removal keeps its place in the sequence. For example, added c, removed x, added a gives
    // places 0 and 2, and comes back as added a, removed x, added c.
    QList<int> places;
    FsChangeRecordList addedOnes;
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).value(FsChange::Kind).toInt() == FsChange::Added) {
            places << i;
            addedOnes << records.at(i);
        }
    }
    // Uses the tree's own comparison, so the result is the order the rows will have. The stable
    // sort keeps records that compare equal in the order they came.
    std::stable_sort(addedOnes.begin(), addedOnes.end(), [](const FsChangeRecord& a, const FsChangeRecord& b) {
        return OrvFsItem::sortsBefore(a.value(FsChange::IsFolder).toBool(), a.value(FsChange::Name).toString(),
                                      b.value(FsChange::IsFolder).toBool(), b.value(FsChange::Name).toString());
    });
    for (int k = 0; k < places.size(); ++k)
        records[places.at(k)] = addedOnes.at(k);
    return records;
}

// Works only on indexes made by BackupSourceModel, which carry the item as their pointer. An index
// from a proxy has to be mapped to the source first. An invalid index gives null.
OrvFsItem* itemOf(const QModelIndex& index)
{
    return static_cast<OrvFsItem*>(index.internalPointer());
}

// Records the order in which the model's listing signals and row signals arrive.
struct EventLog
{
    explicit EventLog(BackupSourceModel* model)
    {
        QObject::connect(model, &BackupSourceModel::itemsRemoved, [this](const OrvFsItemList& items) {
            events << QStringLiteral("itemsRemoved %1").arg(items.size());
        });
        // The change code comes first, then the number of items, so "itemsChanged 1 1" is one item
        // removed. The tests expect 0 for added, 1 for removed, 2 for changed and 3 for a folder
        // that can't be listed. The last argument is left out of the text.
        QObject::connect(model, &BackupSourceModel::itemsChanged, [this](uchar change, const OrvFsItemList& items, int) {
            events << QStringLiteral("itemsChanged %1 %2").arg(change).arg(items.size());
        });
        // Both row numbers are inclusive, hence the plus one: rows 4 to 6 are logged as "inserted
        // 3".
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            events << QStringLiteral("inserted %1").arg(last - first + 1);
        });
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved,
                         [this](const QModelIndex&, int first, int last) {
                             events << QStringLiteral("aboutToRemove %1").arg(last - first + 1);
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            events << QStringLiteral("removed %1").arg(last - first + 1);
        });
        QObject::connect(model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex&, const QModelIndex&) { events << QStringLiteral("dataChanged"); });
    }
    // Matches the start of the text and minds the case, so "removed" counts "removed 1" but
    // neither "itemsRemoved 1" nor "aboutToRemove 1".
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& e : events)
            n += e.startsWith(prefix) ? 1 : 0;
        return n;
    }
    QStringList events;
};

} // namespace

class TestBackupSourceModel : public QObject
{
    Q_OBJECT

private:
    QString m_home;
    QTemporaryDir m_volumes;
    // One folder's path is the beginning of the other's, "usb" and "usb2". A lookup that compared
    // bare text prefixes would take a path in the second volume for one in the first.
    QString m_usb;
    QString m_usb2;
    // Owned by the test, not by the model: models borrow its children and hand them back on reset
    // or destruction. It has to outlive each model it was given to.
    std::unique_ptr<OrvFsItem> m_root;
    gui_test::GuiTestLook m_look;
    SettingsManager* m_settings = nullptr;
    ExcludeItemsManager* m_excludes = nullptr;

    // The order counts: the top-level rows are compared with this list position by position.
    static QList<QStandardPaths::StandardLocation> shortcutLocations()
    {
        return {QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation,
                QStandardPaths::DocumentsLocation, QStandardPaths::MusicLocation,
                QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation};
    }

    // Comes before setRootItem() in each test, so the model knows which top-level folder is home
    // and which are removable when it takes the root. The paths are the ones makeRoot() uses, in
    // the same order.
    void attach(BackupSourceModel& model)
    {
        // The source keeps its own copies of the paths, so it doesn't reach back into the test
        // object when the model calls it.
        const QString home = m_home, usb = m_usb, usb2 = m_usb2;
        model.setVolumeSource([home, usb, usb2] {
            return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 0, 0, home),
                                     OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, usb),
                                     OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, usb2)};
        });
    }

    // The owner's root: home, then the two volumes, each a folder named with its full path.
    void makeRoot()
    {
        // Replaces the previous tree, so no model may still be using it. Tests that call this
        // again first let the earlier model go out of scope. The children are home at 0 and the
        // volumes at 1 and 2, which the tests rely on.
        m_root = std::make_unique<OrvFsItem>(QString(), OrvFsItem::Folder);
        for (const QString& path : {m_home, m_usb, m_usb2})
            m_root->appendChild(new OrvFsItem(path, OrvFsItem::Folder));
    }

    // Searches by full path, since the shortcut rows come ahead of home and the volumes and push
    // them down. The result is a plain index, valid only until rows change, and invalid when the
    // name isn't there.
    QModelIndex topIndex(BackupSourceModel& model, const QString& name)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            if (itemOf(index)->getName() == name)
                return index;
        }
        return QModelIndex();
    }

    // A folder listed by the running timer.
    static bool waitListed(OrvFsItem* item)
    {
        // The wait runs the event loop, which lets the model's timer fire. The 20 seconds are only
        // a ceiling; it returns as soon as the folder is listed.
        return QTest::qWaitFor([item] { return item->getPopulationState() == OrvFsItem::Populated; }, 20000);
    }

    // The second volume, shown, waiting for records the test hands over, the timer stopped.
    QModelIndex syntheticListing(BackupSourceModel& model, int parentState)
    {
        attach(model);
        model.setRootItem(m_root.get());
        Access::stopTimer(model);
        const QModelIndex usb2 = topIndex(model, m_usb2);
        // Marked as already waiting, so a later rowCount() from a view or a model tester starts no
        // real listing of this folder, whose entries would mix with the test's records.
        itemOf(usb2)->setPopulationState(OrvFsItem::PopulationRequested);
        // Set before any record is applied, because children take their check state from the
        // parent as they are inserted.
        itemOf(usb2)->setCheckState(parentState);
        return usb2;
    }

    // No folder of the tree waits for a listing any more.
    static bool waitIdle(BackupSourceModel& model)
    {
        // Walks the whole tree again on each poll, with a list as the stack, and gives up at the
        // first folder still waiting. Looking at folders seen earlier isn't enough, because a
        // listing that arrives can bring new folders that are then asked about in turn.
        return QTest::qWaitFor([&model] {
            OrvFsItemList stack{model.rootItem()};
            while (!stack.isEmpty()) {
                OrvFsItem* item = stack.takeLast();
                if (item->getPopulationState() == OrvFsItem::PopulationRequested)
                    return false;
                stack += item->getChildren();
            }
            return true;
        }, 20000);
    }

    // Ticks by hand until a tick applies something; the number of rows each tick inserted.
    static QList<int> tickUntilListed(BackupSourceModel& model, OrvFsItem* folder)
    {
        // Needs the model's timer stopped, or its ticks would mix with these. An empty list means
        // that nothing arrived in time.
        QList<int> perTick;
        int inserted = 0;
        auto connection = QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                                           [&inserted, folder](const QModelIndex& parent, int f, int l) {
                                               // Other folders may fill in the same ticks, so only
                                               // rows under the given folder are counted.
                                               if (itemOf(parent) == folder)
                                                   inserted += l - f + 1;
                                           });
        // The first tick that finds the enumerator's result.
        const bool arrived = QTest::qWaitFor([&] {
            model.onPopulateTimer();
            // The listing arrives on its own time, so the first ticks may find nothing and aren't
            // recorded. The second condition ends the wait for an empty folder, which becomes
            // listed without inserting a row.
            return inserted > 0 || folder->getPopulationState() == OrvFsItem::Populated;
        }, 20000);
        if (!arrived)
            return perTick;
        perTick << inserted;
        // The cap of 20 entries keeps a listing that never completes from looping for ever; the
        // caller's comparison then fails.
        while (folder->getPopulationState() != OrvFsItem::Populated && perTick.size() < 20) {
            inserted = 0;
            model.onPopulateTimer();
            perTick << inserted;
        }
        QObject::disconnect(connection);
        return perTick;
    }

private slots:
    void initTestCase()
    {
        IconGrabber::init();
        m_home = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
        QVERIFY(QDir(m_home).exists());
        QVERIFY(m_volumes.isValid());
        m_usb = m_volumes.filePath(QStringLiteral("usb"));
        m_usb2 = m_volumes.filePath(QStringLiteral("usb2"));
        QVERIFY(QDir().mkpath(m_usb + QStringLiteral("/x")));
        QVERIFY(QDir().mkpath(m_usb2 + QStringLiteral("/x")));
        // Each shortcut folder has to exist, since a missing one gets no entry. The check that it
        // lies under home comes before the write, so nothing is created elsewhere.
        for (QStandardPaths::StandardLocation location : shortcutLocations()) {
            const QString path = QStandardPaths::writableLocation(location);
            QVERIFY(path.startsWith(m_home));
            QVERIFY(writeFile(path + QStringLiteral("/inside.txt")));
        }
        QVERIFY(writeFile(m_home + QStringLiteral("/a/b/c.txt")));
        // The numbers are padded to two digits, f00 to f59, so that name order and number order
        // agree.
        for (int i = 0; i < 60; ++i)
            QVERIFY(writeFile(m_home + QStringLiteral("/deep/sixty/f%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
        // Exactly these three files: the rows for changed folders expect counts of 3 and name the
        // files that are removed and rewritten.
        QVERIFY(writeFile(m_home + QStringLiteral("/kinds/keep.txt")));
        QVERIFY(writeFile(m_home + QStringLiteral("/kinds/gone.txt")));
        QVERIFY(writeFile(m_home + QStringLiteral("/kinds/touched.txt")));
        // Written by length alone, so this takes hardly any disk space where the file system
        // supports sparse files.
        QVERIFY(writeFile(m_home + QStringLiteral("/big/huge.bin"), qint64(FIVE_GIB)));
        QVERIFY(writeFile(m_home + QStringLiteral("/doomed/x/y.txt")));

        m_look.installStandardLook();
        m_settings = new SettingsManager;
        m_excludes = m_look.install(new ExcludeItemsManager(m_settings));
        m_settings->loadUserSettings(QStringLiteral("source@example.com"));
    }

    void cleanupTestCase()
    {
        // The look goes first, because the exclusion manager installed in it was built on these
        // settings.
        m_look.clear();
        delete m_settings;
    }

    // Runs before every test and every data row. Items carry their listing and check states with
    // them, so a reused tree would start out partly listed.
    void init() { makeRoot(); }

    void topLevelShortcutsHomeAndVolumes()
    {
        BackupSourceModel model;
        // Made before the root is set, so it also watches the model being filled. It asks for rows
        // of the folders it sees, which by itself starts listings.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        attach(model);
        model.setRootItem(m_root.get());

        const QList<QStandardPaths::StandardLocation> locations = shortcutLocations();
        // Six shortcuts, then home and two volumes, make nine rows: shortcuts at 0 to 5, home at
        // 6, the volumes at 7 and 8.
        QCOMPARE(model.rowCount(), locations.size() + 3);
        OrvFsItem* home = m_root->child(0);
        for (int row = 0; row < locations.size(); ++row) {
            const QModelIndex index = model.index(row, 0);
            OrvFsItem* entry = itemOf(index);
            const QString path = QDir::toNativeSeparators(QStandardPaths::writableLocation(locations.at(row)));
            QCOMPARE(entry->getName(), path);
            QCOMPARE(entry->getStandardLocation(), int(locations.at(row)));
            const QString display = GuiUtils::getStandardLocationName(locations.at(row));
            QVERIFY(!display.isEmpty());
            QCOMPARE(index.data(FileItemRole::NameRole).toString(), display);
            // A shortcut entry has no rows of its own; the contents of its folder are shown under
            // home, at the linked item.
            QCOMPARE(model.rowCount(index), 0);
            // Linked both ways to the real folder, which shows the same name.
            OrvFsItem* real = entry->getLinkedCopy();
            QVERIFY(real);
            QCOMPARE(real->getParent(), home);
            QCOMPARE(real->getSource(), entry);
            QCOMPARE(real->getPath(), path);
            QCOMPARE(model.data(model.index(real->row(), 0, model.index(locations.size(), 0)),
                                FileItemRole::NameRole).toString(),
                     display);
        }
        const QModelIndex homeIndex = model.index(locations.size(), 0);
        QCOMPARE(itemOf(homeIndex), home);
        // While the model holds it, home's parent is the model's root. It becomes the owner's root
        // again on reset.
        QCOMPARE(home->getParent(), model.rootItem());
        QCOMPARE(home->getStandardLocation(), int(QStandardPaths::HomeLocation));
        QCOMPARE(homeIndex.data(FileItemRole::NameRole).toString(),
                 GuiUtils::getStandardLocationName(QStandardPaths::HomeLocation));
        QVERIFY(!homeIndex.data(FileItemRole::IconRole).value<QIcon>().isNull());
        QCOMPARE(itemOf(model.index(locations.size() + 1, 0))->getName(), m_usb);
        QCOMPARE(itemOf(model.index(locations.size() + 2, 0))->getName(), m_usb2);
        // A folder that is no standard location shows its full path as its name.
        QCOMPARE(model.index(locations.size() + 1, 0).data(FileItemRole::NameRole).toString(), m_usb);

        // Shown in a tree view (names and icons through a proxy, as the browser's delegates draw
        // them), with home expanded.
        struct Names : QIdentityProxyModel
        {
            QVariant data(const QModelIndex& index, int role) const override
            {
                // The model answers nothing for the display role, so a plain tree view would draw
                // blank rows. The proxy turns the two roles a standard view asks for into the
                // model's own.
                if (role == Qt::DisplayRole)
                    role = FileItemRole::NameRole;
                else if (role == Qt::DecorationRole)
                    role = FileItemRole::IconRole;
                return QIdentityProxyModel::data(index, role);
            }
        } names;
        names.setSourceModel(&model);
        QTreeView view;
        view.setModel(&names);
        view.resize(420, 520);
        view.show();
        // The view knows only the proxy's indexes, so the model's index has to be mapped before it
        // is expanded.
        view.expand(names.mapFromSource(homeIndex));
        QVERIFY(waitListed(home));
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        gui_test::saveScreenshot(&view, QStringLiteral("backup_source_tree"));
    }

    void excludedAndMissingShortcutsGetNoEntry()
    {
        const QString documents = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        const QString music = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
        const QString musicAside = music + QStringLiteral(".aside");
        // Moved aside and not deleted, so the folder and its file can be put back for the tests
        // that expect all six shortcuts.
        QVERIFY(QDir().rename(music, musicAside));
        m_excludes->addExcludedPath(documents);
        {
            // The inner scope destroys the model before the exclusion is lifted and the folder is
            // moved back, so neither change reaches it.
            BackupSourceModel model;
            attach(model);
            model.setRootItem(m_root.get());
            QStringList names;
            for (OrvFsItem* item : model.shortcutItems())
                names << item->getName();
            QVERIFY(!names.contains(documents));
            QVERIFY(!names.contains(music));
            QCOMPARE(names.size(), 5); // four shortcuts and home
            // The listing applies the exclusion too.
            QVERIFY(model.findItemByPath(m_home + QStringLiteral("/a")));
            // The path before this one was found, which shows that home has been listed; the
            // folder is therefore absent because it is excluded, not because nothing was read.
            QVERIFY(!model.findItemByPath(documents));
        }
        m_excludes->removeExcludedPath(documents);
        QVERIFY(QDir().rename(musicAside, music));
    }

    void firstRowCountPostsOneRequest()
    {
        BackupSourceModel model;
        attach(model);
        model.setRootItem(m_root.get());
        const QModelIndex usb = topIndex(model, m_usb);
        // Setting the root may have posted requests already, so the test looks at the difference
        // and not at the total.
        const int before = model.requestsPosted();
        QCOMPARE(model.rowCount(usb), 0);
        QCOMPARE(itemOf(usb)->getPopulationState(), quint32(OrvFsItem::PopulationRequested));
        QCOMPARE(model.requestsPosted(), before + 1);
        // Asking again while the listing is under way must give 0 rows and post nothing. Views ask
        // for row counts constantly, and each call would otherwise queue another listing.
        QCOMPARE(model.rowCount(usb), 0);
        QVERIFY(!model.index(0, 0, usb).isValid());
        QCOMPARE(model.requestsPosted(), before + 1);
        QVERIFY(waitListed(itemOf(usb)));
        QCOMPARE(model.rowCount(usb), 1);
        QCOMPARE(model.requestsPosted(), before + 1);
    }

    void tickBudget_data()
    {
        QTest::addColumn<FsChangeRecordList>("records");
        QTest::addColumn<int>("parentState");
        QTest::addColumn<QList<int>>("insertedPerTick");
        QTest::addColumn<int>("expectedChildState");
        const int perTick = BackupSourceModel::RECORDS_PER_TICK;
        const int otherCost = BackupSourceModel::OTHER_RECORD_COST;

        FsChangeRecordList twoTicksAndTen;
        // Five padded digits make the records' order the same as the tree's, so each tick can
        // insert a full share of rows.
        for (int i = 0; i < 2 * perTick + 10; ++i)
            twoTicksAndTen << added(QStringLiteral("n%1").arg(i, 5, 10, QLatin1Char('0')));
        // The parent states are Qt::CheckState values, 0 for unchecked and 2 for checked. The
        // children are expected to have the same one.
        QTest::newRow("two ticks and ten added, unchecked parent")
            << twoTicksAndTen << 0 << QList<int>{perTick, perTick, 10} << 0;
        QTest::newRow("two ticks and ten added, checked parent")
            << twoTicksAndTen << 2 << QList<int>{perTick, perTick, 10} << 2;

        // Removals look their name up among all the children: a tick takes as many as before.
        FsChangeRecordList unknown;
        // Each removal costs OTHER_RECORD_COST, so this many use up exactly one tick. If the
        // budget were 100 and the cost 10, that would be ten removals, and the eleventh would need
        // a second tick.
        for (int i = 0; i < perTick / otherCost; ++i)
            unknown << removed(QStringLiteral("nobody%1").arg(i));
        QTest::newRow("a tick of removals of unknown names") << unknown << 0 << QList<int>{0} << 0;
        unknown << removed(QStringLiteral("one more"));
        QTest::newRow("one removal more takes a second tick") << unknown << 0 << QList<int>{0, 0} << 0;

        // Each bad record is skipped but spends its part of the budget.
        FsChangeRecordList bad;
        FsChangeRecord wrongName = added(QStringLiteral("x"));
        wrongName[FsChange::Name] = 42;
        FsChangeRecord textSize = added(QStringLiteral("y"));
        // Text that would convert to a number is still refused: the type has to be right, not just
        // the value.
        textSize[FsChange::Size] = QStringLiteral("12");
        FsChangeRecord noTime = added(QStringLiteral("z"));
        noTime.remove(FsChange::ModificationTime);
        FsChangeRecord kind4 = added(QStringLiteral("k4"));
        kind4[FsChange::Kind] = 4;
        FsChangeRecord kind256 = added(QStringLiteral("k256"));
        // 256 becomes 0 when cut to eight bits, so a kind narrowed before it is checked would pass
        // for kind 0. The record with kind 4 covers the plain unknown value.
        kind256[FsChange::Kind] = 256;
        FsChangeRecord noKind = added(QStringLiteral("nk"));
        noKind.remove(FsChange::Kind);
        // Neither ".." nor "a/b" can be the name of a single entry: the first means the parent
        // folder and the second crosses into another one.
        FsChangeRecord dotDot = added(QStringLiteral(".."));
        FsChangeRecord slash = added(QStringLiteral("a/b"));
        bad << wrongName << textSize << noTime << kind4 << kind256 << noKind << dotDot << slash;
        // Of the eight bad records, five still have the Added kind and cost 1 each. The other
        // three, with a wrong or missing kind, cost OTHER_RECORD_COST each. What remains of the
        // budget goes to good records, and the three extra ones must wait for the second tick.
        const int goodInFirstTick = perTick - 5 - 3 * otherCost;
        for (int i = 0; i < goodInFirstTick + 3; ++i)
            bad << added(QStringLiteral("g%1").arg(i, 5, 10, QLatin1Char('0')));
        // The second record finds its row already there, so one insertion is reported and the
        // folder still counts as listed after that tick.
        QTest::newRow("a name added twice keeps one row")
            << FsChangeRecordList{added(QStringLiteral("d")), added(QStringLiteral("d"))} << 0 << QList<int>{1} << 0;
        QTest::newRow("bad records spend the budget") << bad << 0 << QList<int>{goodInFirstTick, 3} << 0;
    }

    void tickBudget()
    {
        QFETCH(FsChangeRecordList, records);
        QFETCH(int, parentState);
        QFETCH(QList<int>, insertedPerTick);
        QFETCH(int, expectedChildState);

        BackupSourceModel model;
        const QModelIndex usb2 = syntheticListing(model, parentState);
        OrvFsItem* folder = itemOf(usb2);
        Access::addTask(model, usb2, records);

        QList<int> perTick;
        QList<quint32> states;
        int inserted = 0;
        // The count is set to zero before each tick, so it gives rows per tick. It adds up ranges,
        // since one tick may report its rows in several blocks.
        connect(&model, &QAbstractItemModel::rowsInserted,
                [&inserted](const QModelIndex&, int f, int l) { inserted += l - f + 1; });
        // Makes exactly as many ticks as the row expects. Too few rows in a tick shows in the
        // counts, and a folder finished late shows in the last state.
        for (int tick = 0; tick < insertedPerTick.size(); ++tick) {
            inserted = 0;
            model.onPopulateTimer();
            perTick << inserted;
            states << folder->getPopulationState();
        }
        QCOMPARE(perTick, insertedPerTick);
        // Listed in the tick that applied the last record, not before.
        for (int i = 0; i + 1 < states.size(); ++i)
            QCOMPARE(states.at(i), quint32(OrvFsItem::PopulationRequested));
        // A task that inserted nothing, such as one made of removals of unknown names, has to
        // finish the folder as well, or the view would wait on it for good.
        QCOMPARE(states.last(), quint32(OrvFsItem::Populated));
        for (OrvFsItem* child : folder->getChildren())
            QCOMPARE(int(child->getCheckState()), expectedChildState);
        // Sorted as inserted: folder's names in order.
        for (int i = 1; i < folder->childCount(); ++i)
            QVERIFY(folder->child(i - 1)->getName() < folder->child(i)->getName());
    }

    // Partly checked says that some of the contents are chosen, not which, so a newly found child
    // can't inherit it and starts unchecked.
    void partiallyCheckedParentGivesUncheckedChildren()
    {
        BackupSourceModel model;
        const QModelIndex usb2 = syntheticListing(model, Qt::PartiallyChecked);
        OrvFsItem* folder = itemOf(usb2);
        Access::addTask(model, usb2, {added(QStringLiteral("one")), added(QStringLiteral("big"), FIVE_GIB)});
        model.onPopulateTimer();
        QCOMPARE(folder->childCount(), 2);
        QCOMPARE(int(folder->child(0)->getCheckState()), int(Qt::Unchecked));
        // Row 0 is "big", although its record came second: entries go to their sorted places, not
        // in the order they arrive.
        QCOMPARE(model.index(0, 0, usb2).data(FileItemRole::SizeRole).toULongLong(), FIVE_GIB);
    }

    void fileOverFourGibKeepsItsSize()
    {
        {
            BackupSourceModel model;
            attach(model);
            model.setRootItem(m_root.get());
            const QPersistentModelIndex home = model.indexForPath(m_home);
            const QModelIndex big = model.index(itemOf(home)->indexOf(QStringLiteral("big")), 0, home);
            // Returns 0 because nothing is listed yet; the call itself is what asks for the
            // listing that the next line waits for.
            QCOMPARE(model.rowCount(big), 0);
            QVERIFY(waitListed(itemOf(big)));
            QCOMPARE(model.index(0, 0, big).data(FileItemRole::SizeRole).toULongLong(), FIVE_GIB);
        }
        // The same through a path walk's synchronous listing, in a tree listed afresh.
        makeRoot();
        BackupSourceModel other;
        attach(other);
        other.setRootItem(m_root.get());
        OrvFsItem* huge = other.findItemByPath(m_home + QStringLiteral("/big/huge.bin"));
        QVERIFY(huge);
        QCOMPARE(huge->getSize(), FIVE_GIB);
    }

    void changeKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        // The expected texts are in order of arrival. For an addition, listeners of itemsChanged
        // hear of the item before the row signal.
        QTest::newRow("added") << "added" << QStringList{"itemsChanged 0 1", "inserted 1"};
        // Here itemsRemoved and itemsChanged fall between the two row signals, that is, while the
        // removal is in progress.
        QTest::newRow("removed") << "removed"
                                 << QStringList{"aboutToRemove 1", "itemsRemoved 1", "itemsChanged 1 1", "removed 1"};
        QTest::newRow("changed") << "changed" << QStringList{"itemsChanged 2 1", "dataChanged"};
        // With a folder that can't be listed, the item signals come before the row removal starts,
        // and all three rows go in a single block.
        QTest::newRow("unlistable") << "unlistable"
                                    << QStringList{"itemsRemoved 3", "itemsChanged 3 3", "aboutToRemove 3", "removed 3"};
        QTest::newRow("all three at once") << "mixed"
                                           << QStringList{"added", "removed", "changed"};
    }

    void changeKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        const QString folderPath = m_home + QStringLiteral("/kinds");

        BackupSourceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        attach(model);
        model.setRootItem(m_root.get());
        // Persistent, because listings that are still arriving may move the folder's row before
        // the test is done with it.
        const QPersistentModelIndex folderIndex = model.indexForPath(folderPath);
        QVERIFY(folderIndex.isValid());
        OrvFsItem* folder = itemOf(folderIndex);
        QCOMPARE(folder->getPopulationState(), quint32(OrvFsItem::Populated));
        QCOMPARE(folder->childCount(), 3);
        // Kept to show that a changed file is updated in place: the new size and time are read
        // later through this same pointer.
        OrvFsItem* touched = folder->findChild(QStringLiteral("touched.txt"));
        QVERIFY(touched);
        // The tester has made the model list other folders. They must be finished before the log
        // is attached, or their insertions would be logged among the events under test.
        QVERIFY(waitIdle(model));

        EventLog log(&model);
        if (kind == QLatin1String("unlistable")) {
            // The record is handed over directly, so the real folder stays readable. The running
            // timer applies it, and as no file was touched, this branch returns without restoring
            // anything.
            Access::addTask(model, folderIndex, {FsChangeRecord{{FsChange::Kind, int(FsChange::FolderUnavailable)}}});
            QVERIFY(QTest::qWaitFor([&] { return folder->childCount() == 0; }, 20000));
            QCOMPARE(log.events, expected);
            QCOMPARE(model.rowCount(folderIndex), 0);
            return;
        }
        const bool mixed = kind == QLatin1String("mixed");
        if (kind == QLatin1String("added") || mixed)
            QVERIFY(writeFile(folderPath + QStringLiteral("/new.txt")));
        if (kind == QLatin1String("removed") || mixed)
            QVERIFY(QFile::remove(folderPath + QStringLiteral("/gone.txt")));
        if (kind == QLatin1String("changed") || mixed) {
            QVERIFY(writeFile(folderPath + QStringLiteral("/touched.txt"), 10));
            QFile file(folderPath + QStringLiteral("/touched.txt"));
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Done after the write, because writing sets the time anew. The fixed past time makes
            // the change plain even where the clock is too coarse to tell two quick writes apart.
            QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(1500000000), QFileDevice::FileModificationTime));
        }
        model.refreshFolder(folderIndex);
        // The three rows stay while the folder waits again; the new listing then brings only the
        // differences.
        QCOMPARE(folder->getPopulationState(), quint32(OrvFsItem::PopulationRequested));
        QVERIFY(waitListed(folder));
        if (mixed) {
            // With all three kinds in one listing, the test asks for one signal of each kind and
            // leaves their order open.
            QCOMPARE(log.count("inserted"), 1);
            QCOMPARE(log.count("removed"), 1);
            QCOMPARE(log.count("dataChanged"), 1);
        } else {
            QCOMPARE(log.events, expected);
        }
        if (kind == QLatin1String("changed") || mixed) {
            QCOMPARE(touched->getModificationTime(), quint64(1500000000));
            QCOMPARE(touched->getSize(), quint64(10));
        }
        // Put the fixture back for the next row.
        QFile::remove(folderPath + QStringLiteral("/new.txt"));
        QVERIFY(writeFile(folderPath + QStringLiteral("/gone.txt")));
        QVERIFY(writeFile(folderPath + QStringLiteral("/touched.txt")));
    }

    void pathLookups_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expectedPath");
        const QString home = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
        QTest::newRow("nested under home") << home + "/a/b" << home + "/a/b";
        QTest::newRow("trailing separator") << home + "/a/b/" << home + "/a/b";
        QTest::newRow("file") << home + "/a/b/c.txt" << home + "/a/b/c.txt";
        QTest::newRow("home itself") << home << home;
        // An empty expected path means that the lookup must find nothing.
        QTest::newRow("missing part") << home + "/a/nothing" << QString();
        QTest::newRow("directly under the root") << "/etc" << QString();
        QTest::newRow("outside every volume") << "/nowhere/at/all" << QString();
        // The path of the "usb" volume is a text prefix of this one, so a match has to end at a
        // separator to choose the right volume.
        QTest::newRow("sibling-prefix volume") << "usb2/x" << "usb2/x";
        QTest::newRow("other volume") << "usb/x" << "usb/x";
    }

    void pathLookups()
    {
        QFETCH(QString, path);
        QFETCH(QString, expectedPath);
        // The temporary folder gets its name at run time, so the rows hold only the part below it,
        // and the full path is put together here.
        if (path.startsWith(QLatin1String("usb")))
            path = m_volumes.filePath(path);
        if (expectedPath.startsWith(QLatin1String("usb")))
            expectedPath = m_volumes.filePath(expectedPath);

        BackupSourceModel model;
        attach(model);
        model.setRootItem(m_root.get());
        // Never listed folders on the way are listed synchronously, without row signals.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        OrvFsItem* item = model.findItemByPath(path);
        QCOMPARE(inserted.count(), 0);
        if (expectedPath.isEmpty()) {
            QVERIFY(!item);
            QVERIFY(!model.indexForPath(path).isValid());
            return;
        }
        QVERIFY(item);
        QCOMPARE(item->getPath(), expectedPath);
        const QPersistentModelIndex index = model.indexForPath(path);
        QVERIFY(index.isValid());
        QCOMPARE(itemOf(index), item);
        // Every parent on the way answers the way a view walks down.
        for (QModelIndex up = index; up.isValid(); up = up.parent())
            QCOMPARE(model.index(up.row(), 0, up.parent()), QModelIndex(up));
    }

    void resetWhileListing()
    {
        BackupSourceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        attach(model);
        model.setRootItem(m_root.get());
        OrvFsItem* home = m_root->child(0);
        OrvFsItem* usb = m_root->child(1);
        const int rows = model.rowCount();
        // Home was listed for the shortcuts; the tester asked for the rows of its folders.
        OrvFsItem* a = home->findChild(QStringLiteral("a"));
        QVERIFY(a);
        // Waiting at this point is the precondition of the test: the reset has to hit a folder
        // whose listing is still on its way.
        QCOMPARE(a->getPopulationState(), quint32(OrvFsItem::PopulationRequested));
        usb->setCheckState(Qt::Checked);

        model.reset();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.rootItem());
        // Given back to the owner, and no longer waiting for a listing that was dropped.
        QCOMPARE(home->getParent(), m_root.get());
        // If the folder stayed marked as waiting, its next rowCount() would post no request, and
        // it would never be listed again.
        QCOMPARE(a->getPopulationState(), quint32(OrvFsItem::NotPopulated));

        model.setRootItem(m_root.get());
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(itemOf(topIndex(model, m_usb)), usb);
        // This role counts the other way round from Qt::CheckState: the checked volume gives 0,
        // the unchecked one 2. The check state is stored in the item, so it came through the
        // reset.
        QCOMPARE(topIndex(model, m_usb).data(FileItemRole::CheckKindRole).toInt(), 0);
        QCOMPARE(topIndex(model, m_usb2).data(FileItemRole::CheckKindRole).toInt(), 2);
        // This walk goes through the folder whose listing was dropped, so it shows that the folder
        // can be listed afresh.
        QVERIFY(model.findItemByPath(m_home + QStringLiteral("/a/b")));
        QVERIFY(model.findItemByPath(m_usb + QStringLiteral("/x")));
        model.reset();
        // The second reset meets a model that has no root and must do nothing.
        model.reset();
    }

    void walkGivesUpWhenItsFolderIsRemoved()
    {
        BackupSourceModel model;
        attach(model);
        model.setRootItem(m_root.get());
        const QPersistentModelIndex homeIndex = model.indexForPath(m_home);
        QVERIFY(homeIndex.isValid());
        OrvFsItem* home = itemOf(homeIndex);
        const int doomedRow = home->indexOf(QStringLiteral("doomed"));
        QVERIFY(doomedRow >= 0);
        const QModelIndex doomed = model.index(doomedRow, 0, homeIndex);
        QCOMPARE(model.rowCount(doomed), 0); // now being listed: the walk waits on it
        // Queued on home, not on the folder the walk waits for. While the walk waits, pending
        // tasks go on being applied, and this one removes the very folder it is standing on.
        Access::addTask(model, homeIndex, {removed(QStringLiteral("doomed"))});
        const quint64 generation = model.generation();
        QVERIFY(!model.findItemByPath(m_home + QStringLiteral("/doomed/x/y.txt")));
        // The removal has to raise the generation number, which makes it visible that items held
        // from before may be gone.
        QVERIFY(model.generation() > generation);
        QVERIFY(!home->findChild(QStringLiteral("doomed")));
        // The folder is still on disk; only the record says that it is gone. Home counts as
        // listed, so the answer comes from the tree without a second look at the disk.
        QVERIFY(!model.indexForPath(m_home + QStringLiteral("/doomed")).isValid());
    }

    void resetDuringWalkAnswersNull()
    {
        BackupSourceModel model;
        attach(model);
        model.setRootItem(m_root.get());
        const QModelIndex usb = topIndex(model, m_usb);
        // Starts an ordinary listing on purpose. A folder never asked about would be listed by the
        // walk itself without row signals, and the receiver below would never run.
        QCOMPARE(model.rowCount(usb), 0);
        // A receiver of the listing the walk waits for resets the model.
        connect(&model, &QAbstractItemModel::rowsInserted, &model, [&model] { model.reset(); });
        // When the wait ends, the root and the rows the walk was using have been given up, so it
        // has to answer null and not go on from its old position.
        QVERIFY(!model.findItemByPath(m_usb + QStringLiteral("/x")));
        QVERIFY(!model.rootItem());
    }

    void headerColumnsAndFlags()
    {
        BackupSourceModel model;
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 1);
        // A width of -1 leaves the width open; only the height of 8 is meant. The answer is the
        // same for any section or direction, and is given even while the model is empty.
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(-1, 8));
        QCOMPARE(model.headerData(3, Qt::Vertical, Qt::SizeHintRole).toSize(), QSize(-1, 8));
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
        QCOMPARE(model.flags(QModelIndex()), Qt::ItemFlags());
        attach(model);
        model.setRootItem(m_root.get());
        const QModelIndex usb = topIndex(model, m_usb);
        QCOMPARE(model.columnCount(usb), 1);
        QCOMPARE(model.flags(usb), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QVERIFY(!usb.data(Qt::DisplayRole).isValid());
        QVERIFY(usb.data(FileItemRole::IsFolderRole).toBool());
        QCOMPARE(usb.data(FileItemRole::ChildCountRole).toInt(), 0);
        // There is a single column, so an index in column 1 is refused whatever the row.
        QVERIFY(!model.index(0, 1, usb).isValid());
    }

    void deletedModelLeavesTheExclusionsAlone()
    {
        // On the heap, so the test can pick the moment of destruction and then change the
        // exclusions while the manager is still there.
        auto* model = new BackupSourceModel;
        attach(*model);
        model->setRootItem(m_root.get());
        delete model;
        // The manager calls its scanners on every change: the model's must be gone from its list.
        m_excludes->addExcludedPath(m_home + QStringLiteral("/a"));
        m_excludes->removeExcludedPath(m_home + QStringLiteral("/a"));
        // Destroying the model gives the folders back just as a reset does.
        QCOMPARE(m_root->child(0)->getParent(), m_root.get());
    }

    // The enumerator hands a real folder's entries over in the tree's order, so the view gets
    // them as one block of rows in one tick, whatever order the disk lists them in.
    void expandedFolderFillsInOneBlock()
    {
        BackupSourceModel model;
        attach(model);
        model.setRootItem(m_root.get());
        const QPersistentModelIndex deep = model.indexForPath(m_home + QStringLiteral("/deep"));
        QVERIFY(deep.isValid());
        OrvFsItem* folder = itemOf(deep)->findChild(QStringLiteral("sixty"));
        QVERIFY(folder);
        QCOMPARE(folder->getPopulationState(), quint32(OrvFsItem::NotPopulated));
        folder->setCheckState(Qt::Checked);
        // Stopped before the view exists, so the rows can only arrive in the ticks counted below.
        Access::stopTimer(model);
        // The view shows "deep", so the only folder it asks about is "sixty".
        QTreeView view;
        view.setModel(&model);
        view.setRootIndex(deep);
        view.show();
        const QModelIndex sixty = model.index(folder->row(), 0, deep);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        view.expand(sixty);
        QCOMPARE(folder->getPopulationState(), quint32(OrvFsItem::PopulationRequested));
        // One entry in the list means that one tick did it all, with all 60 rows in it.
        QCOMPARE(tickUntilListed(model, folder), (QList<int>{60}));
        // One signal for 60 rows. Entries in any other order would arrive as several blocks, and a
        // view does work for each signal.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(folder->childCount(), 60);
        QCOMPARE(model.rowCount(sixty), 60);
        for (int i = 0; i < 60; ++i) {
            QCOMPARE(folder->child(i)->getName(), QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0')));
            QCOMPARE(int(folder->child(i)->getCheckState()), int(Qt::Checked));
        }
    }

    void blocksMatchOneByOne_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("listing");
        // "+name" a folder, "-name" a removal, plain a file.
        const QStringList mixed{"b.txt", "+Docs", "a.txt", "B.txt", "+docs", "é.txt", "e.txt", "10.txt", "9.txt",
                                "a.txt", "+Ärger", "_x", "Z", "z", "+a", "file 2", "file10", "file1", "A.TXT"};
        QStringList sorted = mixed;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            // The plus sign can stay on the names: when two folders are compared both have it, and
            // between a folder and a file the flags are passed as well.
            return OrvFsItem::sortsBefore(a.startsWith('+'), a, b.startsWith('+'), b);
        });
        QTest::newRow("shuffled into an empty folder") << QStringList() << mixed;
        QTest::newRow("in the tree's order") << QStringList() << sorted;
        QTest::newRow("reversed") << QStringList() << QStringList(sorted.crbegin(), sorted.crend());
        QTest::newRow("between rows there were")
            << QStringList{"c.txt", "+M", "x.txt", "a.txt", "+b"} << mixed;
        // Removals cut the run of additions in the middle. One of them names nothing that exists,
        // and "-+M" removes a folder.
        QTest::newRow("with removals among them")
            << QStringList{"c.txt", "+M", "x.txt"}
            << QStringList{"d.txt", "-c.txt", "a.txt", "+A", "-nobody", "y.txt", "-+M", "b.txt"};
    }

    // Entries inserted in blocks end in the order and with the contents that inserting them one
    // at a time at their sorted places gave, ticks of any size included.
    void blocksMatchOneByOne()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, listing);
        const auto record = [](QString name) {
            // Takes off the minus sign, and the plus sign after it if there is one: "-+M" becomes
            // "+M" and then "M", while "-c.txt" becomes "c.txt".
            if (name.startsWith('-'))
                return removed(name.mid(1).remove(0, name.startsWith(QLatin1String("-+")) ? 1 : 0));
            const bool folder = name.startsWith('+');
            return added(folder ? name.mid(1) : name, 1, folder);
        };
        // One by one, as each Added record was applied on its own.
        OrvFsItem expected(QStringLiteral("/expected"), OrvFsItem::Folder);
        // The plain way of doing it, used as the yardstick: one record at a time on a bare tree,
        // with no model, blocks or budget.
        const auto applyOne = [&expected](const FsChangeRecord& r) {
            const QString name = r.value(FsChange::Name).toString();
            if (r.value(FsChange::Kind).toInt() == FsChange::Removed) {
                const int row = expected.indexOf(name);
                if (row >= 0)
                    delete expected.takeChild(row);
                return;
            }
            auto* item = new OrvFsItem(name, r.value(FsChange::IsFolder).toBool() ? OrvFsItem::Folder : OrvFsItem::File);
            // The insert position comes after an entry of the same name, so a duplicate is found
            // just before it. With "a.txt" at 0, a second "a.txt" gets position 1, and child 0
            // shows that it is there already. Name and kind must both match, so "A.TXT" still gets
            // its own row.
            const int position = expected.getInsertPosition(item);
            const OrvFsItem* prior = expected.child(position - 1);
            if (prior && prior->isFolder() == item->isFolder() && prior->getName() == name)
                delete item;
            else
                expected.insertChild(position, item);
        };
        FsChangeRecordList first;
        FsChangeRecordList second;
        for (const QString& name : qAsConst(before))
            first << record(name);
        for (const QString& name : qAsConst(listing))
            second << record(name);
        for (const FsChangeRecord& r : qAsConst(first) + second)
            applyOne(r);
        QStringList want;
        for (const OrvFsItem* child : expected.getChildren())
            want << (child->isFolder() ? "+" : "") + child->getName();

        // Budgets that end ticks inside blocks, and the model's own.
        for (int budget : {1, 2, 3, 7, BackupSourceModel::RECORDS_PER_TICK}) {
            // The tree filled in the previous round would already hold the rows, so each budget
            // starts with a new one.
            makeRoot();
            BackupSourceModel model;
            const QModelIndex usb2 = syntheticListing(model, 0);
            // Made once the folder waits for its records, so that it asks for no listing of its own.
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            OrvFsItem* folder = itemOf(usb2);
            // The rows there were, listed by the model itself, then the new listing.
            Access::addTask(model, usb2, sortedForTree(first));
            // Handed over unsorted, unlike the first task, so the blocks also have to cope with
            // entries that come in any order.
            Access::addTask(model, usb2, second);
            // The limit of 1000 ticks turns a task that never ends into a failed check instead of
            // a hang.
            for (int tick = 0; tick < 1000 && !Access::idle(model); ++tick)
                Access::tick(model, budget);
            QVERIFY(Access::idle(model));
            QStringList got;
            for (const OrvFsItem* child : folder->getChildren())
                got << (child->isFolder() ? "+" : "") + child->getName();
            QCOMPARE(got, want);
        }
    }

    // The event loop runs between the ticks of a large listing: a timer that fires whenever the
    // loop is free sees the folder at every stage of filling, and the view keeps up.
    void viewStaysResponsiveWhileFilling()
    {
        const int perTick = BackupSourceModel::RECORDS_PER_TICK;
        // Three full ticks and five records more, so the folder can be seen at three stages before
        // it is complete.
        const int total = 3 * perTick + 5;
        BackupSourceModel model;
        const QModelIndex usb2 = syntheticListing(model, 0);
        OrvFsItem* folder = itemOf(usb2);
        FsChangeRecordList records;
        // The multiplication scatters the names over the range. Each number has to turn up once: a
        // repeated name would keep a single row, and the final count would fall short of the
        // total.
        for (int i = 0; i < total; ++i)
            records << added(QStringLiteral("r%1").arg((i * 7919) % total, 6, 10, QLatin1Char('0')));
        Access::addTask(model, usb2, sortedForTree(records));
        QListView view;
        view.setViewMode(QListView::IconMode);
        view.setWrapping(true);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.setRootIndex(usb2);
        view.show();

        QSet<int> seen;
        QTimer probe;
        // A zero interval makes the timer fire each time the event loop has nothing else to do. If
        // two ticks ran without a return to the loop, the stage between them would be missing from
        // the set.
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, [&] { seen.insert(folder->childCount()); });
        // Started before the model's timer, so that the first stage isn't missed.
        probe.start();
        Access::startTimer(model);
        QVERIFY(waitListed(folder));
        probe.stop();
        QCOMPARE(folder->childCount(), total);
        for (int stage : {perTick, 2 * perTick, 3 * perTick})
            QVERIFY2(seen.contains(stage), qPrintable(QString::number(stage)));
        // The view's root is still the same folder and the model reports every row there, so
        // filling it in steps lost nothing.
        QCOMPARE(view.model()->rowCount(view.rootIndex()), total);
    }
};

ORV_GUI_TEST_MAIN(TestBackupSourceModel)

#include "tst_backupsourcemodel.moc"
