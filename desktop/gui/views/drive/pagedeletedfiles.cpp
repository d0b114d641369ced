/*
 * Builds the deleted-files page from the shared list-page helpers and wires its button, delegate
 * and skin signals. The constructor goes from layout to tree to style to connections and sets the
 * texts last. The model comes from outside and is only passed on to the tree and, if it is a
 * DeletedFilesProxy, told about language changes.
 */
#include "gui/views/drive/pagedeletedfiles.h"

#include <QTreeView>
#include <QVBoxLayout>

#include "gui/models/deletedfilesproxy.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/drive/activitydelegate.h"
#include "gui/views/drive/drivelistpagekit.h"
#include "startup/pageid.h"

PageDeletedFiles::PageDeletedFiles(QAbstractItemModel* model, QWidget* parent) : IPage(parent), m_model(model)
{
    const drive_list_page::PageForm form = drive_list_page::beginForm(this, "PageDeletedFilesClass", 703, 262);
    m_vlPageContent = form.layout;
    m_wHeader = form.header;
    m_trvDeleteActivity = drive_list_page::addList(this, m_vlPageContent, "m_trvDeleteActivity");
    const drive_list_page::BottomBar bottom = drive_list_page::addBottomBar(this, m_vlPageContent, 40);
    m_wBottom = bottom.widget;
    m_hlBottom = bottom.layout;
    m_btnViewWebsite = bottom.viewWebsite;

    // Both objects must exist before setupTree, which receives them together with the model.
    m_headerView = new OrvHeaderView(this);
    m_delegate = new ActivityDelegate(this);
    drive_list_page::setupTree(m_trvDeleteActivity, m_model, m_delegate, m_headerView);
    applyStyle();

    connect(m_btnViewWebsite, &OrvButton::clicked, this, &PageDeletedFiles::onBtnViewWebsiteClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageDeletedFiles::onSkinChanged);
    // Direct connections run the handler inside the delegate's emit, before the delegate carries
    // on.
    connect(m_delegate, &ActivityDelegate::activityClicked, this, &PageDeletedFiles::onActivityClicked,
            Qt::DirectConnection);
    connect(m_delegate, &ActivityDelegate::actionClicked, this, &PageDeletedFiles::onActionClicked,
            Qt::DirectConnection);
    // Comes last because it uses the button and delegate created above.
    retranslate();
}

PageDeletedFiles::~PageDeletedFiles() = default;

int PageDeletedFiles::pageId() const
{
    return PageId::DeletedFiles;
}

QString PageDeletedFiles::trackingName() const
{
    return QStringLiteral("PageDeletedFiles");
}

void PageDeletedFiles::applyStyle()
{
    drive_list_page::styleList(this, m_trvDeleteActivity, "alternating_rows_view splitter_item splitter_item_bottom");
}

void PageDeletedFiles::retranslate()
{
    m_btnViewWebsite->setText(tr("View on Website"));
    m_delegate->retranslate();
    // The page accepts other models too; for those the cast gives null and the step is skipped.
    if (auto* proxy = qobject_cast<DeletedFilesProxy*>(m_model))
        proxy->retranslate();
}

void PageDeletedFiles::activate()
{
    drive_list_page::placeInvitationsBar(this, m_vlPageContent);
}

void PageDeletedFiles::onBtnViewWebsiteClicked() {}

void PageDeletedFiles::onActivityClicked(QModelIndex) {}

void PageDeletedFiles::onActionClicked(QModelIndex) {}

void PageDeletedFiles::onSkinChanged()
{
    // The header and delegate take the new colours first, so that the final update paints with
    // them.
    m_headerView->applyColorScheme();
    m_delegate->applyColorScheme();
    applyStyle();
    update();
}
