/*
 * Builds a file browser pane: a folder tree on the left, a path bar with grid or table content on
 * the right, and a table of selected files below. Clicks in views and delegates leave as signals,
 * and the data comes in through setModels, so the class holds no file logic of its own. The grid
 * and the table show the same place through two separate models, which is why roots and repaints
 * are handled in pairs. The search bar floats over the path bar outside any layout, so eventFilter
 * has to keep its width. Construction runs in fixed steps, and installHeaderViews is a separate
 * step that works on the tables' columns.
 */
#include "gui/filebrowser/filesplitterviewbase.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/delegates/backuprestoretabledelegate.h"
#include "gui/filebrowser/browsefoldersdelegate.h"
#include "gui/filebrowser/browsefoldersview.h"
#include "gui/filebrowser/filesplittersearchwidget.h"
#include "gui/filebrowser/foldercontentdelegate.h"
#include "gui/filebrowser/pathdelegate.h"
#include "gui/filebrowser/selectedfilesdelegate.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/orvwidgets/selectionbar/orvselectionbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {

// Sizes are in unscaled pixels. Most go through scaled() where they are used; the two bar heights
// are set raw in setupUi and then handed to UiScale in applySizes.
const int BAR_HEIGHT = 28;
const int SELECTION_BAR_HEIGHT = 25;
const int SPLITTER_HANDLE = 6;
const int LEFT_MIN_WIDTH = 300;
const int CONTENT_MIN_WIDTH = 255;
const int ROW_HEIGHT = 20;
const int HEADER_MIN_SECTION = 80;
const int SEARCH_BAR_INSET = 1;
const int INFO_MIN_HEIGHT = 25;
// Added only when the hint text is taller than INFO_MIN_HEIGHT, so a hint that fits keeps the
// compact row.
const int INFO_WRAP_EXTRA = 10;
const int INFO_LEFT_MARGIN = 10;
const int INFO_SPACING = 8;
const int INFO_ICON = 15;
const int INFO_OUTER = 17;

int scaled(int value)
{
    return GuiUtils::scaled(value);
}

void setScrollBarClasses(QAbstractScrollArea* area)
{
    GuiUtils::setCssClass(area->horizontalScrollBar(), QStringLiteral("orv_scroll"));
    GuiUtils::setCssClass(area->verticalScrollBar(), QStringLiteral("orv_scroll"));
}

template <typename Layout>
Layout* tightLayout(QWidget* widget, const char* name)
{
    // Constructing the layout with the widget installs it there, and the widget then owns it.
    auto* layout = new Layout(widget);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

void setupTable(QTableView* table)
{
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    // The hidden vertical header still decides the row heights. Fixed mode keeps them at the
    // default size whatever the cells contain.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(scaled(ROW_HEIGHT));
}

} // namespace

FileSplitterViewBase::FileSplitterViewBase(QWidget* parent) : QWidget(parent)
{
    // The order matters: createParts hangs its widgets into those of setupUi, applySizes needs the
    // search bar and m_scale from createParts, and setupViews needs the delegates and the stored
    // viewports. The signals are connected once both ends exist.
    setupUi();
    createParts();
    applySizes();
    setupViews();
    setCssClasses();
    connectSignals();
    hideSearchStatus();
}

FileSplitterViewBase::~FileSplitterViewBase() = default;

