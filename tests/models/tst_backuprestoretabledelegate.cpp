/*
 * Checks how the table delegate answers mouse events and what it paints, on a restore table over a
 * small flat list. init() stacks items, fixture model, table and delegate anew for each test, and
 * cleanup() takes them down from the top. Events go either straight into editorEvent() or through
 * a shown tree view; their effect is read from signal spies and from the fixture's log of writes.
 * The painting tests render single cells into white images and examine pixels.
 */
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTreeView>

#include <memory>

#include "fixtureitemmodel.h"
#include "gui/delegates/backuprestoretabledelegate.h"
#include "gui/models/restoretablemodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

namespace {

// Rows of the flat source: the check states are the items' own (2 checked, 1 partly, 0 not).
enum Row { SeveralVersions = 0, SingleVersion = 1, PartlyChecked = 2, Checked = 3, Folder = 4 };
// Visible sections once Type and File Path are hidden.
enum Section { NameSection = 0, SizeSection = 1, VersionsSection = 2 };

// What events() sends, and where. The data table stores these as int and events() switches on
// them, so a new action needs a case there and, if it aims at another cell than the name, a branch
// in the choice of section.
enum Action { PressBox, PressNameText, RightPress, DoubleClickBox, PressThenDoubleClickBox, DoubleClickText,
              PressArrow, PressPastTheArea, PressSize };

// Appends the items in the order of the Row enum, which the tests use as row numbers; a change to
// one has to be made in the other. Only the single version file and the folder are built without
// several versions.
std::unique_ptr<RestoreItemData> flatList()
{
    auto root = std::make_unique<RestoreItemData>();
    root->appendChild(new RestoreItemData(QStringLiteral("several.txt"), false, 2048, true, 1700000000, 0, 0, QString(), 0));
    root->appendChild(new RestoreItemData(QStringLiteral("single.txt"), false, 10, false, 1700000000, 0, 0, QString(), 0));
    root->appendChild(new RestoreItemData(QStringLiteral("partly.txt"), false, 10, true, 1700000000, 0, 0, QString(), 0));
    root->appendChild(new RestoreItemData(QStringLiteral("checked.txt"), false, 10, true, 1700000000, 0, 0, QString(), 0));
    root->appendChild(new RestoreItemData(QStringLiteral("Folder <b>bold</b>"), true, 0, false, 1700000000, 0, 0, QString(), 0));
    // The check states are set on the items directly, not through the model, so the log of writes
    // starts empty.
    root->child(PartlyChecked)->setCheckState(1);
    root->child(Checked)->setCheckState(2);
    return root;
}

// Spies on four signals of one delegate. Only emissions after its construction count, so it has to
// exist before the first event is sent.
struct Signals
{
    explicit Signals(BackupRestoreTableDelegate* delegate)
        : versions(delegate, &BackupRestoreTableDelegate::prevVersionsClicked),
          selection(delegate, &BackupRestoreTableDelegate::selectionChanged),
          folder(delegate, &BackupRestoreTableDelegate::folderDoubleClicked),
          right(delegate, &BackupRestoreTableDelegate::itemRightClicked)
    {
    }
    // Puts the four counts into one string, so that a single comparison also catches a signal that
    // should have stayed silent.
    QString counts() const
    {
        return QStringLiteral("versions %1 selection %2 folder %3 right %4")
            .arg(versions.count()).arg(selection.count()).arg(folder.count()).arg(right.count());
    }
    QSignalSpy versions, selection, folder, right;
};

// Picks the writes of one role out of the fixture's log, in order. The values come out as int, so
// a bool true reads as 1.
QList<int> writesOf(const RestoreFixtureModel& source, int role)
{
    QList<int> values;
    for (const auto& write : source.writes) {
        if (write.first == role)
            values << write.second.toInt();
    }
    return values;
}

// Returns the smallest sum of red, green and blue in the area, from 0 for black to 765 for white.
// A result of 765 therefore means that every pixel is pure white. The area has to lie inside the
// image; its right and bottom edges are included.
int darkest(const QImage& image, const QRect& area)
{
    int result = 3 * 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            result = qMin(result, qRed(p) + qGreen(p) + qBlue(p));
        }
    }
    return result;
}

} // namespace

class TestBackupRestoreTableDelegate : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void events_data();
    void events();
    void clicksThroughTheView();
    void selectionFillOnlyOnFiles();
    void singleVersionAreaIsFaded();

private:
    QImage paintCell(int row, int section, const QSize& size);

    // Each of these uses the ones above it through plain pointers, so they are built downwards and
    // released upwards.
    GuiTestLook m_look;
    std::unique_ptr<RestoreItemData> m_root;
    std::unique_ptr<RestoreFixtureModel> m_source;
    std::unique_ptr<RestoreTableModel> m_table;
    std::unique_ptr<BackupRestoreTableDelegate> m_delegate;
};

