/*
 * Gives the one-line idle header its restore title, state id and group.
 */
#include "gui/states/headerstates/headerstaterestoreidle.h"

#include <QLabel>

#include "states/stateids.h"

HeaderStateRestoreIdle::HeaderStateRestoreIdle(QWidget* parent) : IHeaderStateIdle(parent)
{
    // Both calls need m_lblText, which the base constructor has already created.
    setCssStyles();
    HeaderStateRestoreIdle::retranslateUi();
}

int HeaderStateRestoreIdle::getStateId() const
{
    return HeaderStateId::RestoreIdle + 1;
}

int HeaderStateRestoreIdle::getStateGroup() const
{
    return StateGroup::Jobs;
}

void HeaderStateRestoreIdle::retranslateUi()
{
    m_lblText->setText(tr("Your Backed-Up-Files"));
}
