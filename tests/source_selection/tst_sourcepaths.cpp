// The top level of the source tree while it is shown: volumes mounted and unmounted, the home
// folder and standard folders excluded and brought back.

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "guitestapp.h"
#include "sourcefixture.h"

using namespace source_fixture;

// The tests change the fixture's mounted volumes or excluded paths and then call addSourcePath()
// or removeSourcePath() themselves. Rows are compared as whole lists, so a wrong order fails just
// as a missing or doubled row does.
class TestSourcePaths : public QObject
{
    Q_OBJECT

private:
    SourceFixture m_fx;

    // The top level as names: "@" + folder name for an entry, the path for a source item.
    QStringList topLevel(BackupSourceModel& model) const
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row) {
            const OrvFsItem* item = itemOf(model.index(row, 0));
            // A linked copy marks a shortcut entry. It is reduced to "@" and its folder name, so
            // an entry cannot be mistaken for a source item such as home, which keeps its full
            // path.
            names << (item->getLinkedCopy() ? QStringLiteral("@") + QFileInfo(item->getName()).fileName()
                                            : item->getName());
        }
        return names;
    }

    // The expected names of the shortcut rows, in the order of shortcutLocations(). The tests rely
    // on there being six with Documents third: home is looked up at row 6 and Documents at row 2.
    static QStringList entries()
    {
        QStringList names;
        for (QStandardPaths::StandardLocation l : SourceFixture::shortcutLocations())
            names << QStringLiteral("@") + QFileInfo(SourceFixture::location(l)).fileName();
        return names;
    }

