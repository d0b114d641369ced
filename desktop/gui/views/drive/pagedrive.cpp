/*
 * Lays out the drive page and joins the tree view to its model, delegate, header and drop style.
 * The constructor first builds the bare widgets, then the objects the tree needs, then sets icons,
 * scaled sizes and style classes, and finally connects signals. Texts are all set in retranslate,
 * which the constructor calls once and which can be repeated after a language change. The action
 * buttons share one table and one signal mapper, so a button's id is its index in both. Skin
 * changes are passed on to the objects that paint the tree.
 */
#include "gui/views/drive/pagedrive.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalMapper>
#include <QVBoxLayout>

#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/alternatinghovertreeview.h"
#include "gui/orvwidgets/infobar/pageheader.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/orvwidgets/searchfield/orvsearchfield.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/drive/drivedelegate.h"
#include "gui/views/drive/drivelistpagekit.h"
#include "gui/views/drive/drivemodel.h"
#include "gui/views/drive/orvdropindicatorstyle.h"
#include "orvguiconstants.h"
#include "startup/pageid.h"

namespace {

// The text is an untranslated key, which retranslate looks up; enabled is the state the button
// starts in.
struct ActionButtonLook {
    const char* text;
    const char* icon;
    bool enabled;
};

// The position in this table is the button id, also used for m_buttons and the signal mapper:
// "Move" at index 2 belongs to m_buttons[2]. Reordering the rows without the matching ids would
// give buttons the wrong text and icon. An entry left out at the end would be zero-filled, with
// null text and icon.
const ActionButtonLook kActionButtons[PageDrive::ActionCount] = {
    {QT_TRANSLATE_NOOP("PageDrive", "Share Link"), ":/topbuttons/link_normal_13_13.svg", false},
    {QT_TRANSLATE_NOOP("PageDrive", "New Folder"), ":/topbuttons/new_13_13.svg", true},
    {QT_TRANSLATE_NOOP("PageDrive", "Move"), ":/topbuttons/move_13_13.svg", false},
    {QT_TRANSLATE_NOOP("PageDrive", "Copy"), ":/topbuttons/copy_13_13.svg", false},
    {QT_TRANSLATE_NOOP("PageDrive", "Delete"), ":/topbuttons/remove_13_13.svg", false},
    {QT_TRANSLATE_NOOP("PageDrive", "Rename"), ":/topbuttons/rename_13_13.svg", true},
    {QT_TRANSLATE_NOOP("PageDrive", "Open"), ":/topbuttons/open_13_13.svg", true},
    {QT_TRANSLATE_NOOP("PageDrive", "Previous Version"), ":/topbuttons/restore_normal_13_13.svg", true},
};

} // namespace

