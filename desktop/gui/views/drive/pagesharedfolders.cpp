/*
 * Builds the shared folders page from the drive_list_page helpers and connects its model, header
 * view and delegate, all created here with the page as parent. The delegate reports a click on a
 * row's link through one of two signals, each with its own slot. Retranslation and skin changes
 * come in from outside and are handed on to the parts that keep texts or colours.
 */
#include "gui/views/drive/pagesharedfolders.h"

#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infobar/pageheader.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/drive/drivelistpagekit.h"
#include "gui/views/drive/sharedfoldersdelegate.h"
#include "gui/views/drive/sharedfoldersmodel.h"
#include "startup/pageid.h"

PageSharedFolders::PageSharedFolders(QWidget* parent) : IPage(parent)
{
    const drive_list_page::PageForm form = drive_list_page::beginForm(this, "PageSharedFoldersClass", 703, 262);
    m_vlPageContent = form.layout;
    m_wHeader = form.header;
    m_trvFolders = drive_list_page::addList(this, m_vlPageContent, "m_trvFolders");
    const drive_list_page::BottomBar bottom = drive_list_page::addBottomBar(this, m_vlPageContent, 40);
    m_wBottom = bottom.widget;
    m_hlBottom = bottom.layout;
    m_btnViewWebsite = bottom.viewWebsite;

    // All three must exist before setupTree joins them to the list.
    m_model = new SharedFoldersModel(this);
    m_headerView = new OrvHeaderView(this);
    m_delegate = new SharedFoldersDelegate(this);
    drive_list_page::setupTree(m_trvFolders, m_model, m_delegate, m_headerView);
    // The bar goes between the list and the bottom bar, so both must already be in the layout.
    // activate asks for it again because other pages place the same bar in their own layouts.
    drive_list_page::placeInvitationsBar(this, m_vlPageContent);

    drive_list_page::styleList(this, m_trvFolders, "alternating_rows_view splitter_item splitter_item_bottom");

    connect(m_btnViewWebsite, &OrvButton::clicked, this, &PageSharedFolders::onBtnViewWebsiteClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageSharedFolders::onSkinChanged);
    // The delegate emits from its mouse handling; the direct connection runs the slot at once,
    // while the index is still current.
    connect(m_delegate, &SharedFoldersDelegate::editUsersClicked, this, &PageSharedFolders::onEditUsersClicked,
            Qt::DirectConnection);
    connect(m_delegate, &SharedFoldersDelegate::leaveFolderClicked, this, &PageSharedFolders::onLeaveFolderClicked,
            Qt::DirectConnection);
    retranslateTexts();
}

PageSharedFolders::~PageSharedFolders() = default;

int PageSharedFolders::pageId() const
{
    return PageId::SharedFolders;
}

QString PageSharedFolders::trackingName() const
{
    return QStringLiteral("PageSharedFolders");
}

void PageSharedFolders::retranslateTexts()
{
    m_wHeader->titleLabel()->setText(tr("Edit your shared folders"));
    m_btnViewWebsite->setText(tr("View on Website"));
}

void PageSharedFolders::retranslate()
{
    retranslateTexts();
    m_delegate->retranslate();
    // No null check is needed: the constructor always creates the model.
    m_model->retranslateHeaders();
}

void PageSharedFolders::activate()
{
    drive_list_page::placeInvitationsBar(this, m_vlPageContent);
}

void PageSharedFolders::onBtnViewWebsiteClicked() {}

void PageSharedFolders::onEditUsersClicked(QModelIndex) {}

void PageSharedFolders::onLeaveFolderClicked(QModelIndex) {}

void PageSharedFolders::onSkinChanged()
{
    m_headerView->applyColorScheme();
    // The delegate keeps its colours as members and paints with them, so they have to be read
    // again after a skin change.
    m_delegate->applyColorScheme();
}
