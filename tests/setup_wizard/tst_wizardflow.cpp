// The setup wizard's view offscreen: the forward and back tables with the account's space, the
// scan poll over a scripted scanner, and the what-to-back-up page over fixture results (the
// category grid, the space bar, "Next", the detailed view's side panel and its tree changes).

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "../backup_categories/categoryfixture.h"
#include "account/useraccount.h"
#include "filesystem/orvscanner.h"
#include "gui/dialogs/space/availablespacewidget.h"
#include "gui/dialogs/space/orvnotenoughspacebackup.h"
#include "gui/dialogs/space/requiredspacewidget.h"
#include "gui/filebrowser/backupsplitterwithheader.h"
#include "gui/language/languagemanager.h"
#include "gui/models/backupsourcemodel.h"
#include "gui/models/selecteditemsmodel.h"
#include "gui/models/selectbackupgroupsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/wizards/setup/pagenotenoughspacebackup.h"
#include "gui/wizards/setup/pagestartprotecting.h"
#include "gui/wizards/setup/pagewhatdoyouwanttobackup.h"
#include "gui/wizards/viewinitialwizard.h"
#include "gui/wizards/wizardinitial.h"
#include "guitestapp.h"
#include "dialogdriver.h"
#include "guitestlook.h"
#include "orvdeskcoretestaccess.h"
#include "orvjobs/orvscannerresults.h"
#include "filesystem/backupgroupselectionchanger.h"
#include "selection/backupgroupselecteditemsgetter.h"
#include "screenshots.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"

using category_fixture::addFile;
using category_fixture::addFolder;
using category_fixture::group;

namespace {

// A scan whose percentage and results the test sets; no thread.
class ScriptedScanner : public OrvScanner
{
public:
    // The groups are ignored and no work starts. The running flag alone makes the view see a scan
    // in progress, until finish() or the test itself lowers it.
    void startScan(const QMap<quint8, BackupGroupData>&) override { setRunningFlag(true); }
    // The path is fixed and the percentage is whatever the test last set, so 100 % can be reported
    // while there are still no results to take.
    void getProgress(QString& path, double& percent) const override
    {
        path = QStringLiteral("/home/scan");
        percent = m_percent;
    }
    // Hands out an offer once: the swap leaves offered null, so the next call returns null until
    // the test offers something again. Calls that return null count in takes too, which lets a
    // test tell that the poll has come round.
    QSharedPointer<OrvScannerResults> takeResults() override
    {
        ++takes;
        QSharedPointer<OrvScannerResults> taken;
        taken.swap(offered);
        return taken;
    }
    // Lowers the flag, completes the percentage and offers the results without returning to the
    // event loop in between, so the view's timer cannot fire on a half-finished state.
    void finish(const QSharedPointer<OrvScannerResults>& results)
    {
        setRunningFlag(false);
        m_percent = 100.0;
        offered = results;
    }
    double m_percent = 0.0;
    QSharedPointer<OrvScannerResults> offered;
    int takes = 0;
};

// The setup view with just its scanner replaced: when it asks for one it gets a ScriptedScanner,
// which the test then steers through last. The view lets go of its scanner when the wizard hides,
// so last is for use while that scan is still kept. created grows over the whole run and is not
// reset, so tests compare it with a value taken earlier.
class ScriptedView : public ViewInitialWizard
{
public:
    using ViewInitialWizard::ViewInitialWizard;
    ScriptedScanner* last = nullptr;
    int created = 0;

protected:
    OrvScanner* createScanner() override
    {
        ++created;
        last = new ScriptedScanner;
        return last;
    }
};

// The key of the map and the id inside each group have to agree, since tests look categories up by
// key, as in groups().value(3) for Pictures. No fixture holds an mkv file, so Videos stays empty
// and is not listed: four groups here give three in the grid.
QMap<quint8, BackupGroupData> fixtureGroups()
{
    QMap<quint8, BackupGroupData> groups;
    groups.insert(1, group(1, QStringLiteral("Documents"), {QStringLiteral("docx")}));
    groups.insert(2, group(2, QStringLiteral("Music"), {QStringLiteral("mp3")}));
    groups.insert(3, group(3, QStringLiteral("Pictures"), {QStringLiteral("jpg")}));
    groups.insert(5, group(5, QStringLiteral("Videos"), {QStringLiteral("mkv")}));
    return groups;
}

// Docs/a.docx 100, Docs/deep/b.docx 200, Docs/deep/deeper/c.docx 300, Pics/p.jpg 40, s.mp3 5,
// x.xyz 7 (Others): three categories listed, 645 bytes checked.
QSharedPointer<OrvScannerResults> fixtureResults(OrvFsItem** docsFolder = nullptr)
{
    // Documents has 100 + 200 + 300 = 600 bytes, Pictures 40 and Music 5, together 645 in five
    // files. The 7 bytes of x.xyz are in neither number. Tests below use both totals, so a change
    // to a file here has to be carried into them.
    auto results = QSharedPointer<OrvScannerResults>::create(fixtureGroups());
    auto* home = new OrvFsItem(QStringLiteral("/home/u/"), OrvFsItem::Folder);
    home->setPopulationState(OrvFsItem::Populated);
    results->appendToRoot(home);
    OrvFsItem* docs = addFolder(home, QStringLiteral("Docs"));
    OrvFsItem* deep = addFolder(docs, QStringLiteral("deep"));
    OrvFsItem* deeper = addFolder(deep, QStringLiteral("deeper"));
    OrvFsItem* pics = addFolder(home, QStringLiteral("Pics"));
    for (OrvFsItem* file : {addFile(docs, QStringLiteral("a.docx"), 100), addFile(deep, QStringLiteral("b.docx"), 200),
                            addFile(deeper, QStringLiteral("c.docx"), 300), addFile(pics, QStringLiteral("p.jpg"), 40),
                            addFile(home, QStringLiteral("s.mp3"), 5), addFile(home, QStringLiteral("x.xyz"), 7)}) {
        // Each file is first entered in the results and then passes its check state up through its
        // folders, so the folders agree with their files once the loop is over.
        results->addItem(file);
        file->updateParentsCheckState();
    }
    if (docsFolder)
        *docsFolder = docs;
    return results;
}

// /home/u/Docs with 20000 files of 10 bytes (.docx), all checked: enough that the category
// threads are still at work when the page returns.
QSharedPointer<OrvScannerResults> manyFilesResults(OrvFsItemList& files, OrvFsItem** homeFolder = nullptr)
{
    // The checked size is 20000 * 10 = 200000 bytes, all in Documents. The files are also
    // collected in the caller's list, so that a test can change them in bulk without walking the
    // tree.
    auto results = QSharedPointer<OrvScannerResults>::create(fixtureGroups());
    auto* home = new OrvFsItem(QStringLiteral("/home/u/"), OrvFsItem::Folder);
    home->setPopulationState(OrvFsItem::Populated);
    results->appendToRoot(home);
    OrvFsItem* docs = addFolder(home, QStringLiteral("Docs"));
    for (int i = 0; i < 20000; ++i) {
        OrvFsItem* file = addFile(docs, QStringLiteral("f%1.docx").arg(i), 10);
        results->addItem(file);
        files.append(file);
    }
    // The folders are brought up to date once, after the loop; doing it per file as in
    // fixtureResults() would repeat the walk 20000 times. Docs goes before home, because a
    // folder's state follows from those of its children.
    docs->updateCheckState();
    home->updateCheckState();
    if (homeFolder)
        *homeFolder = home;
    return results;
}

// Only Others: nothing to list.
QSharedPointer<OrvScannerResults> othersOnly()
{
    // The ending of junk.bin belongs to none of the four groups, so these results hold a file and
    // still give the grid no row.
    auto results = QSharedPointer<OrvScannerResults>::create(fixtureGroups());
    auto* home = new OrvFsItem(QStringLiteral("/home/u/"), OrvFsItem::Folder);
    results->appendToRoot(home);
    results->addItem(addFile(home, QStringLiteral("junk.bin"), 9));
    return results;
}

} // namespace

