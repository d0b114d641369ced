/*
 * Presents an empty drive as a Drive row with a title and an action button, both styled and
 * translated here.
 */
#include "gui/states/infostates/infostatedriveempty.h"

#include <QLabel>

#include "gui/guiutils.h"
#include "gui/states/infostates/actionbutton.h"
#include "states/stateids.h"

InfoStateDriveEmpty::InfoStateDriveEmpty(QWidget* parent) : IInfoState(parent)
{
    // Create the button first: the text and style calls below dereference it.
    m_btnAction = addActionButton(QStringLiteral(":/infostates/sync_button_15_15.svg"),
                                  QStringLiteral(":/infostates/sync_button_hover_15_15.svg"));
    setIcon(QStringLiteral(":/infostates/sync_paused_15_15.svg"));
    InfoStateDriveEmpty::retranslateUi();
    InfoStateDriveEmpty::setCssStyles();
}

InfoStateDriveEmpty::~InfoStateDriveEmpty()
{
    // The button leaves its Qt parent's child list when deleted, so it is not freed twice.
    delete m_btnAction;
}

int InfoStateDriveEmpty::getStateId() const
{
    return InfoStateId::DriveEmpty;
}

int InfoStateDriveEmpty::getStateGroup() const
{
    return StateGroup::Drive;
}

void InfoStateDriveEmpty::retranslateUi()
{
    m_lblTitle->setText(tr("Your drive is empty"));
    // The space is added after translation and is not part of the translated key.
    m_btnAction->setText(QStringLiteral(" ") + tr("Add Files to Drive"));
}

void InfoStateDriveEmpty::setCssStyles()
{
    GuiUtils::setCssClass(m_btnAction, QStringLiteral("orv_btn info_state_action_btn normal"));
    setTextColor(QStringLiteral("[header_text_light]"));
}
