/*
 * Presents finished jobs as a Jobs row whose id is chosen by its creator, while title and look
 * stay the same.
 */
#include "gui/states/infostates/infostatetaskscomplete.h"

#include <QLabel>

#include "states/stateids.h"

InfoStateTasksComplete::InfoStateTasksComplete(quint8 stateId, QWidget* parent)
    : IInfoState(parent)
    , m_stateId(stateId)
{
    setIcon(QStringLiteral(":/infostates/up_to_date_15_15.svg"));
    InfoStateTasksComplete::retranslateUi();
    InfoStateTasksComplete::setCssStyles();
}

int InfoStateTasksComplete::getStateId() const
{
    // Returned as given to the constructor, without a check, so the creator must pass a valid id.
    return m_stateId;
}

int InfoStateTasksComplete::getStateGroup() const
{
    return StateGroup::Jobs;
}

void InfoStateTasksComplete::retranslateUi()
{
    m_lblTitle->setText(tr("Tasks Completed"));
}

void InfoStateTasksComplete::setCssStyles()
{
    setTextColor(QStringLiteral("[header_text_light]"));
}