void FileSplitterViewBase::setupUi()
{
    setObjectName(QStringLiteral("FileSplitterViewBaseClass"));
    resize(626, 338);
    Ui& ui = m_ui;
    ui.m_vlContent = tightLayout<QVBoxLayout>(this, "m_vlContent");

    ui.m_vSplitter = new QSplitter(Qt::Vertical, this);
    ui.m_vSplitter->setObjectName(QStringLiteral("m_vSplitter"));
    ui.m_vSplitter->setChildrenCollapsible(false);
    // A widget created with a splitter as parent is added to it at once, so the order of creation
    // is the order on screen: this splitter above the selected files, and m_wLeft to the left of
    // m_wRight.
    ui.m_hSplitter = new QSplitter(Qt::Horizontal, ui.m_vSplitter);
    ui.m_hSplitter->setObjectName(QStringLiteral("m_hSplitter"));
    ui.m_hSplitter->setChildrenCollapsible(false);

    ui.m_wLeft = new QWidget(ui.m_hSplitter);
    ui.m_wLeft->setObjectName(QStringLiteral("m_wLeft"));
    ui.m_vlLeft = tightLayout<QVBoxLayout>(ui.m_wLeft, "m_vlLeft");
    ui.m_wComputerName = new QWidget(ui.m_wLeft);
    ui.m_wComputerName->setObjectName(QStringLiteral("m_wComputerName"));
    ui.m_wComputerName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui.m_wComputerName->setFixedHeight(BAR_HEIGHT);
    ui.m_hlComputerName = new QHBoxLayout(ui.m_wComputerName);
    ui.m_hlComputerName->setObjectName(QStringLiteral("m_hlComputerName"));
    ui.m_hlComputerName->setSpacing(5);
    ui.m_hlComputerName->setContentsMargins(29, 0, 0, 0);
    ui.m_cbComputerName = new QCheckBox(ui.m_wComputerName);
    ui.m_cbComputerName->setObjectName(QStringLiteral("m_cbComputerName"));
    ui.m_hlComputerName->addWidget(ui.m_cbComputerName);
    ui.m_lblComputerIcon = new QLabel(ui.m_wComputerName);
    ui.m_lblComputerIcon->setObjectName(QStringLiteral("m_lblComputerIcon"));
    ui.m_hlComputerName->addWidget(ui.m_lblComputerIcon);
    // Stands at index 2, after the check box and the icon; createParts later inserts the name
    // label in front of it.
    ui.m_hlComputerName->addStretch(1);
    ui.m_vlLeft->addWidget(ui.m_wComputerName);
    ui.m_trvBrowseFolders = new BrowseFoldersView(ui.m_wLeft);
    ui.m_trvBrowseFolders->setObjectName(QStringLiteral("m_trvBrowseFolders"));
    ui.m_vlLeft->addWidget(ui.m_trvBrowseFolders);

    ui.m_wRight = new QWidget(ui.m_hSplitter);
    ui.m_wRight->setObjectName(QStringLiteral("m_wRight"));
    ui.m_vlRight = tightLayout<QVBoxLayout>(ui.m_wRight, "m_vlRight");
    ui.m_lvPath = new QListView(ui.m_wRight);
    ui.m_lvPath->setObjectName(QStringLiteral("m_lvPath"));
    ui.m_lvPath->setFixedHeight(BAR_HEIGHT);
    ui.m_vlRight->addWidget(ui.m_lvPath);
    ui.m_wSelection = new OrvSelectionBar(ui.m_wRight);
    ui.m_wSelection->setObjectName(QStringLiteral("m_wSelection"));
    ui.m_wSelection->setFixedHeight(SELECTION_BAR_HEIGHT);
    ui.m_vlRight->addWidget(ui.m_wSelection);
    ui.m_lvFolderContent = new QListView(ui.m_wRight);
    ui.m_lvFolderContent->setObjectName(QStringLiteral("m_lvFolderContent"));
    ui.m_vlRight->addWidget(ui.m_lvFolderContent);
    ui.m_tbvFolderContent = new QTableView(ui.m_wRight);
    ui.m_tbvFolderContent->setObjectName(QStringLiteral("m_tbvFolderContent"));
    // The grid is the view shown first. Both views share one place in the column, and setViewMode
    // keeps one of them hidden.
    ui.m_tbvFolderContent->hide();
    ui.m_vlRight->addWidget(ui.m_tbvFolderContent);

    ui.m_tvSelectedFiles = new QTableView(ui.m_vSplitter);
    ui.m_tvSelectedFiles->setObjectName(QStringLiteral("m_tvSelectedFiles"));
    ui.m_vlContent->addWidget(ui.m_vSplitter);
}