PageDrive::PageDrive(QWidget* parent) : IPage(parent)
{
    // The form comes first because everything below works on its widgets. The header, delegate,
    // model and drop style must all exist before setupTree hands them to the tree.
    buildForm();
    m_headerView = new OrvHeaderView(this);
    m_delegate = new DriveDelegate(this);
    m_model = new DriveModel(this);
    // Parented after the tree, so it outlives the tree that paints with it.
    m_dropStyle = new OrvDropIndicatorStyle(APP_STYLE);
    m_dropStyle->setParent(this);
    m_mapper = new QSignalMapper(this);
    setupTree();

    for (int id = 0; id < ActionCount; ++id) {
        m_buttons[id]->setIcon(QString::fromLatin1(kActionButtons[id].icon));
        m_mapper->setMapping(m_buttons[id], id);
        // The mapper looks up the sending button and emits mappedInt with its id, so one slot
        // serves all the buttons. It fires on press, not on release. The overload without
        // arguments is named explicitly because map also exists with an object argument.
        connect(m_buttons[id], &OrvElidedButton::pressed, m_mapper, qOverload<>(&QSignalMapper::map));
    }
    m_btnViewWebsite->setIcon(OrvButton::IconLeft, QStringLiteral(":/pagedrive/web_15_15.svg"));
    m_btnViewWebsite->setButtonType(1);
    m_btnOpenFolder->setIcon(OrvButton::IconLeft, QStringLiteral(":/pagedrive/folder_white_15_15.svg"));
    m_btnOpenFolder->setButtonType(1);

    m_btnViewWebsite->setFixedHeight(GuiUtils::scaled(30));
    m_btnOpenFolder->setFixedHeight(GuiUtils::scaled(30));
    m_leSearchField->setFixedSize(GuiUtils::scaled(185), GuiUtils::scaled(30));
    for (OrvElidedButton* button : m_buttons)
        button->setFixedHeight(GuiUtils::scaled(30));
    m_hlTop->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(8), GuiUtils::scaled(20), GuiUtils::scaled(8));
    m_hlBottom->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(9), GuiUtils::scaled(20),
                                   GuiUtils::scaled(9));
    m_hlBottom->setSpacing(GuiUtils::scaled(9));
    m_headerView->setMinimumSectionSize(GuiUtils::scaled(80));
    m_trvDrive->setIndentation(GuiUtils::scaled(25));

    GuiUtils::setCssClass(this, "page_content");
    GuiUtils::setCssClass(m_trvDrive, "drive_tree_view splitter_item");
    GuiUtils::setCssClass(m_trvDrive->verticalScrollBar(), "orv_scroll");
    GuiUtils::setCssClass(m_trvDrive->horizontalScrollBar(), "orv_scroll");
    GuiUtils::setCssClass(m_btnViewWebsite, "unaccented_btn");
    GuiUtils::setCssClass(m_btnOpenFolder, "accented_btn");

    connect(m_btnViewWebsite, &OrvButton::clicked, this, &PageDrive::onBtnViewWebsiteClicked);
    connect(m_btnOpenFolder, &OrvButton::clicked, this, &PageDrive::onBtnOpenFolderClicked);
    connect(m_leSearchField, &OrvSearchField::criteriaChanged, this, &PageDrive::onSearchCriteriaChanged);
    connect(m_leSearchField, &OrvSearchField::searchStopped, this, &PageDrive::onSearchStopped);
    connect(m_mapper, &QSignalMapper::mappedInt, this, &PageDrive::onTopButtonClicked);
    // Without a skin manager the page still works and keeps the colours it started with.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageDrive::onSkinChanged);
    // The delegate's signals use direct connections, so each slot has finished before the delegate
    // continues.
    connect(m_delegate, &DriveDelegate::selectionChanged, this, &PageDrive::onDriveCheckStateChanged,
            Qt::DirectConnection);
    connect(m_delegate, &DriveDelegate::viewUsersClicked, this, &PageDrive::onViewUsersClicked, Qt::DirectConnection);
    connect(m_delegate, &DriveDelegate::viewLinkClicked, this, &PageDrive::onViewLinkClicked, Qt::DirectConnection);
    connect(m_delegate, &DriveDelegate::collaborateClicked, this, &PageDrive::onCollaborateClicked,
            Qt::DirectConnection);
    connect(m_delegate, &DriveDelegate::shareLinkClicked, this, &PageDrive::onShareLinkClicked, Qt::DirectConnection);
    connect(m_delegate, &DriveDelegate::prevVersionsClicked, this, &PageDrive::onPrevVersionsClicked,
            Qt::DirectConnection);
    // Once the mouse has left the tree no further move reaches the delegate, so its hover state is
    // reset here.
    connect(m_trvDrive, &AlternatingHoverTreeView::treeViewLeft, m_delegate, &DriveDelegate::resetHoverStates);

    retranslate();
    // Share Link, Move, Copy and Delete start disabled; the other four buttons stay as created.
    for (int id = 0; id < ActionCount; ++id) {
        if (!kActionButtons[id].enabled)
            m_buttons[id]->setButtonEnabled(false);
    }
}

PageDrive::~PageDrive() = default;

// Creates the widgets with their parents, so the page owns them all, and leaves texts, icons and
// scaled sizes to the constructor and retranslate. From top to bottom the layout holds the header,
// the button row with the search field, the tree and the bottom bar.
void PageDrive::buildForm()
{
    setObjectName(QStringLiteral("PageDriveClass"));
    resize(703, 262);
    m_vlPageContent = new QVBoxLayout(this);
    m_vlPageContent->setSpacing(0);
    m_vlPageContent->setContentsMargins(0, 0, 0, 0);

    m_wHeader = new PageHeader(this);
    m_vlPageContent->addWidget(m_wHeader);

    m_wTop = new QWidget(this);
    // The fixed vertical policy keeps the button row at its own height, leaving spare height to
    // the tree.
    m_wTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_hlTop = new QHBoxLayout(m_wTop);
    m_hlTop->setSpacing(0);
    m_wBtnBox = new QWidget(m_wTop);
    m_wBtnBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_hlBtnBox = new QHBoxLayout(m_wBtnBox);
    m_hlBtnBox->setSpacing(0);
    m_hlBtnBox->setContentsMargins(0, 0, 0, 0);
    // The loop variable is a reference to the pointer, so each new button is stored in m_buttons.
    // Without the reference the array would not be filled.
    for (OrvElidedButton*& button : m_buttons) {
        button = new OrvElidedButton(m_wBtnBox);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_hlBtnBox->addWidget(button);
    }
    m_hlTop->addWidget(m_wBtnBox);
    m_hlTop->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_leSearchField = new OrvSearchField(m_wTop);
    m_hlTop->addWidget(m_leSearchField);
    m_vlPageContent->addWidget(m_wTop);

    m_trvDrive = new AlternatingHoverTreeView(this);
    m_vlPageContent->addWidget(m_trvDrive);

    m_wBottom = new QWidget(this);
    m_hlBottom = new QHBoxLayout(m_wBottom);
    // The stretching spacer comes first and pushes both buttons to the right edge.
    m_hlBottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnViewWebsite = new OrvButton(m_wBottom);
    m_hlBottom->addWidget(m_btnViewWebsite);
    m_btnOpenFolder = new OrvButton(m_wBottom);
    m_hlBottom->addWidget(m_btnOpenFolder);
    m_vlPageContent->addWidget(m_wBottom);
}

