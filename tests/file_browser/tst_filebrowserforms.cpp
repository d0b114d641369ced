// The backup and restore forms of the browser: where a search runs (shown only for a limited
// search, the path shortened and shown as text), the drop area, the Refresh menu; the restore
// menu's states, the Delete key, the highlight cleared before the page hears of the choice,
// and version clicks as screen positions.

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocument>
#include <QtTest>

#include "browserfixture.h"
#include "gui/filebrowser/backupsplitterview.h"
#include "gui/filebrowser/filesplittersearchwidget.h"
#include "gui/filebrowser/foldercontentdelegate.h"
#include "gui/filebrowser/restoresplitterview.h"
#include "gui/filebrowser/selectedfilesdelegate.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvdropwidget.h"
#include "gui/restore/contentfoldermenu.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace browser_fixture;

namespace {

// The home volume in the tables below, and the start of the folder paths that are searched.
const QString HOME = QStringLiteral("/home/demo");

// Builds a volume list in which the first path is the home volume and the later ones are
// removable. The type is chosen before the append: for {"/home/demo", "/media/demo/USB"} the list
// is empty at the first path, giving TypeHome, and holds one entry at the second, giving
// TypeRemovable. No paths give an empty list.
OrvVolumeInfoList volumes(const QStringList& paths)
{
    OrvVolumeInfoList list;
    for (const QString& path : paths)
        list << OrvVolumeInfo(list.isEmpty() ? OrvVolumeInfo::TypeHome : OrvVolumeInfo::TypeRemovable, 0, 0, path);
    return list;
}

// Asks for a context menu at pos, which is in viewport coordinates. sendEvent returns only after
// the handlers have run, so callers can look at the active popup straight away. No button press is
// sent, so a test that needs one has to send it first.
void requestContextMenu(QAbstractItemView* view, const QPoint& pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
}

// One size for the forms in this class, so that points given as plain numbers, such as (40, 40),
// meet the same layout in each test.
const QSize FORM_SIZE(900, 420);

} // namespace

// Each test builds its own Shown form, with the fixture models and a log beside the browser, so no
// form state passes from one test to the next. Only the look is shared: it is installed once
// before the first test and cleared after the last. Inner widgets are reached by object name
// through child(), so renaming one in a form breaks the tests that look it up.
class TestFileBrowserForms : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