// Installs the look and the skin first, then builds the chain the delegate reads from. Fresh items
// per test keep a check state or selection written by one test out of the next.
void TestBackupRestoreTableDelegate::init()
{
    m_look.installStandardLook();
    m_look.install(new SkinManager(OrvDeskCore::instance()->getUiScale()))->applyColorScheme(QStringLiteral("default"));
    m_look.install(new DelegateIconCache);
    m_root = flatList();
    m_source = std::make_unique<RestoreFixtureModel>(m_root.get());
    m_table = std::make_unique<RestoreTableModel>();
    // With ids 10 and 5 hidden, Name, Size and File Versions move together to sections 0, 1 and 2,
    // the numbers of the Section enum.
    m_table->setColumnVisible(10, false);
    m_table->setColumnVisible(5, false);
    m_table->setSourceModel(m_source.get());
    m_delegate = std::make_unique<BackupRestoreTableDelegate>();
}

// Releases each user before what it points to: the table before its source model, the source
// before the item tree. The look goes last.
void TestBackupRestoreTableDelegate::cleanup()
{
    m_delegate.reset();
    m_table.reset();
    m_source.reset();
    m_root.reset();
    m_look.clear();
}

// Each row names the pressed item, the action, the values expected to be written to the check
// role, the signal counts and the return value of editorEvent(). The written values are kinds, not
// item states: 0 checks and 2 unchecks.
void TestBackupRestoreTableDelegate::events_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("action");
    QTest::addColumn<QList<int>>("checkWrites");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<bool>("consumed");
    const QString none = QStringLiteral("versions 0 selection 0 folder 0 right 0");
    QTest::newRow("box, not checked") << int(SeveralVersions) << int(PressBox) << QList<int>{0}
                                      << "versions 0 selection 1 folder 0 right 0" << true;
    // A partly checked item becomes checked, not unchecked, so the expected write is 0 as for an
    // unchecked one.
    QTest::newRow("box, partly checked") << int(PartlyChecked) << int(PressBox) << QList<int>{0}
                                         << "versions 0 selection 1 folder 0 right 0" << true;
    QTest::newRow("box, checked") << int(Checked) << int(PressBox) << QList<int>{2}
                                  << "versions 0 selection 1 folder 0 right 0" << true;
    QTest::newRow("name text toggles nothing") << int(SeveralVersions) << int(PressNameText) << QList<int>{} << none << true;
    QTest::newRow("right press") << int(SingleVersion) << int(RightPress) << QList<int>{}
                                 << "versions 0 selection 0 folder 0 right 1" << true;
    QTest::newRow("double click on box") << int(Folder) << int(DoubleClickBox) << QList<int>{0}
                                         << "versions 0 selection 1 folder 0 right 0" << true;
    // Each of the two events toggles on its own: the press writes 0 and the item is checked, then
    // the double click finds it checked and writes 2.
    QTest::newRow("press, then double click on box") << int(SeveralVersions) << int(PressThenDoubleClickBox)
                                                     << QList<int>{0, 2} << "versions 0 selection 2 folder 0 right 0" << true;
    QTest::newRow("double click on folder") << int(Folder) << int(DoubleClickText) << QList<int>{}
                                            << "versions 0 selection 0 folder 1 right 0" << true;
    QTest::newRow("double click on file") << int(SeveralVersions) << int(DoubleClickText) << QList<int>{} << none << true;
    QTest::newRow("arrow, several versions") << int(SeveralVersions) << int(PressArrow) << QList<int>{}
                                             << "versions 1 selection 0 folder 0 right 0" << true;
    // The event counts as handled although no signal goes out, unlike the size cell below, which
    // returns false.
    QTest::newRow("arrow, one version: swallowed") << int(SingleVersion) << int(PressArrow) << QList<int>{} << none << true;
    QTest::newRow("past the versions area") << int(SeveralVersions) << int(PressPastTheArea) << QList<int>{} << none << true;
    QTest::newRow("size cell: base handling") << int(SeveralVersions) << int(PressSize) << QList<int>{} << none << false;
}

