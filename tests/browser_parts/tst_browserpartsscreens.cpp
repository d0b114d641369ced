// The browser parts over a generated home folder, pictured for review: the folder tree with a
// selected long name, the path bar wide and narrow, the icon cards, the selected-files table and
// the search bar in its states.

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "filesystem/orvfsitem.h"
#include "gui/filebrowser/browsefoldersdelegate.h"
#include "gui/filebrowser/browsefoldersview.h"
#include "gui/filebrowser/foldercontentdelegate.h"
#include "gui/filebrowser/filesplittersearchwidget.h"
#include "gui/filebrowser/pathdelegate.h"
#include "gui/filebrowser/selectedfilesdelegate.h"
#include "gui/guiutils.h"
#include "gui/models/backupsourcemodel.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/folderstreeproxy.h"
#include "gui/models/pathmodel.h"
#include "gui/skin/delegateiconcache.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "platform/linux/icongrabber.h"
#include "screenshots.h"

namespace R = FileItemRole;

namespace {

// Used both to create the folders and to look them up, so the paths agree whatever the name is.
const char* LONG_FOLDER = "Budget planning and forecasts for the whole year";

// Makes the parent folders, then sets the length with resize instead of writing content, as the
// size is what gets shown. WriteOnly empties an existing file first, so a repeated run ends with
// the same size. A missing folder shows up as a failed open, which returns false.
bool writeFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// The delegate gets the bar as its parent because a view does not take ownership of its delegate.
// The model is not owned either, so it has to outlive the bar.
QListView* makePathBar(PathModel* model, QWidget* parent)
{
    auto* bar = new QListView(parent);
    bar->setFlow(QListView::LeftToRight);
    bar->setWrapping(false);
    bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, the view gets mouse moves only while a button is held.
    bar->setMouseTracking(true);
    bar->setItemDelegate(new PathDelegate(bar));
    bar->setModel(model);
    bar->setFixedHeight(28);
    return bar;
}

// Each cell carries the full set of roles, and the column id tells the delegate which of them to
// paint.
QStandardItem* cell(const QString& name, int column, bool versions, quint64 size)
{
    auto* item = new QStandardItem;
    item->setData(name, R::NameRole);
    item->setData(column, R::ColumnIdRole);
    // QFileInfo takes the suffix from the name's text; the file need not exist.
    item->setData(IconGrabber::getFileTypeIcon(QFileInfo(name).suffix()), R::IconRole);
    item->setData(false, R::IsFolderRole);
    item->setData(QVariant::fromValue<qulonglong>(size), R::SizeRole);
    item->setData(QStringLiteral("/home/demo/Documents/Reports"), R::ParentPathRole);
    item->setData(versions, R::HasVersionsRole);
    item->setData(versions ? QStringLiteral("18 Mar 2021 10:15") : QStringLiteral("04 Mar 2021 09:00"),
                  R::VersionDateRole);
    return item;
}

} // namespace

class TestBrowserPartsScreens : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;
    QString m_home;
    QString m_deep;
    // Declared before the model, which works on a raw pointer to it; members are destroyed in
    // reverse order, so the model goes first.
    std::unique_ptr<OrvFsItem> m_root;
    std::unique_ptr<BackupSourceModel> m_model;

