/*
 * Presents a paused sync as a Drive row, adding an icon, ids and a title to the paused base.
 */
#include "gui/states/infostates/infostatesyncpaused.h"

#include <QLabel>

#include "states/stateids.h"

InfoStateSyncPaused::InfoStateSyncPaused(QWidget* parent) : IInfoStatePaused(parent)
{
    setIcon(QStringLiteral(":/infostates/sync_paused_15_15.svg"));
    // Only texts are set by this class; the next call takes the base's styles.
    InfoStateSyncPaused::retranslateUi();
    IInfoStatePaused::setCssStyles();
}

int InfoStateSyncPaused::getStateId() const
{
    return InfoStateId::SyncPaused;
}

int InfoStateSyncPaused::getStateGroup() const
{
    return StateGroup::Drive;
}

void InfoStateSyncPaused::retranslateUi()
{
    m_lblTitle->setText(tr("Synchronizing is paused..."));
}
