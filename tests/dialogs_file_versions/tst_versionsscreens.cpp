#include <QSignalSpy>

#include "gui/dialogs/fileversions/dlgdeletemultiplefiles.h"
#include "gui/dialogs/fileversions/dlgdeletemultiplefilescontent.h"
#include "gui/dialogs/fileversions/dlgpreviousversions.h"
#include "gui/dialogs/fileversions/fileversionstreeview.h"
#include "gui/models/fileversionstreemodel.h"
#include "gui/skin/delegateiconcache.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "versionsfixture.h"

using namespace gui_test;
using namespace versions_test;

// The delete confirmation with one file opened and the versions list, under the default skin,
// saved for review (never compared).
class TestVersionsScreens : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLookWithSkin();
        m_look.install(new DelegateIconCache);
    }
    void cleanup() { m_look.clear(); }

    void deleteMultipleFiles();
    void previousVersions();

private:
    GuiTestLook m_look;
};

void TestVersionsScreens::deleteMultipleFiles()
{
    FakeRunner runner;
    QList<FileVersionsTreeData*> files{makeFile(QStringLiteral(":home:/Documents/report.docx"), 3, 3 * 1048576),
                                       makeFile(QStringLiteral(":home:/Pictures/holiday.jpg"), 1, 2400000),
                                       makeFile(QStringLiteral(":home:/notes.txt"), 2, 5120)};
    DlgDeleteMultipleFiles dialog(files, QStringLiteral("device-1"));
    FileVersionsTreeView* tree = dialog.deleteContent()->treeView();
    tree->fileModel()->setVersionsRunner(&runner, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QModelIndex file = tree->fileModel()->index(0, 0);
    tree->expand(file);
    QVERIFY(QTest::qWaitFor([&] { return runner.units.size() == 1; }, 5000));
    QSignalSpy done(tree->fileModel(), &FileVersionsTreeModel::processingDone);
    runner.answer(0, 0, makeVersions({1048576, 1048576, 1048576}), QPersistentModelIndex(file));
    QVERIFY(done.wait(5000));
    // One version unchecked, so the file shows its partly checked box.
    const QRect version = tree->visualRect(tree->fileModel()->index(1, 0, file));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, version.center());
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("dlg_delete_multiple_files")).isEmpty());
    dialog.hide();
    qDeleteAll(files);
}

void TestVersionsScreens::previousVersions()
{
    DlgPreviousVersions dialog(false);
    dialog.setFileName(QStringLiteral("report.docx"));
    dialog.setVersions(makeVersions({1048576, 1050000, 1100000, 998000}), 1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("dlg_previous_versions")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestVersionsScreens)
#include "tst_versionsscreens.moc"
