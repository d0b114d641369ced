/*
 * Supplies the icon, id and fixed line of a paused restore; the base class shows the percent.
 */
#include "gui/states/headerstates/headerstaterestorepaused.h"

#include <QLabel>

#include "gui/states/headerstates/headerstatekit.h"
#include "states/stateids.h"

HeaderStateRestorePaused::HeaderStateRestorePaused(QWidget* parent) : IHeaderStatePaused(parent)
{
    setCssStyles();
    // Sets the line only; the percent stays empty until a show finds a current job.
    HeaderStateRestorePaused::retranslateUi();
    HeaderStateKit::setIcon(m_lblStateIcon, QStringLiteral(":/headerstates/restore_paused_white_15_15.svg"));
}

int HeaderStateRestorePaused::getStateId() const
{
    return HeaderStateId::RestorePaused + 1;
}

int HeaderStateRestorePaused::getStateGroup() const
{
    return StateGroup::Jobs;
}

void HeaderStateRestorePaused::retranslateUi()
{
    m_lblText->setText(tr("Restore (paused)..."));
}
