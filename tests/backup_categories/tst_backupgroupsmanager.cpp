/*
 * Drives BackupGroupsManager without a service: replies are handed straight to its result handler,
 * and the outcome is read from its category map, its file-type rows, the settings store and its
 * signals. A Rig ties a manager to a settings store and a recorded tracking manager, and each test
 * builds one for a user name of its own so that stored lists do not mix. Category rows come from
 * the reply, the user's own extensions from the store. Adding and removing must keep rows, store
 * and registered models in step. The handler works synchronously, so nothing here waits.
 */
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "gui/models/filetypesmodel.h"
#include "guitestapp.h"
#include "orvjobs/backupgroupsmanager.h"
#include "settings/settingsmanager.h"
#include "trackingrecorder.h"
#include "tracking/trackingmanager.h"

namespace {

// Start of the tracked action; the added extensions follow, joined by a comma and a space.
// Categories are not named, so adding only categories leaves the bare prefix.
const QString kAdding = QStringLiteral("Adding the following file types: ");

// One manager over a fresh user's settings store and a recorded tracking manager.
struct Rig
{
    explicit Rig(const QString& user)
        : recorder(&tracking),
          manager(nullptr, &settings, &tracking, QSize(42, 42), QSize(18, 18))
    {
        // Runs after the manager has been constructed, so the manager must not depend on user
        // settings in its constructor.
        settings.loadUserSettings(user);
    }

    QStringList typeNames() const
    {
        QStringList names;
        for (const FileTypeData& type : manager.getFileTypes())
            names << type.getName();
        return names;
    }
    // QMap returns its keys in ascending order, so the ids can be compared as a list whatever the
    // order in the reply.
    QList<quint8> groupIds() const { return manager.getGroups().keys(); }
    QStringList rows(const QAbstractItemModel& model) const
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, 0).data(FileTypesModel::TextRole).toString();
        return texts;
    }
    // An empty result does not tell a missing key from a stored empty list; tests that care ask
    // contains() as well.
    QStringList stored() const
    {
        return settings.value(SettingsGroup::General, SettingsKey::FileExtensions).toStringList();
    }

    // The order of declaration matters: members are constructed from top to bottom and destroyed
    // in reverse. The recorder and the manager take pointers to the members above them, so those
    // must come first and go last.
    SettingsManager settings;
    TrackingManager tracking;
    gui_test::TrackingRecorder recorder;
    BackupGroupsManager manager;
};

// A record as if typed by the user. Its id is 0 while the manager's own records for extensions
// have -1, so adding and removing cannot depend on equal ids.
FileTypeData extension(const QString& name)
{
    FileTypeData type(0, name, QIcon(), QStringList());
    type.setCustom(true);
    return type;
}

} // namespace

// The rows of a data function become separate runs of the slot with the same name, and the data
// tag goes into the user name, which gives every run its own store.
class TestBackupGroupsManager : public QObject
{
    Q_OBJECT

private slots:
    void replies_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QList<quint8>>("ids");
        QTest::addColumn<QStringList>("types"); // then the user's "own1"

