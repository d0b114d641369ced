/*
 * Invites the user to make a backup, on the inherited picture, labels and yellow-card button. The
 * constructor loads the picture and icon, then runs the style and text methods before connecting
 * the button. A click goes from the button through onBtnBackupFilesClicked to a view of the main
 * window.
 */
#include "gui/states/dashboardstates/dashboardstatenobackup.h"

#include <QLabel>

#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "states/stateids.h"

DashboardStateNoBackup::DashboardStateNoBackup(QWidget* parent) : IDashboardStateYellowButton(parent)
{
    setSprite(QStringLiteral(":/sprites/not_backed_up_19f_173_173.png"), 19, 173);
    m_btnAction->setIcon(OrvButton::IconLeft, QStringLiteral(":/dashboardstates/backup_grey_30_30.svg"));
    m_lblTitle->setFont(GuiUtils::createFont(21, false, false));
    DashboardStateNoBackup::setCssStyles();
    DashboardStateNoBackup::retranslateUi();
    // The slot is looked up by name at run time: renaming onBtnBackupFilesClicked without this
    // string still compiles, but the click no longer arrives.
    connect(m_btnAction, SIGNAL(clicked()), this, SLOT(onBtnBackupFilesClicked()));
}

int DashboardStateNoBackup::getStateId() const
{
    return InfoStateId::NoBackup;
}

int DashboardStateNoBackup::getStateGroup() const
{
    return StateGroup::Jobs;
}

void DashboardStateNoBackup::retranslateUi()
{
    m_lblTitle->setText(tr("Help Protect Your Files!"));
    m_lblSubtitle->setText(tr("You may avoid the risk of losing files by creating and running backups."));
    m_btnAction->setText(tr("Backup Your Files"));
}

void DashboardStateNoBackup::setCssStyles()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("error_title_lbl dashboard_states"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_btnAction, QStringLiteral("premium_btn"));
}

void DashboardStateNoBackup::onBtnBackupFilesClicked()
{
    // Logged before the window is looked up, so the click is recorded even when there is no main
    // window to open.
    GuiUtils::logUsageEvent(QStringLiteral("DashboardStateNoBackup"),
                            QStringLiteral("Backup your files button clicked."));
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->showView(12, 11, true);
}
