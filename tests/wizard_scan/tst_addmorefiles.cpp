// The add-more-files panel over a real scan: its look, the scan's tree in the browser, volumes
// mounted and unmounted around setRootItem() and reset(), and the signals a wizard page gets.

#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

#include "gui/filebrowser/backupsplitterview.h"
#include "gui/guiutils.h"
#include "gui/models/selecteditemsmodel.h"
#include "gui/orvwidgets/searchfield/orvsearchfield.h"
#include "gui/filebrowser/orvdevicename.h"
#include "gui/orvwidgets/orvsizegrip.h"
#include "filesystem/fschangerecord.h"
#include "gui/models/filetypesmodel.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/orvwidgets/filetypes/filetypescontent.h"
#include "gui/orvwidgets/filetypes/orvfiletypeswidget.h"
#include "guitestapp.h"
#include "orvjobs/backupgroupsmanager.h"
#include "panelfixture.h"

using namespace panel_fixture;

namespace {

// Plays the wizard page: records every signal of the panel in order, and the file-type flag
// as it stood when the loading screen was asked for or dismissed.
class RecordingHost : public QObject
{
public:
    // Create it after showResults() when the signals of filling the panel should not be recorded.
    // The connections have the host as context and end with it. The lambdas also keep the panel
    // pointer, so the panel has to live as long as signals can arrive.
    explicit RecordingHost(AddMoreFilesWidget* panel)
    {
        // A null item is recorded as "item:" with nothing after it.
        connect(panel, &AddMoreFilesWidget::itemSelectionChanged, this,
                [this](OrvFsItem* item) { events << QStringLiteral("item:") + (item ? item->getName() : QString()); });
        connect(panel, &AddMoreFilesWidget::itemsSelectionChanged, this,
                [this](OrvFsItemList items) { events << QStringLiteral("items:%1").arg(items.size()); });
        connect(panel, &AddMoreFilesWidget::loadingScreenNeeded, this, [this, panel] {
            events << QStringLiteral("loading");
            // Read inside the emission, so it shows whether the panel switches the flag before or
            // after it signals.
            flags << panel->m_fileTypesOperationRunning;
        });
        connect(panel, &AddMoreFilesWidget::loadingScreenNotNeeded, this, [this, panel] {
            events << QStringLiteral("loaded");
            flags << panel->m_fileTypesOperationRunning;
        });
        connect(panel, &AddMoreFilesWidget::itemsChanged, this,
                [this](uchar change, OrvFsItemList items, int remaining) {
                    // The change is formatted as a number: one volume removed with nothing
                    // remaining reads "changed:", the value of FsChange::Removed, then ":1:0".
                    events << QStringLiteral("changed:%1:%2:%3").arg(change).arg(items.size()).arg(remaining);
                });
    }
    QStringList events;
    // Gets an entry only for loading and loaded, so its positions do not match those of events,
    // and clearing events leaves it as it is.
    QList<bool> flags;
};

QStringList selectedPaths(AddMoreFilesWidget& panel)
{
    return header_fixture::selectedPaths(*panel.browser());
}

// One round of the drop-down: open, click the row of that name, close.
void toggleFileType(OrvFileTypesWidget* dropDown, const QString& name)
{
    // The popup has to be open before a row is clicked, since the click position comes from the
    // list's laid-out rows.
    QTest::mouseClick(dropDown, Qt::LeftButton);
    auto* list = dropDown->content()->findChild<QListView*>(QStringLiteral("m_lvExtsList"));
    // Returns from this helper only: the calling test goes on, though it is already marked as
    // failed.
    QVERIFY(list);
    FileTypesModel* model = dropDown->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Rows are matched by their shown text. If none has the name, nothing is clicked and the
        // popup just closes again.
        if (model->index(row).data(FileTypesModel::TextRole).toString() == name)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model->index(row)).center());
    }
    QTest::keyClick(dropDown->popup(), Qt::Key_Escape);
}