void FileSplitterViewBase::createParts()
{
    // Both headers belong to this widget for now; installHeaderViews hands them to the tables.
    m_selFilesHeader = new OrvHeaderView(this);
    m_selFilesHeader->setObjectName(QStringLiteral("m_selFilesHeader"));
    m_contentHeader = new OrvHeaderView(this);
    m_contentHeader->setObjectName(QStringLiteral("m_contentHeader"));
    for (OrvHeaderView* header : {m_selFilesHeader, m_contentHeader}) {
        GuiUtils::setCssClass(header, QStringLiteral("orv_header_view"));
        header->setMinimumSectionSize(scaled(HEADER_MIN_SECTION));
    }
    // Item views do not take ownership of their delegates, so this widget is their parent and
    // frees them.
    m_browseFoldersDelegate = new BrowseFoldersDelegate(this);
    m_pathDelegate = new PathDelegate(this);
    m_folderContentDelegate = new FolderContentDelegate(this);
    m_selectedFilesDelegate = new SelectedFilesDelegate(this);
    m_tableDelegate = new BackupRestoreTableDelegate(this);

    // Over the path bar, in no layout: the content views' resizes keep its width.
    m_searchWidget = new FileSplitterSearchWidget(m_ui.m_wRight);
    m_searchWidget->setObjectName(QStringLiteral("m_wSearchStatus"));

    m_searchInfoRow = new QWidget(m_ui.m_wRight);
    m_searchInfoRow->setObjectName(QStringLiteral("m_wSearchInfo"));
    auto* infoLayout = new QHBoxLayout(m_searchInfoRow);
    infoLayout->setContentsMargins(scaled(INFO_LEFT_MARGIN), 0, 0, 0);
    infoLayout->setSpacing(scaled(INFO_SPACING));
    m_lblSearchInfoIcon = new QLabel(m_searchInfoRow);
    m_lblSearchInfoIcon->setObjectName(QStringLiteral("m_lblSearchInfoIcon"));
    const QSize iconSize(scaled(INFO_ICON), scaled(INFO_ICON));
    m_lblSearchInfoIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/small_info.svg"), iconSize));
    m_lblSearchInfoIcon->setFixedSize(iconSize);
    infoLayout->addWidget(m_lblSearchInfoIcon);
    m_lblSearchInfo = new QLabel(m_searchInfoRow);
    m_lblSearchInfo->setObjectName(QStringLiteral("m_lblSearchInfoLink"));
    // Wrapping makes the label's height depend on its width, which layoutSearchInfo relies on when
    // it measures the text.
    m_lblSearchInfo->setWordWrap(true);
    m_lblSearchInfo->setContextMenuPolicy(Qt::NoContextMenu);
    infoLayout->addWidget(m_lblSearchInfo, 1);
    m_searchInfoRow->setMinimumHeight(scaled(INFO_MIN_HEIGHT));
    // Added last, so the hint appears below the content views and takes no room while hidden.
    m_ui.m_vlRight->addWidget(m_searchInfoRow);

    m_lblComputerName = new QLabel(m_ui.m_wComputerName);
    m_lblComputerName->setObjectName(QStringLiteral("m_lblComputerName"));
    m_lblComputerName->setFont(GuiUtils::createFont(11, false, false));
    // Index 2 puts the name after the check box and icon and pushes the stretch to index 3, which
    // keeps all three at the left.
    m_ui.m_hlComputerName->insertWidget(2, m_lblComputerName);

    // Kept so that eventFilter can compare the watched object directly; the filters are installed
    // on these same two objects.
    m_listViewport = m_ui.m_lvFolderContent->viewport();
    m_tableViewport = m_ui.m_tbvFolderContent->viewport();
    // May be null, so applySizes tests it before use.
    m_scale = OrvDeskCore::instance()->getUiScale();
}

