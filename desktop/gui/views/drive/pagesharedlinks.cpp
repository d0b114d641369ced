/*
 * Builds the share links page: the common list form with a row of two buttons between header and
 * list. Those buttons go through a signal mapper that turns each into a number for a single slot,
 * while clicks inside the rows come from the delegate with a model index. Model, header view,
 * delegate and mapper are created here with the page as parent.
 */
#include "gui/views/drive/pagesharedlinks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalMapper>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infobar/pageheader.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/drive/drivelistpagekit.h"
#include "gui/views/drive/sharedlinksdelegate.h"
#include "gui/views/drive/sharedlinksmodel.h"
#include "startup/pageid.h"

PageSharedLinks::PageSharedLinks(QWidget* parent) : IPage(parent)
{
    const drive_list_page::PageForm form = drive_list_page::beginForm(this, "PageSharedLinksClass", 400, 300);
    m_vlPageContent = form.layout;
    m_wHeader = form.header;

    // Added to the page layout before addList and addBottomBar are called, which puts the button
    // row under the header and above the list.
    m_wTop = new QWidget(this);
    m_wTop->setObjectName(QStringLiteral("m_wTop"));
    m_hlTop = new QHBoxLayout(m_wTop);
    m_hlTop->setObjectName(QStringLiteral("m_hlTop"));
    m_hlTop->setSpacing(0);
    // The margins and button heights are scaled as they are set, so this row needs no later
    // scaling step.
    m_hlTop->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(8), GuiUtils::scaled(20), GuiUtils::scaled(8));
    m_btnViewLink = new OrvElidedButton(m_wTop);
    m_btnViewLink->setObjectName(QStringLiteral("m_btnViewLink"));
    m_btnRemoveSelected = new OrvElidedButton(m_wTop);
    m_btnRemoveSelected->setObjectName(QStringLiteral("m_btnRemoveSelected"));
    // Both buttons get the same height and are added in this order, View Link on the left.
    for (OrvElidedButton* button : {m_btnViewLink, m_btnRemoveSelected}) {
        button->setFixedHeight(GuiUtils::scaled(30));
        m_hlTop->addWidget(button);
    }
    // Takes up the spare width, so the buttons stay together at the left.
    m_hlTop->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlPageContent->addWidget(m_wTop);

    m_trvLinks = drive_list_page::addList(this, m_vlPageContent, "m_trvLinks");
    const drive_list_page::BottomBar bottom = drive_list_page::addBottomBar(this, m_vlPageContent, 310);
    m_wBottom = bottom.widget;
    m_hlBottom = bottom.layout;
    m_btnViewWebsite = bottom.viewWebsite;

    m_model = new SharedLinksModel(this);
    m_headerView = new OrvHeaderView(this);
    m_delegate = new SharedLinksDelegate(this);
    m_mapper = new QSignalMapper(this);
    // Comes after the list, model, delegate and header view have been created, since it ties them
    // together.
    drive_list_page::setupTree(m_trvLinks, m_model, m_delegate, m_headerView);
    m_btnViewLink->setIcon(QStringLiteral(":/topbuttons/link_normal_13_13.svg"));
    m_btnRemoveSelected->setIcon(QStringLiteral(":/topbuttons/remove_13_13.svg"));

    drive_list_page::styleList(this, m_trvLinks, "alternating_rows_view splitter_item");

    connect(m_btnViewWebsite, &OrvButton::clicked, this, &PageSharedLinks::onBtnViewWebsiteClicked);
    // The numbers are what onTopButtonClicked receives: pressing View Link makes the mapper emit
    // mappedInt(0), and Remove Selected gives 1. A further button needs its own number and its own
    // connection to map.
    m_mapper->setMapping(m_btnViewLink, 0);
    m_mapper->setMapping(m_btnRemoveSelected, 1);
    // QSignalMapper::map is overloaded, and qOverload<> picks the one without arguments. That one
    // finds the button through sender(), so it has to be called by the button's signal and not
    // directly.
    connect(m_btnViewLink, &OrvElidedButton::pressed, m_mapper, qOverload<>(&QSignalMapper::map));
    connect(m_btnRemoveSelected, &OrvElidedButton::pressed, m_mapper, qOverload<>(&QSignalMapper::map));
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageSharedLinks::onSkinChanged);
    // The three delegate signals carry a QModelIndex, which holds only until the model changes, so
    // their slots run directly within the emit.
    connect(m_delegate, &SharedLinksDelegate::selectionChanged, this, &PageSharedLinks::onLinkCheckStateChanged,
            Qt::DirectConnection);
    connect(m_delegate, &SharedLinksDelegate::viewLinkClicked, this, &PageSharedLinks::onViewLinkClicked,
            Qt::DirectConnection);
    connect(m_delegate, &SharedLinksDelegate::removeLinkClicked, this, &PageSharedLinks::onRemoveLinkClicked,
            Qt::DirectConnection);
    connect(m_mapper, &QSignalMapper::mappedInt, this, &PageSharedLinks::onTopButtonClicked);
    // Sets the texts of the header and the three buttons, so all of them must exist by now.
    retranslateTexts();
    // Nothing selects links yet.
    m_btnRemoveSelected->setButtonEnabled(false);
}

PageSharedLinks::~PageSharedLinks() = default;

int PageSharedLinks::pageId() const
{
    return PageId::SharedLinks;
}

QString PageSharedLinks::trackingName() const
{
    return QStringLiteral("PageSharedLinks");
}

void PageSharedLinks::retranslateTexts()
{
    m_wHeader->titleLabel()->setText(tr("View and edit the links to your files"));
    m_btnRemoveSelected->setText(tr("Remove Selected"));
    m_btnViewWebsite->setText(tr("View on Website"));
    m_btnViewLink->setText(tr("View Link"));
}

void PageSharedLinks::retranslate()
{
    retranslateTexts();
    // The delegate is told separately, as the page's own texts do not include those drawn in the
    // rows.
    m_delegate->retranslate();
}

void PageSharedLinks::activate()
{
    drive_list_page::placeInvitationsBar(this, m_vlPageContent);
}

void PageSharedLinks::onBtnViewWebsiteClicked() {}

void PageSharedLinks::onTopButtonClicked(int) {}

void PageSharedLinks::onSkinChanged()
{
    // Header view and delegate are each told to take up the new colours; the model is not
    // involved.
    m_headerView->applyColorScheme();
    m_delegate->applyColorScheme();
}

void PageSharedLinks::onLinkCheckStateChanged(QModelIndex) {}

void PageSharedLinks::onViewLinkClicked(QModelIndex) {}

void PageSharedLinks::onRemoveLinkClicked(QModelIndex) {}