private slots:
    // Creates the folders and files, then a model whose tree starts with a nameless root and the
    // home folder below it. If a QVERIFY fails here, QtTest skips the tests.
    void initTestCase()
    {
        IconGrabber::init();
        m_look.installStandardLookWithSkin();
        m_look.install(new DelegateIconCache);
        m_home = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
        m_deep = m_home + QStringLiteral("/Projects/%1/2021/Quarter one").arg(LONG_FOLDER);
        QVERIFY(writeFile(m_deep + QStringLiteral("/Summary.pdf"), 48213));
        QVERIFY(writeFile(m_home + QStringLiteral("/Projects/%1/2021/Receipts.xlsx").arg(LONG_FOLDER), 1234567));
        QVERIFY(writeFile(m_home + QStringLiteral("/Projects/%1/2021/Notes from the planning meeting in March.txt")
                              .arg(LONG_FOLDER),
                          912));
        // The fourth entry of 2021, next to Quarter one and the two files; cards() waits for
        // exactly four.
        QVERIFY(QDir().mkpath(m_home + QStringLiteral("/Projects/%1/2021/Empty").arg(LONG_FOLDER)));
        QVERIFY(QDir().mkpath(m_home + QStringLiteral("/Projects/Garden")));

        m_root = std::make_unique<OrvFsItem>(QString(), OrvFsItem::Folder);
        m_root->appendChild(new OrvFsItem(m_home, OrvFsItem::Folder));
        m_model = std::make_unique<BackupSourceModel>();
        // A local copy, so the lambda holds the path by value instead of the test object.
        const QString home = m_home;
        // A single home volume, so the model does not depend on the disks of the machine running
        // the test.
        m_model->setVolumeSource([home] { return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 0, 0, home)}; });
        m_model->setRootItem(m_root.get());
    }

    // The model is dropped before the tree it points into, and the look after both.
    void cleanupTestCase()
    {
        m_model.reset();
        m_root.reset();
        m_look.clear();
    }

    void folderTree()
    {
        FoldersTreeProxy proxy;
        // The proxy is declared before the view, so the view is destroyed while its model still
        // exists.
        proxy.setSourceModel(m_model.get());
        BrowseFoldersView view;
        view.setHeaderHidden(true);
        GuiUtils::setCssClass(&view, QStringLiteral("splitter_item splitter_item_bottom browse_folder_view"));
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.setItemDelegate(new BrowseFoldersDelegate(&view));
        view.setModel(&proxy);
        view.resize(300, 320);
        // Persistent, because the next lookup can add rows to the model and a plain index must not
        // be kept across that.
        const QPersistentModelIndex year = m_model->indexForPath(m_home + QStringLiteral("/Projects/%1/2021").arg(LONG_FOLDER));
        QVERIFY(year.isValid());
        m_model->indexForPath(m_deep); // lists 2021, so its arrow shows
        // The parent of 2021 is the folder with the long name, which gets the selection.
        const QModelIndex selected = proxy.mapFromSource(year.parent());
        QVERIFY(selected.isValid());
        // Walks from 2021 up to the top and expands each step, as a row is visible only if all its
        // ancestors are open.
        for (QModelIndex up = proxy.mapFromSource(year); up.isValid(); up = up.parent())
            view.expand(up);
        view.setCurrentIndex(selected);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Gives the event loop time to deliver the listing before the picture is taken.
        QTRY_VERIFY(view.model()->hasChildren(proxy.mapFromSource(year)));
        QVERIFY(!gui_test::saveScreenshot(&view, QStringLiteral("browser_parts_tree")).isEmpty());
    }

    // Shows the same six-step path in two bars, whose models are told different widths.
    void pathBar()
    {
        const QPersistentModelIndex deep = m_model->indexForPath(m_deep);
        QVERIFY(deep.isValid());
        // Declared before the host, so the bars are gone before their models.
        PathModel wide, narrow;
        wide.setPath(deep);
        narrow.setPath(deep);
        QCOMPARE(wide.rowCount(), 6); // root, home, Projects, the long one, 2021, Quarter one
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(makePathBar(&wide, &host));
        layout->addWidget(makePathBar(&narrow, &host));
        host.resize(760, 80);
        // The widths are passed by hand: both bars share the 760 px host, so it is the number
        // given to the model that makes the second path narrow.
        wide.onWidthChanged(740);
        narrow.onWidthChanged(260);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(!gui_test::saveScreenshot(&host, QStringLiteral("browser_parts_path")).isEmpty());
    }

    void cards()
    {
        const QPersistentModelIndex year = m_model->indexForPath(m_home + QStringLiteral("/Projects/%1/2021").arg(LONG_FOLDER));
        QVERIFY(year.isValid());
        QListView view;
        view.setViewMode(QListView::IconMode);
        view.setResizeMode(QListView::Adjust);
        view.setMovement(QListView::Static);
        auto* delegate = new FolderContentDelegate(&view);
        // In backup mode the cards have no link to previous versions.
        delegate->setMode(FolderContentDelegate::BackupMode);
        view.setItemDelegate(delegate);
        view.setModel(m_model.get());
        // Has to follow setModel, which resets the root index.
        view.setRootIndex(year);
        // Wide enough for two 230 px cards side by side, so the four entries take two rows.
        view.resize(500, 150);
        // Retries while events are processed, so a listing that arrives late still counts.
        QTRY_COMPARE(m_model->rowCount(year), 4);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!gui_test::saveScreenshot(&view, QStringLiteral("browser_parts_cards")).isEmpty());
    }

    void selectedFiles()
    {
        QStandardItemModel model(0, 4);
        model.setHorizontalHeaderLabels({"Files Selected for Restore", "Size", "Path", "Version"});
        const QList<QPair<QString, quint64>> files{{"Summary.pdf", 48213},
                                                  {"Notes from the planning meeting in March.txt", 912},
                                                  {"Receipts.xlsx", 1234567}};
        for (int i = 0; i < files.size(); ++i) {
            // The middle file has a single version, so the dimmed version cell appears between two
            // normal ones.
            const bool versions = i != 1;
            // The ids 8, 0, 10 and 11 choose what each cell shows: the name with its remove mark,
            // the size, the path and the version.
            model.appendRow({cell(files[i].first, 8, versions, files[i].second), cell(files[i].first, 0, versions, files[i].second),
                             cell(files[i].first, 10, versions, files[i].second),
                             cell(files[i].first, 11, versions, files[i].second)});
        }
        QTableView view;
        view.setItemDelegate(new SelectedFilesDelegate(&view));
        view.setModel(&model);
        view.verticalHeader()->hide();
        view.horizontalHeader()->hide();
        view.setShowGrid(false);
        // The widths add up to 240 + 80 + 200 + 150 = 670, which fits the 690 px view without
        // scrolling sideways.
        view.setColumnWidth(0, 240);
        view.setColumnWidth(1, 80);
        view.setColumnWidth(2, 200);
        view.setColumnWidth(3, 150);
        view.resize(690, 140);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!gui_test::saveScreenshot(&view, QStringLiteral("browser_parts_selected")).isEmpty());
    }

    // Three bars side by side in one picture, each brought into another state by its last
    // updateSearchStatus call.
    void searchBar()
    {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setSpacing(4);
        FileSplitterSearchWidget* bars[3];
        // A reference to the pointer, so the loop fills the array itself.
        for (auto*& bar : bars) {
            bar = new FileSplitterSearchWidget(&host);
            bar->setFixedHeight(30);
            layout->addWidget(bar);
        }
        host.resize(520, 110);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The host is already exposed, so the long text is elided against the bar's real width.
        bars[0]->startSearch(QStringLiteral("quarterly report for the budget planning meeting with all departments"));
        bars[0]->updateSearchStatus(1234, false, false);
        bars[1]->startSearch(QStringLiteral("receipts"));
        bars[1]->updateSearchStatus(1, true, false);
        bars[2]->startSearch(QStringLiteral("receipts"));
        bars[2]->updateSearchStatus(0, false, true);
        // Zero hits with the last flag set lead to state 3.
        QCOMPARE(bars[2]->state(), 3);
        // Each label has been given the room its elided text needs.
        QTRY_VERIFY(std::all_of(std::begin(bars), std::end(bars), [](FileSplitterSearchWidget* bar) {
            // Found by object name, so renaming the label means changing it here too.
            const auto* info = bar->findChild<QLabel*>(QStringLiteral("m_lblSearchInfo"));
            // Layouts settle through the event loop, so the check is repeated until the three
            // labels are wide enough or the time runs out.
            return info->width() >= info->sizeHint().width();
        }));
        QVERIFY(!gui_test::saveScreenshot(&host, QStringLiteral("browser_parts_searchbar")).isEmpty());
    }
};

ORV_GUI_TEST_MAIN(TestBrowserPartsScreens)
#include "tst_browserpartsscreens.moc"
