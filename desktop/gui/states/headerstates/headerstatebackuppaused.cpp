/*
 * Supplies the icon, id and fixed line of a paused backup; the base class shows the percent.
 */
#include "gui/states/headerstates/headerstatebackuppaused.h"

#include <QLabel>

#include "gui/states/headerstates/headerstatekit.h"
#include "states/stateids.h"

HeaderStateBackupPaused::HeaderStateBackupPaused(QWidget* parent) : IHeaderStatePaused(parent)
{
    setCssStyles();
    HeaderStateBackupPaused::retranslateUi();
    // The base constructor creates this label without a picture, so each concrete class has to set
    // one.
    HeaderStateKit::setIcon(m_lblStateIcon, QStringLiteral(":/headerstates/backup_paused_white_15_15.svg"));
}

int HeaderStateBackupPaused::getStateId() const
{
    return HeaderStateId::BackupPaused + 1;
}

int HeaderStateBackupPaused::getStateGroup() const
{
    return StateGroup::Jobs;
}

void HeaderStateBackupPaused::retranslateUi()
{
    m_lblText->setText(tr("Backup (paused)..."));
}
