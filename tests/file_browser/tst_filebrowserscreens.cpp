// Both browser forms over the fixture models, pictured for review: the backup form with a
// search limited to a folder over the drop area, the restore form with files selected.

#include <QtTest>

#include "browserfixture.h"
#include "gui/filebrowser/backupsplitterview.h"
#include "gui/filebrowser/restoresplitterview.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace browser_fixture;

// The checks stop at the window being exposed and the picture being saved; how the forms look is
// not compared. Each test builds a complete form from its own models.
class TestFileBrowserScreens : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

private slots:
    void initTestCase() { installLook(m_look); }

    void cleanupTestCase() { m_look.clear(); }

    void backupForm()
    {
        // Declared before the browser and therefore destroyed after it, so the views never outlive
        // the models they show.
        Models models;
        // With no rows in the selected files model, the drop area has an empty table to cover.
        QStandardItemModel noneSelected;
        BackupSplitterView browser;
        browser.setModels(&models.path, &models.list, &models.table, &noneSelected, &models.tree);
        browser.initViews();
        browser.setComputerName(QStringLiteral("Office laptop"));
        browser.setComputerNameCheckState(Qt::PartiallyChecked);
        // The search path set next is a folder below this only volume, so the search counts as
        // limited and the information row appears in the picture.
        browser.setVolumeSource(
            [] { return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 0, 0, "/home/demo")}; });
        browser.setSearchPath(QStringLiteral("/home/demo/Documents"));
        browser.selectBrowseFolder(models.tree.index(0, 0));
        browser.resize(900, 420);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        browser.showSearchStatus(QStringLiteral("report"));
        browser.updateSearchWidgetState(3, true, false);
        QVERIFY(!gui_test::saveScreenshot(&browser, QStringLiteral("file_browser_backup")).isEmpty());
    }

    void restoreForm()
    {
        Models models;
        RestoreSplitterView browser;
        browser.setModels(&models.path, &models.list, &models.table, &models.selected, &models.tree);
        browser.initViews();
        // The form is told separately that files are selected, besides getting a filled model;
        // this call enables the menu's Restore and Delete entries.
        browser.onSelFilesEmpty(false);
        browser.setComputerName(QStringLiteral("Office laptop"));
        browser.setComputerNameCheckState(Qt::Checked);
        browser.selectBrowseFolder(models.tree.index(0, 0));
        browser.resize(900, 420);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        // An empty result means that no picture was saved, and the test fails.
        QVERIFY(!gui_test::saveScreenshot(&browser, QStringLiteral("file_browser_restore")).isEmpty());
    }
};

ORV_GUI_TEST_MAIN(TestFileBrowserScreens)
#include "tst_filebrowserscreens.moc"