private slots:
    void initTestCase() { QVERIFY(m_fx.setUp()); }
    void cleanupTestCase() { m_fx.tearDown(); }
    void init() { m_fx.makeRoot(); }

    void volumeMountedAndUnmounted()
    {
        BackupSourceModel model;
        // The tester follows the model's signals and turns a broken row insertion or removal into
        // a test failure. Declared after the model, it is destroyed first.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_fx.attach(model);
        // Everything shown is checked; the new volume is not.
        QVERIFY(model.setData(model.index(model.rowCount() - 1, 0), 0, FileItemRole::CheckKindRole));
        // The last two rows are the volume and, before it, home. They are the root's two children,
        // so checking both is enough to make the root Checked.
        QVERIFY(model.setData(model.index(model.rowCount() - 2, 0), 0, FileItemRole::CheckKindRole));
        QCOMPARE(int(model.rootItem()->getCheckState()), int(Qt::Checked));

        // The position in this list decides where the new row goes: appended here, the volume
        // comes last.
        m_fx.mounted.append(OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, m_fx.usb2));
        model.addSourcePath(m_fx.usb2, m_fx.root.get());
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home, m_fx.usb, m_fx.usb2}));
        // The root has three children though the model shows nine rows: the shortcut entries are
        // rows of the model only, not children of the root.
        QCOMPARE(m_fx.root->childCount(), 3);
        QCOMPARE(m_fx.root->child(2)->getName(), m_fx.usb2);
        QCOMPARE(int(model.rootItem()->getCheckState()), int(Qt::PartiallyChecked));
        // A second report of the same mount adds nothing.
        model.addSourcePath(m_fx.usb2, m_fx.root.get());
        QCOMPARE(model.rowCount(), 9);

        QSignalSpy removed(&model, &BackupSourceModel::itemsRemoved);
        QSignalSpy changed(&model, &BackupSourceModel::itemsChanged);
        OrvFsItem* usb2 = itemOf(model.index(8, 0));
        m_fx.mounted.removeLast();
        model.removeSourcePath(m_fx.usb2, m_fx.root.get());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).value<OrvFsItemList>(), OrvFsItemList({usb2}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QCOMPARE(changed.at(0).at(2).toInt(), 0);
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home, m_fx.usb}));
        QCOMPARE(m_fx.root->childCount(), 2);
        // With the one unchecked child gone, the root returns to Checked with no further click.
        QCOMPARE(int(model.rootItem()->getCheckState()), int(Qt::Checked));

        // Still mounted, but excluded meanwhile: removed all the same; unknown paths do nothing.
        model.removeSourcePath(m_fx.usb, m_fx.root.get());
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home}));
        model.addSourcePath(QStringLiteral("/nowhere/at/all"), m_fx.root.get());
        model.removeSourcePath(QStringLiteral("/nowhere/at/all"), m_fx.root.get());
        model.removeSourcePath(m_fx.home + QStringLiteral("/F"), m_fx.root.get());
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home}));
    }

    // A volume whose path is a prefix of home's takes none of home's entries with it.
    void prefixVolumeLeavesHomeEntries()
    {
        // Dropping the last character gives a true string prefix: for a home of "/x/home" it is
        // "/x/hom". Matching by bare string start would then take the entries under home for
        // children of this volume.
        const QString prefix = m_fx.home.chopped(1);
        // The folder must not exist yet, because the test deletes it with all its content at the
        // end.
        QVERIFY(!QFileInfo::exists(prefix));
        QVERIFY(QDir().mkpath(prefix));
        BackupSourceModel model;
        m_fx.attach(model);
        m_fx.mounted.append(OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, prefix));
        model.addSourcePath(prefix, m_fx.root.get());
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home, m_fx.usb, prefix}));
        model.removeSourcePath(prefix, m_fx.root.get());
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home, m_fx.usb}));
        QVERIFY(QDir(prefix).removeRecursively());
    }

    void volumeLandsInMountOrder()
    {
        BackupSourceModel model;
        m_fx.attach(model);
        // Mounted before the first volume in the list: it lands between home and it.
        m_fx.mounted.insert(1, OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, m_fx.usb2));
        model.addSourcePath(m_fx.usb2, m_fx.root.get());
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home, m_fx.usb2, m_fx.usb}));
        QCOMPARE(m_fx.root->child(1)->getName(), m_fx.usb2);
        // The next build shows the owner's order.
        model.setRootItem(m_fx.root.get());
        // setRootItem() builds the rows anew from the root's children, so equal lists mean that
        // the single insertion and a full build agree.
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home, m_fx.usb2, m_fx.usb}));
    }

    void excludedVolumeIsNotAdded()
    {
        BackupSourceModel model;
        m_fx.attach(model);
        m_fx.mounted.append(OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, m_fx.usb2));
        m_fx.excludes->addExcludedPath(m_fx.usb2);
        model.addSourcePath(m_fx.usb2, m_fx.root.get());
        // Lifting the exclusion brings no row back by itself; that takes another addSourcePath()
        // call.
        m_fx.excludes->removeExcludedPath(m_fx.usb2);
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home, m_fx.usb}));
    }

    void shortcutFolderExcludedAndBack()
    {
        const QString documents = SourceFixture::location(QStandardPaths::DocumentsLocation);
        BackupSourceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_fx.attach(model);
        // The lookup gives the real folder item below home, not the shortcut row that links to it.
        OrvFsItem* real = model.findItemByPath(documents);
        QVERIFY(real);
        real->setCheckState(Qt::Checked);
        real->updateParentsCheckState();

        m_fx.excludes->addExcludedPath(documents);
        model.removeSourcePath(documents, m_fx.root.get());
        QStringList without = entries();
        without.removeAt(2);
        QCOMPARE(topLevel(model), QStringList(without + QStringList{m_fx.home, m_fx.usb}));
        // The real item outlives its entry, so its link back must be cleared or it would point to
        // a removed item.
        QVERIFY(!real->getSource());

        m_fx.excludes->removeExcludedPath(documents);
        model.addSourcePath(documents, m_fx.root.get());
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home, m_fx.usb}));
        OrvFsItem* entry = itemOf(model.index(2, 0));
        real = model.findItemByPath(documents);
        // The two items must be linked in both directions again, and the entry takes over the
        // check that the real item was given before the exclusion.
        QCOMPARE(entry->getLinkedCopy(), real);
        QCOMPARE(real->getSource(), entry);
        QCOMPARE(int(entry->getCheckState()), int(Qt::Checked));
        QCOMPARE(model.index(2, 0).data(FileItemRole::NameRole).toString(),
                 GuiUtils::getStandardLocationName(QStandardPaths::DocumentsLocation));
    }

    void homeExcludedAndBack()
    {
        BackupSourceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_fx.attach(model);
        OrvFsItem* home = m_fx.root->child(0);
        QSignalSpy removed(&model, &BackupSourceModel::itemsRemoved);

        m_fx.excludes->addExcludedPath(m_fx.home);
        model.removeSourcePath(m_fx.home, m_fx.root.get());
        QCOMPARE(topLevel(model), QStringList(QStringList{m_fx.usb}));
        QCOMPARE(removed.count(), 1);
        // One signal names home alone: the six entries that go with it are not listed.
        QCOMPARE(removed.at(0).at(0).value<OrvFsItemList>(), OrvFsItemList({home}));
        QVERIFY(model.shortcutItems().isEmpty());

        m_fx.excludes->removeExcludedPath(m_fx.home);
        model.addSourcePath(m_fx.home, m_fx.root.get());
        QCOMPARE(topLevel(model), QStringList(entries() + QStringList{m_fx.home, m_fx.usb}));
        QCOMPARE(m_fx.root->child(0)->getName(), m_fx.home);
        const QModelIndex homeIndex = model.index(6, 0);
        QCOMPARE(homeIndex.data(FileItemRole::NameRole).toString(),
                 GuiUtils::getStandardLocationName(QStandardPaths::HomeLocation));
        QCOMPARE(model.shortcutItems().size(), 7);
        // The entries must link into the new home item; links kept from the removed one would have
        // another parent.
        QCOMPARE(itemOf(model.index(0, 0))->getLinkedCopy()->getParent(), itemOf(homeIndex));
    }
};

ORV_GUI_TEST_MAIN(TestSourcePaths)

#include "tst_sourcepaths.moc"
