/*
 * Tests the two-column grid of backup categories, first through the model alone and then with real
 * mouse events on a table view with its delegate. Each test fills a map of categories whose files
 * hang below a common root item and hands it to the model. The model works on that map and not on
 * a copy, so the tests read the effect of a click from their own map, which has to outlive the
 * model. The root has to outlive the map in turn, because categories hold plain pointers to its
 * files.
 */
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "categoryfixture.h"
#include "gui/delegates/selectbackupgroupsdelegate.h"
#include "gui/models/modelroles.h"
#include "gui/models/selectbackupgroupsmodel.h"
#include "gui/skin/delegateiconcache.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvjobs/backupgroupsmanager.h"
#include "screenshots.h"

using namespace category_fixture;

namespace {

using Model = SelectBackupGroupsModel;

// Categories 1..7 (Others last); each listed id gets `files` checked files of 1 MiB under root.
QMap<quint8, BackupGroupData> groupsWithFiles(OrvFsItem* root, const QList<quint8>& ids, int files = 2)
{
    QMap<quint8, BackupGroupData> groups;
    for (quint8 id : ids) {
        BackupGroupData g = group(id, BackupGroupsManager::groupDisplayName(id), {});
        // The names below cover ids 1 to 6, looked up at id - 1. Id 7 would be past the end, so
        // Others gets no icon.
        if (id != BackupGroupsManager::Others)
            g.setLargeIcon(QIcon(QStringLiteral(":/groups/%1_42_42.svg")
                                     .arg(QStringList{"documents", "music", "pictures", "favorites", "videos", "emails"}
                                              .at(id - 1)))
                               .pixmap(42, 42));
        OrvFsItem* folder = addFolder(root, QStringLiteral("folder%1").arg(id));
        for (int i = 0; i < files; ++i) {
            OrvFsItem* file = addFile(folder, QStringLiteral("f%1").arg(i), 1 << 20);
            // Checked before it is added, so that the category counts it as checked from the
            // start.
            file->setCheckState(Qt::Checked);
            g.addItem(file);
        }
        // Brings the folder in line with its files, which were checked one by one.
        folder->updateCheckState();
        // The map stores a copy, so this comes after the files have been added.
        groups.insert(id, g);
    }
    return groups;
}

} // namespace

