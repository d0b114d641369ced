/*
 * Adds a play button to the common row and colours the title as paused.
 */
#include "gui/states/infostates/iinfostatepaused.h"

#include <QPushButton>

#include "gui/guiutils.h"

IInfoStatePaused::IInfoStatePaused(QWidget* parent) : IInfoState(parent)
{
    m_btnPlay = new QPushButton(this);
    m_btnPlay->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    insertWidget(m_btnPlay);
    GuiUtils::setCssClass(m_btnPlay, QStringLiteral("orv_btn play_btn"));
}

IInfoStatePaused::~IInfoStatePaused()
{
    // Goes before the base destructor deletes the layout that holds it.
    delete m_btnPlay;
}

void IInfoStatePaused::setCssStyles()
{
    setTextColor(QStringLiteral("[paused_orange_dark]"));
}