// Runs its tests on one wizard and one view, made in initTestCase() and kept to the end. What
// separates the tests is init(), which QtTest calls before each test and each data row: it hides
// the wizard, whereby the view drops its scanner and results, and puts back the account's space
// and the start choice. A test that changes anything else in the wizard or view has to leave it
// fit for the next one.
class TestWizardFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void flowTables_data();
    void flowTables();
    void scanPollWaitsForResults();
    void scanKeptWhileOpenDiscardedOnHide();
    void freeSpace_data();
    void freeSpace();

    void categoryGrid();
    void nothingFound();
    void unTickingEveryCategory();
    void removedFolderLeavesItsCategories();
    void sidePanelClosedElsewhere();
    void workersPauseThePanelTree();
    void itemsOfAStoppedRetrievalIgnored();
    void addedFolderJoinsNoCategory();
    void checkDuringSelectionChangeCounted();

private:
    void setSpace(quint64 total, quint64 used);
    void setOption(int option);
    // The view on page 129 over these results, through the scan page.
    void reach129(const QSharedPointer<OrvScannerResults>& results);
    PageWhatDoYouWantToBackup* page129() const;

    gui_test::GuiTestLook m_look;
    UserAccount* m_account = nullptr;
    WizardInitial* m_wizard = nullptr;
    ScriptedView* m_view = nullptr;
};