// Sends one action to one cell and compares the return value, the signals and the writes that
// reached the source. Calling editorEvent() directly leaves out the view, so the cell geometry is
// entirely the test's own.
void TestBackupRestoreTableDelegate::events()
{
    QFETCH(int, row);
    QFETCH(int, action);
    QFETCH(QList<int>, checkWrites);
    QFETCH(QString, counts);
    QFETCH(bool, consumed);
    Signals spies(m_delegate.get());
    const int section = action == PressArrow || action == PressPastTheArea ? VersionsSection
                        : action == PressSize                              ? SizeSection
                                                                           : NameSection;
    QStyleOptionViewItem option;
    // The cell starts away from the origin, so a hit test that forgot to subtract the cell's
    // position would miss. The box point becomes (53, 70) and the text point (160, 75).
    option.rect = QRect(40, 60, section == VersionsSection ? 150 : 290, 30);
    const QModelIndex index = m_table->index(row, section);
    const QPoint box = option.rect.topLeft() + QPoint(5 + 8, 2 + 8);
    const QPoint text = option.rect.topLeft() + QPoint(120, 15);
    // Returns what editorEvent() returns, which is the consumed value the data row expects.
    auto send = [&](QEvent::Type type, Qt::MouseButton button, const QPoint& at) {
        QMouseEvent event(type, at, button, button, Qt::NoModifier);
        return m_delegate->editorEvent(&event, m_table.get(), option, index);
    };
    bool result = false;
    switch (action) {
    case PressBox: result = send(QEvent::MouseButtonPress, Qt::LeftButton, box); break;
    case PressNameText: result = send(QEvent::MouseButtonPress, Qt::LeftButton, text); break;
    case RightPress: result = send(QEvent::MouseButtonPress, Qt::RightButton, text); break;
    case DoubleClickBox: result = send(QEvent::MouseButtonDblClick, Qt::LeftButton, box); break;
    case PressThenDoubleClickBox:
        // The double click is sent only if the press was consumed, and the result is true only if
        // both were.
        result = send(QEvent::MouseButtonPress, Qt::LeftButton, box) &&
                 send(QEvent::MouseButtonDblClick, Qt::LeftButton, box);
        break;
    case DoubleClickText: result = send(QEvent::MouseButtonDblClick, Qt::LeftButton, text); break;
    case PressArrow: result = send(QEvent::MouseButtonPress, Qt::LeftButton, option.rect.topLeft() + QPoint(130, 15)); break;
    case PressPastTheArea:
        // The cell is 150 wide and its area ends 10 px earlier, so offset 139 is the last inside
        // and 140 the first outside.
        result = send(QEvent::MouseButtonPress, Qt::LeftButton, option.rect.topLeft() + QPoint(140, 15));
        break;
    case PressSize: result = send(QEvent::MouseButtonPress, Qt::LeftButton, option.rect.topLeft() + QPoint(20, 15)); break;
    }
    QCOMPARE(result, consumed);
    QCOMPARE(spies.counts(), counts);
    QCOMPARE(writesOf(*m_source, Qt::UserRole + 4), checkWrites);
    // Only the right press may move the selection. For the other actions even a write that changes
    // nothing would fail here.
    QCOMPARE(writesOf(*m_source, Qt::UserRole + 11), action == RightPress ? QList<int>{1} : QList<int>{});
    if (action == RightPress)
        QCOMPARE(m_table->index(row, 0).data(Qt::UserRole + 11).toBool(), true);
    if (spies.versions.count()) {
        // 150-px cell: the area ends 10 px before the right edge, the tip at the arrow's middle.
        QCOMPARE(spies.versions.at(0).at(1).toPoint(), QPoint(option.rect.left() + 130, option.rect.bottom() + 24));
        // Argument 0 is the clicked cell and argument 1 the tip's position. With the cell at (40,
        // 60) and 30 high, its bottom is 89 and the expected tip (170, 113).
        QCOMPARE(spies.versions.at(0).at(0).toModelIndex(), index);
    }
}