class TestSelectBackupGroups : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before every test function, so each starts with a fresh look and an empty
    // tree.
    void init()
    {
        m_look.installStandardLookWithSkin();
        m_look.install(new DelegateIconCache);
        m_root.reset(new OrvFsItem(QString(), OrvFsItem::Folder));
    }

    // Runs after each test function, also a failed one. By then the test's map, model and view are
    // gone, so nothing refers to the files any more.
    void cleanup()
    {
        m_root.reset();
        m_look.clear();
    }

    void sevenCategoriesFillThreeRows()
    {
        QMap<quint8, BackupGroupData> groups = groupsWithFiles(m_root.get(), {1, 2, 3, 4, 5, 6, 7});
        Model model;
        // Attached before the model is filled, so that it also watches the changes made by
        // setGroups() and clear().
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setGroups(groups);
        // Others is left out of the grid, which leaves six categories in 6 / 2 = 3 rows.
        QCOMPARE(model.groupsCount(), 6);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 2);
        QStringList shown;
        // Cells are filled from left to right, then downwards: Music, the second category, is at
        // row 0, column 1.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                shown << model.index(row, column).data(Model::NameRole).toString();
        QCOMPARE(shown, (QStringList{"Documents", "Music", "Pictures", "Favorites", "Videos", "Emails"}));
        const QModelIndex music = model.index(0, 1);
        // 0 stands for a fully checked category; clicksOnTheGrid() meets 1 for a partly checked
        // one.
        QCOMPARE(music.data(Model::CheckKindRole).toInt(), 0);
        // Two files of 1 MiB: 2097152 bytes.
        QCOMPARE(music.data(Model::SizeRole).toULongLong(), quint64(2) << 20);
        QCOMPARE(music.data(Model::IconRole).value<QPixmap>().size(), QSize(42, 42));
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void oddCountLeavesLastCellEmpty()
    {
        // Favorites has no files: left out with Others.
        QMap<quint8, BackupGroupData> groups = groupsWithFiles(m_root.get(), {1, 2, 3, 5, 6, 7});
        groups.insert(4, group(4, QStringLiteral("Favorites"), {}));
        Model model;
        model.setGroups(groups);
        QCOMPARE(model.groupsCount(), 5);
        // Five categories still take three rows, the last one half filled.
        QCOMPARE(model.rowCount(), 3);
        const QModelIndex empty = model.index(2, 1);
        // The spare cell has a valid index but gives no data for any role, so whoever reads it
        // must cope with an invalid QVariant.
        QVERIFY(empty.isValid());
        for (int role : {int(Model::NameRole), int(Model::CheckKindRole), int(Model::IconRole), int(Model::SizeRole)})
            QVERIFY(!empty.data(role).isValid());
        // With Favorites gone the later ones move up: Emails is fifth and lands at row 2, column
        // 0.
        QCOMPARE(model.index(2, 0).data(Model::NameRole).toString(), QStringLiteral("Emails"));
    }

    void clicksOnTheGrid()
    {
        QMap<quint8, BackupGroupData> groups = groupsWithFiles(m_root.get(), {1, 2, 3, 4, 5, 6, 7});
        // Music partly checked.
        OrvFsItem* musicFile = groups[2].getItems().first();
        // Three steps in this order: the file, the folders above it, then the category, which has
        // to be told of the change.
        musicFile->setCheckState(Qt::Unchecked);
        musicFile->updateParentsCheckState();
        groups[2].onItemCheckChanged(musicFile);

        Model model;
        SelectBackupGroupsDelegate delegate;
        delegate.applyColorScheme();
        QTableView view;
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.setMouseTracking(true);
        view.setSelectionMode(QAbstractItemView::NoSelection);
        view.setFocusPolicy(Qt::NoFocus);
        view.horizontalHeader()->hide();
        view.verticalHeader()->hide();
        view.setShowGrid(false);
        view.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // Takes the row height from the delegate, which gives the 54 pixels checked below.
        view.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        model.setGroups(groups);
        // Room for all three rows, so that every cell clicked on is visible without scrolling.
        view.resize(520, 3 * 54 + 4);
        view.show();
        // Positions and mouse events are used only once the window is really shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy changed(&model, &Model::groupSelectionChanged);

        const QModelIndex music = model.index(0, 1);
        QCOMPARE(music.data(Model::CheckKindRole).toInt(), 1);
        QCOMPARE(view.rowHeight(0), 54);
        // visualRect() is in viewport coordinates, which is why the events go to the viewport and
        // not to the view.
        const QPoint musicPos = view.visualRect(music).center();
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, musicPos);
        QCOMPARE(QModelIndex(model.pressedIndex()), music);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, musicPos);
        QCOMPARE(changed.count(), 1);
        // A click on a partly checked category checks all of it, and the change reaches the file
        // and its folder too.
        QCOMPARE(groups.value(2).getCheckState(), int(Qt::Checked));
        QCOMPARE(int(musicFile->getCheckState()), int(Qt::Checked));
        QCOMPARE(int(musicFile->getParent()->getCheckState()), int(Qt::Checked));

        // Pressed on Documents, released on Pictures: nothing changes.
        const QModelIndex documents = model.index(0, 0);
        const QModelIndex pictures = model.index(1, 0);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(documents).center());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(pictures).center());
        // Still the one signal from Music: press and release have to hit the same cell.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(groups.value(1).getCheckState(), int(Qt::Checked));
        QCOMPARE(groups.value(3).getCheckState(), int(Qt::Checked));
        // Even written by hand, a check change of a cell that is not the pressed one is ignored.
        QVERIFY(model.setData(pictures, 2, Model::CheckKindRole));
        QCOMPARE(groups.value(3).getCheckState(), int(Qt::Checked));

        // A click on a fully checked category unchecks every file of it.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(pictures).center());
        // One signal for the whole category, not one per file.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(groups.value(3).getCheckState(), int(Qt::Unchecked));
        QCOMPARE(groups.value(3).getCheckedSize(), quint64(0));

        QVERIFY(!gui_test::saveScreenshot(&view, QStringLiteral("backup_categories_grid")).isEmpty());
    }

private:
    gui_test::GuiTestLook m_look;
    // Owns every file and folder the categories point to.
    std::unique_ptr<OrvFsItem> m_root;
};

ORV_GUI_TEST_MAIN(TestSelectBackupGroups)
#include "tst_selectbackupgroups.moc"