// The view that initialize() gives the wizard is checked first, and the scripted one takes its
// place only afterwards. The look, the settings and the account are installed before the wizard is
// built.
void TestWizardFlow::initTestCase()
{
    m_look.installStandardLookWithSkin();
    auto* settings = m_look.install(new SettingsManager);
    m_account = m_look.install(new UserAccount(nullptr, settings, nullptr));
    m_wizard = new WizardInitial;
    OrvDeskCoreTestAccess::slotOf<WizardInitial>() = m_wizard;
    m_wizard->initialize();
    QVERIFY(qobject_cast<ViewInitialWizard*>(m_wizard->view()));
    // Its ten pages in the flow's order of creation; 121 is the default.
    QCOMPARE(m_wizard->view()->defaultPageId(), int(PageId::CreateAccount));
    // The ids are sorted because the comparison is about which pages exist, not about the order in
    // which pageIds() returns them.
    QList<int> ids = m_wizard->view()->pageIds();
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<int>{121, 122, 123, 124, 125, 126, 127, 128, 129, 130}));
    m_view = new ScriptedView(m_wizard);
    m_wizard->setView(m_view);
}

// The core's slot is emptied before the wizard is deleted, so the core is not left with a pointer
// to a freed object. m_look is cleared last, so the account and the settings installed in it
// outlive the wizard.
void TestWizardFlow::cleanupTestCase()
{
    m_wizard->hide();
    OrvDeskCoreTestAccess::slotOf<WizardInitial>() = nullptr;
    delete m_wizard;
    m_look.clear();
}

// 10000 less 1000 leaves 9000 bytes free, ample for the 645 of fixtureResults() but not for the
// 200000 of manyFilesResults(). The start choice is reset because flowTables() changes it, and
// reach129() depends on the automatic one.
void TestWizardFlow::init()
{
    setSpace(10000, 1000);
    m_wizard->hide();
    setOption(PageStartProtecting::AutomaticBackup);
}

// Feeds the account through its own slot, as if the server had answered: setSpace(10000, 1000)
// passes {"total":10000,"used":1000}. The slot is found by name at run time, so renaming it or
// changing its argument types still compiles, and then shows up here as invokeMethod() returning
// false.
void TestWizardFlow::setSpace(quint64 total, quint64 used)
{
    QVERIFY(QMetaObject::invokeMethod(m_account, "onUserSpaceUpdate", Q_ARG(uint, 0u),
                                      Q_ARG(QString, QStringLiteral("{\"total\":%1,\"used\":%2}").arg(total).arg(used))));
    QCOMPARE(m_account->getTotalSpace(), total);
}

// The option number is the index into names, so the order of the buttons here has to match the
// values selectedOption() returns: 0 automatic, 1 custom, 2 restore. The comparison at the end
// catches a mismatch.
void TestWizardFlow::setOption(int option)
{
    static const char* const names[] = {"m_rbAutomaticBackup", "m_rbCustomBackup", "m_rbRestore"};
    gui_test::namedChild<QRadioButton>(*m_view->page(PageId::StartProtecting), names[option])->setChecked(true);
    QCOMPARE(static_cast<PageStartProtecting*>(m_view->page(PageId::StartProtecting))->selectedOption(), option);
}

PageWhatDoYouWantToBackup* TestWizardFlow::page129() const
{
    return static_cast<PageWhatDoYouWantToBackup*>(m_view->page(PageId::WhatDoYouWantToBackup));
}

// Needs the automatic choice and no finished scan: with results already kept, the page after 128
// would be 129 and the first comparison would fail. Leaving 128 starts the scan, finish() makes
// its results available, and the view's own poll then moves on to 129. That takes up to one timer
// interval, hence the waiting comparison.
void TestWizardFlow::reach129(const QSharedPointer<OrvScannerResults>& results)
{
    m_wizard->showPage(PageId::StartProtecting);
    QCOMPARE(m_view->nextPageId(), int(PageId::ScanningFiles));
    emit m_view->page(PageId::StartProtecting)->navigateToNextPage();
    QCOMPARE(m_wizard->currentPage(), int(PageId::ScanningFiles));
    QVERIFY(m_view->last);
    m_view->last->finish(results);
    QTRY_COMPARE(m_wizard->currentPage(), int(PageId::WhatDoYouWantToBackup));
}

void TestWizardFlow::flowTables_data()
{
    // A 0 in next or prev means that there is no page in that direction. The page's signal then
    // closes the wizard instead of changing the page.
    QTest::addColumn<int>("pageId");
    QTest::addColumn<int>("option");
    // 0 no scanner, 1 scanning, 2 finished with results.
    QTest::addColumn<int>("scan");
    QTest::addColumn<quint64>("used");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("prev");
    QTest::newRow("121") << 121 << 0 << 0 << quint64(0) << 123 << 122;
    QTest::newRow("122") << 122 << 0 << 0 << quint64(0) << 123 << 121;
    QTest::newRow("123") << 123 << 0 << 0 << quint64(0) << 124 << 122;
    QTest::newRow("124") << 124 << 0 << 0 << quint64(0) << 128 << 0;
    // Page 125 names 129 as its successor even while the scan is running. Waiting for results is
    // the business of the poll, not of this table.
    QTest::newRow("125") << 125 << 0 << 1 << quint64(0) << 129 << 0;
    QTest::newRow("126") << 126 << 0 << 0 << quint64(0) << 0 << 0;
    QTest::newRow("127") << 127 << 0 << 2 << quint64(0) << 130 << 129;
    QTest::newRow("128 automatic, no scan yet") << 128 << 0 << 0 << quint64(0) << 125 << 0;
    QTest::newRow("128 automatic, scanning") << 128 << 0 << 1 << quint64(0) << 125 << 0;
    QTest::newRow("128 automatic, scanned") << 128 << 0 << 2 << quint64(0) << 129 << 0;
    QTest::newRow("128 custom") << 128 << 1 << 0 << quint64(0) << 0 << 0;
    QTest::newRow("128 restore") << 128 << 2 << 0 << quint64(0) << 0 << 0;
    QTest::newRow("129 fits") << 129 << 0 << 2 << quint64(0) << 130 << 124;
    // 10000 less 9500 leaves 500 bytes, fewer than the 645 selected, so "Next" leads to the page
    // about missing space. The row above has all 10000 free.
    QTest::newRow("129 too large") << 129 << 0 << 2 << quint64(9500) << 127 << 124;
    QTest::newRow("130") << 130 << 0 << 2 << quint64(0) << 0 << 0;
}

