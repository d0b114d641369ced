/*
 * Checks the value and ownership rules of the records shared between parts of the program. Most of
 * the work concerns the file item with its versions: totals, marked size, mark state and dates
 * have to agree both before the versions are loaded and after the item has adopted them. In the
 * mark state 0 means all marked, 1 some and 2 none. The other tests cover independent copies,
 * equality, role data and the meta type registration that queued signals depend on.
 */
#include <QtTest>

#include <memory>

#include "records/coinvitationdata.h"
#include "records/comboboxitem.h"
#include "records/filetypedata.h"
#include "records/fileversionsdata.h"
#include "records/fileversionstreedata.h"
#include "records/recordmetatypes.h"
#include "records/syncjobdata.h"

namespace {

// Returns a bare pointer; the tests hand it to a FileVersionsTreeData, which becomes its parent
// and owner. The small second counts serve as dates that are easy to compare.
FileVersionsData* version(qint64 size, uint secs, bool marked = true)
{
    return new FileVersionsData(QDateTime::fromSecsSinceEpoch(secs), size, 0, QString(), marked, QString());
}

} // namespace

class TstSharedRecords : public QObject
{
    Q_OBJECT
private slots:
    void versionsNotLoadedYet()
    {
        // No version objects exist here, so the count of 4 and the size of 100 come from the
        // constructor arguments, and the item starts out fully marked.
        FileVersionsTreeData item(":home:/a.txt", true, 4, 100, 1000, 0, nullptr);
        QCOMPARE(item.getMarkedSize(), qint64(100));
        QCOMPARE(item.getTotalSize(), qint64(100));
        QCOMPARE(item.getMarkState(), 0);
        QCOMPARE(item.getMarkedVersionsCount(), 4);

        item.setVersionMarked(0, false); // no such row yet
        QCOMPARE(item.getMarkedVersionsCount(), 4);

        // Without version objects the whole item is switched at once: the marked size falls from
        // 100 to 0 while the mark state goes to 2.
        item.setAllVersionsMarked(false);
        QCOMPARE(item.getMarkState(), 2);
        QCOMPARE(item.getMarkedVersionsCount(), 0);
        QCOMPARE(item.getMarkedSize(), qint64(0));

        // Marking again must bring back 4 and 100, so unmarking may not lose the numbers given at
        // construction.
        item.setAllVersionsMarked(true);
        QCOMPARE(item.getMarkedVersionsCount(), 4);
        QCOMPARE(item.getMarkedSize(), qint64(100));
    }