private slots:
    void initTestCase() { installLook(m_look); }

    void cleanupTestCase() { m_look.clear(); }

    // Runs after each test and each data row, also when a check failed and the test returned
    // early. A menu left open would otherwise be the active popup that the next test finds.
    void cleanup()
    {
        // Popups can be stacked. Closing the active one makes the one below it active, so the loop
        // goes on until none is left.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The row appears when the search path leaves something out. It stays hidden for an empty path
    // and for a path that is the only volume. The same home path counts as a limit once a second
    // volume is mounted, and also when the volume list is empty, since then no volume matches it.
    void searchInformationRow_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("mounted");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no path") << QString() << QStringList{HOME} << false;
        QTest::newRow("the only volume") << HOME << QStringList{HOME} << false;
        QTest::newRow("a folder") << HOME + "/Documents" << QStringList{HOME} << true;
        QTest::newRow("two volumes") << HOME << QStringList{HOME, "/media/demo/USB"} << true;
        QTest::newRow("no volume") << HOME << QStringList{} << true;
    }
    void searchInformationRow()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, mounted);
        QFETCH(bool, shown);
        Shown<BackupSplitterView> form(FORM_SIZE);
        // The lambda holds its own copy of the list, so the form can ask for the volumes at any
        // later time.
        form.browser.setVolumeSource([mounted] { return volumes(mounted); });
        form.browser.setSearchPath(path);
        form.browser.showSearchStatus(QStringLiteral("report"));
        QVERIFY(child<FileSplitterSearchWidget>(&form.browser, "m_wSearchStatus")->isVisible());
        // isVisible() is true only if the parents are visible as well, so the status widget is
        // checked first. A false here then comes from the row and not from a form that shows no
        // search at all.
        QCOMPARE(child<QWidget>(&form.browser, "m_wSearchInfo")->isVisible(), shown);
        form.browser.hideSearchStatus();
        // isHidden() looks at the widget's own flag and ignores its parents. The row itself must
        // be hidden when the search ends, also in the data rows where it was shown.
        QVERIFY(child<QWidget>(&form.browser, "m_wSearchInfo")->isHidden());
    }

    void searchInformationText()
    {
        Shown<BackupSplitterView> form(FORM_SIZE);
        auto* link = child<QLabel>(&form.browser, "m_lblSearchInfoLink");
        const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
        QVERIFY(skin);
        form.browser.setSearchPath(HOME + "/Documents");
        // The markup is compared character by character, so a change to spacing or attribute order
        // in the form has to be repeated here. %1 occurs twice and both places take the text
        // colour; %2 is the link colour.
        const QString expected =
            QStringLiteral("<p><span style=\"color:%1;\">You are now searching in </span><span style=\"color:%1; "
                           "font-weight: bold;\">/home/demo/Documents</span><a style=\"text-decoration:none; "
                           "color:%2; font-weight: bold;\" href= dummy > Search everywhere...</a></p>")
                .arg(skin->getColor("[text]").name(), skin->getColor("[action_blue]").name());
        QCOMPARE(link->text(), expected);

        // Markup in a folder name is shown as text and adds no link.
        form.browser.setSearchPath(HOME + "/<a href='x'>y</a>");
        // Reading the label through a text document gives what the user would see: escaped
        // characters come back as typed, while real tags disappear from the plain text.
        QTextDocument shown;
        shown.setHtml(link->text());
        QVERIFY2(shown.toPlainText().contains(HOME + "/<a href='x'>y</a>"), qPrintable(shown.toPlainText()));
        // Counted in the raw markup, where the one "<a " is the form's own link. An escaped folder
        // name contributes "&lt;a " and is not counted; an unescaped one would make the count 2.
        QCOMPARE(link->text().count(QStringLiteral("<a ")), 1);

        // A long path keeps its start and end, with the ellipsis between them.
        const QString first = QStringLiteral("/home/demo/Budget");
        const QString last = QStringLiteral("Quarter.four");
        QString longPath = first;
        // The path grows until it measures at least 400 pixels in the label's own font, so it is
        // too long whichever font the machine supplies. The added folders are filler for the
        // middle part that gets cut.
        while (QFontMetrics(link->font()).horizontalAdvance(longPath) < 400)
            longPath += QStringLiteral("/planning and forecasts");
        longPath += QLatin1Char('/') + last;
        form.browser.setSearchPath(longPath);
        shown.setHtml(link->text());
        const QString text = shown.toPlainText();
        // The ellipsis is the single character U+2026, not three dots. Requiring an index above 0
        // rules out both a missing ellipsis (-1) and one that replaced the start of the path.
        const int ellipsis = text.indexOf(QChar(0x2026));
        QVERIFY2(ellipsis > 0, qPrintable(text));
        QVERIFY(text.indexOf(QStringLiteral("/home")) < ellipsis);
        // Only the tail of the last folder name is looked for, so the exact place of the cut may
        // vary with the font.
        QVERIFY(text.indexOf(QStringLiteral("four")) > ellipsis);
        // The full path must be gone from the text, otherwise an ellipsis could have been added
        // without shortening anything.
        QVERIFY(!text.contains(longPath));
    }

    void dropArea()
    {
        Shown<BackupSplitterView> form(FORM_SIZE);
        QVERIFY(QTest::qWaitForWindowExposed(&form.browser));
        auto* drop = child<OrvDropWidget>(&form.browser, "m_wDrop");
        QWidget* viewport = form.browser.selectedFilesViewport();
        // The drop area is a child of the viewport, so its geometry is in viewport coordinates and
        // can be compared with rect(), which starts at (0, 0).
        QCOMPARE(drop->parentWidget(), viewport);
        // Retried because the viewport may still be resized by events handled after the window is
        // exposed, and the drop area has to follow.
        QTRY_COMPARE(drop->geometry(), viewport->rect());
        QVERIFY(drop->isVisible());
        QCOMPARE(drop->text(), QStringLiteral("Drag and Drop here..."));
        QCOMPARE(drop->layout()->contentsMargins(), QMargins(20, 15, 20, 15));

        auto* label = child<QLabel>(drop, "m_lblText");
        // The highlight is carried by the last word of the label's "class" property, which changes
        // between hover and normal while the first word stays. Style sheet rules can select on
        // that property, so the exact strings matter.
        form.browser.setDropHighlighted(true);
        QCOMPARE(label->property("class").toString(), QStringLiteral("orv_drop_widget_lbl hover"));
        form.browser.setDropHighlighted(false);
        QCOMPARE(label->property("class").toString(), QStringLiteral("orv_drop_widget_lbl normal"));
        // Hiding and showing go through the form's own methods, and the highlight was switched off
        // before, so both states are reached from a normal drop area.
        form.browser.hideDropWidget();
        QVERIFY(drop->isHidden());
        form.browser.showDropWidget();
        QVERIFY(drop->isVisible());
    }

    void refreshMenu()
    {
        Shown<BackupSplitterView> form(FORM_SIZE);
        QVERIFY(QTest::qWaitForWindowExposed(&form.browser));
        QSignalSpy refresh(&form.browser, &BackupSplitterView::refreshTriggered);
        auto* list = child<QListView>(&form.browser, "m_lvFolderContent");

        // While search results are shown, a request on the list must open no menu. The same
        // request at the same point succeeds after hideSearchStatus(), which shows that the search
        // blocked it and not the position.
        form.browser.showSearchStatus(QStringLiteral("report"));
        requestContextMenu(list, QPoint(40, 40));
        QCOMPARE(QApplication::activePopupWidget(), nullptr);

        form.browser.hideSearchStatus();
        requestContextMenu(list, QPoint(40, 40));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->property("class").toString(), QStringLiteral("folder_content_context_menu"));
        // The menu must open exactly at the requested point, so that point has to lie where the
        // whole menu fits on the screen; otherwise Qt moves the menu.
        QCOMPARE(menu->pos(), list->viewport()->mapToGlobal(QPoint(40, 40)));
        // value(0) gives a null pointer for a menu without actions, which the next check reports,
        // where indexing an empty list would not be allowed.
        QAction* action = menu->actions().value(0);
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Refresh"));
        // The click is sent in menu coordinates to the middle of the entry, so it takes the same
        // way as a user's choice and also closes the menu.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QCOMPARE(refresh.count(), 1);

        // In table mode the menu opens over the table.
        form.browser.setViewMode(1);
        auto* table = child<QTableView>(&form.browser, "m_tbvFolderContent");
        QTRY_VERIFY(table->isVisible());
        // A different point from the earlier one, so the position check below cannot pass with a
        // menu that stayed where it was first opened.
        requestContextMenu(table, QPoint(30, 50));
        // One menu object serves both views. The pointer from the first opening is used again
        // here, so the form must keep the menu alive after it closes.
        QCOMPARE(QApplication::activePopupWidget(), menu);
        QCOMPARE(menu->pos(), table->viewport()->mapToGlobal(QPoint(30, 50)));
    }

    // File information is offered for a file only. In the fixture's list model row 0 is a folder
    // and row 1 a file; -1 asks for the menu beside the cards.
    void restoreMenuStates_data()
    {
        QTest::addColumn<int>("row"); // -1: empty space
        QTest::addColumn<bool>("fileInfo");
        QTest::newRow("empty space") << -1 << false;
        QTest::newRow("folder") << 0 << false;
        QTest::newRow("file") << 1 << true;
    }
    void restoreMenuStates()
    {
        QFETCH(int, row);
        QFETCH(bool, fileInfo);
        Shown<RestoreSplitterView> form(FORM_SIZE);
        QVERIFY(QTest::qWaitForWindowExposed(&form.browser));
        QSignalSpy info(&form.browser, &RestoreSplitterView::fileInfoClicked);
        auto* list = child<QListView>(&form.browser, "m_lvFolderContent");
        // Near the left, so the menu fits on the screen where it was asked for.
        const QRect card = row < 0 ? QRect() : list->visualRect(form.models.list.index(row, 0));
        // Empty space is taken 5 pixels in from the lower left corner of the viewport, a card 40
        // pixels right and 20 down from its own corner.
        const QPoint pos = row < 0 ? QPoint(5, list->viewport()->height() - 5) : card.topLeft() + QPoint(40, 20);
        // Guards the empty space case: if the cards ever grew into that corner, the test would
        // otherwise ask for an item's menu without noticing.
        QVERIFY(row >= 0 || !list->indexAt(pos).isValid());
        requestContextMenu(list, pos);
        // The cast gives null both when no popup is open and when the popup is of another type, so
        // one check covers the two.
        auto* menu = qobject_cast<ContentFolderMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->pos(), list->viewport()->mapToGlobal(pos));
        QCOMPARE(menu->action(ContentFolderMenuAction::FileInfo)->isEnabled(), fileInfo);

        // A click on a disabled entry chooses nothing; on an enabled one it reports the item.
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->action(ContentFolderMenuAction::FileInfo)).center());
        // Rows -1 and 0 click the disabled entry and expect no signal; row 1 expects exactly one.
        QCOMPARE(info.count(), row == 1 ? 1 : 0);
        // The signal carries a persistent index, so the expected plain index is wrapped in one
        // before they are compared. at(0) may only be read when a signal was recorded, hence the
        // condition.
        if (row == 1)
            QCOMPARE(info.at(0).at(0).value<QPersistentModelIndex>(),
                     QPersistentModelIndex(form.models.list.index(1, 0)));
    }

    // The delegate highlights on the right press; hiding the menu clears it before the choice
    // reaches the page.
    void highlightClearedBeforeChoice()
    {
        // The fixture model's writes and the two handlers below append to the same form.log, so
        // one comparison checks which events happened and also their order.
        Shown<RestoreSplitterView> form(FORM_SIZE);
        QVERIFY(QTest::qWaitForWindowExposed(&form.browser));
        // The highlight is read inside the handler, at the moment the page would learn of the
        // choice. A signal spy read afterwards would see only the final state.
        QObject::connect(&form.browser, &RestoreSplitterView::fileInfoClicked,
                         [&form](const QPersistentModelIndex& index) {
                             form.log << QStringLiteral("fileInfo row %1 highlight %2")
                                             .arg(index.row())
                                             .arg(index.data(R::ContextHighlightRole).toBool());
                         });
        QObject::connect(&form.browser, &RestoreSplitterView::itemRightClicked,
                         [&form] { form.log << "rightClicked"; });
        auto* list = child<QListView>(&form.browser, "m_lvFolderContent");
        const QPoint pos = list->visualRect(form.models.list.index(1, 0)).center();
        // A right click is made of two events here: the press that reaches the delegate, then the
        // menu request, which carries no press of its own.
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, pos);
        requestContextMenu(list, pos);
        auto* menu = qobject_cast<ContentFolderMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->action(ContentFolderMenuAction::FileInfo)).center());
        // Read in order: the press sets the highlight, the menu is used, the hiding menu clears
        // the highlight, and only then the choice is reported. If the choice came first, the last
        // two entries would change places and the highlight would read 1.
        QCOMPARE(form.log, (QStringList{"write 267=true row 1", "rightClicked", "write 267=false row 1",
                                        "fileInfo row 1 highlight 0"}));

        // Closing without a choice clears it too.
        form.log.clear();
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, pos);
        requestContextMenu(list, pos);
        // The pointer from the first opening is still good, because the form opens the same menu
        // again.
        QVERIFY(menu->isVisible());
        menu->hide();
        QCOMPARE(form.log, (QStringList{"write 267=true row 1", "rightClicked", "write 267=false row 1"}));

        // The page swapped the icon list's model while the menu was open: the item of the old
        // model is not written into the new one.
        form.log.clear();
        FileModel results;
        // The new model writes to the same log as the old one, so a clearing write to either model
        // would show up as a third entry.
        results.log = &form.log;
        results.appendRow(fileItem(QStringLiteral("Summary.pdf"), false));
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, pos);
        requestContextMenu(list, pos);
        // Swapped while the menu is open, so the item remembered from the press belongs to a model
        // that the list no longer shows when the menu hides.
        form.browser.setFolderContentModel(&results);
        menu->hide();
        QCOMPARE(form.log, (QStringList{"write 267=true row 1", "rightClicked"}));
    }

    void restoreActions()
    {
        Shown<RestoreSplitterView> form(FORM_SIZE);
        QSignalSpy restore(&form.browser, &RestoreSplitterView::restoreFilesClicked);
        QSignalSpy remove(&form.browser, &RestoreSplitterView::deleteFilesClicked);
        QSignalSpy info(&form.browser, &RestoreSplitterView::fileInfoClicked);
        // Calls the slot by name, which works whatever its access level. invokeMethod returns
        // false if the name or the argument type no longer fits, so renaming the slot fails here.
        // QVERIFY leaves only the lambda: a failure is recorded, but the test runs on.
        auto trigger = [&form](QAction* action) {
            QVERIFY(QMetaObject::invokeMethod(&form.browser, "onMenuActionTriggered", Q_ARG(QAction*, action)));
        };
        // An action without data holds an invalid variant, which reads as 0 when converted to an
        // integer. It must not be taken for a menu entry with that number.
        QAction noData;
        QAction unknown;
        unknown.setData(7);
        trigger(&noData);
        trigger(&unknown);
        // Counts cannot be negative, so a sum of 0 means that none of the three signals was sent.
        QCOMPARE(restore.count() + remove.count() + info.count(), 0);

        auto* list = child<QListView>(&form.browser, "m_lvFolderContent");
        requestContextMenu(list, list->visualRect(form.models.list.index(1, 0)).center());
        auto* menu = qobject_cast<ContentFolderMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The argument says whether the selection is empty, so false enables Restore and Delete.
        // It is called while the menu is open, and the open menu has to follow at once.
        form.browser.onSelFilesEmpty(false);
        QVERIFY(menu->action(ContentFolderMenuAction::RestoreSelected)->isEnabled());
        QVERIFY(menu->action(ContentFolderMenuAction::DeleteSelected)->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->action(ContentFolderMenuAction::RestoreSelected)).center());
        QCOMPARE(restore.count(), 1);
        // The click on the previous entry closed the menu, so it is asked for again before the
        // next entry can be clicked.
        requestContextMenu(list, list->visualRect(form.models.list.index(1, 0)).center());
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->action(ContentFolderMenuAction::DeleteSelected)).center());
        QCOMPARE(remove.count(), 1);

        // Here the menu is closed; its actions must follow the selection all the same, ready for
        // the next opening.
        form.browser.onSelFilesEmpty(true);
        QVERIFY(!menu->action(ContentFolderMenuAction::RestoreSelected)->isEnabled());
        QVERIFY(!menu->action(ContentFolderMenuAction::DeleteSelected)->isEnabled());
    }

    // Delete reports only while files are selected, and another key reports nothing even then.
    void deleteKey_data()
    {
        QTest::addColumn<bool>("filesSelected");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("emitted");
        QTest::newRow("nothing selected") << false << int(Qt::Key_Delete) << 0;
        QTest::newRow("files selected") << true << int(Qt::Key_Delete) << 1;
        QTest::newRow("other key") << true << int(Qt::Key_Backspace) << 0;
    }
    void deleteKey()
    {
        QFETCH(bool, filesSelected);
        QFETCH(int, key);
        QFETCH(int, emitted);
        Shown<RestoreSplitterView> form(FORM_SIZE);
        QSignalSpy remove(&form.browser, &RestoreSplitterView::deleteFilesClicked);
        // Without this call the form is in its starting state, which counts as nothing selected.
        if (filesSelected)
            form.browser.onSelFilesEmpty(false);
        // The event is built by hand and sent straight to the form, so that its accepted flag can
        // be read afterwards.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&form.browser, &press);
        QCOMPARE(remove.count(), emitted);
        // A new key event starts out accepted, so the flag is off only if the form ignored the
        // event. That holds in all three rows, also when the Delete key did send the signal.
        QVERIFY2(!press.isAccepted(), "passed on to the parent");
    }

    void versionClicksInScreenCoordinates()
    {
        Shown<RestoreSplitterView> form(FORM_SIZE);
        QVERIFY(QTest::qWaitForWindowExposed(&form.browser));
        // Moves the window away from the screen's corner, so that window and screen coordinates
        // differ clearly.
        form.browser.move(130, 70);
        QSignalSpy content(&form.browser, &RestoreSplitterView::prevVersionsClicked);
        QSignalSpy selected(&form.browser, &RestoreSplitterView::selFilesPrevVersionsClicked);

        auto* list = child<QListView>(&form.browser, "m_lvFolderContent");
        auto* cards = qobject_cast<FolderContentDelegate*>(list->itemDelegate());
        QVERIFY(cards);
        // The delegate reports the click in viewport coordinates and the form passes it on in
        // screen coordinates. Spying on both signals lets the test map the delegate's point itself
        // and compare, without knowing where on the card the point lies.
        QSignalSpy cardTip(cards, &FolderContentDelegate::prevVersionsClicked);
        const QRect card = list->visualRect(form.models.list.index(1, 0));
        // The delegate supplies the clickable area for the card, so the test needs no copy of its
        // layout.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, cards->versionRect(card).center());
        QCOMPARE(cardTip.count(), 1);
        QCOMPARE(content.count(), 1);
        QCOMPARE(content.at(0).at(1).toPoint(), list->viewport()->mapToGlobal(cardTip.at(0).at(1).toPoint()));
        QCOMPARE(content.at(0).at(0).toModelIndex(), form.models.list.index(1, 0));

        auto* table = child<QTableView>(&form.browser, "m_tvSelectedFiles");
        auto* cells = qobject_cast<SelectedFilesDelegate*>(table->itemDelegate());
        QVERIFY(cells);
        // The selected files table goes through the same two stages, but with its own delegate and
        // its own signal on the form, mapped from the table's viewport and not the list's.
        QSignalSpy cellTip(cells, &SelectedFilesDelegate::prevVersionsClicked);
        const QRect cell = table->visualRect(form.models.selected.index(0, 2));
        // Pressed 10 pixels from the left edge of the cell in column 2 and not in its middle,
        // since the cell may be wider than the part that reacts.
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
        QCOMPARE(cellTip.count(), 1);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(1).toPoint(), table->viewport()->mapToGlobal(cellTip.at(0).at(1).toPoint()));
    }
};

// The class has Q_OBJECT and is defined in this .cpp, so the moc output has to be included after
// it; without that include its meta-object would be missing at link time.
ORV_GUI_TEST_MAIN(TestFileBrowserForms)
#include "tst_filebrowserforms.moc"