        // The reply names videos first, but the rows follow the ids: Music is 2, Videos is 5. Id 7
        // is in the map for every reply in this table and never has a row.
        QTest::newRow("music and videos") << 0u << R"({"videos":["mp4","mkv"],"music":["mp3"]})"
                                          << QList<quint8>{2, 5, 7} << QStringList{"Music", "Videos"};
        // Keys are matched exactly, so "Documents" with a capital is as unknown as "stuff", and
        // both are skipped without an error.
        QTest::newRow("unknown and other-case keys") << 0u << R"({"Documents":["doc"],"stuff":["x"]})"
                                                     << QList<quint8>{7} << QStringList{};
        QTest::newRow("array") << 0u << R"(["documents"])" << QList<quint8>{7} << QStringList{};
        // Code 0 with unreadable JSON counts as a reply without categories; the signal still
        // carries 0.
        QTest::newRow("malformed") << 0u << R"({"music":)" << QList<quint8>{7} << QStringList{};
        // The body is valid here, but with a code other than 0 it is not used.
        QTest::newRow("error") << 0x7000006u << R"({"music":["mp3"]})" << QList<quint8>{7} << QStringList{};
    }

    void replies()
    {
        QFETCH(uint, code);
        QFETCH(QString, reply);
        QFETCH(QList<quint8>, ids);
        QFETCH(QStringList, types);
        Rig rig(QStringLiteral("replies-%1@example.test").arg(QTest::currentDataTag()));
        // Stored before the reply, since own1 must appear in the rows even when the reply brings
        // no category.
        rig.settings.setValue(SettingsGroup::General, SettingsKey::FileExtensions, QStringList{"own1"});
        QSignalSpy updated(&rig.manager, &BackupGroupsManager::backupGroupsUpdated);

        rig.manager.onFileGroupsExtensionsResult(code, reply);

        // One signal per reply, failures included, with the code passed on unchanged, so a
        // listener can always stop waiting.
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.first().first().toUInt(), code);
        QCOMPARE(rig.groupIds(), ids);
        QVERIFY(rig.manager.getGroups().value(7).getExtensions().isEmpty());
        QCOMPARE(rig.typeNames(), types + QStringList{"own1"});
    }

    void recordsOfCategoriesAndExtensions()
    {
        Rig rig(QStringLiteral("records@example.test"));
        rig.settings.setValue(SettingsGroup::General, SettingsKey::FileExtensions, QStringList{"raw", "psd"});
        rig.manager.onFileGroupsExtensionsResult(0, R"({"pictures":["jpg","png"],"emails":["eml"]})");

        const BackupGroupData pictures = rig.manager.getGroups().value(3);
        QCOMPARE(int(pictures.getId()), 3);
        QCOMPARE(pictures.getName(), QStringLiteral("Pictures"));
        QCOMPARE(pictures.getExtensions(), (QStringList{"jpg", "png"}));
        QCOMPARE(pictures.getLargeIcon().size(), QSize(42, 42));
        QCOMPARE(pictures.getSmallIcon().size(), QSize(18, 18));
        const BackupGroupData others = rig.manager.getGroups().value(7);
        QCOMPARE(others.getName(), QStringLiteral("Others"));
        QVERIFY(others.getLargeIcon().isNull() && others.getSmallIcon().isNull());

        const FileTypeDataList types = rig.manager.getFileTypes();
        // Categories come first in id order, 3 before 6, then the extensions in stored order: raw
        // stays ahead of psd, so they are not sorted.
        QCOMPARE(rig.typeNames(), (QStringList{"Pictures", "Emails", "raw", "psd"}));
        QCOMPARE(types.at(0).getId(), 3);
        QVERIFY(types.at(0).isGroup() && !types.at(0).isCustom());
        QCOMPARE(types.at(1).getExtensions(), QStringList{"eml"});
        // An own extension has no category id and holds its text in the name, with the extension
        // list left empty.
        QCOMPARE(types.at(2).getId(), -1);
        QVERIFY(types.at(2).isCustom() && !types.at(2).isGroup());
        QVERIFY(types.at(2).getExtensions().isEmpty());
    }

    void laterReplyKeepsEarlierCategories()
    {
        Rig rig(QStringLiteral("later@example.test"));
        rig.manager.onFileGroupsExtensionsResult(0, R"({"emails":["eml"],"music":["mp3"]})");
        // A reply is merged by category: music is replaced, flac instead of mp3, while emails,
        // absent from this reply, keeps eml. The failed reply after it changes nothing.
        rig.manager.onFileGroupsExtensionsResult(0, R"({"music":["flac"]})");
        QCOMPARE(rig.manager.getGroups().value(6).getExtensions(), QStringList{"eml"});
        QCOMPARE(rig.manager.getGroups().value(2).getExtensions(), QStringList{"flac"});
        rig.manager.onFileGroupsExtensionsResult(0x7000006, QString());
        QCOMPARE(rig.groupIds(), (QList<quint8>{2, 6, 7}));

        QSignalSpy updated(&rig.manager, &BackupGroupsManager::backupGroupsUpdated);
        // clear() also drops category 7, and it does so without backupGroupsUpdated, which is kept
        // for replies.
        rig.manager.clear();
        QVERIFY(rig.manager.getGroups().isEmpty());
        QVERIFY(rig.manager.getFileTypes().isEmpty());
        QCOMPARE(updated.count(), 0);
    }

    void addItems_data()
    {
        QTest::addColumn<QStringList>("before"); // "-" for a missing key
        QTest::addColumn<QStringList>("added");  // "group:" marks a category record
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("after");

        // Adding only a category still writes the key, with an empty list.
        QTest::newRow("categories only, key missing") << QStringList{"-"} << QStringList{"group:Music"}
                                                      << kAdding << QStringList{};
        QTest::newRow("categories only, list kept") << QStringList{"abc"} << QStringList{"group:Music", "group:Videos"}
                                                    << kAdding << QStringList{"abc"};
        // The tracked action names both given extensions, although abc was stored already; the
        // store takes only the new Xyz.
        QTest::newRow("new and stored") << QStringList{"abc"} << QStringList{"abc", "Xyz", "group:Music"}
                                        << kAdding + "abc, Xyz" << QStringList{"abc", "Xyz"};
        // The check for stored extensions is case-sensitive, so abc and ABC are two entries.
        QTest::newRow("case kept apart") << QStringList{"abc"} << QStringList{"ABC"} << kAdding + "ABC"
                                         << QStringList{"abc", "ABC"};
    }

    void addItems()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, added);
        QFETCH(QString, action);
        QFETCH(QStringList, after);
        Rig rig(QStringLiteral("add-%1@example.test").arg(QTest::currentDataTag()));
        if (before != QStringList{"-"})
            rig.settings.setValue(SettingsGroup::General, SettingsKey::FileExtensions, before);
        rig.manager.onFileGroupsExtensionsResult(0, R"({"music":["mp3"]})");
        // Counted after the reply, so it holds the Music row and the stored extensions. In "new
        // and stored" that is 2, and three added records make 5.
        const int rowsBefore = rig.manager.getFileTypes().size();

        FileTypeDataList items;
        for (const QString& name : added) {
            // mid(6) cuts the six characters of "group:", so "group:Music" gives "Music". The
            // record is left non-custom, which is what keeps it out of the stored list.
            if (name.startsWith(QLatin1String("group:")))
                items << FileTypeData(2, name.mid(6), QIcon(), {QStringLiteral("mp3")});
            else
                items << extension(name);
        }
        // Attached after the reply, so that only the reset made by addItems() is counted: one pair
        // for the whole list, not one per record.
        QSignalSpy begin(&rig.manager, &BackupGroupsManager::beginDataReset);
        QSignalSpy end(&rig.manager, &BackupGroupsManager::endDataReset);
        rig.manager.addItems(items);

        const QList<gui_test::TrackedEvent> events = rig.recorder.find(QStringLiteral("BackupGroupsManager"), action);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().level, 5);
        QVERIFY(events.first().label.isEmpty());
        QVERIFY(rig.settings.contains(SettingsGroup::General, SettingsKey::FileExtensions));
        QCOMPARE(rig.stored(), after);
        // Every given record joins the rows, a stored one a second time.
        QCOMPARE(rig.manager.getFileTypes().size(), rowsBefore + items.size());
        QCOMPARE(begin.count(), 1);
        QCOMPARE(end.count(), 1);
    }

    void removeItem()
    {
        Rig rig(QStringLiteral("remove@example.test"));
        rig.settings.setValue(SettingsGroup::General, SettingsKey::FileExtensions, QStringList{"abc", "xyz"});
        rig.manager.onFileGroupsExtensionsResult(0, R"({"music":["mp3"]})");
        // Puts abc into the rows twice while the store keeps it once, which sets up the next step:
        // one removal must take out both rows.
        rig.manager.addItems({extension(QStringLiteral("abc"))});
        QCOMPARE(rig.typeNames(), (QStringList{"Music", "abc", "xyz", "abc"}));

        rig.manager.removeItem(extension(QStringLiteral("abc")));
        QCOMPARE(rig.recorder.count(QStringLiteral("Removing file type: abc")), 1);
        QCOMPARE(rig.stored(), QStringList{"xyz"});
        QCOMPARE(rig.typeNames(), (QStringList{"Music", "xyz"}));

        rig.manager.removeItem(extension(QStringLiteral("xyz")));
        // Removing the last extension deletes the key instead of leaving an empty list behind.
        QVERIFY(!rig.settings.contains(SettingsGroup::General, SettingsKey::FileExtensions));
        QCOMPARE(rig.typeNames(), QStringList{"Music"});
        // Nothing stored: the store stays without the key.
        rig.manager.removeItem(extension(QStringLiteral("Music")));
        QVERIFY(!rig.settings.contains(SettingsGroup::General, SettingsKey::FileExtensions));
        // The record was built with id 0, yet the Music category row is gone: rows are matched by
        // name, and categories can be removed too.
        QVERIFY(rig.typeNames().isEmpty());
    }

    // Two real file-type models under the tester: one registered before the first reply, one
    // after it; both follow every change, the model's own requests included.
    void registeredModelsFollowTheList()
    {
        using Tester = QAbstractItemModelTester;
        Rig rig(QStringLiteral("models@example.test"));
        rig.settings.setValue(SettingsGroup::General, SettingsKey::FileExtensions, QStringList{"abc"});
        FileTypesModel early;
        Tester earlyTester(&early, Tester::FailureReportingMode::QtTest);
        rig.manager.registerModel(&early);
        // Registering before the first reply is allowed; the model is simply empty until the reply
        // fills it.
        QCOMPARE(early.rowCount(), 0);
        rig.manager.onFileGroupsExtensionsResult(0, R"({"music":["mp3"],"videos":["mp4"]})");
        // The model shows own extensions with a leading dot; the manager and the store keep them
        // without it.
        QCOMPARE(rig.rows(early), (QStringList{"Music", "Videos", ".abc"}));

        FileTypesModel late;
        Tester lateTester(&late, Tester::FailureReportingMode::QtTest);
        rig.manager.registerModel(&late);
        // A model registered late gets the current rows at once, without waiting for another
        // reply.
        QCOMPARE(rig.rows(late), rig.rows(early));

        // The user types a new extension in one drop-down: both show it, and it is stored.
        QSignalSpy lateResets(&late, &QAbstractItemModel::modelReset);
        FileTypeDataList typed{extension(QStringLiteral("xyz"))};
        // The new extension goes from this model to the manager, which stores it and resets the
        // registered models, so the other model sees exactly one reset.
        early.checkFileTypes(typed);
        QCOMPARE(rig.stored(), (QStringList{"abc", "xyz"}));
        QCOMPARE(rig.rows(late), (QStringList{"Music", "Videos", ".abc", ".xyz"}));
        QCOMPARE(lateResets.count(), 1);

        // Removing it through the other one's remove icon.
        const QModelIndex xyz = late.index(3, 0);
        // Row 3 is .xyz, after Music, Videos and .abc. The removal is asked for by writing true
        // and then false to the role; only the result of the pair is checked.
        QVERIFY(late.setData(xyz, true, FileTypesModel::RemoveRole));
        QVERIFY(late.setData(xyz, false, FileTypesModel::RemoveRole));
        QCOMPARE(rig.stored(), QStringList{"abc"});
        QCOMPARE(rig.rows(early), (QStringList{"Music", "Videos", ".abc"}));

        QSignalSpy aboutToReset(&early, &QAbstractItemModel::modelAboutToBeReset);
        rig.manager.clear();
        // Clearing reaches the models through a proper reset, which views and the model tester
        // need to drop their old indexes.
        QCOMPARE(aboutToReset.count(), 1);
        QCOMPARE(early.rowCount(), 0);
        QCOMPARE(late.rowCount(), 0);
        QVERIFY(!early.index(0, 0).data(FileTypesModel::TextRole).isValid());

        // A model that goes away is dropped from the list.
        {
            FileTypesModel gone;
            rig.manager.registerModel(&gone);
        }
        // Sent after the model above was destroyed, so a pointer kept by the manager would dangle
        // here. The rows also show that clear() left the store alone: .abc is read back, while
        // Videos is gone.
        rig.manager.onFileGroupsExtensionsResult(0, R"({"music":["mp3"]})");
        QCOMPARE(rig.rows(early), (QStringList{"Music", ".abc"}));
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in this .cpp and not
// in a header.
ORV_GUI_TEST_MAIN(TestBackupGroupsManager)
#include "tst_backupgroupsmanager.moc"
