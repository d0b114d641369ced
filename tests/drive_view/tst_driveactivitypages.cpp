// The drive activity, shared links and shared folders pages: their models' roles, their
// delegates' hit areas and signals, the invitation bar, language and skin changes.
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include "guitestapp.h"
#include "guitestlook.h"
#include "orvdeskcoretestaccess.h"
#include "gui/collaborationinvitations/coinvitationsbar.h"
#include "gui/collaborationinvitations/coinvitationswindowtype.h"
#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/models/deletedfilesproxy.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infobar/pageheader.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/drive/activitydelegate.h"
#include "gui/views/drive/activitymodel.h"
#include "gui/views/drive/pagedeletedfiles.h"
#include "gui/views/drive/pagedriveactivity.h"
#include "gui/views/drive/pagesharedfolders.h"
#include "gui/views/drive/pagesharedlinks.h"
#include "gui/views/drive/sharedfoldersdelegate.h"
#include "gui/views/drive/sharedfoldersmodel.h"
#include "gui/views/drive/sharedlinksdelegate.h"
#include "gui/views/drive/sharedlinksmodel.h"
#include "screenshots.h"
#include "testtranslator.h"
#include "trackingrecorder.h"
#include "tracking/trackingmanager.h"

namespace {

// The cell sits at x 100 and y 40 rather than at the origin, so a delegate that forgets to add the
// cell's own position misses its links. Columns run from 100 to 344 and the middle row is y 59.
const QRect kCell(100, 40, 245, 40);

// Names a signal by its place in a test's own list, since the three delegates have different
// signals. FirstSignal is activityClicked in the activity test, selectionChanged for the links and
// editUsersClicked for the folders. ThirdSignal serves only the links, as removeLinkClicked.
enum Signal { NoSignal, FirstSignal, SecondSignal, ThirdSignal };

QStyleOptionViewItem cellOption()
{
    // Only the rectangle is filled in, which is the part the hit tests depend on. State flags,
    // font and palette keep Qt's defaults.
    QStyleOptionViewItem option;
    option.rect = kCell;
    return option;
}

// Sends one mouse event at an x offset from the cell's left edge, in the cell's middle row.
template <typename Delegate>
bool sendToDelegate(Delegate& delegate, QAbstractItemModel* model, const QModelIndex& index,
                    QEvent::Type type, Qt::MouseButton button, int x)
{
    // The offset is relative to the cell, so x 20 becomes the point (120, 59).
    const QPoint pos(kCell.left() + x, kCell.center().y());
    // Qt reports the buttons still held after the event. A press therefore lists its own button, a
    // release lists none, and a move sent with NoButton has none in either place.
    QMouseEvent event(type, pos, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    // Calls the delegate directly, with no view between, so the result is the delegate's own
    // answer on whether it consumed the event.
    return delegate.editorEvent(&event, model, cellOption(), index);
}

// Finds a cell by the column id stored under Qt::UserRole + 2, so tests keep working when columns
// are reordered. It also works through a proxy that passes the role on.
QModelIndex cellOf(QAbstractItemModel* model, int row, uint columnId)
{
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex index = model->index(row, column);
        if (index.data(Qt::UserRole + 2).toUInt() == columnId)
            return index;
    }
    // An invalid index means no column of that row carries the id. Signals then cannot match, so
    // the caller's comparison fails.
    return QModelIndex();
}

// Turns an offset inside a cell into viewport coordinates, which the mouse events need. The view
// must be shown and laid out first, because visualRect() is empty for a cell that is not visible.
QPoint viewportPoint(QTreeView* tree, const QModelIndex& index, int x)
{
    const QRect rect = tree->visualRect(index);
    return QPoint(rect.left() + x, rect.center().y());
}

// Sends a hover move with no button held. Delivery is synchronous, so the model's mouse state can
// be read on the very next line and the real cursor plays no part.
void moveOver(QWidget* viewport, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// Gives the text a reader would see: tags vanish and entities are decoded, so "&lt;b&gt;" comes
// back as "<b>". Comparing this way does not depend on how the model escapes its HTML.
QString plainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

// QtTest runs the private slots as tests, with init() before and cleanup() after each one. The
// tests share nothing but m_look, which is filled and emptied around them, so they can run alone
// or in another order.
class TestDriveActivityPages : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

    // Builds the HTML that ActivityModel should return for a sentence, with the link colour taken
    // from the skin in force at the time of the call. Tests that load a partial skin write out the
    // expected string instead.
    QString frame(const QString& text) const
    {
        const QColor blue = OrvDeskCore::instance()->getSkinManager()->getColor("[action_blue]");
        // The two-argument arg() fills both markers in one pass, so a percent sign in the text is
        // not taken for a marker.
        return QString("<p><span style=\"color:%1;\">%2</span></p>").arg(blue.name(), text);
    }

private slots:
    void init()
    {
        // The look and skin go in before the icon cache, so that the cache is created with a skin
        // already present.
        m_look.installStandardLookWithSkin();
        m_look.install(new DelegateIconCache);
    }

    // QtTest calls this after a failed check too, so a test that stops halfway leaves no look,
    // skin or manager behind for the next one.
    void cleanup() { m_look.clear(); }

    void activityModelRoles()
    {
        // A new model already holds nine sample rows. Other tests rely on their order, for example
        // row 0 as the deleted file and row 5 as the shared link.
        ActivityModel model;
        QCOMPARE(model.rowCount(), 9);
        QCOMPARE(model.columnCount(), 4);
        const QList<int> columnIds{11, 10, 3, 6};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(model.index(0, column).data(Qt::UserRole + 2), QVariant(columnIds[column]));

        // The expected values of one row. The text is the bare sentence; frame() adds the coloured
        // span when it is compared.
        struct Row {
            int type;
            const char* user;
            int action;
            const char* text;
        };
        // The kind equals the row number here. Rows 1, 3 and 8 have action 0, meaning no link, and
        // the click test uses these same rows to prove that their action cells stay silent.
        const Row rows[] = {
            {0, "You", 1, "Deleted <b>myCat.jpg</b> from Pictures"},
            {1, "user.one", 0, "Renamed <b>notes1.doc</b> in Documents"},
            {2, "user.one", 2, "Edited <b>notes.doc</b> in Documents"},
            {3, "user.two", 0, "Added <b>notes.doc</b> in Documents"},
            {4, "user.three", 3, "Moved <b>whistle.wav</b> from Music to SoundFX"},
            {5, "user.one", 4, "Shared link to <b>myCat.jpg</b>"},
            {6, "user.one", 5, "Invited collaborators on <b>Pictures</b>"},
            {7, "user.one", 6, "Joined folder <b>Pictures</b>"},
            {8, "user.three", 0, "Left folder <b>XxX</b>"},
        };
        for (int row = 0; row < 9; ++row) {
            const QModelIndex index = model.index(row, 0);
            QCOMPARE(index.data(ActivityModel::TypeRole), QVariant(rows[row].type));
            QCOMPARE(index.data(ActivityModel::UserRole).toString(), QString(rows[row].user));
            QCOMPARE(index.data(ActivityModel::ActionRole), QVariant(rows[row].action));
            QCOMPARE(index.data(ActivityModel::TextRole).toString(), frame(rows[row].text));
            // Only the presence of a date is checked, so the test does not pin its wording.
            const QString date = index.data(ActivityModel::DateTextRole).toString();
            QVERIFY(!date.isEmpty());
            // DisplayRole is an enum value while the sums are ints, so the cast is needed for the
            // list to have a single type. These roles must stay invalid, which leaves the text to
            // the model's own roles.
            for (int role : {int(Qt::DisplayRole), Qt::UserRole + 12, Qt::UserRole + 3, Qt::UserRole + 23})
                QVERIFY(!index.data(role).isValid());
        }
        // With nine rows, row 9 is one past the end. This has to come before the append below,
        // which makes row 9 exist.
        QVERIFY(!model.index(9, 0).data(ActivityModel::TypeRole).isValid());

        // An unknown kind has no text and no action.
        auto* odd = new ActivityItem;
        // The sample rows use kinds 0 to 8, so 9 is the first value with no sentence of its own.
        // The model must still hand the number back under TypeRole.
        odd->type = static_cast<ActivityType>(9);
        odd->name = "x";
        model.appendItem(odd);
        QVERIFY(!model.index(9, 0).data(ActivityModel::TextRole).isValid());
        QCOMPARE(model.index(9, 0).data(ActivityModel::ActionRole), QVariant(0));
        QCOMPARE(model.index(9, 0).data(ActivityModel::TypeRole), QVariant(9));
    }

    // File and folder names are user text that ends up inside HTML. They must be escaped, and they
    // must not be mistaken for the markers of the sentence they are put into.
    void activityTextShowsNamesAsTyped()
    {
        ActivityModel model;
        // The name holds a tag, a marker and an ampersand. If the sentence were filled by chained
        // arg() calls, the %2 brought in with the name would be replaced by the source folder.
        const QString name = "<img src=x>%2 & co";
        // The target folder is literally named "&amp;". It must read as these five characters,
        // which only works if its ampersand is escaped as well.
        model.appendItem(new ActivityItem{ActivityType::Moved, name, "You", QDateTime::currentDateTime(), "a%3<b>",
                                          "&amp;"});
        model.appendItem(new ActivityItem{ActivityType::JoinedFolder, name, "You", QDateTime::currentDateTime(), "",
                                          ""});
        // The nine sample rows fill 0 to 8, so the two appended items are rows 9 and 10.
        const QString moved = model.index(9, 0).data(ActivityModel::TextRole).toString();
        QVERIFY(!moved.contains("<img"));
        // A single arg() replaces only the lowest marker, %1, and does not scan what it inserts.
        // The %3 here and the %2 from the name therefore stay as typed in the expected text.
        QCOMPARE(plainText(moved), QString("Moved %1 from a%3<b> to &amp;").arg(name));
        QCOMPARE(plainText(model.index(10, 0).data(ActivityModel::TextRole).toString()),
                 QString("Joined folder ") + name);
    }

    // Of the nine sample rows only row 0 is a deletion, so the proxy shows one row and maps it
    // back to source row 0.
    void deletedFilesProxyKeepsTheDeletedRow()
    {
        ActivityModel model;
        DeletedFilesProxy proxy;
        proxy.setSourceModel(&model);
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.mapToSource(proxy.index(0, 0)).row(), 0);
    }

