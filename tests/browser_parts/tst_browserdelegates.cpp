// The folder tree's, the icon list's and the selected-files table's delegates: synthetic mouse
// events become model writes and signals, in order; what the cards and cells paint.

#include <QMouseEvent>
#include <QStandardItemModel>
#include <QtTest>

#include "gui/filebrowser/browsefoldersdelegate.h"
#include "gui/filebrowser/browsefoldersview.h"
#include "gui/filebrowser/foldercontentdelegate.h"
#include "gui/filebrowser/selectedfilesdelegate.h"
#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "paintrecorder.h"

namespace R = FileItemRole;

namespace {

// Logs every write, so the order of writes and signals is checked in one list.
class LoggingModel : public QStandardItemModel
{
public:
    // Has to point to a list before the first setData, which appends to it without a null test.
    QStringList* log = nullptr;
    // The entry goes in before the base class stores the value, so a signal sent while storing is
    // listed after its write. Values appear as QVariant text: the int 0 in role 260 gives "write
    // 260=0", a bool gives "true" or "false".
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        *log << QStringLiteral("write %1=%2").arg(role).arg(value.toString());
        return QStandardItemModel::setData(index, value, role);
    }
};

// None of these rectangles starts at y 0, so a delegate that ignores where option.rect begins
// misses its targets.
const QRect TREE_ROW(0, 20, 200, 20);
const QRect CARD(100, 50, 230, 55);
const QRect NAME_CELL(40, 30, 300, 24);
const QRect VERSION_CELL(40, 30, 250, 24);   // arrow end 164 px in: R = 204
// x2 is QRect::right(), which is 40 + 100 - 1 = 139.
const QRect NARROW_VERSION(40, 30, 100, 24); // R = x2 - 10 = 129

// Gives the form in which the test rows spell out a tip, such as "(195,53)".
QString point(const QPoint& p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

// One model and the three delegates share a single log, so writes and signals appear in the order
// they happened. The lambdas keep the bare log pointer, so the list has to outlive the Rig; the
// tests declare it first.
class Rig
{
public:
    explicit Rig(QStringList* log)
    {
        model.log = log;
        QObject::connect(&tree, &BrowseFoldersDelegate::selectionChanged,
                         [log](const QModelIndex&) { *log << "selectionChanged"; });
        QObject::connect(&card, &FolderContentDelegate::selectionChanged,
                         [log](const QModelIndex&) { *log << "selectionChanged"; });
        QObject::connect(&card, &FolderContentDelegate::itemRightClicked, [log] { *log << "itemRightClicked"; });
        QObject::connect(&card, &FolderContentDelegate::folderDoubleClicked,
                         [log](const QModelIndex&) { *log << "folderDoubleClicked"; });
        QObject::connect(&card, &FolderContentDelegate::prevVersionsClicked,
                         [log](const QModelIndex&, const QPoint& tip) { *log << "prevVersionsClicked" + point(tip); });
        QObject::connect(&selected, &SelectedFilesDelegate::removeClicked,
                         [log](const QModelIndex&) { *log << "removeClicked"; });
        QObject::connect(&selected, &SelectedFilesDelegate::prevVersionsClicked,
                         [log](const QModelIndex&, const QPoint& tip) { *log << "prevVersionsClicked" + point(tip); });
    }

    LoggingModel model;
    BrowseFoldersDelegate tree;
    FolderContentDelegate card;
    SelectedFilesDelegate selected;
};

// checkKind is 0 for checked, 1 for partial and 2 for off, as in the row names below. The data
// goes in through QStandardItem rather than the model's setData, so building an item leaves the
// log empty. The item belongs to nobody until the caller appends it to a model, which then deletes
// it.
QStandardItem* makeItem(bool folder, bool versions, int checkKind, int column)
{
    auto* item = new QStandardItem;
    item->setData(QStringLiteral("Quarterly report.txt"), R::NameRole);
    item->setData(folder, R::IsFolderRole);
    item->setData(versions, R::HasVersionsRole);
    item->setData(checkKind, R::CheckKindRole);
    item->setData(column, R::ColumnIdRole);
    item->setData(QVariant::fromValue<qulonglong>(2048), R::SizeRole);
    item->setData(QStringLiteral("2021-03-18 10:15"), R::VersionDateRole);
    return item;
}

} // namespace