// Brings the scan into the row's state, compares both table entries, and then emits the page's two
// signals to see that the wizard really goes there. The space is set before the scan, since the
// result of page 129 depends on it.
void TestWizardFlow::flowTables()
{
    QFETCH(int, pageId);
    QFETCH(int, option);
    QFETCH(int, scan);
    QFETCH(quint64, used);
    QFETCH(int, next);
    QFETCH(int, prev);
    setSpace(10000, used);
    if (scan >= 1) {
        if (scan == 2)
            reach129(fixtureResults());
        else {
            // Showing page 125 is enough to start a scan. The scripted scanner stays in the
            // running state, because nobody calls finish() on it.
            m_wizard->showPage(PageId::ScanningFiles);
            QVERIFY(m_view->scanner() && m_view->scanner()->runningFlag());
        }
    }
    // The option is set after the scan and not before, because reach129() gets to page 129 only
    // through the automatic choice.
    setOption(option);
    m_wizard->showPage(pageId);
    QCOMPARE(m_view->nextPageId(), next);
    QCOMPARE(m_view->prevPageId(), prev);

    // The signal goes where the table says. Closing on 121 to 124 quits the application, which
    // the test process does not do.
    const bool closesTheApp = next == 0 && pageId <= PageId::NameYourPc;
    if (!closesTheApp) {
        // A new scanner is expected only when the step leads to 125 and none existed. "128
        // automatic, no scan yet" adds one; "128 automatic, scanning" also goes to 125 but keeps
        // the scanner it has.
        const int scannersBefore = m_view->created;
        emit m_view->page(pageId)->navigateToNextPage();
        if (next == 0)
            QVERIFY(!m_wizard->isVisible());
        else
            QCOMPARE(m_wizard->currentPage(), next);
        // 125 is scanned once per opening.
        QCOMPARE(m_view->created, scannersBefore + (next == PageId::ScanningFiles && scan == 0 ? 1 : 0));
    }
    // Page 124 is left out here: it has no page before it, and closing on it would quit. From 125
    // on, a missing page just hides the wizard. The page is shown again because the forward step
    // has left it.
    if (prev != 0 || pageId > PageId::NameYourPc) {
        m_wizard->showPage(pageId);
        emit m_view->page(pageId)->navigateToPrevPage();
        if (prev == 0)
            QVERIFY(!m_wizard->isVisible());
        else
            QCOMPARE(m_wizard->currentPage(), prev);
    }
}

// Separates the two things a finished scan consists of, the percentage and the results, and checks
// that the wizard moves on only when the results can be taken.
void TestWizardFlow::scanPollWaitsForResults()
{
    m_wizard->showPage(PageId::StartProtecting);
    emit m_view->page(PageId::StartProtecting)->navigateToNextPage();
    QCOMPARE(m_wizard->currentPage(), int(PageId::ScanningFiles));
    ScriptedScanner* scanner = m_view->last;
    QVERIFY(scanner && m_view->scanTimer().isActive());
    QCOMPARE(m_view->scanTimer().interval(), 400);

    // 100 % read before the results are handed out: the poll stays.
    scanner->m_percent = 100.0;
    // Two calls mean that the poll has asked, got null and asked again. With an interval of 400
    // ms, a check made right after setting the percentage would pass before the poll had run at
    // all.
    QTRY_VERIFY(scanner->takes >= 2);
    QCOMPARE(m_wizard->currentPage(), int(PageId::ScanningFiles));
    QVERIFY(m_view->scanTimer().isActive());
    QVERIFY(!m_view->scanResults());
    QCOMPARE(m_wizard->getNumberOfSelectedFiles(), 0);
    QVERIFY(m_wizard->getUsedSpace().isEmpty());

    // finish() is not needed, as the percentage is at 100 already; the flag and the results are
    // what is still missing.
    scanner->setRunningFlag(false);
    scanner->offered = fixtureResults();
    QTRY_COMPARE(m_wizard->currentPage(), int(PageId::WhatDoYouWantToBackup));
    QVERIFY(!m_view->scanTimer().isActive());
    QVERIFY(m_view->scanResults());
    // Five files and 645 bytes: x.xyz is in neither figure. The wizard and the page have to report
    // the same selection.
    QCOMPARE(m_wizard->getNumberOfSelectedFiles(), 5);
    QCOMPARE(m_wizard->getUsedSpace(), OrvDeskCore::instance()->getLanguageManager()->sizeToString(645, false));
    QCOMPARE(page129()->selectedSize(), quint64(645));
}

