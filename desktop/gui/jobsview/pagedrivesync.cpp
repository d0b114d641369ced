#include "gui/jobsview/pagedrivesync.h"

#include <QHBoxLayout>

#include "gui/delegates/drivejobdelegate.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/skin/skinmanager.h"
#include "orvjobs/orvjobsmanager.h"

PageDriveSync::PageDriveSync(QWidget* parent)
    : IJobsPage(parent), m_btnOpenFolder(new OrvElidedButton(m_buttonsBar)), m_btnViewOnline(new OrvElidedButton(m_buttonsBar))
{
    for (OrvElidedButton* button : {m_btnOpenFolder, m_btnViewOnline}) {
        button->setFixedHeight(GuiUtils::scaled(30));
        button->setLayoutMargins(0, 0, 0, 0);
        button->setTextCssClass(QStringLiteral("orv_blue_text"));
    }
    m_buttonsLayout->insertWidget(0, m_btnOpenFolder);
    m_buttonsLayout->addWidget(m_btnViewOnline);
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

void PageDriveSync::onSkinChanged()
{
    m_btnOpenFolder->setTextCssClass(QStringLiteral("orv_blue_text"));
    m_btnViewOnline->setTextCssClass(QStringLiteral("orv_blue_text"));
    applyColorScheme();
}
