/*
 * Presents a running restore as a Jobs row, the counterpart of InfoStateBackup with its own icon,
 * id and title.
 */
#include "gui/states/infostates/infostaterestore.h"

#include <QLabel>
#include <QPushButton>

#include "states/stateids.h"

InfoStateRestore::InfoStateRestore(QWidget* parent) : IInfoStateInProgress(parent)
{
    setIcon(QStringLiteral(":/infostates/restore_15_15.svg"));
    InfoStateRestore::retranslateUi();
    IInfoStateInProgress::setCssStyles();
    m_btnPause->hide();
    // Turns on the job's percent, which InfoStateRestoreIndexing does not do.
    setFollowsJobProgress(true);
}

int InfoStateRestore::getStateId() const
{
    return InfoStateId::Restore;
}

int InfoStateRestore::getStateGroup() const
{
    return StateGroup::Jobs;
}

void InfoStateRestore::retranslateUi()
{
    m_lblTitle->setText(tr("Restore progress..."));
}
