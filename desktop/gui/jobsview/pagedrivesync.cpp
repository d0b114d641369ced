#include "gui/jobsview/pagedrivesync.h"

#include <QVBoxLayout>

#include "gui/collaborationinvitations/coinvitationsbar.h"
#include "gui/collaborationinvitations/coinvitationswindowtype.h"
#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/delegates/drivejobdelegate.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/skin/skinmanager.h"
#include "orvjobs/orvjobsmanager.h"

PageDriveSync::PageDriveSync(QWidget* parent)
    : IJobsPage(parent), m_btnOpenFolder(new OrvElidedButton(m_buttonsBar)), m_btnViewOnline(new OrvElidedButton(m_buttonsBar))
{
    addBarButtons(m_btnOpenFolder, m_btnViewOnline);
    if (OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager())
        setModel(jobs->syncJobsModel());
    m_btnOpenFolder->setIcon(QStringLiteral(":/tray/open_15_15.svg"));
    m_btnViewOnline->setIcon(QStringLiteral(":/pagedrive/web_15_15.svg"));
    setDelegate(new DriveJobDelegate(this));
    connect(m_btnOpenFolder, &OrvElidedButton::pressed, this, &PageDriveSync::onBtnOpenFolderPressed);
    connect(m_btnViewOnline, &OrvElidedButton::pressed, this, &PageDriveSync::onBtnViewOnlinePressed);
    if (const SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageDriveSync::onSkinChanged);
    PageDriveSync::retranslate();
}

void PageDriveSync::retranslate()
{
    m_btnOpenFolder->setText(tr("Open Drive Folder"));
    m_btnViewOnline->setText(tr("View Files Online"));
    IJobsPage::retranslate();
}

void PageDriveSync::attachCoInvitationsBar()
{
    const InvitationManager* manager = OrvDeskCore::instance()->getInvitationManager();
    CoInvitationsBar* bar = manager ? manager->getCoInvitationsBar(co_invitations::TrayWindow) : nullptr;
    if (!bar)
        return;
    m_pageLayout->insertWidget(0, bar);
    connect(bar, &QPushButton::toggled, this, &PageDriveSync::coInvBarClicked, Qt::UniqueConnection);
}

void PageDriveSync::onSkinChanged()
{
    applyBarButtonClasses();
    applyColorScheme();
}