// True for the folder itself or anything under it. The added slash keeps neighbours apart: for
// "/h/F" the path "/h/F/a" matches and "/h/Fx" does not.
bool anyBelow(const QStringList& paths, const QString& folder)
{
    for (const QString& path : paths) {
        if (path == folder || path.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

// The fixture and its files on disk are shared by all tests, while the scan is repeated before
// each one. That gives every test a new tree and resets the mounted list to home and the first
// volume, so mounts and check states changed by one test do not reach the next.
class TestAddMoreFiles : public QObject
{
    Q_OBJECT
    PanelFixture m_fx;

private slots:
    void initTestCase()
    {
        // Comes first because the picture below is written under the home path it sets up.
        QVERIFY(m_fx.setUpHeader());
        // Scanned as a picture and unchecked by the test, for the selection by file type.
        QVERIFY(source_fixture::writeFile(m_fx.home + QStringLiteral("/P/pic.jpg")));
    }
    void cleanupTestCase() { m_fx.tearDown(); }
    void init() { QVERIFY(m_fx.scan()); }

    void look()
    {
        auto panel = m_fx.makePanel();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QStringLiteral("AddMoreFilesWidgetClass"));
        // Compared through the same scaling function, so the check does not depend on the scale
        // factor in use.
        QCOMPARE(panel->minimumSize(), QSize(GuiUtils::scaled(670), GuiUtils::scaled(500)));
        QCOMPARE(panel->sizeHint(), panel->minimumSizeHint());
        auto* title = panel->findChild<QLabel*>(QStringLiteral("m_lblTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Customize Your Backup Selections"));
        QVERIFY(title->font().bold());
        QCOMPARE(title->property("class").toString(), QStringLiteral("orv_lighter_text"));
        QCOMPARE(panel->property("class").toString(), QStringLiteral("page_content"));
        QVERIFY(!panel->findChild<QWidget*>(QStringLiteral("m_btnLaunchWizard"))->isVisible());
        QVERIFY(!panel->findChild<QWidget*>(QStringLiteral("m_btnFileType"))->isVisible());
        QVERIFY(panel->browser()->searchField()->isVisible());
        QVERIFY(panel->browser()->deviceNameWidget()->isVisible());
        QVERIFY(panel->sizeGrip()->isGripEnabled());
        QVERIFY(!panel->m_fileTypesOperationRunning);
    }

    // The scanned items themselves are shown, with the states the scan gave them.
    void showsTheScannedTree()
    {
        auto panel = m_fx.makePanel();
        QVERIFY(panel);
        m_fx.showResults(*panel);
        // Compares pointers: the panel works on the scan's own tree, not on a copy, so changes
        // made in the panel show up in the results.
        QCOMPARE(panel->rootItem(), m_fx.results->rootItem());
        QCOMPARE(topLevelSources(*panel), (QStringList{m_fx.home, m_fx.usb}));
        OrvFsItem* others = panel->browser()->sourceModel()->findItemByPath(m_fx.home + QStringLiteral("/F/a"));
        OrvFsItem* document = panel->browser()->sourceModel()->findItemByPath(m_fx.usb + QStringLiteral("/x.txt"));
        QVERIFY(others && document);
        // Ties the unchecked state below to its cause: the file landed in category 7, whose files
        // a scan leaves unchecked.
        QVERIFY(m_fx.results->groups().value(7).getItems().contains(others));
        QCOMPARE(int(others->getCheckState()), int(Qt::Unchecked));
        QCOMPARE(int(document->getCheckState()), int(Qt::Checked));
        QVERIFY(selectedPaths(*panel).contains(m_fx.usb + QStringLiteral("/x.txt")));
        QVERIFY(!anyBelow(selectedPaths(*panel), m_fx.home + QStringLiteral("/F")));
        // Lets go of the scan's root, which the fixture replaces at the next scan.
        panel->reset();
    }

    // Volume events count only while a tree is shown; null roots are ignored.
    void mountsFollowTheRoot()
    {
        auto panel = m_fx.makePanel();
        QVERIFY(panel);
        // Changes just the list the browser reads its volumes from; the panel hears of it through
        // onFlashDriveAdded().
        m_fx.mount(m_fx.usb2);
        panel->setRootItem(nullptr);
        QVERIFY(!panel->rootItem());
        panel->onFlashDriveAdded(m_fx.usb2);
        QVERIFY(topLevelSources(*panel).isEmpty());

        m_fx.showResults(*panel);
        // The volume is mounted by now, but the scan never saw it and the event sent without a
        // tree was dropped, not kept for later.
        QVERIFY(!topLevelSources(*panel).contains(m_fx.usb2));
        panel->onFlashDriveAdded(m_fx.usb2);
        QCOMPARE(topLevelSources(*panel), (QStringList{m_fx.home, m_fx.usb, m_fx.usb2}));
        // The scan's tree takes the volume too, so a later setRootItem shows it again.
        QVERIFY(m_fx.results->rootItem()->findChild(m_fx.usb2));
        QVERIFY(panel->browser()->sourceModel()->findItemByPath(m_fx.usb2 + QStringLiteral("/x.txt")));
        panel->setRootItem(nullptr);
        // Null does not clear a shown tree; reset() is the way to do that.
        QCOMPARE(panel->rootItem(), m_fx.results->rootItem());

        panel->reset();
        QVERIFY(!panel->rootItem());
        m_fx.unmount(m_fx.usb2);
        panel->onFlashDriveRemoved(m_fx.usb2);
        // With no tree shown the removal is ignored, so the scan's tree keeps the volume even
        // though it is gone from the mounted list.
        QVERIFY(m_fx.results->rootItem()->findChild(m_fx.usb2));
    }

    void unmountTakesItsItemsOutOfTheSelection()
    {
        auto panel = m_fx.makePanel();
        QVERIFY(panel);
        m_fx.showResults(*panel);
        RecordingHost host(panel.get());
        QVERIFY(anyBelow(selectedPaths(*panel), m_fx.usb));
        QVERIFY(panel->browser()->sourceModel()->findItemByPath(m_fx.usb + QStringLiteral("/x.txt")));

        // Taken off the list first, so that a browser asking for its volumes during the event no
        // longer finds it.
        m_fx.unmount(m_fx.usb);
        panel->onFlashDriveRemoved(m_fx.usb);
        QVERIFY(!anyBelow(selectedPaths(*panel), m_fx.usb));
        QVERIFY(!selectedPaths(*panel).isEmpty());
        QCOMPARE(topLevelSources(*panel), QStringList{m_fx.home});
        // The volume leaves the scan's own tree as well as the view.
        QVERIFY(!m_fx.results->rootItem()->findChild(m_fx.usb));
        QVERIFY(host.events.contains(QStringLiteral("changed:%1:1:0").arg(int(FsChange::Removed))));
        panel->reset();
    }

    // The browser's file-type operation and its own long changes reach the host as loading
    // screens, its selection changes unchanged.
    void signalsReachTheHost()
    {
        auto panel = m_fx.makePanel();
        QVERIFY(panel);
        m_fx.showResults(*panel);
        RecordingHost host(panel.get());

        // The user takes the picture out of the list.
        const QString picture = m_fx.home + QStringLiteral("/P/pic.jpg");
        SelectedItemsModel* selected = panel->browser()->selectedItemsModel();
        // The index is -1 when the picture is not in the list, which the next check catches before
        // the row is used.
        const int row = selected->items().indexOf(panel->browser()->sourceModel()->findItemByPath(picture));
        QVERIFY(row >= 0);
        emit panel->browser()->browser()->selFilesRemoveClicked(selected->index(row, 0));
        // The whole record is compared: one item signal and no loading screen.
        QCOMPARE(host.events, QStringList{QStringLiteral("item:pic.jpg")});
        QVERIFY(!selectedPaths(*panel).contains(picture));

        host.events.clear();
        // A change of the file-type drop-down (hidden in this header; the harness shows it).
        BackupGroupsManager groups(nullptr);
        // Stands in for the reply that names the extensions of each group; "pictures" becomes the
        // row "Pictures" clicked below.
        groups.onFileGroupsExtensionsResult(0, QStringLiteral(R"({"pictures":["jpg"]})"));
        OrvFileTypesWidget* dropDown = panel->browser()->fileTypesWidget();
        groups.registerModel(dropDown->model());
        dropDown->show();
        // Created before the click, so the end of the operation cannot be missed.
        QSignalSpy finished(panel->browser(), &BackupSplitterWithHeader::fileTypesOperationFinished);
        toggleFileType(dropDown, QStringLiteral("Pictures"));
        // Already set when the click returns, while the end comes later through the event loop.
        QVERIFY(panel->m_fileTypesOperationRunning);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(!panel->m_fileTypesOperationRunning);
        // The order a host can rely on: the flag is on before the loading screen is asked for and
        // off before it is dismissed, with the selection signals in between.
        QCOMPARE(host.events.first(), QStringLiteral("loading"));
        QCOMPARE(host.flags.first(), true);
        QCOMPARE(host.events.lastIndexOf(QStringLiteral("loaded")), host.events.size() - 1);
        QCOMPARE(host.flags.last(), false);
        // The folder's only file is checked again: the list shows the folder.
        QCOMPARE(int(panel->browser()->sourceModel()->findItemByPath(picture)->getCheckState()), int(Qt::Checked));
        QVERIFY(selectedPaths(*panel).contains(m_fx.home + QStringLiteral("/P")));

        host.events.clear();
        const QString dropped = m_fx.home + QStringLiteral("/F/a");
        emit panel->browser()->itemsDropped({dropped});
        // The drop is worked off after the emit returns, so the result is polled for.
        QTRY_VERIFY(selectedPaths(*panel).contains(dropped));
        QCOMPARE(host.events.first(), QStringLiteral("loading"));
        QVERIFY(host.events.contains(QStringLiteral("loaded")));
        // Either form of the selection signal will do, the list with one entry or the single item.
        QVERIFY(host.events.contains(QStringLiteral("items:1")) || host.events.contains(QStringLiteral("item:a")));

        host.events.clear();
        emit panel->browser()->browser()->computerNameCheckboxClicked(false);
        // The two items are the home and removable volumes, changed in one step and without a
        // loading screen.
        QCOMPARE(host.events, QStringList{QStringLiteral("items:2")});
        for (const OrvFsItem* source : m_fx.results->rootItem()->getChildren())
            QCOMPARE(int(source->getCheckState()), int(Qt::Unchecked));
        panel->reset();
    }
};

ORV_GUI_TEST_MAIN(TestAddMoreFiles)
#include "tst_addmorefiles.moc"