// The results belong to one opening of the wizard. Moving between pages keeps them, while hiding
// drops the scanner, the results and the page's categories together.
void TestWizardFlow::scanKeptWhileOpenDiscardedOnHide()
{
    reach129(fixtureResults());
    // created counts the scanners of earlier tests too, so only the difference from here on says
    // anything.
    const int scans = m_view->created;
    // Back to the device name, forward through the start choice: the same results, no scan.
    emit page129()->navigateToPrevPage();
    QCOMPARE(m_wizard->currentPage(), int(PageId::NameYourPc));
    m_wizard->switchToPage(PageId::StartProtecting);
    emit m_view->page(PageId::StartProtecting)->navigateToNextPage();
    QCOMPARE(m_wizard->currentPage(), int(PageId::WhatDoYouWantToBackup));
    QCOMPARE(m_view->created, scans);
    QCOMPARE(page129()->groupsModel()->groupsCount(), 3);

    // Hidden and opened again: a new scan.
    m_wizard->hide();
    // The page is emptied along with the view, so that it does not keep categories of results the
    // view no longer holds.
    QVERIFY(!m_view->scanner());
    QVERIFY(!m_view->scanResults());
    QCOMPARE(page129()->groupsModel()->groupsCount(), 0);
    m_wizard->showPage(PageId::StartProtecting);
    emit m_view->page(PageId::StartProtecting)->navigateToNextPage();
    QCOMPARE(m_wizard->currentPage(), int(PageId::ScanningFiles));
    QCOMPARE(m_view->created, scans + 1);
}

void TestWizardFlow::freeSpace_data()
{
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("used");
    QTest::addColumn<int>("next");
    QTest::addColumn<quint64>("shownFree");
    // The fixture selects 645 bytes.
    QTest::newRow("fits") << quint64(10000) << quint64(0) << 130 << quint64(10000);
    // 1645 less 1000 leaves exactly the 645 bytes selected, and that still fits. One byte less in
    // the next row gives 644 and leads to page 127, which fixes the comparison at its boundary.
    QTest::newRow("equal sizes") << quint64(1645) << quint64(1000) << 130 << quint64(645);
    QTest::newRow("one byte more") << quint64(1644) << quint64(1000) << 127 << quint64(644);
    QTest::newRow("used reaches total") << quint64(1000) << quint64(1000) << 127 << quint64(0);
    // The free space stops at 0. The sizes are unsigned, so a plain 1000 - 5000 would wrap round
    // to a huge number and the selection would seem to fit.
    QTest::newRow("used beyond total") << quint64(1000) << quint64(5000) << 127 << quint64(0);
}

// Clicks the real button instead of emitting the page's signal, so the button's own connection is
// covered too. Where the space is short, the next page has to show the same two numbers the
// decision was made on.
void TestWizardFlow::freeSpace()
{
    QFETCH(quint64, total);
    QFETCH(quint64, used);
    QFETCH(int, next);
    QFETCH(quint64, shownFree);
    setSpace(total, used);
    reach129(fixtureResults());
    QCOMPARE(PageWhatDoYouWantToBackup::accountFreeSpace(), shownFree);
    QTest::mouseClick(gui_test::namedChild<QPushButton>(*page129(), "m_btnNext"), Qt::LeftButton);
    QCOMPARE(m_wizard->currentPage(), next);
    if (next == PageId::NotEnoughSpaceBackup) {
        const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
        RequiredSpaceWidget* sizes = static_cast<PageNotEnoughSpaceBackup*>(m_view->page(127))->panel()->requiredSpaceWidget();
        // sizeToString() has two forms, chosen by its second argument. Either is accepted, so the
        // test depends on the size shown and not on the form the label uses.
        const auto shows = [language](const QLabel* label, quint64 bytes) {
            return label->text() == language->sizeToString(bytes, false) || label->text() == language->sizeToString(bytes, true);
        };
        QVERIFY2(shows(sizes->availableSpaceSizeLabel(), shownFree), qPrintable(sizes->availableSpaceSizeLabel()->text()));
        QVERIFY2(shows(sizes->requiredSpaceSizeLabel(), 645), qPrintable(sizes->requiredSpaceSizeLabel()->text()));
        emit m_view->page(127)->navigateToPrevPage();
        QCOMPARE(m_wizard->currentPage(), int(PageId::WhatDoYouWantToBackup));
    }
}