void PageDrive::setupTree()
{
    m_trvDrive->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Branches in the name column: the check boxes stay flush left.
    m_trvDrive->setTreePosition(1);
    // A double click is left free of expanding; folders still open through their branch arrows.
    m_trvDrive->setExpandsOnDoubleClick(false);
    // Without tracking, the viewport gets mouse moves only while a button is held, and hover
    // effects would not follow the pointer.
    m_trvDrive->viewport()->setMouseTracking(true);
    m_trvDrive->setFocusPolicy(Qt::NoFocus);
    // Rows are chosen by their check boxes, so the view's own selection is switched off.
    m_trvDrive->setSelectionMode(QAbstractItemView::NoSelection);
    m_trvDrive->setAcceptDrops(true);
    // The tree takes drops but starts no drags. A closed folder opens after a drag has rested on
    // it for 100 ms, so files can be dropped deeper in the tree.
    m_trvDrive->setDragDropMode(QAbstractItemView::DropOnly);
    m_trvDrive->setDropIndicatorShown(true);
    m_trvDrive->setAutoExpandDelay(100);
    // setStyle does not take ownership, so the page has to keep the style alive for as long as the
    // tree uses it.
    m_trvDrive->setStyle(m_dropStyle);
    m_trvDrive->setModel(m_model);
    m_trvDrive->setItemDelegate(m_delegate);
    m_delegate->setModel(m_model);
    // The header gets its sections from the tree's model, so the model is set before it and the
    // sections are fitted only afterwards.
    m_trvDrive->setHeader(m_headerView);
    m_headerView->setStretchLastSection(true);
    GuiUtils::fitSectionsToContents(m_headerView);
    m_headerView->setSectionsClickable(true);
}

// Returns null for an id outside 0 to ActionCount - 1, so callers must check the result.
OrvElidedButton* PageDrive::actionButton(int id) const
{
    return id >= 0 && id < ActionCount ? m_buttons[id] : nullptr;
}

int PageDrive::pageId() const
{
    return PageId::Drive;
}

QString PageDrive::trackingName() const
{
    return QStringLiteral("PageDrive");
}

void PageDrive::retranslate()
{
    m_wHeader->titleLabel()->setText(tr("You can drag and drop files here"));
    for (int id = 0; id < ActionCount; ++id)
        m_buttons[id]->setText(tr(kActionButtons[id].text));
    m_btnViewWebsite->setText(tr("View on Website"));
    m_btnOpenFolder->setText(tr("Open Drive Folder"));
    m_leSearchField->setPlaceholderText(tr("Search in Drive..."));
    m_delegate->retranslate();
    m_model->retranslateHeaders();
    // The rows are painted by the delegate, so their new texts show only after a repaint of the
    // viewport.
    m_trvDrive->viewport()->update();
}

void PageDrive::activate()
{
    // The pending count is touched only when the invitation bar was actually placed on this page.
    if (!drive_list_page::placeInvitationsBar(this, m_vlPageContent))
        return;
    if (InvitationManager* manager = OrvDeskCore::instance()->getInvitationManager())
        manager->setPendingCount(3);
}

void PageDrive::onBtnViewWebsiteClicked() {}

void PageDrive::onBtnOpenFolderClicked() {}

void PageDrive::onSearchCriteriaChanged() {}

void PageDrive::onSearchStopped()
{
    // Ending a search also empties the field, so the old text does not linger.
    m_leSearchField->clear();
}

void PageDrive::onTopButtonClicked(int) {}

void PageDrive::onSkinChanged()
{
    m_headerView->applyColorScheme();
    m_delegate->applyColorScheme();
    // The drop style keeps its own copy of the pen colour and would go on drawing in the old one
    // without this call. The repaint comes last, after every painter has the new colours.
    m_dropStyle->applyColorScheme();
    m_trvDrive->viewport()->update();
}

void PageDrive::onDriveCheckStateChanged(QModelIndex) {}

void PageDrive::onViewUsersClicked(QModelIndex) {}

void PageDrive::onViewLinkClicked(QModelIndex) {}

void PageDrive::onCollaborateClicked(QModelIndex) {}

void PageDrive::onShareLinkClicked(QModelIndex) {}

void PageDrive::onPrevVersionsClicked(QModelIndex) {}
