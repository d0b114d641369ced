/*
 * Presents a full account as a red Notices row that has a title and an icon but no button.
 */
#include "gui/states/infostates/infostatenospace.h"

#include <QLabel>

#include "states/stateids.h"

InfoStateNoSpace::InfoStateNoSpace(QWidget* parent) : IInfoState(parent)
{
    setIcon(QStringLiteral(":/infostates/warning_red_15_15.svg"));
    InfoStateNoSpace::retranslateUi();
    // The colour is set in an own method so that a skin change can apply it again.
    InfoStateNoSpace::setCssStyles();
}

int InfoStateNoSpace::getStateId() const
{
    return InfoStateId::NoSpace;
}

int InfoStateNoSpace::getStateGroup() const
{
    return StateGroup::Notices;
}

void InfoStateNoSpace::retranslateUi()
{
    m_lblTitle->setText(tr("Not Enough Space"));
}

void InfoStateNoSpace::setCssStyles()
{
    setTextColor(QStringLiteral("[red_color]"));
}