void TestWizardFlow::categoryGrid()
{
    reach129(fixtureResults());
    PageWhatDoYouWantToBackup* page = page129();
    SelectBackupGroupsModel* model = page->groupsModel();
    // Documents, Music, Pictures (never Others): the last row's second cell stays empty.
    QCOMPARE(page->getBackupGroupsSize(), 3);
    // The grid has two columns, so three categories need two rows: Documents and Music in the
    // first, Pictures and an empty cell in the second.
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 0).data(SelectBackupGroupsModel::NameRole).toString(), QStringLiteral("Documents"));
    QCOMPARE(model->index(1, 0).data(SelectBackupGroupsModel::NameRole).toString(), QStringLiteral("Pictures"));
    QVERIFY(model->index(1, 1).data(SelectBackupGroupsModel::NameRole).toString().isEmpty());
    QVERIFY(gui_test::namedChild<QPushButton>(*page, "m_btnNext")->isEnabled());
    QCOMPARE(page->getTotalUsedSpaceVar().toULongLong(), 645ull);
    QCOMPARE(gui_test::namedChild<AvailableSpaceWidget>(*page, "m_wAvailableSpace")->state(), int(AvailableSpaceWidget::Fits));
    // The first collection for the tree comes without an overlay.
    QVERIFY(!page->pageLoadingScreen()->isVisible());
    // The collection runs in a thread after the page is already shown. The overlay is checked on
    // both sides of the wait, since the end of the collection must not bring it up either.
    QTRY_VERIFY(!page->itemsGetter()->isRetrieving());
    QVERIFY(!page->pageLoadingScreen()->isVisible());
    gui_test::saveScreenshot(m_wizard, QStringLiteral("setup_wizard_what_to_backup"));
}

void TestWizardFlow::nothingFound()
{
    reach129(othersOnly());
    PageWhatDoYouWantToBackup* page = page129();
    QCOMPARE(page->groupsModel()->rowCount(), 0);
    QVERIFY(!gui_test::namedChild<QPushButton>(*page, "m_btnNext")->isEnabled());

    // Results that never came: the same, and no job on the way out.
    page->setScannerResults(fixtureResults());
    // The page is filled first, so that the null results below have rows, a size and an enabled
    // button to take away.
    QVERIFY(gui_test::namedChild<QPushButton>(*page, "m_btnNext")->isEnabled());
    QVERIFY(!page->setScannerResults(nullptr));
    QCOMPARE(page->groupsModel()->rowCount(), 0);
    QCOMPARE(page->selectedSize(), quint64(0));
    QVERIFY(!gui_test::namedChild<QPushButton>(*page, "m_btnNext")->isEnabled());
}

void TestWizardFlow::unTickingEveryCategory()
{
    reach129(fixtureResults());
    PageWhatDoYouWantToBackup* page = page129();
    auto* table = gui_test::namedChild<QTableView>(*page, "m_groupsTableView");
    QTRY_VERIFY(!page->itemsGetter()->isRetrieving());
    QSignalSpy ticks(page->groupsModel(), &SelectBackupGroupsModel::groupSelectionChanged);
    // Plain model indexes hold only until the model changes its layout, so this list relies on a
    // tick leaving the rows where they are.
    const QList<QModelIndex> cells{page->groupsModel()->index(0, 0), page->groupsModel()->index(0, 1),
                                   page->groupsModel()->index(1, 0)};
    for (const QModelIndex& cell : cells) {
        // A tick can bring up the overlay for a new collection, so the next click waits until the
        // one before has been dealt with.
        QTRY_VERIFY(!page->pageLoadingScreen()->isVisible());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
    }
    QCOMPARE(ticks.count(), 3);
    QCOMPARE(page->selectedSize(), quint64(0));
    QVERIFY(!gui_test::namedChild<QPushButton>(*page, "m_btnNext")->isEnabled());
    QTRY_VERIFY(!page->pageLoadingScreen()->isVisible());

    // One back on: "Next" again, with its size.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cells.at(1)).center());
    // The cell clicked is Music, whose one file s.mp3 has 5 bytes. Documents and Pictures stay
    // off.
    QCOMPARE(page->selectedSize(), quint64(5));
    QVERIFY(gui_test::namedChild<QPushButton>(*page, "m_btnNext")->isEnabled());
}

// Removes Docs with everything below it by naming the folder alone. The documents lie at three
// depths, so the test fails if only the direct children leave the category.
void TestWizardFlow::removedFolderLeavesItsCategories()
{
    OrvFsItem* docs = nullptr;
    const QSharedPointer<OrvScannerResults> results = fixtureResults(&docs);
    reach129(results);
    PageWhatDoYouWantToBackup* page = page129();
    QTRY_VERIFY(!page->itemsGetter()->isRetrieving());
    AddMoreFilesWidget* panel = page->addMoreFilesWidget();
    QVERIFY(panel);
    // In two batches: the grid is rebuilt and the overlay goes only after the last one.
    emit panel->itemsChanged(OrvScannerResults::ItemRemoved, OrvFsItemList{docs}, 1);
    QVERIFY(page->pageLoadingScreen()->isVisible());
    QCOMPARE(page->groupsModel()->groupsCount(), 3);
    // The last argument counts what is still to come. This batch is empty, yet its 0 is what ends
    // the change: the count decides, not the content.
    emit panel->itemsChanged(OrvScannerResults::ItemRemoved, OrvFsItemList{}, 0);
    QVERIFY(!page->pageLoadingScreen()->isVisible());
    // All three documents, however deep, left their category: Music and Pictures remain.
    QCOMPARE(results->groups().value(1).getItems().size(), 0);
    QCOMPARE(page->groupsModel()->groupsCount(), 2);
    // 645 less the 600 bytes of the three documents leaves 40 + 5 = 45.
    QCOMPARE(results->getCheckedSize(), quint64(45));
}