    void adoptingVersions_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("several");
        QTest::newRow("one version") << 1 << false;
        QTest::newRow("two versions") << 2 << true;
    }

    void adoptingVersions()
    {
        QFETCH(int, count);
        QFETCH(bool, several);
        FileVersionsDataList versions;
        // Row i gets size 10 * (i + 1) and date 5000 - 1000 * i: size 10 at 5000, then size 20 at
        // 4000. With two versions the total is 30, and the marked size stays 10.
        for (int i = 0; i < count; ++i)
            versions << version(10 * (i + 1), 5000 - 1000u * uint(i), i == 0);
        FileVersionsTreeData item("a.txt", versions, nullptr);
        QCOMPARE(item.hasSeveralVersions(), several);
        QCOMPARE(item.getVersions(), versions);
        // Adoption has to set the parent of each version to this item.
        for (FileVersionsData* v : versions)
            QCOMPARE(v->getParent(), static_cast<IChild*>(&item));
        QCOMPARE(item.getTotalSize(), qint64(count == 1 ? 10 : 30));
        QCOMPARE(item.getMarkedSize(), qint64(10)); // only the first one is marked
        QCOMPARE(item.getDate(), 5000u);            // the newest version
        QCOMPARE(item.getSecondDate(), 5000u);
    }

    void adoptingKeepsGivenDatesAndSkipsRepeats()
    {
        // The dates 700 and 600 are given explicitly, so adopting a version dated 9000 must not
        // replace them, although it is newer.
        FileVersionsTreeData item("a.txt", false, 2, 0, 700, 600, nullptr);
        FileVersionsData* v = version(5, 9000);
        // The list holds a null and the same pointer twice, and the next call passes that pointer
        // once more. One entry has to remain, since a second one would count the size twice and
        // delete the object twice.
        item.setVersions({v, nullptr, v});
        item.setVersions({v});
        QCOMPARE(item.getVersions().size(), 1); // owned once, deleted once
        QCOMPARE(item.getTotalSize(), qint64(5));
        QCOMPARE(item.getDate(), 700u);
        QCOMPARE(item.getSecondDate(), 600u);
    }

    void markingSingleVersions()
    {
        // Sizes 10, 20 and 30 give a different sum for each choice of two versions, so the marked
        // size shows which ones are marked.
        FileVersionsTreeData item("a.txt", {version(10, 100), version(20, 200), version(30, 300)}, nullptr);
        item.setAllVersionsMarked(true);
        QCOMPARE(item.getMarkedSize(), qint64(60));

        // Unmarking the middle version leaves 10 + 30 = 40 and the state in between, 1.
        item.setVersionMarked(1, false);
        QCOMPARE(item.getMarkState(), 1);
        QCOMPARE(item.getMarkedSize(), qint64(40));
        QCOMPARE(item.getMarkedVersionsCount(), 2);
        QCOMPARE(item.getMarkedVersionDates(),
                 (QList<QDateTime>{QDateTime::fromSecsSinceEpoch(100), QDateTime::fromSecsSinceEpoch(300)}));

        // Repeated calls, as the tree model makes them, leave the size alone.
        item.setVersionMarked(1, false);
        item.setVersionMarked(0, true);
        item.setVersionMarked(0, true);
        QCOMPARE(item.getMarkedSize(), qint64(40));

        // Taking away the last two marks one by one, 40 - 10 - 30, has to end in the same state 2
        // as unmarking everything at once.
        item.setVersionMarked(0, false);
        item.setVersionMarked(2, false);
        QCOMPARE(item.getMarkState(), 2);
        QCOMPARE(item.getMarkedSize(), qint64(0));
        QCOMPARE(item.getMarkedVersionsCount(), 0);

        // The valid rows are 0 to 2; a row just outside either end is ignored.
        item.setVersionMarked(-1, true);
        item.setVersionMarked(3, true);
        QCOMPARE(item.getMarkState(), 2);

        // Marking in reverse order must again reach 60 and state 0, so the result does not depend
        // on the order of the calls.
        item.setVersionMarked(2, true);
        item.setVersionMarked(1, true);
        item.setVersionMarked(0, true);
        QCOMPARE(item.getMarkState(), 0);
        QCOMPARE(item.getMarkedSize(), qint64(60));
    }

    void fileTypeCopiesAreIndependent()
    {
        const FileTypeData original(3, "Pictures", QIcon(), {"jpg", "png"});
        QVERIFY(original.isGroup());
        FileTypeData copy = original;
        // Changing the copy after it was made shows whether the two still share data; the id is
        // left alone and must have been carried over.
        copy.setName("Photos");
        copy.setExtensions({"heic"});
        copy.setCustom(true);
        QCOMPARE(original.getName(), QString("Pictures"));
        QCOMPARE(original.getExtensions(), (QStringList{"jpg", "png"}));
        QVERIFY(!original.isCustom());
        QCOMPARE(copy.getId(), 3);

        QCOMPARE(FileTypeData().getId(), -1);
        // An entry without extensions is not a group, whereas "Pictures" above, with two, is one.
        QVERIFY(!FileTypeData(0, "psd", QIcon(), {}).isGroup());
    }

    void fileTypesCompareByNameIgnoringCase()
    {
        FileTypeDataList list{FileTypeData(0, "PSD", QIcon(), {}), FileTypeData(1, "Music", QIcon(), {"mp3"})};
        // The id differs as well, 7 against 0, and is ignored: the name alone decides. removeAll()
        // below relies on the same comparison, with an id of -1 and no extensions.
        QVERIFY(list.contains(FileTypeData(7, "psd", QIcon(), {})));
        QCOMPARE(list.removeAll(FileTypeData(-1, "music", QIcon(), {})), 1);
        QCOMPARE(list.size(), 1);
        QVERIFY(FileTypeData(0, "a", QIcon(), {}) != FileTypeData(0, "b", QIcon(), {}));
    }

    void syncJobCopiesAreIndependent()
    {
        const SyncJobData original(0, QIcon(), "Report.docx", "Synced", true);
        SyncJobData copy = original;
        copy.setState(2);
        copy.setTitle("Other");
        QCOMPARE(original.getState(), 0);
        QCOMPARE(original.getTitle(), QString("Report.docx"));
        QCOMPARE(original.getText(), QString("Synced"));
        QVERIFY(original.isShared());
        QCOMPARE(SyncJobData().getState(), -1);
    }

    void comboBoxItems()
    {
        ComboBoxItem item(ComboBoxItem::TextRole, "English");
        // A role that was never set yields an invalid QVariant, which differs from an empty
        // string.
        QVERIFY(!item.data(Qt::UserRole).isValid());
        QVERIFY(!ComboBoxItem().data(ComboBoxItem::TextRole).isValid());
        QCOMPARE(item.data(ComboBoxItem::TextRole).toString(), QString("English"));
        item.setData(ComboBoxItem::TextRole, "Deutsch");
        item.setData(Qt::UserRole, "de");
        QCOMPARE(item.data(ComboBoxItem::TextRole).toString(), QString("Deutsch"));

        // The same two roles are set in the opposite order, which must not affect equality; one
        // additional role does.
        ComboBoxItem same(Qt::UserRole, "de");
        same.setData(ComboBoxItem::TextRole, "Deutsch");
        QVERIFY(item == same);
        same.setData(Qt::ToolTipRole, "German");
        QVERIFY(item != same);
    }

    void recordsTravelThroughQueuedSignals()
    {
        // Has to come first, because the loop looks the types up by name, as a queued connection
        // does with the types of its arguments. List aliases need their own names registered too.
        registerRecordMetaTypes();
        for (const char* name : {"FileTypeData", "FileTypeDataList", "SyncJobData", "SyncJobDataList",
                                 "FileVersionsDataList", "FileVersionsBatch", "CoInvitationData", "CoInvitationDataList", "OrvFsItemSet"})
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);

        const CoInvitationDataList invitations{CoInvitationData("ann@example.com", "Team")};
        const QVariant carried = QVariant::fromValue(invitations);
        const auto back = carried.value<CoInvitationDataList>();
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().getInviter(), QString("ann@example.com"));
        QCOMPARE(back.first().getFolderName(), QString("Team"));
    }
};

QTEST_MAIN(TstSharedRecords)
#include "tst_sharedrecords.moc"
