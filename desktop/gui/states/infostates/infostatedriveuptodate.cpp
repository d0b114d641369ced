/*
 * Presents a fully synchronised drive as a plain Drive row with an icon and a title but no action
 * button.
 */
#include "gui/states/infostates/infostatedriveuptodate.h"

#include <QLabel>

#include "states/stateids.h"

InfoStateDriveUpToDate::InfoStateDriveUpToDate(QWidget* parent) : IInfoState(parent)
{
    setIcon(QStringLiteral(":/infostates/up_to_date_15_15.svg"));
    // Title and colour are set here once; later language or skin changes run the same two methods
    // again.
    InfoStateDriveUpToDate::retranslateUi();
    InfoStateDriveUpToDate::setCssStyles();
}

int InfoStateDriveUpToDate::getStateId() const
{
    return InfoStateId::DriveUpToDate;
}

int InfoStateDriveUpToDate::getStateGroup() const
{
    return StateGroup::Drive;
}

void InfoStateDriveUpToDate::retranslateUi()
{
    m_lblTitle->setText(tr("Drive is up to date"));
}

void InfoStateDriveUpToDate::setCssStyles()
{
    setTextColor(QStringLiteral("[header_text_light]"));
}