// The "detailed" button is checked exactly while the panel is open, also when something other than
// the button closes it: the wizard's hideInfoContainer() or a change of page.
void TestWizardFlow::sidePanelClosedElsewhere()
{
    reach129(fixtureResults());
    PageWhatDoYouWantToBackup* page = page129();
    auto* detailed = gui_test::namedChild<QPushButton>(*page, "m_btnAddMoreFiles");
    QTest::mouseClick(detailed, Qt::LeftButton);
    QVERIFY(detailed->isChecked());
    QTRY_VERIFY(m_wizard->infoContainer()->isVisible());
    QCOMPARE(m_wizard->infoContainer()->contentWidget(), page->addMoreFilesWidget());
    // A check change in the tree runs the selection changer under both overlays.
    QTRY_VERIFY(!page->itemsGetter()->isRetrieving());
    OrvFsItem* file = page->addMoreFilesWidget()->rootItem()->getChildren().first()->getChildren().first();
    // The item gets its new state first and the signal follows, because the signal only reports a
    // change already made in the tree.
    file->setCheckState(Qt::Unchecked);
    emit page->addMoreFilesWidget()->itemSelectionChanged(file);
    // The changer may be through before this line is reached, so a missing overlay is accepted
    // once it has stopped. The same kind of either-or check is used for the threads in the tests
    // below.
    QVERIFY(page->pageLoadingScreen()->isVisible() || !page->selectionChanger()->isRunning());
    QTRY_VERIFY(!page->pageLoadingScreen()->isVisible());
    QVERIFY(!page->panelLoadingScreen()->isVisible());

    m_wizard->hideInfoContainer();
    QVERIFY(!detailed->isChecked());
    // Leaving the page with the panel open closes it.
    QTest::mouseClick(detailed, Qt::LeftButton);
    QTRY_VERIFY(m_wizard->infoContainer()->isVisible());
    m_wizard->switchToPage(PageId::NameYourPc);
    QVERIFY(!m_wizard->infoContainer()->isVisible());
    QVERIFY(!detailed->isChecked());
}

// The category threads read the scan tree without a lock: while either runs, the panel's tree
// applies no listing (a refresh of a watched folder would add or delete its items under them).
void TestWizardFlow::workersPauseThePanelTree()
{
    OrvFsItemList files;
    const QSharedPointer<OrvScannerResults> results = manyFilesResults(files);
    reach129(results);
    PageWhatDoYouWantToBackup* page = page129();
    BackupSourceModel* tree = page->addMoreFilesWidget()->browser()->sourceModel();
    // Two separate waits: the thread's flag falls first, and the tree is released later, when the
    // items have reached the page.
    QTRY_VERIFY(!page->itemsGetter()->isRetrieving());
    QTRY_VERIFY(!tree->recordsPaused());

    // Called directly, this starts a new collection without changing a tick, so the selection is
    // the same as before.
    page->onGroupSelectionChanged();
    QVERIFY(tree->recordsPaused() || !page->itemsGetter()->isRetrieving());
    QTRY_VERIFY(!page->itemsGetter()->isRetrieving());
    QTRY_VERIFY(!tree->recordsPaused());

    // The states are written while no thread is reading the tree, which the waits above ensure.
    // One signal then reports all 20000 files, so the changer has a single long run.
    for (OrvFsItem* file : qAsConst(files))
        file->setCheckState(Qt::Unchecked);
    emit page->addMoreFilesWidget()->itemsSelectionChanged(files);
    QVERIFY(tree->recordsPaused() || !page->selectionChanger()->isBusy());
    QTRY_VERIFY(!page->selectionChanger()->isBusy());
    QTRY_VERIFY(!tree->recordsPaused());
    QTRY_COMPARE(results->getCheckedSize(), quint64(0));
}