// Repeats the box and arrow clicks with real mouse input, so that the view's own routing and cell
// rectangles take part. The view does not own the delegate or the table; it is a local and is gone
// before cleanup() releases them.
void TestBackupRestoreTableDelegate::clicksThroughTheView()
{
    QTreeView view;
    view.setHeader(new OrvHeaderView(&view));
    view.setRootIsDecorated(false);
    view.setItemDelegate(m_delegate.get());
    // The pages give the rows their height; the delegate leaves size hints alone.
    view.setStyleSheet(QStringLiteral("QTreeView::item { height: 24px; }"));
    view.setModel(m_table.get());
    // Sections exist only once the model is set, so the widths come after setModel(). Together
    // they are 520 px, which fits the 560 px view without scrolling.
    view.header()->resizeSection(NameSection, 290);
    view.header()->resizeSection(SizeSection, 80);
    view.header()->resizeSection(VersionsSection, 150);
    view.resize(560, 220);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    Signals spies(m_delegate.get());

    const QRect nameCell = view.visualRect(m_table->index(Checked, NameSection));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, nameCell.topLeft() + QPoint(5 + 8, 2 + 8));
    // A whole click is a press and a release, yet exactly one write may arrive; a second toggle on
    // release would show up as {2, 0}.
    QCOMPARE(writesOf(*m_source, Qt::UserRole + 4), QList<int>{2});
    QCOMPARE(spies.selection.count(), 1);
    QCOMPARE(m_root->child(Checked)->getCheckState(), 0u);

    const QRect versionsCell = view.visualRect(m_table->index(SeveralVersions, VersionsSection));
    // The offset 130 used below hits the arrow of a 150-px cell only, so the width is made sure of
    // first.
    QCOMPARE(versionsCell.width(), 150);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, versionsCell.topLeft() + QPoint(130, versionsCell.height() / 2));
    QCOMPARE(spies.versions.count(), 1);
    QCOMPARE(spies.versions.at(0).at(1).toPoint(), QPoint(versionsCell.left() + 130, versionsCell.bottom() + 24));
    QVERIFY(m_source->setData(m_source->index(SingleVersion, 0), true, Qt::UserRole + 11));
    saveScreenshot(&view, QStringLiteral("models_restore_table"));
}

// Paints one cell alone on white and returns the picture. The cell starts at (0, 0), so image and
// cell coordinates are the same. The option carries no state flags, so a selection can show only
// through the model's role.
QImage TestBackupRestoreTableDelegate::paintCell(int row, int section, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    m_delegate->paint(&painter, option, m_table->index(row, section));
    return image;
}

// Compares the same pixel before and after the row becomes the selected file, then does the folder
// part on blank cells. The pixel lies near the right edge, where the first comparison shows plain
// white.
void TestBackupRestoreTableDelegate::selectionFillOnlyOnFiles()
{
    const QColor fill = OrvDeskCore::instance()->getSkinManager()->getColor(QStringLiteral("[field_focus_border]"));
    // The fill laid over white with alpha 30 of 255. A channel of 0 gives 225, one of 100 gives
    // 237, and 255 stays 255. The tolerance of 2 below allows for rounding in the painter.
    auto blended = [&](int channel) { return 255 + (channel - 255) * 30 / 255; };
    const QPoint probe(75, 3);
    QCOMPARE(paintCell(SingleVersion, SizeSection, QSize(80, 30)).pixel(probe), qRgb(255, 255, 255));
    QVERIFY(m_source->setData(m_source->index(SingleVersion, 0), true, Qt::UserRole + 11));
    const QRgb selected = paintCell(SingleVersion, SizeSection, QSize(80, 30)).pixel(probe);
    QVERIFY(qAbs(qRed(selected) - blended(fill.red())) <= 2);
    QVERIFY(qAbs(qGreen(selected) - blended(fill.green())) <= 2);
    QVERIFY(qAbs(qBlue(selected) - blended(fill.blue())) <= 2);
    // A folder that is the selected index gets no fill, no size text and no versions area.
    QVERIFY(m_source->setData(m_source->index(Folder, 0), true, Qt::UserRole + 11));
    // Selecting the folder has replaced the file as the selected row. Both pictures have to be
    // white throughout, so any text, arrow or fill would fail.
    const QImage folderSize = paintCell(Folder, SizeSection, QSize(80, 30));
    QCOMPARE(darkest(folderSize, folderSize.rect()), 3 * 255);
    const QImage folderVersions = paintCell(Folder, VersionsSection, QSize(150, 30));
    QCOMPARE(darkest(folderVersions, folderVersions.rect()), 3 * 255);
}

void TestBackupRestoreTableDelegate::singleVersionAreaIsFaded()
{
    // The arrow of a 150-px cell: 16 px ending one pixel before the area's right edge (139).
    const QRect arrow(139 - 1 - 16, 0, 16, 30);
    // The strip covers x from 122 to 137 over the full height. A lower sum is darker, so the faded
    // arrow has to lie between the full one and white.
    const int several = darkest(paintCell(SeveralVersions, VersionsSection, QSize(150, 30)), arrow);
    const int single = darkest(paintCell(SingleVersion, VersionsSection, QSize(150, 30)), arrow);
    // Without this check a missing arrow would pass as well, since plain white is also lighter
    // than the full arrow.
    QVERIFY2(single < 3 * 255, "the single version's arrow is drawn");
    QVERIFY2(several < single, qPrintable(QStringLiteral("%1 %2").arg(several).arg(single)));
}

ORV_GUI_TEST_MAIN(TestBackupRestoreTableDelegate)
#include "tst_backuprestoretabledelegate.moc"
