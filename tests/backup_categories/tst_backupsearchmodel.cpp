/*
 * Checks the flat list of search hits against the source tree it refers to. A hit carries only a
 * path; its check state is looked up in the tree when the role is read, so the model keeps no
 * state of its own that could go stale. Ticking a hit takes one of two ways: if the tree has the
 * item, the item itself is changed and passed on in a signal, otherwise the path and the wanted
 * state are signalled and the tree stays as it is. init() builds a new tree and model for each
 * test.
 */
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "categoryfixture.h"
#include "gui/models/backupsearchmodel.h"
#include "gui/models/fileitemrole.h"
#include "guitestapp.h"
#include "utils/utils.h"

// Together with the registration in initTestCase(), this lets QSignalSpy store the pointer and
// value<OrvFsItem*>() read it back.
Q_DECLARE_METATYPE(OrvFsItem*)

using namespace category_fixture;
using namespace FileItemRole;

namespace {

// A found item as the searcher hands it over: named with its full path, no parent.
OrvFsItem* hit(const QString& path, bool folder = false, quint64 size = 0)
{
    auto* item = new OrvFsItem(path, folder ? OrvFsItem::Folder : OrvFsItem::File);
    item->setSize(size);
    return item;
}

} // namespace

// The source tree: root -> the home volume -> docs (partly checked: a.txt unchecked, b.txt
// checked), music (checked, its files loaded), later (partly checked, not loaded).
class TestBackupSearchModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<OrvFsItem*>("OrvFsItem*"); }

    void init()
    {
        m_volume = Utils::getItemRoot(QDir::homePath());
        QVERIFY(!m_volume.isEmpty());
        m_root.reset(new OrvFsItem(QString(), OrvFsItem::Folder));
        m_home = addFolder(m_root.get(), m_volume);
        OrvFsItem* docs = addFolder(m_home, QStringLiteral("docs"));
        m_a = addFile(docs, QStringLiteral("a.txt"), 3);
        m_b = addFile(docs, QStringLiteral("b.txt"), 4);
        OrvFsItem* music = addFolder(m_home, QStringLiteral("music"));
        addFile(music, QStringLiteral("song.mp3"), 5);
        addFolder(m_home, QStringLiteral("later"));
        m_b->setCheckState(Qt::Checked);
        // Carries the change upwards: with b.txt checked and a.txt not, docs becomes partly
        // checked, and so does the volume.
        m_b->updateParentsCheckState();
        music->setCheckState(Qt::Checked);
        music->updateParentsCheckState();
        // "later" is partial without children: its files have not been listed.
        m_home->findChild(QStringLiteral("later"))->setCheckState(Qt::PartiallyChecked);
        QCOMPARE(int(m_home->getCheckState()), int(Qt::PartiallyChecked));
        m_model.reset(new BackupSearchModel(m_root.get()));
        m_tester.reset(new QAbstractItemModelTester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }

    void cleanup()
    {
        // Torn down from the user to the used: the tester watches the model, and the model was
        // given a raw pointer to the tree.
        m_tester.reset();
        m_model.reset();
        m_root.reset();
    }

    // The role's values are 0 for checked, 1 for partly checked and 2 for unchecked.
    // Qt::CheckState counts the other way, with Unchecked 0 and Checked 2, so the two must not be
    // mixed.
    void checkRoleFollowsTheTree_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("kind");
        QTest::newRow("under a checked folder") << "music/song.mp3" << 0;
        // A file missing from the tree takes the state of the deepest folder found on its path,
        // here music.
        QTest::newRow("checked folder, file not listed") << "music/other.mp3" << 0;
        QTest::newRow("unchecked file") << "docs/a.txt" << 2;
        QTest::newRow("checked file") << "docs/b.txt" << 0;
        QTest::newRow("under an unloaded folder") << "later/x.doc" << 1;
        // Names are compared with their case. "Docs" is not found, so the partly checked volume
        // decides and the result is 1, not the 2 of the real a.txt.
        QTest::newRow("other letter case") << "Docs/a.txt" << 1;
        QTest::newRow("partly checked folder itself") << "docs" << 1;
    }

    void checkRoleFollowsTheTree()
    {
        QFETCH(QString, relative);
        QFETCH(int, kind);
        m_model->appendItems({hit(m_volume + QLatin1Char('/') + relative)});
        QCOMPARE(m_model->index(0, 0).data(CheckKindRole).toInt(), kind);
    }

    void uncheckedVolumeReadsUnchecked()
    {
        m_home->setCheckState(Qt::Unchecked);
        m_model->appendItems({hit(m_volume + QStringLiteral("/later/deep/x.doc"))});
        QCOMPARE(m_model->index(0, 0).data(CheckKindRole).toInt(), 2);
    }

    void rolesOfAHit()
    {
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        // An empty list must not announce an insertion: there is no valid row range for it.
        m_model->appendItems({});
        QCOMPARE(inserted.count(), 0);
        const QString file = m_volume + QStringLiteral("/docs/a.txt");
        const QString folder = m_volume + QStringLiteral("/docs");
        m_model->appendItems({hit(file, false, 3), hit(folder, true)});
        // Both hits arrive in a single insertion covering rows 0 to 1.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(inserted.first().at(2).toInt(), 1);
        const QModelIndex first = m_model->index(0, 0);
        QCOMPARE(first.data(NameRole).toString(), QStringLiteral("a.txt"));
        QCOMPARE(first.data(IsFolderRole).toBool(), false);
        QCOMPARE(first.data(SizeRole).toULongLong(), quint64(3));
        // For a hit this role gives the full path with the file name included, while NameRole
        // gives only the last part.
        QCOMPARE(first.data(ParentPathRole).toString(), file);
        QVERIFY(first.data(IconRole).canConvert<QIcon>());
        QVERIFY(m_model->index(1, 0).data(IsFolderRole).toBool());
        QVERIFY(!first.data(DateModifiedRole).isValid());
        QVERIFY(!first.data(Qt::UserRole + 10).isValid());
        QVERIFY(!m_model->index(2, 0).isValid());
        QVERIFY(!m_model->index(-1, 0).isValid());
        // Row 2 does not exist, so the index is invalid and the write is refused.
        QVERIFY(!m_model->setData(m_model->index(2, 0), 0, CheckKindRole));
        m_model->clear();
        QCOMPARE(m_model->rowCount(), 0);
    }

    void tickingAnUnloadedHit()
    {
        const QString path = m_volume + QStringLiteral("/later/x.doc");
        m_model->appendItems({hit(path)});
        QSignalSpy unpopulated(m_model.get(), &BackupSearchModel::unpopulatedItemChecked);
        QSignalSpy populated(m_model.get(), &BackupSearchModel::populatedItemChecked);
        // Writing 0 asks for checked, which the signal reports as true; the 2 written further down
        // is reported as false.
        QVERIFY(m_model->setData(m_model->index(0, 0), 0, CheckKindRole));
        QCOMPARE(unpopulated.count(), 1);
        QCOMPARE(unpopulated.first().at(0).toString(), path);
        QCOMPARE(unpopulated.first().at(1).toBool(), true);
        QCOMPARE(populated.count(), 0);
        // The model neither creates the missing item nor touches the folder's state; acting on the
        // signal is left to the receiver.
        QCOMPARE(m_home->findChild(QStringLiteral("later"))->childCount(), 0);
        QCOMPARE(int(m_home->findChild(QStringLiteral("later"))->getCheckState()), int(Qt::PartiallyChecked));
        QVERIFY(m_model->setData(m_model->index(0, 0), 2, CheckKindRole));
        QCOMPARE(unpopulated.last().at(1).toBool(), false);
    }

    void tickingALoadedHit()
    {
        m_model->appendItems({hit(m_volume + QStringLiteral("/docs/a.txt"))});
        QSignalSpy populated(m_model.get(), &BackupSearchModel::populatedItemChecked);
        QSignalSpy unpopulated(m_model.get(), &BackupSearchModel::unpopulatedItemChecked);
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        const QModelIndex row = m_model->index(0, 0);
        QVERIFY(m_model->setData(row, 0, CheckKindRole));
        QCOMPARE(populated.count(), 1);
        QCOMPARE(populated.first().first().value<OrvFsItem*>(), m_a);
        QCOMPARE(unpopulated.count(), 0);
        QCOMPARE(int(m_a->getCheckState()), int(Qt::Checked));
        // Both files in docs are now checked, so the folder turns from partly to fully checked.
        // Unchecking a.txt below makes it partial again, because b.txt stays checked.
        QCOMPARE(int(m_a->getParent()->getCheckState()), int(Qt::Checked));
        QCOMPARE(row.data(CheckKindRole).toInt(), 0);
        // Value 1 is not "checked": it unchecks.
        QVERIFY(m_model->setData(row, 1, CheckKindRole));
        QCOMPARE(int(m_a->getCheckState()), int(Qt::Unchecked));
        QCOMPARE(int(m_a->getParent()->getCheckState()), int(Qt::PartiallyChecked));
        // The model does not emit dataChanged for its own ticks; a reader gets the new state by
        // asking for the role again, as done above.
        QCOMPARE(changed.count(), 0);
        QVERIFY(!m_model->setData(row, 0, NameRole));
    }

private:
    QString m_volume;
    std::unique_ptr<OrvFsItem> m_root;
    // This and the two pointers below refer to items inside m_root's tree and do not own them;
    // init() sets them anew for each test.
    OrvFsItem* m_home = nullptr;
    OrvFsItem* m_a = nullptr;
    OrvFsItem* m_b = nullptr;
    std::unique_ptr<BackupSearchModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

ORV_GUI_TEST_MAIN(TestBackupSearchModel)
#include "tst_backupsearchmodel.moc"