    // The model's sentences contain the skin colour, so they must change when the skin does. The
    // test emits skinChanged itself after loading each small skin.
    void skinChangeRebuildsTheFrame()
    {
        ActivityModel model;
        // The model is declared before the page and so is destroyed after it, which keeps the
        // page's view from outliving its data. The other tests follow the same order.
        PageDriveActivity page(&model);
        SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
        // This skin has no [action_blue]. The sentence must survive with an empty colour value
        // rather than keep the earlier colour.
        QVERIFY(OrvDeskCoreTestAccess::loadSkinFromStr(skin, R"([{"id": "[text]", "color": "#101010"}])"));
        emit skin->skinChanged();
        QCOMPARE(model.index(5, 0).data(ActivityModel::TextRole).toString(),
                 QString("<p><span style=\"color:;\">Shared link to <b>myCat.jpg</b></span></p>"));
        QVERIFY(OrvDeskCoreTestAccess::loadSkinFromStr(skin, R"([{"id": "[action_blue]", "color": "#123456"}])"));
        emit skin->skinChanged();
        // The second signal shows that the frame is rebuilt from the bare sentence. If the
        // previous result were wrapped again, the text would hold two nested paragraphs.
        emit skin->skinChanged();
        QCOMPARE(model.index(5, 0).data(ActivityModel::TextRole).toString(),
                 QString("<p><span style=\"color:#123456;\">Shared link to <b>myCat.jpg</b></span></p>"));
    }

    // Runs the activity delegate without a view and checks the exact edges of the link, the
    // button, the event type, the column and the rows without a link.
    void activityDelegateClicks()
    {
        ActivityModel model;
        ActivityDelegate delegate;
        const int inset = delegate.textInset();
        const int width = delegate.linkRect(kCell, 1).width();
        QVERIFY(width > inset);
        // Action 0 means no link, and 7 is one past the highest action in the sample rows, 6. Both
        // give a null rectangle, so no click can land in it.
        QVERIFY(delegate.linkRect(kCell, 0).isNull());
        QVERIFY(delegate.linkRect(kCell, 7).isNull());
        QCOMPARE(delegate.linkText(1), QString("Restore file"));

        struct Case {
            int row;
            uint column;
            int x;
            Qt::MouseButton button;
            QEvent::Type type;
            Signal expected;
        };
        // The last pixel inside the link. With an inset of 10 and a width of 60, say, offsets 10
        // to 69 hit while 9 and 70 miss.
        const int last = inset + width - 1;
        // Only a left press counts; release, double click and move must stay silent, or one click
        // would report twice. In the activity column the whole cell reacts, so x 240 of 245 still
        // hits, even in row 8, which has no action link.
        const Case cases[] = {
            {0, ActivityModel::ActionsColumn, inset, Qt::LeftButton, QEvent::MouseButtonPress, SecondSignal},
            {0, ActivityModel::ActionsColumn, last, Qt::LeftButton, QEvent::MouseButtonPress, SecondSignal},
            {0, ActivityModel::ActionsColumn, inset + 20, Qt::LeftButton, QEvent::MouseButtonPress, SecondSignal},
            {0, ActivityModel::ActionsColumn, inset - 1, Qt::LeftButton, QEvent::MouseButtonPress, NoSignal},
            {0, ActivityModel::ActionsColumn, last + 1, Qt::LeftButton, QEvent::MouseButtonPress, NoSignal},
            {0, ActivityModel::ActionsColumn, inset + 5, Qt::RightButton, QEvent::MouseButtonPress, NoSignal},
            {0, ActivityModel::ActionsColumn, inset + 5, Qt::LeftButton, QEvent::MouseButtonRelease, NoSignal},
            {0, ActivityModel::ActionsColumn, inset + 5, Qt::LeftButton, QEvent::MouseButtonDblClick, NoSignal},
            {0, ActivityModel::ActionsColumn, inset + 5, Qt::NoButton, QEvent::MouseMove, NoSignal},
            {1, ActivityModel::ActionsColumn, inset + 5, Qt::LeftButton, QEvent::MouseButtonPress, NoSignal},
            {3, ActivityModel::ActionsColumn, inset + 5, Qt::LeftButton, QEvent::MouseButtonPress, NoSignal},
            {8, ActivityModel::ActionsColumn, inset + 5, Qt::LeftButton, QEvent::MouseButtonPress, NoSignal},
            {4, ActivityModel::ActionsColumn, inset + 5, Qt::LeftButton, QEvent::MouseButtonPress, SecondSignal},
            {0, ActivityModel::ActivityColumn, 1, Qt::LeftButton, QEvent::MouseButtonPress, FirstSignal},
            {8, ActivityModel::ActivityColumn, 240, Qt::LeftButton, QEvent::MouseButtonPress, FirstSignal},
            {0, ActivityModel::ActivityColumn, 50, Qt::RightButton, QEvent::MouseButtonPress, NoSignal},
            {0, ActivityModel::UsernameColumn, inset + 5, Qt::LeftButton, QEvent::MouseButtonPress, NoSignal},
            {0, ActivityModel::DateColumn, inset + 5, Qt::LeftButton, QEvent::MouseButtonPress, NoSignal},
        };
        for (const Case& c : cases) {
            // The spies are made anew for each case, so their counts start at zero and one case
            // cannot hide a failure in another.
            QSignalSpy activity(&delegate, &ActivityDelegate::activityClicked);
            QSignalSpy action(&delegate, &ActivityDelegate::actionClicked);
            const QModelIndex index = cellOf(&model, c.row, c.column);
            sendToDelegate(delegate, &model, index, c.type, c.button, c.x);
            // The cases share the same check lines, so the message names the row, column, offset
            // and event type of the one that failed.
            const QByteArray what = QByteArray::number(c.row) + "/" + QByteArray::number(c.column) + " x " +
                                    QByteArray::number(c.x) + " type " + QByteArray::number(int(c.type));
            QVERIFY2(activity.count() == (c.expected == FirstSignal ? 1 : 0), what);
            QVERIFY2(action.count() == (c.expected == SecondSignal ? 1 : 0), what);
            // The signal must carry the very index that was clicked, because a receiver has
            // nothing else to tell it which row is meant.
            if (c.expected != NoSignal)
                QCOMPARE((c.expected == FirstSignal ? activity : action).first().first().toModelIndex(), index);
        }
    }

    void activityPageShowsRowsAndLinks()
    {
        ActivityModel model;
        PageDriveActivity page(&model);
        QCOMPARE(page.pageId(), 32);
        QCOMPARE(page.trackingName(), QString("PageDriveActivity"));
        QVERIFY(page.isNavigable());
        QCOMPARE(page.objectName(), QString("PageDriveActivityClass"));
        QCOMPARE(page.header()->titleLabel()->text(), QString("Review your recent drive activity"));
        QCOMPARE(page.viewWebsiteButton()->text(), QString("View on Website"));
        QTreeView* tree = page.treeView();
        QCOMPARE(tree->model(), static_cast<QAbstractItemModel*>(&model));
        QCOMPARE(tree->selectionMode(), QAbstractItemView::NoSelection);
        // Without mouse tracking Qt delivers moves only while a button is held, and hover effects
        // over the links would not work.
        QVERIFY(tree->viewport()->hasMouseTracking());
        // The size is set before showing, and the wait lets the layout settle, so that the cells
        // used below have real positions in the viewport.
        page.resize(1000, 480);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(model.rowCount(), 9);

        // Through the view: a press on row 0's link, then on the text of row 4.
        QSignalSpy action(page.delegate(), &ActivityDelegate::actionClicked);
        QSignalSpy activity(page.delegate(), &ActivityDelegate::activityClicked);
        const QModelIndex link = cellOf(&model, 0, ActivityModel::ActionsColumn);
        // Press and release together must give exactly one signal, since the delegate acts on the
        // press alone.
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {},
                          viewportPoint(tree, link, page.delegate()->textInset() + 2));
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {},
                            viewportPoint(tree, link, page.delegate()->textInset() + 2));
        QCOMPARE(action.count(), 1);
        QCOMPARE(action.first().first().toModelIndex(), link);
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {},
                          viewportPoint(tree, cellOf(&model, 4, ActivityModel::ActivityColumn), 60));
        QCOMPARE(activity.count(), 1);
        QVERIFY(!gui_test::saveScreenshot(&page, "drive_activity_page").isEmpty());
    }

    // Link widths depend on the translated text. The hit area has to follow a language change at
    // run time and return to its old size afterwards.
    void activityLinkWidthsFollowTheLanguage()
    {
        ActivityModel model;
        PageDriveActivity page(&model);
        ActivityDelegate* delegate = page.delegate();
        const int before = delegate->linkRect(kCell, 1).width();
        // A point 30 pixels past the end of the English link. If that link is 60 wide, the offset
        // inside the area is 90: a miss now, but a hit once the translated link is wider than 90.
        const int x = delegate->textInset() + before + 30;
        const QModelIndex index = cellOf(&model, 0, ActivityModel::ActionsColumn);
        QSignalSpy action(delegate, &ActivityDelegate::actionClicked);
        sendToDelegate(*delegate, &model, index, QEvent::MouseButtonPress, Qt::LeftButton, x);
        QCOMPARE(action.count(), 0);

        TestTranslator translator;
        translator.add("ActivityDelegate", "Restore file", "Restore this file from the trash");
        translator.add("PageDriveActivity", "View on Website", "Website");
        // The whole sentence with its markers is one entry, so a translation can change the words
        // around the names. The model must look it up again when the language changes.
        translator.add("ActivityModel", "Deleted <b>%1</b> from %2", "Gone <b>%1</b> out of %2");
        translator.install();
        QCOMPARE(delegate->linkText(1), QString("Restore this file from the trash"));
        QVERIFY(delegate->linkRect(kCell, 1).width() > before + 30);
        sendToDelegate(*delegate, &model, index, QEvent::MouseButtonPress, Qt::LeftButton, x);
        QCOMPARE(action.count(), 1);
        QCOMPARE(page.viewWebsiteButton()->text(), QString("Website"));
        QCOMPARE(plainText(model.index(0, 0).data(ActivityModel::TextRole).toString()),
                 QString("Gone myCat.jpg out of Pictures"));
        // Taking the translator out must restore the first width, which shows that no measurement
        // from the longer text is kept.
        translator.install(false);
        QCOMPARE(delegate->linkRect(kCell, 1).width(), before);
    }

    // Checks the five built-in links. They share one name and only row 3 starts unchecked.
    void sharedLinksModelRoles()
    {
        SharedLinksModel model;
        QCOMPARE(model.rowCount(), 5);
        const QList<int> columnIds{1, 12, 3, 6};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(model.index(2, column).data(Qt::UserRole + 2), QVariant(columnIds[column]));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Size"));
        for (int row = 0; row < 5; ++row) {
            const QModelIndex index = model.index(row, 1);
            QCOMPARE(index.data(SharedLinksModel::NameRole).toString(), QString("My Folder"));
            // The numbers are those of Qt::Unchecked, 0, and Qt::Checked, 2.
            QCOMPARE(index.data(SharedLinksModel::CheckRole), QVariant(row == 3 ? 0 : 2));
            QVERIFY(!qvariant_cast<QIcon>(index.data(SharedLinksModel::IconRole)).isNull());
            QCOMPARE(index.data(SharedLinksModel::DateTextRole).toString(),
                     QString(row == 0 ? "Today, 01:15 PM" : "Feb 18, 2015  11:15 PM"));
            // The mouse state belongs to the check boxes: 0 is idle, 1 pressed and 2 hovered, as
            // the page test below shows.
            QCOMPARE(index.data(SharedLinksModel::MouseStateRole), QVariant(0));
            for (int role : {int(Qt::DisplayRole), Qt::UserRole + 6, Qt::UserRole + 7, Qt::UserRole + 24})
                QVERIFY(!index.data(role).isValid());
        }
    }

    void sharedLinksDelegateClicks()
    {
        SharedLinksModel model;
        SharedLinksDelegate delegate;
        const QRect view = delegate.viewLinkRect(kCell);
        const QRect remove = delegate.removeLinkRect(kCell);
        // right() is the last pixel inside a rectangle, so right() + 1 is the first one outside.
        // The remove link must start later still, leaving at least one pixel between the links
        // that belongs to neither; a case below clicks it.
        QVERIFY(remove.left() > view.right() + 1);
        // The rectangles are in view coordinates, while sendToDelegate() expects an offset and
        // adds the cell's left edge back.
        const int left = kCell.left();
        struct Case {
            uint column;
            int x;
            Qt::MouseButton button;
            QEvent::Type type;
            bool handled;
            Signal expected;
        };
        // Unlike the signals, the return value does not depend on a hit. Presses and releases are
        // consumed even between the links, with the right button or in the name column; only the
        // move is passed on.
        const Case cases[] = {
            {SharedLinksModel::ActionsColumn, view.left() - left, Qt::LeftButton, QEvent::MouseButtonPress, true,
             SecondSignal},
            {SharedLinksModel::ActionsColumn, view.right() - left, Qt::LeftButton, QEvent::MouseButtonPress, true,
             SecondSignal},
            {SharedLinksModel::ActionsColumn, view.right() + 1 - left, Qt::LeftButton, QEvent::MouseButtonPress, true,
             NoSignal},
            {SharedLinksModel::ActionsColumn, remove.left() - left, Qt::LeftButton, QEvent::MouseButtonPress, true,
             ThirdSignal},
            {SharedLinksModel::ActionsColumn, remove.right() - left, Qt::LeftButton, QEvent::MouseButtonPress, true,
             ThirdSignal},
            {SharedLinksModel::ActionsColumn, remove.right() + 1 - left, Qt::LeftButton, QEvent::MouseButtonPress,
             true, NoSignal},
            {SharedLinksModel::ActionsColumn, view.left() - 1 - left, Qt::LeftButton, QEvent::MouseButtonPress, true,
             NoSignal},
            {SharedLinksModel::ActionsColumn, view.left() + 2 - left, Qt::RightButton, QEvent::MouseButtonPress, true,
             NoSignal},
            {SharedLinksModel::ActionsColumn, view.left() + 2 - left, Qt::LeftButton, QEvent::MouseButtonRelease,
             true, NoSignal},
            {SharedLinksModel::ActionsColumn, view.left() + 2 - left, Qt::NoButton, QEvent::MouseMove, false,
             NoSignal},
            {SharedLinksModel::CheckColumn, 20, Qt::LeftButton, QEvent::MouseButtonPress, true, FirstSignal},
            {SharedLinksModel::CheckColumn, 20, Qt::RightButton, QEvent::MouseButtonPress, true, NoSignal},
            {SharedLinksModel::NameColumn, 20, Qt::LeftButton, QEvent::MouseButtonPress, true, NoSignal},
        };
        for (const Case& c : cases) {
            QSignalSpy selection(&delegate, &SharedLinksDelegate::selectionChanged);
            QSignalSpy viewLink(&delegate, &SharedLinksDelegate::viewLinkClicked);
            QSignalSpy removeLink(&delegate, &SharedLinksDelegate::removeLinkClicked);
            const QByteArray what = QByteArray::number(c.column) + " x " + QByteArray::number(c.x) + " type " +
                                    QByteArray::number(int(c.type));
            QVERIFY2(sendToDelegate(delegate, &model, cellOf(&model, 1, c.column), c.type, c.button, c.x) == c.handled,
                     what);
            QVERIFY2(selection.count() == (c.expected == FirstSignal ? 1 : 0), what);
            QVERIFY2(viewLink.count() == (c.expected == SecondSignal ? 1 : 0), what);
            QVERIFY2(removeLink.count() == (c.expected == ThirdSignal ? 1 : 0), what);
        }
    }

    // Follows one check box through hover, press, release and leaving, reading the state the page
    // writes into its model.
    void sharedLinksPageCheckBoxLooks()
    {
        PageSharedLinks page;
        QCOMPARE(page.pageId(), 33);
        QCOMPARE(page.trackingName(), QString("PageSharedLinks"));
        QCOMPARE(page.objectName(), QString("PageSharedLinksClass"));
        QCOMPARE(page.header()->titleLabel()->text(), QString("View and edit the links to your files"));
        // The button starts disabled although four of the five rows are checked.
        QVERIFY(!page.removeSelectedButton()->isButtonEnabled());
        QVERIFY(page.viewLinkButton()->isButtonEnabled());
        page.resize(1000, 420);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        SharedLinksModel* model = page.model();
        QWidget* viewport = page.treeView()->viewport();
        const QModelIndex box1 = cellOf(model, 1, SharedLinksModel::CheckColumn);
        const QModelIndex box2 = cellOf(model, 2, SharedLinksModel::CheckColumn);
        // Both boxes are in the same column, so half the width of one serves for the other too.
        const int middle = page.treeView()->visualRect(box1).width() / 2;

        moveOver(viewport, viewportPoint(page.treeView(), box1, middle));
        QCOMPARE(box1.data(SharedLinksModel::MouseStateRole), QVariant(2));
        // Moving straight from one box to the next must clear the first as well as mark the
        // second; otherwise two boxes would look hovered.
        moveOver(viewport, viewportPoint(page.treeView(), box2, middle));
        QCOMPARE(box1.data(SharedLinksModel::MouseStateRole), QVariant(0));
        QCOMPARE(box2.data(SharedLinksModel::MouseStateRole), QVariant(2));

        QSignalSpy selection(page.delegate(), &SharedLinksDelegate::selectionChanged);
        QTest::mousePress(viewport, Qt::LeftButton, {}, viewportPoint(page.treeView(), box2, middle));
        QCOMPARE(box2.data(SharedLinksModel::MouseStateRole), QVariant(1));
        QCOMPARE(selection.count(), 1);
        QVERIFY(!gui_test::saveScreenshot(&page, "shared_links_page").isEmpty());
        // After the release the cursor is still over the box, so its state goes back to 2,
        // hovered, and not to 0.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewportPoint(page.treeView(), box2, middle));
        QCOMPARE(box2.data(SharedLinksModel::MouseStateRole), QVariant(2));
        // A click reports selectionChanged and changes the look, but the stored checks stay as
        // they were: row 3 unchecked, the others checked.
        for (int row = 0; row < 5; ++row)
            QCOMPARE(model->index(row, 0).data(SharedLinksModel::CheckRole), QVariant(row == 3 ? 0 : 2));

        // Leaving the boxes for another column takes the hovered look away.
        moveOver(viewport, viewportPoint(page.treeView(), cellOf(model, 2, SharedLinksModel::NameColumn), 30));
        QCOMPARE(box2.data(SharedLinksModel::MouseStateRole), QVariant(0));

        // The inset plus one pixel lies just inside the view link, which is the first of the two
        // links in the cell.
        QSignalSpy viewLink(page.delegate(), &SharedLinksDelegate::viewLinkClicked);
        QTest::mousePress(viewport, Qt::LeftButton, {},
                          viewportPoint(page.treeView(), cellOf(model, 4, SharedLinksModel::ActionsColumn),
                                        page.delegate()->textInset() + 1));
        QCOMPARE(viewLink.count(), 1);
        QVERIFY(!page.removeSelectedButton()->isButtonEnabled());
    }

    void sharedLinksLanguageChange()
    {
        PageSharedLinks page;
        const int before = page.delegate()->viewLinkRect(kCell).width();
        TestTranslator translator;
        translator.add("SharedLinksDelegate", "View Link", "Open the shared link");
        translator.add("PageSharedLinks", "Remove Selected", "Remove these");
        translator.add("SharedLinksModel", "Date Created", "Created on");
        translator.install();
        QVERIFY(page.delegate()->viewLinkRect(kCell).width() > before);
        QCOMPARE(page.removeSelectedButton()->text(), QString("Remove these"));
        // The header keeps its English title although an entry for it is installed, while the link
        // and the button do change.
        QCOMPARE(page.model()->headerData(2, Qt::Horizontal).toString(), QString("Date Created"));
        translator.install(false);
    }

    // Checks the four sample folders and then the link in the actions column. The folder's owner
    // decides which link a row has: edit for your own folder, leave for someone else's.
    void sharedFoldersModelAndClicks()
    {
        SharedFoldersModel model;
        QCOMPARE(model.rowCount(), 4);
        const QList<int> columnIds{7, 10, 3, 6};
        const char* const names[] = {"Shared Documents", "Teamspace", "XxX", "Pictures"};
        const char* const owners[] = {"You", "user.one", "user.three", "user.two"};
        for (int row = 0; row < 4; ++row) {
            const QModelIndex index = model.index(row, 0);
            // Four rows and four columns let the diagonal visit each column once without a second
            // loop.
            QCOMPARE(model.index(row, row).data(Qt::UserRole + 2), QVariant(columnIds[row]));
            QCOMPARE(index.data(SharedFoldersModel::NameRole).toString(), QString(names[row]));
            QCOMPARE(index.data(SharedFoldersModel::OwnerRole).toString(), QString(owners[row]));
            QCOMPARE(index.data(SharedFoldersModel::OwnedRole), QVariant(row == 0));
            QVERIFY(!index.data(SharedFoldersModel::DateTextRole).toString().isEmpty());
            QVERIFY(!index.data(Qt::DisplayRole).isValid());
            QVERIFY(!index.data(Qt::UserRole + 12).isValid());
        }

        SharedFoldersDelegate delegate;
        const QRect edit = delegate.linkRect(kCell, true);
        const QRect leave = delegate.linkRect(kCell, false);
        // The two links must differ in width, or the edge cases below could not tell whether the
        // delegate measured the right one for the row.
        QVERIFY(edit.width() != leave.width());
        QCOMPARE(edit.left(), kCell.left() + delegate.textInset());
        const int inset = delegate.textInset();
        struct Case {
            int row;
            int x;
            Qt::MouseButton button;
            QEvent::Type type;
            Signal expected;
        };
        // Row 0 is owned by you and is tested against the edit width; rows 2 and 3 belong to
        // others. An offset of inset plus width is the first pixel past the link.
        const Case cases[] = {
            {0, inset, Qt::LeftButton, QEvent::MouseButtonPress, FirstSignal},
            {0, inset + edit.width() - 1, Qt::LeftButton, QEvent::MouseButtonPress, FirstSignal},
            {0, inset + edit.width(), Qt::LeftButton, QEvent::MouseButtonPress, NoSignal},
            {0, inset - 1, Qt::LeftButton, QEvent::MouseButtonPress, NoSignal},
            {2, inset + leave.width() - 1, Qt::LeftButton, QEvent::MouseButtonPress, SecondSignal},
            {2, inset + leave.width(), Qt::LeftButton, QEvent::MouseButtonPress, NoSignal},
            {3, inset + 3, Qt::RightButton, QEvent::MouseButtonPress, NoSignal},
            {3, inset + 3, Qt::LeftButton, QEvent::MouseButtonRelease, NoSignal},
            {3, inset + 3, Qt::NoButton, QEvent::MouseMove, NoSignal},
            {3, inset + 3, Qt::LeftButton, QEvent::MouseButtonDblClick, NoSignal},
        };
        for (const Case& c : cases) {
            QSignalSpy editUsers(&delegate, &SharedFoldersDelegate::editUsersClicked);
            QSignalSpy leaveFolder(&delegate, &SharedFoldersDelegate::leaveFolderClicked);
            const QByteArray what = QByteArray::number(c.row) + " x " + QByteArray::number(c.x);
            sendToDelegate(delegate, &model, cellOf(&model, c.row, SharedFoldersModel::ActionsColumn), c.type,
                           c.button, c.x);
            QVERIFY2(editUsers.count() == (c.expected == FirstSignal ? 1 : 0), what);
            QVERIFY2(leaveFolder.count() == (c.expected == SecondSignal ? 1 : 0), what);
        }
        // The name column never reports.
        QSignalSpy editUsers(&delegate, &SharedFoldersDelegate::editUsersClicked);
        sendToDelegate(delegate, &model, cellOf(&model, 0, SharedFoldersModel::NameColumn), QEvent::MouseButtonPress,
                       Qt::LeftButton, inset + 2);
        QCOMPARE(editUsers.count(), 0);
    }

    // One invitation bar is shared by the drive pages and moves to the page that was activated
    // last. The test follows it between two pages, then checks the skin change and a click.
    void sharedFoldersPageBarAndSkin()
    {
        {
            // With no invitation manager installed there is no bar, and activate() must leave the
            // layout as it is.
            PageSharedFolders alone;
            const int items = alone.contentLayout()->count();
            alone.activate();
            QCOMPARE(alone.contentLayout()->count(), items);
        }
        // The manager has to exist before the page, because this page takes the bar while it is
        // being built.
        auto* manager = m_look.install(new InvitationManager);
        CoInvitationsBar* bar = manager->getCoInvitationsBar(co_invitations::MainWindowType);
        PageSharedFolders page;
        QCOMPARE(page.pageId(), 34);
        QCOMPARE(page.trackingName(), QString("PageSharedFolders"));
        QCOMPARE(page.objectName(), QString("PageSharedFoldersClass"));
        QCOMPARE(page.header()->titleLabel()->text(), QString("Edit your shared folders"));
        QVBoxLayout* layout = page.contentLayout();
        // Built in: header, list, bar, bottom bar.
        QCOMPARE(layout->count(), 4);
        QCOMPARE(layout->indexOf(bar), 2);

        ActivityModel activityModel;
        PageDriveActivity activity(&activityModel);
        activity.activate();
        // The second activation must change nothing: the bar stays at place 2 and the layout keeps
        // four items.
        activity.activate();
        QCOMPARE(activity.contentLayout()->indexOf(bar), 2);
        QCOMPARE(activity.contentLayout()->count(), 4);
        // A widget sits in one layout at a time, so the first page has lost the bar until it is
        // activated again.
        QCOMPARE(layout->indexOf(bar), -1);
        page.activate();
        QCOMPARE(layout->indexOf(bar), 2);
        QCOMPARE(activity.contentLayout()->indexOf(bar), -1);

        // The cache key identifies the icon without comparing pixels. The link colour must follow
        // the new skin while the folder icon stays the same one.
        const qint64 icon = page.delegate()->folderIcon().cacheKey();
        SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
        QVERIFY(OrvDeskCoreTestAccess::loadSkinFromStr(skin, R"([{"id": "[action_blue]", "color": "#654321"}])"));
        emit skin->skinChanged();
        QCOMPARE(page.delegate()->actionColor(), QColor("#654321"));
        QCOMPARE(page.delegate()->folderIcon().cacheKey(), icon);
        // The skin loaded above holds a single colour. The default skin is put back, and the
        // delegate and header read their colours again, before the page is shown for its picture.
        m_look.installDefaultSkin();
        page.delegate()->applyColorScheme();
        page.headerView()->applyColorScheme();

        page.resize(1000, 360);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy leave(page.delegate(), &SharedFoldersDelegate::leaveFolderClicked);
        // Row 1 belongs to user.one, so its action cell holds the leave link.
        QTest::mousePress(page.treeView()->viewport(), Qt::LeftButton, {},
                          viewportPoint(page.treeView(), cellOf(page.model(), 1, SharedFoldersModel::ActionsColumn),
                                        page.delegate()->textInset() + 3));
        QCOMPARE(leave.count(), 1);
        QVERIFY(!gui_test::saveScreenshot(&page, "shared_folders_page").isEmpty());
        // The bar goes with the page that holds it last; the manager forgets it.
        bar->setParent(nullptr);
    }

    void deletedFilesPage()
    {
        ActivityModel activity;
        DeletedFilesProxy proxy;
        proxy.setSourceModel(&activity);
        {
            // Built and destroyed before a manager exists, so activate() finds no bar and the
            // layout stays at three items.
            PageDeletedFiles alone(&proxy);
            // Header, list, bottom bar; no bar to borrow.
            QCOMPARE(alone.contentLayout()->count(), 3);
            alone.activate();
            QCOMPARE(alone.contentLayout()->count(), 3);
        }
        // The recorder listens to this manager, so the manager is installed first. The recorder is
        // a local and is gone before cleanup() removes the manager.
        auto* tracking = m_look.install(new TrackingManager);
        gui_test::TrackingRecorder recorder(tracking);
        auto* manager = m_look.install(new InvitationManager);
        CoInvitationsBar* bar = manager->getCoInvitationsBar(co_invitations::MainWindowType);
        PageDeletedFiles page(&proxy);
        QCOMPARE(page.pageId(), 36);
        QCOMPARE(page.trackingName(), QString("PageDeletedFiles"));
        QVERIFY(page.isNavigable());
        QCOMPARE(page.objectName(), QString("PageDeletedFilesClass"));
        QCOMPARE(page.viewWebsiteButton()->text(), QString("View on Website"));
        QCOMPARE(page.treeView()->model(), static_cast<QAbstractItemModel*>(&proxy));
        QCOMPARE(page.treeView()->itemDelegate(), static_cast<QAbstractItemDelegate*>(page.delegate()));
        QVBoxLayout* layout = page.contentLayout();
        // Still three items although a manager now exists: unlike the shared folders page, this
        // one takes the bar only when activated.
        QCOMPARE(layout->count(), 3);

        // Another drive page holds the bar; activation moves it just before the bottom bar, once.
        ActivityModel otherModel;
        PageDriveActivity other(&otherModel);
        other.activate();
        QCOMPARE(other.contentLayout()->indexOf(bar), 2);
        // Activating twice must move the bar once. The layout grows from three items to four, with
        // the bar at place 2 and the bottom bar after it.
        page.activate();
        page.activate();
        QCOMPARE(layout->count(), 4);
        QCOMPARE(layout->indexOf(bar), 2);
        QCOMPARE(bar->parentWidget(), static_cast<QWidget*>(&page));
        QCOMPARE(other.contentLayout()->indexOf(bar), -1);

        page.resize(800, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The button and the row's action are inert: nothing tracked, the list unchanged.
        QSignalSpy actions(page.delegate(), &ActivityDelegate::actionClicked);
        QTest::mouseClick(page.viewWebsiteButton(), Qt::LeftButton);
        // The column is looked up through the proxy, so the index belongs to the model the view
        // shows. An index of the source model would give no position in this view.
        const QModelIndex link = cellOf(&proxy, 0, ActivityModel::ActionsColumn);
        QTest::mousePress(page.treeView()->viewport(), Qt::LeftButton, {},
                          viewportPoint(page.treeView(), link, page.delegate()->textInset() + 2));
        // The delegate does report the click, so the unchanged row count and the empty event list
        // show that nothing acts on it.
        QCOMPARE(actions.count(), 1);
        QCOMPARE(proxy.rowCount(), 1);
        QVERIFY(recorder.events().isEmpty());
        QVERIFY(!gui_test::saveScreenshot(&page, "deleted_files_page").isEmpty());

        // A language change reaches the proxy's column title.
        TestTranslator translator;
        // The proxy's title is looked up under the name of its base class, QSortFilterProxyModel,
        // so the entry must use that context to be found.
        translator.add("QSortFilterProxyModel", "Deleted File(s)", "Geloeschte Dateien");
        translator.add("PageDeletedFiles", "View on Website", "Im Netz ansehen");
        translator.install();
        page.retranslate();
        QCOMPARE(proxy.headerData(0, Qt::Horizontal).toString(), QString("Geloeschte Dateien"));
        QCOMPARE(page.viewWebsiteButton()->text(), QString("Im Netz ansehen"));
        translator.install(false);
        // A widget deletes its children. Detaching the bar keeps the page from destroying it at
        // the end of this test, while the manager stays installed until cleanup().
        bar->setParent(nullptr);
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so the moc output has to
// be included after it.
ORV_GUI_TEST_MAIN(TestDriveActivityPages)
#include "tst_driveactivitypages.moc"
