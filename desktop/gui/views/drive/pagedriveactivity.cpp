/*
 * Builds the list page for drive events from the helpers in drive_list_page and routes the
 * delegate's clicks and skin changes to the page's slots. The model comes from the caller, while
 * the header view and delegate are created here with the page as parent. Text changes enter
 * through retranslate and colour changes through onSkinChanged, and both pass them on to the
 * delegate and, if there is one, the model.
 */
#include "gui/views/drive/pagedriveactivity.h"

#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infobar/pageheader.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/drive/activitydelegate.h"
#include "gui/views/drive/activitymodel.h"
#include "gui/views/drive/drivelistpagekit.h"
#include "startup/pageid.h"

PageDriveActivity::PageDriveActivity(ActivityModel* model, QWidget* parent) : IPage(parent), m_model(model)
{
    // The helpers all add to the same vertical layout, so their call order is the order on screen:
    // header, list, bottom bar.
    const drive_list_page::PageForm form = drive_list_page::beginForm(this, "PageDriveActivityClass", 703, 262);
    m_vlPageContent = form.layout;
    m_wHeader = form.header;
    m_trvActivity = drive_list_page::addList(this, m_vlPageContent, "m_trvActivity");
    const drive_list_page::BottomBar bottom = drive_list_page::addBottomBar(this, m_vlPageContent, 40);
    m_wBottom = bottom.widget;
    m_hlBottom = bottom.layout;
    m_btnViewWebsite = bottom.viewWebsite;

    m_headerView = new OrvHeaderView(this);
    m_delegate = new ActivityDelegate(this);
    drive_list_page::setupTree(m_trvActivity, m_model, m_delegate, m_headerView);

    drive_list_page::styleList(this, m_trvActivity, "alternating_rows_view splitter_item splitter_item_bottom");

    connect(m_btnViewWebsite, &OrvButton::clicked, this, &PageDriveActivity::onBtnViewWebsiteClicked);
    // Without a skin manager the page is still built; it just gets no later colour updates.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageDriveActivity::onSkinChanged);
    // A direct connection runs the slot inside the delegate's emit, while the QModelIndex still
    // matches the model; an index is not meant to be kept for later.
    connect(m_delegate, &ActivityDelegate::activityClicked, this, &PageDriveActivity::onActivityClicked,
            Qt::DirectConnection);
    connect(m_delegate, &ActivityDelegate::actionClicked, this, &PageDriveActivity::onActionClicked,
            Qt::DirectConnection);
    // Needs the header and the website button, so it comes after the form is built.
    retranslateTexts();
}

PageDriveActivity::~PageDriveActivity() = default;

int PageDriveActivity::pageId() const
{
    return PageId::DriveActivity;
}

QString PageDriveActivity::trackingName() const
{
    return QStringLiteral("PageDriveActivity");
}

void PageDriveActivity::retranslateTexts()
{
    m_wHeader->titleLabel()->setText(tr("Review your recent drive activity"));
    m_btnViewWebsite->setText(tr("View on Website"));
}

void PageDriveActivity::retranslate()
{
    retranslateTexts();
    m_delegate->retranslate();
    // The model is passed in and may be null, unlike the delegate, which the constructor always
    // creates.
    if (m_model) {
        m_model->retranslateHeaders();
        m_model->retranslate();
    }
}

void PageDriveActivity::activate()
{
    drive_list_page::placeInvitationsBar(this, m_vlPageContent);
}

void PageDriveActivity::onBtnViewWebsiteClicked() {}

void PageDriveActivity::onActivityClicked(QModelIndex) {}

void PageDriveActivity::onActionClicked(QModelIndex) {}

void PageDriveActivity::onSkinChanged()
{
    m_headerView->applyColorScheme();
    m_delegate->applyColorScheme();
    if (m_model)
        m_model->applyColorScheme();
}
