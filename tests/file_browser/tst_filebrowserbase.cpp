// The three-pane browser on its own: pane sizes and the search bar's place after resizes,
// delegate clicks reaching the browser's signals after the model write, view modes, the
// computer-name box, folder selection and the information row's layout.

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QtTest>

#include "browserfixture.h"
#include "gui/filebrowser/browsefoldersdelegate.h"
#include "gui/filebrowser/browsefoldersview.h"
#include "gui/filebrowser/filesplittersearchwidget.h"
#include "gui/filebrowser/filesplitterviewbase.h"
#include "gui/filebrowser/foldercontentdelegate.h"
#include "gui/filebrowser/selectedfilesdelegate.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace browser_fixture;

namespace {

// Sends the four events of a real double click in order. The last argument is the set of buttons
// still held, hence NoButton on each release. The view therefore also sees an ordinary press and
// release first, and a delegate that reacts to those would add entries to the log.
void doubleClick(QWidget* widget, const QPoint& pos)
{
    gui_test::sendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    gui_test::sendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    gui_test::sendMouse(widget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    gui_test::sendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

using BaseShown = Shown<FileSplitterViewBase>;

// Every browser signal with an index logs its name and the index's check kind then.
void record(BaseShown& s)
{
    // Makes one slot per signal, tagged with its name. The check kind is read while the signal is
    // being delivered, so the log tells whether the model had already been written by then.
    auto logIndex = [&s](const char* name) {
        return [&s, name](const QModelIndex& index) {
            s.log << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(index.data(R::CheckKindRole).toInt());
        };
    };
    QObject::connect(&s.browser, &FileSplitterViewBase::pathViewCurrentChanged, logIndex("path"));
    QObject::connect(&s.browser, &FileSplitterViewBase::folderDoubleClicked, logIndex("double"));
    QObject::connect(&s.browser, &FileSplitterViewBase::folderCheckStateChanged, logIndex("check"));
    QObject::connect(&s.browser, &FileSplitterViewBase::browseFoldersCheckStateChanged, logIndex("treeCheck"));
    QObject::connect(&s.browser, &FileSplitterViewBase::selFilesRemoveClicked, logIndex("remove"));
    QObject::connect(&s.browser, &FileSplitterViewBase::selectionBarCheckChanged,
                     [&s](bool checked) { s.log << QStringLiteral("selectAll %1").arg(checked); });
    QObject::connect(&s.browser, &FileSplitterViewBase::viewModeSwitched,
                     [&s](int mode) { s.log << QStringLiteral("mode %1").arg(mode); });
    QObject::connect(&s.browser, &FileSplitterViewBase::searchStopped, [&s] { s.log << "stopped"; });
    QObject::connect(&s.browser, &FileSplitterViewBase::searchTryAgainClicked, [&s] { s.log << "tryAgain"; });
    QObject::connect(&s.browser, &FileSplitterViewBase::searchOptionChanged, [&s] { s.log << "option"; });
}

} // namespace

// The look is installed once for all tests and cleared after the last one. Each test builds its
// own browser, so no widget or model state passes from one to the next.
class TestFileBrowserBase : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

private slots:
    void initTestCase() { installLook(m_look); }

    void cleanupTestCase() { m_look.clear(); }

    void startState()
    {
        FileSplitterViewBase browser;
        // This browser is never shown, so isVisible() would be false for every child. isHidden()
        // tells which children were hidden explicitly.
        QVERIFY(child<FileSplitterSearchWidget>(&browser, "m_wSearchStatus")->isHidden());
        QVERIFY(child<QWidget>(&browser, "m_wSearchInfo")->isHidden());
        QVERIFY(!child<QListView>(&browser, "m_lvFolderContent")->isHidden());
        QVERIFY(child<QTableView>(&browser, "m_tbvFolderContent")->isHidden());
        QVERIFY(!child<QCheckBox>(&browser, "m_cbComputerName")->isTristate());
        browser.setComputerName(QStringLiteral("Office laptop"));
        QCOMPARE(child<QLabel>(&browser, "m_lblComputerName")->text(), QStringLiteral("Office laptop"));
    }

    void layoutAndSearchBar()
    {
        BaseShown s(QSize(900, 347));
        QVERIFY(QTest::qWaitForWindowExposed(&s.browser));
        auto* h = child<QSplitter>(&s.browser, "m_hSplitter");
        auto* v = child<QSplitter>(&s.browser, "m_vSplitter");
        // The panes and the 6-pixel handle add up to the browser's size: 300 + 594 + 6 = 900
        // across and 196 + 145 + 6 = 347 down.
        QCOMPARE(h->sizes(), (QList<int>{300, 594}));
        QCOMPARE(v->sizes(), (QList<int>{196, 145}));
        QCOMPARE(h->handleWidth(), 6);
        QCOMPARE(v->handleWidth(), 6);

        auto* search = child<FileSplitterSearchWidget>(&s.browser, "m_wSearchStatus");
        auto* right = child<QWidget>(&s.browser, "m_wRight");
        auto* path = child<QListView>(&s.browser, "m_lvPath");
        s.browser.showSearchStatus(QStringLiteral("report"));
        QVERIFY(search->isVisible());
        // The search bar lies over the path bar with a one-pixel margin on every side, hence the
        // offset of 1 and the 2 taken from width and height.
        QCOMPARE(search->pos(), QPoint(1, 1));
        QCOMPARE(search->height(), path->height() - 2);
        QCOMPARE(search->width(), right->width() - 2);

        // Showing the browser may already have recorded widths. Clearing them makes sure that the
        // ones checked below come from this resize.
        s.models.path.widths.clear();
        s.browser.resize(1200, 500);
        // Retried because the layout may settle only after further events have been handled.
        QTRY_COMPARE(search->width(), right->width() - 2);
        QCOMPARE(search->height(), path->height() - 2);
        QTRY_VERIFY(!s.models.path.widths.isEmpty());
        QCOMPARE(s.models.path.widths.last(), path->width());

        // In table mode the table's viewport keeps the bar's width.
        s.browser.setViewMode(1);
        s.browser.resize(1000, 500);
        QTRY_COMPARE(search->width(), right->width() - 2);

        s.browser.hideSearchStatus();
        QVERIFY(search->isHidden());
    }

    // Every length goes through the scale once.
    void scaledLayout()
    {
        // Declared before the browser, so the scale is in place when the widgets are built, and
        // the look is destroyed after them.
        gui_test::GuiTestLook look;
        look.installScale(1.5f);
        BaseShown s(QSize(900, 347));
        // The size from layoutAndSearchBar times 1.5: 900 becomes 1350, and 347 becomes 520.5,
        // rounded to 521.
        s.browser.resize(1350, 521);
        QVERIFY(QTest::qWaitForWindowExposed(&s.browser));
        // 300 * 1.5 = 450, and 1350 - 450 - 9 for the scaled handle leaves 891. Scaling twice
        // would give 675 for the first pane.
        QCOMPARE(child<QSplitter>(&s.browser, "m_hSplitter")->sizes(), (QList<int>{450, 891}));
        // 196 * 1.5 = 294 and 145 * 1.5 = 217.5, rounded to 218. With the handle of 9 they fill
        // the height of 521.
        QCOMPARE(child<QSplitter>(&s.browser, "m_vSplitter")->sizes(), (QList<int>{294, 218}));
        QCOMPARE(child<QSplitter>(&s.browser, "m_vSplitter")->handleWidth(), 9);
        QCOMPARE(child<QListView>(&s.browser, "m_lvPath")->height(), 42);
        QCOMPARE(child<QWidget>(&s.browser, "m_wComputerName")->height(), 42);
        s.browser.showSearchStatus(QStringLiteral("report"));
        auto* search = child<FileSplitterSearchWidget>(&s.browser, "m_wSearchStatus");
        // The one-pixel margin becomes 1.5 and rounds to 2, so 4 goes from each dimension: the
        // path bar's 42 leaves 38.
        QCOMPARE(search->geometry(), QRect(2, 2, child<QWidget>(&s.browser, "m_wRight")->width() - 4, 38));
    }

    // Each kind of delegate click reaches the browser, after the model was written.
    void delegateClicks()
    {
        BaseShown s(QSize(900, 347));
        QVERIFY(QTest::qWaitForWindowExposed(&s.browser));
        // The signals and the writes of the two content models go into the same list, so the
        // single comparison at the end checks their order as well as their number.
        record(s);

        auto* tree = child<BrowseFoldersView>(&s.browser, "m_trvBrowseFolders");
        auto* treeDelegate = qobject_cast<BrowseFoldersDelegate*>(tree->itemDelegate());
        QVERIFY(treeDelegate);
        const QModelIndex pictures = s.models.tree.index(1, 0);
        // The position comes from the delegate's own geometry, so the click follows the check box
        // if the row layout changes.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          treeDelegate->checkBoxRect(tree->visualRect(pictures)).center());

        auto* list = child<QListView>(&s.browser, "m_lvFolderContent");
        auto* cards = qobject_cast<FolderContentDelegate*>(list->itemDelegate());
        QVERIFY(cards);
        const QRect summary = list->visualRect(s.models.list.index(1, 0));
        // The row starts with check kind 2. The click must write to the model first and signal
        // second, so the signal already reads 0.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, cards->checkStripRect(summary).center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, cards->checkStripRect(summary).center());
        const QRect folder = list->visualRect(s.models.list.index(0, 0));
        doubleClick(list->viewport(), folder.center() + QPoint(20, 0));

        auto* selected = child<QTableView>(&s.browser, "m_tvSelectedFiles");
        auto* selDelegate = qobject_cast<SelectedFilesDelegate*>(selected->itemDelegate());
        QVERIFY(selDelegate);
        // A press is enough here, no release is sent. The selected rows start with check kind 0,
        // and the expected "remove 2" shows that the model is changed before the signal goes out.
        QTest::mousePress(selected->viewport(), Qt::LeftButton, {},
                          selDelegate->removeIconRect(selected->visualRect(s.models.selected.index(0, 0))).center());

        auto* path = child<QListView>(&s.browser, "m_lvPath");
        // Path items carry no check kind, so the missing value reads as 0 and the entry is "path
        // 0".
        QTest::mousePress(path->viewport(), Qt::LeftButton, {}, path->visualRect(s.models.path.index(1, 0)).center());

        auto* selectAll = child<QCheckBox>(&s.browser, "m_chbSelectAll");
        // Aimed near the left edge, because a QCheckBox reacts only over its box and label and the
        // widget may be wider than both.
        QTest::mouseClick(selectAll, Qt::LeftButton, {}, QPoint(8, selectAll->height() / 2));
        // Only announces the wish for mode 1. The test has to call setViewMode itself before the
        // table can be clicked.
        QTest::mouseClick(child<QPushButton>(&s.browser, "m_btnTable"), Qt::LeftButton);

        // The table's folder row, by a double click on its name.
        s.browser.setViewMode(1);
        auto* table = child<QTableView>(&s.browser, "m_tbvFolderContent");
        // visualRect is useful only once the table is shown and laid out.
        QTRY_VERIFY(table->isVisible());
        doubleClick(table->viewport(), table->visualRect(s.models.table.index(0, 0)).center() + QPoint(20, 0));

        auto* search = child<FileSplitterSearchWidget>(&s.browser, "m_wSearchStatus");
        // These three are emitted on the child widgets directly, so only the browser's forwarding
        // is tested, not what would trigger them. The link's text does not appear in the "option"
        // entry.
        emit search->searchStopped();
        emit search->btnTryAgainClicked();
        emit child<QLabel>(&s.browser, "m_lblSearchInfoLink")->linkActivated(QStringLiteral("dummy"));

        // Both "double 2" entries come from folder rows whose check kind is still the fixture's 2,
        // so a double click must not toggle the check. Only the list click leaves a "write" line:
        // the tree and the selection use plain models that do not log.
        QCOMPARE(s.log, (QStringList{"treeCheck 0", "write 260=0 row 1", "check 0", "double 2", "remove 2", "path 0",
                                     "selectAll 1", "mode 1", "double 2", "stopped", "tryAgain", "option"}));
        // The browser switches nothing by itself.
        QVERIFY(child<QTableView>(&s.browser, "m_tbvFolderContent")->isVisible());
    }

    void viewMode_data()
    {
        // Each row first sets a start mode and then the mode under test. The valid modes begin
        // from the opposite one, so they must really switch. The values 2 and -1 must leave the
        // current view as it was, which is why 2 is tried from both sides.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<bool>("tableShown");
        QTest::newRow("icons") << 1 << 0 << true << false;
        QTest::newRow("table") << 0 << 1 << false << true;
        QTest::newRow("2 from icons") << 0 << 2 << true << false;
        QTest::newRow("2 from table") << 1 << 2 << false << true;
        QTest::newRow("-1 from table") << 1 << -1 << false << true;
    }
    void viewMode()
    {
        QFETCH(int, start);
        QFETCH(int, mode);
        FileSplitterViewBase browser;
        browser.setViewMode(start);
        browser.setViewMode(mode);
        QFETCH(bool, listShown);
        QFETCH(bool, tableShown);
        QCOMPARE(!child<QListView>(&browser, "m_lvFolderContent")->isHidden(), listShown);
        QCOMPARE(!child<QTableView>(&browser, "m_tbvFolderContent")->isHidden(), tableShown);
    }

    void computerNameBox()
    {
        BaseShown s(QSize(900, 347));
        QVERIFY(QTest::qWaitForWindowExposed(&s.browser));
        auto* box = child<QCheckBox>(&s.browser, "m_cbComputerName");
        QSignalSpy clicked(&s.browser, &FileSplitterViewBase::computerNameCheckboxClicked);

        // Setting the partial state has to turn tristate on, which the box does not have at the
        // start.
        s.browser.setComputerNameCheckState(Qt::PartiallyChecked);
        QVERIFY(box->isTristate());
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(box, Qt::LeftButton);
        // A tristate QCheckBox steps from partial to checked, so the user's first click selects
        // the whole computer.
        QCOMPARE(box->checkState(), Qt::Checked);
        // Tristate must be dropped again. If it stayed on, a later click on the unchecked box
        // would lead to the partial state, which only the program may set.
        QVERIFY(!box->isTristate());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toBool(), true);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->checkState(), Qt::Unchecked);