void FileSplitterViewBase::applySizes()
{
    const int handle = scaled(SPLITTER_HANDLE);
    m_ui.m_vSplitter->setHandleWidth(handle);
    m_ui.m_hSplitter->setHandleWidth(handle);
    // The left share equals the pane's minimum width, so the tree starts at its narrowest and the
    // content gets the rest.
    m_ui.m_hSplitter->setSizes({scaled(300), scaled(594)});
    m_ui.m_vSplitter->setSizes({scaled(196), scaled(145)});
    m_ui.m_wLeft->setMinimumWidth(scaled(LEFT_MIN_WIDTH));
    m_ui.m_lvFolderContent->setMinimumWidth(scaled(CONTENT_MIN_WIDTH));
    m_ui.m_tbvFolderContent->setMinimumWidth(scaled(CONTENT_MIN_WIDTH));
    if (m_scale) {
        m_scale->scaleHeight(m_ui.m_wComputerName);
        m_scale->scaleMargins(m_ui.m_hlComputerName);
        m_scale->scaleSpacing(m_ui.m_hlComputerName);
        m_scale->scaleHeight(m_ui.m_lvPath);
        m_scale->scaleHeight(m_ui.m_wSelection);
    }
    const int inset = scaled(SEARCH_BAR_INSET);
    m_searchWidget->move(inset, inset);
    // Comes after the path bar was scaled. It reads the minimum height because a fixed height sets
    // that at once, whatever the layout has done. At scale 1 this is 28 - 2 = 26, which leaves 1
    // px of the path bar visible above and below.
    m_searchWidget->setFixedHeight(m_ui.m_lvPath->minimumHeight() - 2 * inset);
    // Only a starting width; eventFilter corrects it whenever a content view is resized.
    m_searchWidget->resize(m_ui.m_wRight->width() - 2 * inset, m_searchWidget->height());
    const int icon = scaled(16);
    const QPixmap device(QStringLiteral(":/common/device.png"));
    m_ui.m_lblComputerIcon->setPixmap(device.scaled(icon, icon, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void FileSplitterViewBase::setupViews()
{
    BrowseFoldersView* tree = m_ui.m_trvBrowseFolders;
    tree->setItemDelegate(m_browseFoldersDelegate);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setHeaderHidden(true);

    QListView* path = m_ui.m_lvPath;
    path->setItemDelegate(m_pathDelegate);
    path->setFlow(QListView::LeftToRight);
    path->setWrapping(true);
    path->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    path->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, the viewport would get mouse moves only while a button is held, and hover
    // could not be followed.
    path->viewport()->setMouseTracking(true);
    // Installed on the view itself, while the content views are watched through their viewports;
    // eventFilter compares against exactly these objects.
    path->installEventFilter(this);

    QListView* list = m_ui.m_lvFolderContent;
    list->setItemDelegate(m_folderContentDelegate);
    // Items are chosen by the check state that the delegates report, not by the view's own
    // selection.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setViewMode(QListView::IconMode);
    // Icon mode lets items be dragged about by default; Static pins them to the grid.
    list->setMovement(QListView::Static);
    // Lays the icons out again on each resize, so the number per line follows the width.
    list->setResizeMode(QListView::Adjust);
    list->setWrapping(true);
    // Lets the view measure one item for all of them, so FolderContentDelegate has to give items a
    // common size.
    list->setUniformItemSizes(true);
    list->setSpacing(scaled(5));
    m_listViewport->installEventFilter(this);

    QTableView* table = m_ui.m_tbvFolderContent;
    table->setItemDelegate(m_tableDelegate);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    setupTable(table);
    m_tableViewport->installEventFilter(this);

    m_ui.m_tvSelectedFiles->setItemDelegate(m_selectedFilesDelegate);
    setupTable(m_ui.m_tvSelectedFiles);
}

void FileSplitterViewBase::setCssClasses()
{
    GuiUtils::setCssClass(m_ui.m_vSplitter, QStringLiteral("splitter"));
    GuiUtils::setCssClass(m_ui.m_hSplitter, QStringLiteral("splitter"));
    GuiUtils::setCssClass(m_ui.m_wComputerName, QStringLiteral("splitter_item computer_name_view"));
    GuiUtils::setCssClass(m_ui.m_cbComputerName, QStringLiteral("orv_checkbox"));
    GuiUtils::setCssClass(m_lblComputerName, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_ui.m_trvBrowseFolders,
                          QStringLiteral("splitter_item splitter_item_bottom browse_folder_view"));
    GuiUtils::setCssClass(m_ui.m_lvPath, QStringLiteral("splitter_item"));
    GuiUtils::setCssClass(m_ui.m_lvFolderContent, QStringLiteral("splitter_item splitter_item_bottom"));
    GuiUtils::setCssClass(m_ui.m_tbvFolderContent, QStringLiteral("splitter_item"));
    GuiUtils::setCssClass(m_ui.m_tvSelectedFiles, QStringLiteral("splitter_item"));
    GuiUtils::setCssClass(m_searchInfoRow, QStringLiteral("search_additional_info_widget"));
    setScrollBarClasses(m_ui.m_trvBrowseFolders);
    setScrollBarClasses(m_ui.m_lvFolderContent);
    setScrollBarClasses(m_ui.m_tbvFolderContent);
    setScrollBarClasses(m_ui.m_tvSelectedFiles);
}

// Most connections lead from a signal straight to a signal of this class. The direct ones pass the
// event on inside the emitting call, so a model index is delivered before the model has had a
// chance to change. Receivers that keep an index for longer need a persistent one.
void FileSplitterViewBase::connectSignals()
{
    connect(m_searchWidget, &FileSplitterSearchWidget::searchStopped, this, &FileSplitterViewBase::searchStopped);
    connect(m_searchWidget, &FileSplitterSearchWidget::btnTryAgainClicked, this,
            &FileSplitterViewBase::searchTryAgainClicked);
    connect(m_lblSearchInfo, &QLabel::linkActivated, this, &FileSplitterViewBase::searchOptionChanged);
    connect(m_lblSearchInfo, &QLabel::linkHovered, this, &FileSplitterViewBase::onLinkHovered);
    connect(m_pathDelegate, &PathDelegate::currentFolderChanged, this, &FileSplitterViewBase::pathViewCurrentChanged,
            Qt::DirectConnection);
    // Grid and table feed the same two signals, so a receiver must take the model from the index
    // and not assume which view it came from.
    connect(m_folderContentDelegate, &FolderContentDelegate::folderDoubleClicked, this,
            &FileSplitterViewBase::folderDoubleClicked, Qt::DirectConnection);
    connect(m_tableDelegate, &BackupRestoreTableDelegate::folderDoubleClicked, this,
            &FileSplitterViewBase::folderDoubleClicked, Qt::DirectConnection);
    connect(m_folderContentDelegate, &FolderContentDelegate::selectionChanged, this,
            &FileSplitterViewBase::folderCheckStateChanged, Qt::DirectConnection);
    connect(m_tableDelegate, &BackupRestoreTableDelegate::selectionChanged, this,
            &FileSplitterViewBase::folderCheckStateChanged, Qt::DirectConnection);
    connect(m_browseFoldersDelegate, &BrowseFoldersDelegate::selectionChanged, this,
            &FileSplitterViewBase::browseFoldersCheckStateChanged, Qt::DirectConnection);
    connect(m_selectedFilesDelegate, &SelectedFilesDelegate::removeClicked, this,
            &FileSplitterViewBase::selFilesRemoveClicked, Qt::DirectConnection);
    // Uses clicked, which is emitted for user action only, so setComputerNameCheckState does not
    // come back as a click.
    connect(m_ui.m_cbComputerName, &QCheckBox::clicked, this, &FileSplitterViewBase::onComputerNameCheckboxClicked);
    connect(m_ui.m_wSelection, &OrvSelectionBar::selectionChanged, this,
            &FileSplitterViewBase::selectionBarCheckChanged);
    connect(m_ui.m_wSelection, &OrvSelectionBar::viewModeSwitched, this, &FileSplitterViewBase::viewModeSwitched);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::themeChanged, this, &FileSplitterViewBase::onThemeChanged);
}

void FileSplitterViewBase::setModels(QAbstractItemModel* pathModel, QAbstractItemModel* folderContentListModel,
                                     QAbstractItemModel* folderContentTableModel,
                                     QAbstractItemModel* selectedFilesModel, QAbstractItemModel* browseFoldersModel)
{
    m_ui.m_lvFolderContent->setModel(folderContentListModel);
    m_ui.m_tbvFolderContent->setModel(folderContentTableModel);
    m_ui.m_lvPath->setModel(pathModel);
    m_ui.m_tvSelectedFiles->setModel(selectedFilesModel);
    m_ui.m_trvBrowseFolders->setModel(browseFoldersModel);
    // Setting a model gives the tree a new selection model, so this connection can be made only
    // after setModel above; one made earlier would listen to the old object.
    if (QItemSelectionModel* selection = m_ui.m_trvBrowseFolders->selectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this,
                &FileSplitterViewBase::browseFoldersCurrentChanged, Qt::DirectConnection);
    // The slot is optional and looked up by its exact signature. A path model without it gives -1
    // and is simply not connected, and a null model is skipped too.
    if (pathModel && pathModel->metaObject()->indexOfSlot("onWidthChanged(int)") >= 0)
        connect(this, SIGNAL(pathViewWidthChanged(int)), pathModel, SLOT(onWidthChanged(int)));
}

void FileSplitterViewBase::showSearchStatus(const QString& text)
{
    m_searchWidget->startSearch(text);
    // The bar overlaps the path list, a sibling in the same parent, so it must be on top of the
    // stacking order to be seen and clicked.
    m_searchWidget->raise();
}

void FileSplitterViewBase::hideSearchStatus()
{
    // If the bar was visible, its hideEvent also stops the animation and puts it back to Idle. The
    // hint row has no such link and is hidden on its own.
    m_searchWidget->hide();
    m_searchInfoRow->hide();
}

void FileSplitterViewBase::applyColorScheme()
{
    // Headers and delegates are told one by one, as BrowseFoldersDelegate for one paints with a
    // cached colour that a repaint alone would not renew. No repaint is requested here;
    // updateViews does that.
    m_selFilesHeader->applyColorScheme();
    m_contentHeader->applyColorScheme();
    m_browseFoldersDelegate->applyColorScheme();
    m_pathDelegate->applyColorScheme();
    m_folderContentDelegate->applyColorScheme();
    m_selectedFilesDelegate->applyColorScheme();
    m_tableDelegate->applyColorScheme();
}

void FileSplitterViewBase::setFolderContentModel(QAbstractItemModel* model)
{
    // Changes the grid only; the table keeps its model. A newly set model starts at its top level,
    // so the root index has to be set again afterwards.
    m_ui.m_lvFolderContent->setModel(model);
}

QModelIndex FileSplitterViewBase::browseFoldersCurrentIndex() const
{
    return m_ui.m_trvBrowseFolders->currentIndex();
}

void FileSplitterViewBase::setFolderContentRootIndex(const QModelIndex& listRoot, const QModelIndex& tableRoot)
{
    // Each root must come from its own view's model. Both are set whichever view is showing, so a
    // switch of view mode stays in the same folder.
    m_ui.m_lvFolderContent->setRootIndex(listRoot);
    m_ui.m_tbvFolderContent->setRootIndex(tableRoot);
    // The old scroll position belonged to the former folder.
    m_ui.m_lvFolderContent->scrollToTop();
    m_ui.m_tbvFolderContent->scrollToTop();
}

void FileSplitterViewBase::selectBrowseFolder(const QModelIndex& index)
{
    BrowseFoldersView* tree = m_ui.m_trvBrowseFolders;
    // Choosing the folder that is already current gives no currentChanged, so nothing else would
    // tell receivers to leave the search results. For a different folder,
    // browseFoldersCurrentChanged reports the move and this signal is not sent.
    if (index == tree->currentIndex())
        emit searchStopped();
    tree->setCurrentIndex(index);
    // Has no effect for an invalid index, which instead clears the current folder and scrolls the
    // tree to its top below.
    tree->expand(index);
    if (!index.isValid())
        tree->scrollToTop();
}

void FileSplitterViewBase::setBrowseFoldersCurrentIndex(const QModelIndex& index)
{
    // Unlike selectBrowseFolder, this neither expands the folder nor emits searchStopped.
    m_ui.m_trvBrowseFolders->setCurrentIndex(index);
}

void FileSplitterViewBase::updatePathViewWidth()
{
    // Sends the present width without waiting for a resize, which helps a path model that was
    // connected after the last one.
    emit pathViewWidthChanged(m_ui.m_lvPath->width());
}

void FileSplitterViewBase::updateViews()
{
    // The rows are painted on the viewport, so that is what has to be updated; updating the view
    // itself would not redraw them.
    m_ui.m_tvSelectedFiles->viewport()->update();
    m_listViewport->update();
    m_tableViewport->update();
    m_ui.m_trvBrowseFolders->viewport()->update();
}

void FileSplitterViewBase::setSelectionBarVisible(bool visible)
{
    m_ui.m_wSelection->setVisible(visible);
}

void FileSplitterViewBase::setSelectionBarChecked(bool checked)
{
    m_ui.m_wSelection->setSelectAllChecked(checked);
}

void FileSplitterViewBase::setViewMode(int viewMode)
{
    // Any other value is ignored and leaves the present view in place.
    if (viewMode != OrvSelectionBar::GridView && viewMode != OrvSelectionBar::TableView)
        return;
    const bool table = viewMode == OrvSelectionBar::TableView;
    // Both calls use the same flag, so exactly one of the two views is unhidden; TableView, for
    // example, hides the grid and shows the table.
    m_ui.m_lvFolderContent->setVisible(!table);
    m_ui.m_tbvFolderContent->setVisible(table);
}

void FileSplitterViewBase::adjustFolderContentColumns()
{
    // Asks the table for its header and does not use m_contentHeader, so it works both before and
    // after installHeaderViews.
    GuiUtils::fitSectionsToContents(m_ui.m_tbvFolderContent->horizontalHeader());
}

void FileSplitterViewBase::setComputerName(const QString& name)
{
    m_lblComputerName->setText(name);
}

void FileSplitterViewBase::setComputerNameCheckState(Qt::CheckState state)
{
    // Three states are allowed only while the mixed one is shown. Left on, they would make the
    // user's clicks pass through the mixed state as well.
    m_ui.m_cbComputerName->setTristate(state == Qt::PartiallyChecked);
    m_ui.m_cbComputerName->setCheckState(state);
}

void FileSplitterViewBase::updateSearchWidgetState(int count, bool isLastPage, bool hasError)
{
    m_searchWidget->updateSearchStatus(count, isLastPage, hasError);
}

bool FileSplitterViewBase::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event is passed on, so the views still handle their own resize.
    if (event->type() == QEvent::Resize) {
        if (watched == m_ui.m_lvPath) {
            emit pathViewWidthChanged(m_ui.m_lvPath->width());
        } else if (watched == m_listViewport || watched == m_tableViewport) {
            // A right pane of 400 px gives a 398 px bar at scale 1. This has to come before
            // layoutSearchInfo, which takes its width from the bar.
            m_searchWidget->resize(m_ui.m_wRight->width() - 2 * scaled(SEARCH_BAR_INSET), m_searchWidget->height());
            layoutSearchInfo();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FileSplitterViewBase::installHeaderViews()
{
    m_selFilesHeader->setStretchLastSection(true);
    m_contentHeader->setStretchLastSection(true);
    // The table takes ownership of the new header and deletes the one it had, so pointers to the
    // old header must not be kept.
    m_ui.m_tvSelectedFiles->setHorizontalHeader(m_selFilesHeader);
    m_ui.m_tbvFolderContent->setHorizontalHeader(m_contentHeader);
    // A header has no sections until its table has a model with columns, so the fitting has
    // something to work on only after setModels.
    GuiUtils::fitSectionsToContents(m_selFilesHeader);
    GuiUtils::fitSectionsToContents(m_contentHeader);
}

QAbstractItemView* FileSplitterViewBase::visibleContentView() const
{
    // Meaningful while this widget is on screen: isVisible is also false when a parent is hidden,
    // and the table is then returned.
    if (m_ui.m_lvFolderContent->isVisible())
        return m_ui.m_lvFolderContent;
    return m_ui.m_tbvFolderContent;
}

void FileSplitterViewBase::layoutSearchInfo()
{
    // Without a hint there is nothing to measure, and the row keeps its size.
    if (m_lblSearchInfo->text().isEmpty())
        return;
    const int width = m_searchWidget->width();
    const int minHeight = scaled(INFO_MIN_HEIGHT);
    // Drops the taller minimum that an earlier, wrapped hint may have left behind.
    m_lblSearchInfo->setMinimumHeight(minHeight);
    // At scale 1 this is 17 + 10 + 15 + 8 = 50, so a 398 px bar leaves 348 px for the text.
    const int nonText = scaled(INFO_OUTER) + scaled(INFO_LEFT_MARGIN) + scaled(INFO_ICON) + scaled(INFO_SPACING);
    int height = m_lblSearchInfo->heightForWidth(width - nonText);
    // Text measuring 30 px becomes 40, while text of 25 or less gets no extra.
    if (height > minHeight)
        height += scaled(INFO_WRAP_EXTRA);
    // The row sits in a layout, so the label's minimum is what makes the new height last; the
    // resize below only applies it at once.
    m_lblSearchInfo->setMinimumHeight(height);
    m_searchInfoRow->resize(width, height);
}

void FileSplitterViewBase::onLinkHovered(const QString& link)
{
    Q_UNUSED(link);
    // QLabel switches to the pointing hand over a link before it emits linkHovered, and this sets
    // the arrow again. The signal also comes with an empty link when the mouse leaves, which is
    // treated alike.
    m_lblSearchInfo->setCursor(Qt::ArrowCursor);
}

void FileSplitterViewBase::onComputerNameCheckboxClicked(bool checked)
{
    // A click on a mixed box moves it to checked, since Qt steps from state 1 to state 2, and so
    // reports true. Dropping the third state here makes the following clicks switch between
    // checked and unchecked only.
    m_ui.m_cbComputerName->setTristate(false);
    emit computerNameCheckboxClicked(checked);
}

void FileSplitterViewBase::onThemeChanged(os_themes::Themes theme)
{
    Q_UNUSED(theme);
    // Repaints the item views, with the path bar included, which updateViews leaves out. Cached
    // colours are not read again here.
    m_listViewport->update();
    m_tableViewport->update();
    m_ui.m_lvPath->viewport()->update();
    m_ui.m_trvBrowseFolders->viewport()->update();
    m_ui.m_tvSelectedFiles->viewport()->update();
}