// A retrieval that had sent its items when the wizard discarded its scan: they are of the freed
// tree and must not reach the detailed view.
void TestWizardFlow::itemsOfAStoppedRetrievalIgnored()
{
    reach129(fixtureResults());
    PageWhatDoYouWantToBackup* page = page129();
    QTRY_VERIFY(!page->itemsGetter()->isRetrieving());
    SelectedItemsModel* selected = page->addMoreFilesWidget()->browser()->selectedItemsModel();
    // Rows have to be there first. Otherwise the zero after deactivate() would prove nothing.
    QTRY_VERIFY(selected->rowCount() > 0);

    page->onGroupSelectionChanged();
    // The thread ends with its items queued for the page; the wizard hides before they arrive.
    QVERIFY(page->itemsGetter()->wait(5000));
    m_view->deactivate();
    QCOMPARE(selected->rowCount(), 0);
    // Delivers what is still queued. The count has to stay at 0, and the tree must not remain
    // paused although the items it was waiting for were ignored.
    QCoreApplication::processEvents();
    QCOMPARE(selected->rowCount(), 0);
    QVERIFY(!page->addMoreFilesWidget()->browser()->sourceModel()->recordsPaused());
}

// A folder the detailed view lists anew is no file of a category; a file is.
void TestWizardFlow::addedFolderJoinsNoCategory()
{
    OrvFsItem* docs = nullptr;
    const QSharedPointer<OrvScannerResults> results = fixtureResults(&docs);
    reach129(results);
    PageWhatDoYouWantToBackup* page = page129();
    QTRY_VERIFY(!page->itemsGetter()->isRetrieving());
    const int checked = results->getCheckedItemsCount();
    const int pictures = results->groups().value(3).getItems().size();

    // The folder's name ends like a picture, so its type alone can keep it out of the category.
    OrvFsItem* folder = addFolder(docs, QStringLiteral("Holiday.jpg"));
    folder->setCheckState(Qt::Checked);
    OrvFsItem* file = addFile(folder, QStringLiteral("beach.jpg"), 9);
    file->setCheckState(Qt::Checked);
    // The folder is reported before the file inside it, with one more batch announced. Pictures
    // then goes from one item to two and the checked count from five to six, both through
    // beach.jpg alone.
    emit page->addMoreFilesWidget()->itemsChanged(OrvScannerResults::ItemAdded, OrvFsItemList{folder}, 1);
    emit page->addMoreFilesWidget()->itemsChanged(OrvScannerResults::ItemAdded, OrvFsItemList{file}, 0);
    QCOMPARE(results->groups().value(3).getItems().size(), pictures + 1);
    QVERIFY(!results->groups().value(3).getItems().contains(folder));
    QCOMPARE(results->getCheckedItemsCount(), checked + 1);
}

// A drop or a check in the search results ends its loading screen while the changer it started
// still runs; a check made then is carried into the categories once that run is over.
void TestWizardFlow::checkDuringSelectionChangeCounted()
{
    OrvFsItemList files;
    OrvFsItem* home = nullptr;
    const QSharedPointer<OrvScannerResults> results = manyFilesResults(files, &home);
    // The late file has a folder of its own beside Docs and an ending of the same category, so it
    // can be changed independently of the 20000 files.
    OrvFsItem* other = addFolder(home, QStringLiteral("Other"));
    OrvFsItem* late = addFile(other, QStringLiteral("late.docx"), 7);
    results->addItem(late);
    late->updateParentsCheckState();
    reach129(results);
    PageWhatDoYouWantToBackup* page = page129();
    AddMoreFilesWidget* panel = page->addMoreFilesWidget();
    // The thread's flag falls before its items reach the page; the tree is paused until they have.
    QTRY_VERIFY(!page->itemsGetter()->isRetrieving() && !panel->browser()->sourceModel()->recordsPaused());
    // 20000 files of 10 bytes and the late one of 7.
    QCOMPARE(results->getCheckedSize(), quint64(200007));

    emit panel->loadingScreenNeeded();
    for (OrvFsItem* file : qAsConst(files))
        file->setCheckState(Qt::Unchecked);
    emit panel->itemsSelectionChanged(files);
    emit panel->loadingScreenNotNeeded();
    // The panel has just said that its loading screen is no longer needed, but the overlay has to
    // stay for as long as the changer is busy.
    QVERIFY(page->pageLoadingScreen()->isVisible() || !page->selectionChanger()->isBusy());
    late->setCheckState(Qt::Unchecked);
    emit panel->itemSelectionChanged(late);
    // Items of a category retrieval arriving meanwhile leave the overlays to the changer's end.
    page->onGroupSelectedItemsRetrieved(OrvFsItemSet());
    QVERIFY(page->pageLoadingScreen()->isVisible() || !page->selectionChanger()->isBusy());

    // Both conditions stand in one wait so that they have to hold at the same moment.
    QTRY_VERIFY(!page->selectionChanger()->isBusy() && !page->pageLoadingScreen()->isVisible());
    QVERIFY(!page->panelLoadingScreen()->isVisible());
    // If the late check had been lost during the run, its 7 bytes and one item would be left here.
    QCOMPARE(results->getCheckedSize(), quint64(0));
    QCOMPARE(results->getCheckedItemsCount(), 0);
}

// The test class is declared in this source file and not in a header, so its moc output has to be
// included below for the program to link.
ORV_GUI_TEST_MAIN(TestWizardFlow)
#include "tst_wizardflow.moc"