        s.browser.setComputerNameCheckState(Qt::PartiallyChecked);
        // Setting a full state from code also ends tristate, as a click does.
        s.browser.setComputerNameCheckState(Qt::Checked);
        QVERIFY(!box->isTristate());
        QCOMPARE(box->checkState(), Qt::Checked);
        // Still the two mouse clicks from above: setting the state from code must not emit the
        // signal, or the caller would react to its own change.
        QCOMPARE(clicked.count(), 2);
    }

    void selectBrowseFolder()
    {
        // The 60 extra folders make the tree taller than its pane, which the scroll checks at the
        // end depend on.
        BaseShown s(QSize(900, 347));
        for (int i = 0; i < 60; ++i)
            s.models.tree.appendRow(fileItem(QStringLiteral("Folder %1").arg(i), true));
        QVERIFY(QTest::qWaitForWindowExposed(&s.browser));
        QSignalSpy stopped(&s.browser, &FileSplitterViewBase::searchStopped);
        QSignalSpy current(&s.browser, &FileSplitterViewBase::browseFoldersCurrentChanged);
        auto* tree = child<BrowseFoldersView>(&s.browser, "m_trvBrowseFolders");
        const QModelIndex documents = s.models.tree.index(0, 0);

        // Choosing a new folder changes the current index once, expands the folder and does not
        // stop a search.
        s.browser.selectBrowseFolder(documents);
        QCOMPARE(stopped.count(), 0);
        QCOMPARE(current.count(), 1);
        QCOMPARE(s.browser.browseFoldersCurrentIndex(), documents);
        QVERIFY(tree->isExpanded(documents));

        // Choosing the folder that is already current changes no index, so searchStopped is the
        // only sign the caller gets that the user wants to go back to it.
        s.browser.selectBrowseFolder(documents);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(current.count(), 1);

        const QModelIndex last = s.models.tree.index(s.models.tree.rowCount() - 1, 0);
        s.browser.selectBrowseFolder(last);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(current.count(), 2);
        // Moves the bar away from 0 first, otherwise the final check for 0 would pass without any
        // scrolling.
        tree->scrollToBottom();
        QVERIFY(tree->verticalScrollBar()->value() > 0);

        // An invalid index clears the selection. It counts as a change of the current folder and
        // takes the tree back to the top.
        s.browser.selectBrowseFolder(QModelIndex());
        QCOMPARE(current.count(), 3);
        QVERIFY(!s.browser.browseFoldersCurrentIndex().isValid());
        QCOMPARE(tree->verticalScrollBar()->value(), 0);
    }

    void selectionBarCheckedSilently()
    {
        FileSplitterViewBase browser;
        QSignalSpy changed(&browser, &FileSplitterViewBase::selectionBarCheckChanged);
        // Unlike the mouse click in delegateClicks, which logs "selectAll 1", a change from code
        // must stay silent in both directions.
        browser.setSelectionBarChecked(true);
        QVERIFY(child<QCheckBox>(&browser, "m_chbSelectAll")->isChecked());
        browser.setSelectionBarChecked(false);
        QVERIFY(!child<QCheckBox>(&browser, "m_chbSelectAll")->isChecked());
        QCOMPARE(changed.count(), 0);
    }

    void informationRowLayout()
    {
        BaseShown s(QSize(900, 347));
        QVERIFY(QTest::qWaitForWindowExposed(&s.browser));
        auto* link = child<QLabel>(&s.browser, "m_lblSearchInfoLink");
        auto* viewport = child<QListView>(&s.browser, "m_lvFolderContent")->viewport();
        auto* search = child<FileSplitterSearchWidget>(&s.browser, "m_wSearchStatus");
        // Delivers a resize event with an unchanged size straight to the viewport. sendEvent
        // returns after the event is handled, so the row's height can be checked at once, without
        // really resizing the window.
        auto resizeContent = [&] {
            QResizeEvent event(viewport->size(), viewport->size());
            QApplication::sendEvent(viewport, &event);
        };

        // With the initial text a resize must not alter the minimum height.
        const int before = link->minimumHeight();
        resizeContent();
        QCOMPARE(link->minimumHeight(), before);

        // 25 characters plus 40 times 7 make 305, too long for one line at this width.
        link->setText(QStringLiteral("You are now searching in ") + QStringLiteral("folder ").repeated(40));
        // Reset to 0, so that the height checked below can come only from the new calculation.
        link->setMinimumHeight(0);
        // The 50 pixels repeat the space the browser keeps free beside the text. They must change
        // together with its layout, or the wrapped height here will differ.
        const int textHeight = link->heightForWidth(search->width() - (17 + 10 + 15 + 8));
        resizeContent();
        // Guards the test itself: if the text fitted on one line, the next check would say nothing
        // about wrapping.
        QVERIFY2(textHeight > 25, "the text wraps");
        QCOMPARE(link->minimumHeight(), textHeight + 10);
    }
};

ORV_GUI_TEST_MAIN(TestFileBrowserBase)
#include "tst_filebrowserbase.moc"