// The mouse tests call editorEvent directly and compare a log; the paint tests draw on a
// PaintRecorder and compare its lists. No window has to be shown for either.
class TestBrowserDelegates : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

private slots:
    // QtTest runs this once before the first test, so the skin and the icon cache are in place
    // before a delegate is built.
    void initTestCase()
    {
        m_look.installStandardLookWithSkin();
        m_look.install(new DelegateIconCache);
    }

    // A row describes one item, one event and the whole log the event should leave. The streamed
    // values have to follow the column order below, as QtTest matches them by position and type.
    void mouseEvents_data()
    {
        QTest::addColumn<QString>("delegate");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("versions");
        QTest::addColumn<int>("checkKind");
        QTest::addColumn<int>("column");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("pos"); // from the rectangle's top left
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QStringList>("events");

        // Held as plain ints because the button and type columns are declared int, and QtTest does
        // not accept a value of another type there.
        const int press = QEvent::MouseButtonPress, release = QEvent::MouseButtonRelease,
                  dbl = QEvent::MouseButtonDblClick;
        const int left = Qt::LeftButton, right = Qt::RightButton, middle = Qt::MiddleButton;
        const QStringList nothing;
        // Writing 0 checks and writing 2 unchecks. The write is expected first, so that a receiver
        // of selectionChanged already reads the new kind from the model.
        const QStringList checked{"write 260=0", "selectionChanged"};
        const QStringList unchecked{"write 260=2", "selectionChanged"};
        // In TREE_ROW, which starts at (0,20), this is the point (4,26).
        const QPoint treeBox(4, 6);

        // Folder tree: a left release on the box toggles; the event goes on to the base class.
        QTest::newRow("tree release off") << "tree" << 1 << true << false << 2 << 0 << TREE_ROW << left << release
                                          << treeBox << false << checked;
        // Partial goes to checked, not to off: 1 becomes 0, just as 2 does.
        QTest::newRow("tree release partial") << "tree" << 1 << true << false << 1 << 0 << TREE_ROW << left << release
                                              << treeBox << false << checked;
        QTest::newRow("tree release on") << "tree" << 1 << true << false << 0 << 0 << TREE_ROW << left << release
                                         << treeBox << false << unchecked;
        QTest::newRow("tree right release") << "tree" << 1 << true << false << 2 << 0 << TREE_ROW << right << release
                                            << treeBox << false << nothing;
        // The tree acts on the release alone; if the press toggled too, one click would end where
        // it began.
        QTest::newRow("tree press") << "tree" << 1 << true << false << 2 << 0 << TREE_ROW << left << press << treeBox
                                    << false << nothing;
        QTest::newRow("tree release on name") << "tree" << 1 << true << false << 2 << 0 << TREE_ROW << left << release
                                              << QPoint(60, 10) << false << nothing;
        // Offset 19 is the last pixel line of the 20 px row, so the tree's box, unlike the card's
        // strip, does not reach the bottom.
        QTest::newRow("tree release below box") << "tree" << 1 << true << false << 2 << 0 << TREE_ROW << left
                                                << release << QPoint(4, 19) << false << nothing;

        // Cards: the strip spans the card's height, every press is consumed.
        QTest::newRow("card strip partial") << "card" << 1 << false << false << 1 << 0 << CARD << left << press
                                            << QPoint(5, 5) << true << checked;
        QTest::newRow("card strip off") << "card" << 1 << true << false << 2 << 0 << CARD << left << press
                                        << QPoint(34, 54) << true << checked;
        QTest::newRow("card strip on") << "card" << 0 << false << false << 0 << 0 << CARD << left << press
                                       << QPoint(20, 30) << true << unchecked;
        // One pixel further right than the strip's last column. The press is still consumed, but
        // nothing is toggled.
        QTest::newRow("card beside strip") << "card" << 1 << false << false << 2 << 0 << CARD << left << press
                                           << QPoint(35, 30) << true << nothing;
        // A double click in the strip counts as another toggle, on files and folders alike, and
        // does not open anything.
        QTest::newRow("card double click strip") << "card" << 1 << false << false << 2 << 0 << CARD << left << dbl
                                                 << QPoint(5, 30) << true << checked;
        QTest::newRow("card double click folder") << "card" << 1 << true << false << 2 << 0 << CARD << left << dbl
                                                  << QPoint(60, 30) << true << QStringList{"folderDoubleClicked"};
        // A file has nothing to open, so the same double click that opens a folder is swallowed
        // silently.
        QTest::newRow("card double click file") << "card" << 1 << false << false << 2 << 0 << CARD << left << dbl
                                                << QPoint(60, 30) << true << nothing;
        // The write to role 267 has to precede the signal, so that whoever handles the right click
        // finds the item already marked.
        QTest::newRow("card right press file") << "card" << 1 << false << false << 2 << 0 << CARD << right << press
                                               << QPoint(60, 30) << true
                                               << QStringList{"write 267=true", "itemRightClicked"};
        // This point lies in the strip, yet the right button does not toggle the box; it marks the
        // item as it does elsewhere on the card.
        QTest::newRow("card right press folder") << "card" << 1 << true << false << 2 << 0 << CARD << right << press
                                                 << QPoint(5, 30) << true
                                                 << QStringList{"write 267=true", "itemRightClicked"};
        QTest::newRow("card middle press") << "card" << 1 << false << false << 2 << 0 << CARD << middle << press
                                           << QPoint(5, 30) << true << nothing;
        // The tip depends on the width of the link text in the font at hand, so %TIP holds its
        // place until mouseEvents() has measured it.
        QTest::newRow("card version restore") << "card" << 1 << false << true << 2 << 0 << CARD << left << press
                                              << QPoint(90, 42) << true << QStringList{"prevVersionsClicked%TIP"};
        // The same point without earlier versions: there is no link to press.
        QTest::newRow("card version single") << "card" << 1 << false << false << 2 << 0 << CARD << left << press
                                             << QPoint(90, 42) << true << nothing;
        // Mode 0 is the backup mode, where the link is missing even if the item has versions.
        QTest::newRow("card version backup") << "card" << 0 << false << true << 2 << 0 << CARD << left << press
                                             << QPoint(90, 42) << true << nothing;
        QTest::newRow("card name press") << "card" << 1 << false << true << 2 << 0 << CARD << left << press
                                         << QPoint(100, 10) << true << nothing;
        // Cards act on the press, so the release is neither consumed nor logged, even in the strip
        // of an item with versions.
        QTest::newRow("card release") << "card" << 1 << false << true << 2 << 0 << CARD << left << release
                                      << QPoint(5, 30) << false << nothing;

        // Selected files, by the cell's column id.
        QTest::newRow("selected remove backup") << "selected" << 1 << false << false << 0 << 7 << NAME_CELL << left
                                                << press << QPoint(8, 8) << true
                                                << QStringList{"write 260=2", "removeClicked"};
        // Offset (20,19) is still on the remove mark. Column ids 7 and 8 behave the same here, and
        // a folder is removed like a file.
        QTest::newRow("selected remove restore") << "selected" << 1 << true << false << 0 << 8 << NAME_CELL << left
                                                 << press << QPoint(20, 19) << true
                                                 << QStringList{"write 260=2", "removeClicked"};
        // Beside the remove mark the press is consumed without effect.
        QTest::newRow("selected name text") << "selected" << 1 << false << false << 0 << 7 << NAME_CELL << left
                                            << press << QPoint(60, 12) << true << nothing;
        QTest::newRow("selected right on remove") << "selected" << 1 << false << false << 0 << 7 << NAME_CELL << right
                                                  << press << QPoint(8, 8) << false << nothing;
        // The tip's x is R - 9 = 204 - 9 = 195, and its y is the cell's last line, 30 + 24 - 1 =
        // 53.
        QTest::newRow("selected version") << "selected" << 1 << false << true << 0 << 11 << VERSION_CELL << left
                                          << press << QPoint(10, 12) << true
                                          << QStringList{"prevVersionsClicked(195,53)"};
        QTest::newRow("selected version single") << "selected" << 1 << false << false << 0 << 11 << VERSION_CELL
                                                 << left << press << QPoint(20, 12) << true << nothing;
        // R itself is already outside: 40 + 164 = 204. The press is consumed all the same.
        QTest::newRow("selected version past arrow") << "selected" << 1 << false << true << 0 << 11 << VERSION_CELL
                                                     << left << press << QPoint(164, 12) << true << nothing;
        // The last column that reacts, 40 + 88 = 128, one less than R = 129. The tip follows the
        // narrow cell too, at 129 - 9 = 120.
        QTest::newRow("selected narrow version") << "selected" << 1 << false << true << 0 << 11 << NARROW_VERSION
                                                 << left << press << QPoint(88, 12) << true
                                                 << QStringList{"prevVersionsClicked(120,53)"};
        QTest::newRow("selected narrow past arrow") << "selected" << 1 << false << true << 0 << 11 << NARROW_VERSION
                                                    << left << press << QPoint(89, 12) << true << nothing;
        // Column id 0 has neither a remove mark nor a version link, so a press at the offset that
        // removes in column 7 is not consumed.
        QTest::newRow("selected size column") << "selected" << 1 << false << true << 0 << 0 << NAME_CELL << left
                                              << press << QPoint(8, 8) << false << nothing;
    }
    // Sends the row's event to the chosen delegate, compares the return value and the log, then
    // repeats the event with an invalid index. The Rig is built anew for each row, so no check
    // kind or log entry carries over.
    void mouseEvents()
    {
        QFETCH(QString, delegate);
        QFETCH(int, mode);
        QFETCH(bool, folder);
        QFETCH(bool, versions);
        QFETCH(int, checkKind);
        QFETCH(int, column);
        QFETCH(QRect, rect);
        QFETCH(int, button);
        QFETCH(int, type);
        QFETCH(QPoint, pos);
        QFETCH(bool, consumed);
        QFETCH(QStringList, events);

        QStringList log;
        Rig rig(&log);
        rig.model.appendRow(makeItem(folder, versions, checkKind, column));
        // Set for each row, although it matters to the card alone; the other two delegates have no
        // part in it.
        rig.card.setMode(mode);
        // The casts give the branches one common type; pointers to sibling classes could not be
        // mixed in a conditional expression.
        QAbstractItemDelegate* target = delegate == "tree" ? static_cast<QAbstractItemDelegate*>(&rig.tree)
                                      : delegate == "card" ? static_cast<QAbstractItemDelegate*>(&rig.card)
                                                           : static_cast<QAbstractItemDelegate*>(&rig.selected);
        QStyleOptionViewItem option;
        option.rect = rect;
        const auto mouseButton = Qt::MouseButton(button);
        // As in real Qt events, the button just released is no longer among the buttons held, so a
        // release carries NoButton there.
        QMouseEvent event(QEvent::Type(type), QPointF(rect.topLeft() + pos), mouseButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : mouseButton, Qt::NoModifier);
        QCOMPARE(target->editorEvent(&event, &rig.model, option, rig.model.index(0, 0)), consumed);

        // The card's arrow tip: under the middle of the arrow after the link, at the line's bottom.
        const int linkWidth = GuiUtils::textWidth(QStringLiteral("Previous Versions"), GuiUtils::createFont(11, false, false));
        // With CARD at (100,50) the tip is (212 + linkWidth, 99); a 90 px link would give
        // (302,99). Rows without the token are left unchanged by the replacement.
        events.replaceInStrings("%TIP", point(QPoint(CARD.x() + 88 + 11 + 5 + linkWidth + 8, CARD.y() + 49)));
        QCOMPARE(log, events);

        // An invalid index: nothing written, nothing emitted.
        log.clear();
        // A new event, so that the accepted flag the first call may have changed does not carry
        // over.
        QMouseEvent again(QEvent::Type(type), QPointF(rect.topLeft() + pos), mouseButton, mouseButton, Qt::NoModifier);
        target->editorEvent(&again, &rig.model, option, QModelIndex());
        QCOMPARE(log, QStringList());
    }

    // A press and a double click in the strip: checked, then back.
    void doubleClickInStripTogglesTwice()
    {
        QStringList log;
        Rig rig(&log);
        rig.model.appendRow(makeItem(false, false, 2, 0));
        QStyleOptionViewItem option;
        option.rect = CARD;
        // The order in which Qt delivers a double click: the second press arrives as
        // MouseButtonDblClick. Press and double click each toggle, and the two releases must add
        // nothing.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(CARD.topLeft() + QPoint(12, 20)), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            rig.card.editorEvent(&event, &rig.model, option, rig.model.index(0, 0));
        }
        // The second toggle starts from the 0 the first one stored, so this also shows that the
        // delegate reads the model again instead of the old value.
        QCOMPARE(log, QStringList({"write 260=0", "selectionChanged", "write 260=2", "selectionChanged"}));
        QCOMPARE(rig.model.index(0, 0).data(R::CheckKindRole).toInt(), 2);
    }

    // The texts are listed in the order they are painted, as the whole list is compared. The size
    // column is a QVariant so that a row can hold something that is no number.
    void cardPaint_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("versions");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("filled");
        const QString name = QStringLiteral("Quarterly report.txt");
        const QVariant kib = QVariant::fromValue<qulonglong>(2048);
        const QString kibText = GuiUtils::sizeToString(2048);
        // A folder shows its name alone: size, versions and highlight are all set here, and none
        // of them may show.
        QTest::newRow("folder") << 1 << true << true << true << kib << QStringList{name} << false;
        QTest::newRow("restore file") << 1 << false << true << false << kib
                                      << QStringList{name, kibText, "Previous Versions"} << false;
        QTest::newRow("single version") << 1 << false << false << false << kib << QStringList{name, kibText} << false;
        QTest::newRow("backup file") << 0 << false << true << false << kib << QStringList{name, kibText} << false;
        // The one row that expects a filled shape; the highlighted folder above must stay
        // unfilled.
        QTest::newRow("highlighted file") << 1 << false << false << true << kib << QStringList{name, kibText} << true;
        // Text that does not convert to a number is shown as a size of 0.
        QTest::newRow("size not a number") << 0 << false << false << false << QVariant(QStringLiteral("lots"))
                                           << QStringList{name, GuiUtils::sizeToString(0)} << false;
    }
    void cardPaint()
    {
        QFETCH(int, mode);
        QFETCH(bool, folder);
        QFETCH(bool, versions);
        QFETCH(bool, highlighted);
        QFETCH(QVariant, size);
        QFETCH(QStringList, texts);
        QFETCH(bool, filled);
        QStandardItemModel model;
        QStandardItem* item = makeItem(folder, versions, 1, 0);
        item->setData(highlighted, R::ContextHighlightRole);
        // Replaces the 2048 from makeItem with the row's own value.
        item->setData(size, R::SizeRole);
        model.appendRow(item);
        FolderContentDelegate delegate;
        delegate.setMode(mode);
        // The card size is fixed, so an empty option and an invalid index give it too.
        QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(230, 55));
        QStyleOptionViewItem option;
        option.rect = CARD;
        // The inner block ends the painter before the lists are compared.
        PaintRecorder recorder;
        {
            QPainter painter(&recorder);
            delegate.paint(&painter, option, model.index(0, 0));
            // The second call must add nothing; a text painted for the invalid index would
            // lengthen the list compared below.
            delegate.paint(&painter, option, QModelIndex());
        }
        QCOMPARE(recorder.textStrings(), texts);
        QCOMPARE(recorder.shapes > 0, filled);
        // The check box sits in the strip whatever the item.
        QVERIFY(!recorder.pixmaps.isEmpty());
        // The first pixmap has to be the check box, so the delegate must paint it before other
        // icons. Here it sits at (110,66).
        QCOMPARE(recorder.pixmaps.first().topLeft(), CARD.topLeft() + QPoint(10, 16));
    }

    // Paints a file with one version, a file with several and a folder, in that order, and
    // compares what each row leaves behind.
    void selectedVersionCellDimsSingleVersions()
    {
        QStandardItemModel model;
        model.appendRow(makeItem(false, false, 0, 11));
        model.appendRow(makeItem(false, true, 0, 11));
        model.appendRow(makeItem(true, true, 0, 11));
        SelectedFilesDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = NARROW_VERSION;
        QList<qreal> opacities;
        QList<int> counts;
        for (int row = 0; row < 3; ++row) {
            // A new recorder for each row, so the counts and the first opacity belong to that row
            // alone.
            PaintRecorder recorder;
            QPainter painter(&recorder);
            delegate.paint(&painter, option, model.index(row, 0));
            painter.end();
            counts << recorder.pixmaps.size();
            // The folder row paints no pixmap, and first() must not be called on an empty list, so
            // -1 fills its place.
            opacities << (recorder.pixmapOpacities.isEmpty() ? -1 : recorder.pixmapOpacities.first());
            if (row == 1) {
                // Date icon, then the arrow ending 10 px before the narrow cell's edge.
                QCOMPARE(recorder.pixmaps.size(), 2);
                // The icon's last column is 139 - 10 - 2 = 127, just inside column 128, the last
                // one that reacts to a press in this cell.
                QCOMPARE(recorder.pixmaps.at(1).right(), NARROW_VERSION.right() - 10 - 2);
            }
        }
        QCOMPARE(counts, QList<int>({2, 2, 0})); // folders show no version
        // The first pixmap stands for the row: 0.6 where there is a single version, full opacity
        // where there are several.
        QCOMPARE(opacities.at(0), 0.6);
        QCOMPARE(opacities.at(1), 1.0);
    }

    // The selection dot takes room at the right end of the row, so a selected name is cut earlier;
    // an unselected one comes back whole.
    void treeNameKeepsTheDotsRoom()
    {
        QStandardItemModel model;
        auto* item = new QStandardItem;
        const QString name = QStringLiteral("A folder with a rather long name that does not fit");
        item->setData(name, R::NameRole);
        model.appendRow(item);
        BrowseFoldersDelegate delegate;
        QStyleOptionViewItem option;
        // Starts at x 28, so the room for the name has to be counted from the row's own left edge.
        option.rect = QRect(28, 0, 200, 20);
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), 20);
        QCOMPARE(delegate.shownName(option, model.index(0, 0)), name);
        option.state |= QStyle::State_Selected;
        const QString shown = delegate.shownName(option, model.index(0, 0));
        // U+2026 is the single ellipsis character, not three dots.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        const int textOffset = 16 + 16 + 10 + 5;
        // The text begins 47 px in and 26 px stay free for the dot, which leaves 200 - 47 - 26 =
        // 127 px.
        QVERIFY(GuiUtils::textWidth(shown, GuiUtils::createFont(11, false, false)) <= 200 - textOffset - 26);
    }

    void branchArrowsOnlyWhereChildren()
    {
        // drawBranches is protected in the view; the using declaration lets the test call it
        // without showing a window.
        struct View : BrowseFoldersView
        {
            using BrowseFoldersView::drawBranches;
        } view;
        QStandardItemModel model;
        auto* parent = new QStandardItem(QStringLiteral("parent"));
        parent->appendRow(new QStandardItem(QStringLiteral("child")));
        model.appendRow(parent);
        model.appendRow(new QStandardItem(QStringLiteral("leaf")));
        view.setModel(&model);
        QCOMPARE(view.indentation(), 28);
        // Two indentation steps of 28 px wide, one row high.
        const QRect area(0, 40, 56, 20);
        PaintRecorder recorder;
        QPainter painter(&recorder);
        view.drawBranches(&painter, area, model.index(1, 0));
        QCOMPARE(recorder.pixmaps.size(), 0);
        // Called once collapsed and once expanded. The recorder keeps rectangles, not images, so
        // this checks that both arrows share one place.
        view.drawBranches(&painter, area, model.index(0, 0));
        view.expand(model.index(0, 0));
        view.drawBranches(&painter, area, model.index(0, 0));
        painter.end();
        // The arrow lies in the second step, which starts at x 28, and is centred in height: 40 +
        // (20 - 16) / 2 = 42.
        QCOMPARE(recorder.pixmaps, QList<QRect>({QRect(39, 42, 16, 16), QRect(39, 42, 16, 16)}));
        // The dot starts 200 - 183 = 17 px before the right edge, within the 26 px a selected name
        // leaves free, and is centred in height at (20 - 6) / 2 = 7.
        QCOMPARE(view.selectionDotRect(QRect(0, 0, 200, 20)), QRect(183, 7, 6, 6));
    }
};

ORV_GUI_TEST_MAIN(TestBrowserDelegates)
#include "tst_browserdelegates.moc"
