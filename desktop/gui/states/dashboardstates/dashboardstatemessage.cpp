/*
 * Presents the notice that customer support has answered a ticket, using the picture, labels and
 * button inherited from IDashboardStateYellowButton. The constructor adjusts those widgets,
 * applies styles and texts, then connects the button. A click logs a usage event and asks the
 * support window to show a view.
 */
#include "gui/states/dashboardstates/dashboardstatemessage.h"

#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/views/support/supportwindow.h"
#include "states/stateids.h"

DashboardStateMessage::DashboardStateMessage(QWidget* parent) : IDashboardStateYellowButton(parent)
{
    setSprite(QStringLiteral(":/sprites/new_message_14f_200_200.png"), 15, 200);
    m_btnAction->setIcon(OrvButton::IconLeft, QStringLiteral(":/dashboardstates/open_message_grey_30_30.svg"));
    m_lblTitle->setFont(GuiUtils::createFont(30, false, false));
    m_titleSpacer->changeSize(0, GuiUtils::scaled(30), QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A layout does not notice changeSize on a spacer it already holds; invalidate drops its
    // cached sizes so that the new 30 px gap (scaled) takes effect.
    m_vlInfo->invalidate();
    DashboardStateMessage::setCssStyles();
    DashboardStateMessage::retranslateUi();
    connect(m_btnAction, SIGNAL(clicked()), this, SLOT(onBtnViewMessageClicked()));
}

int DashboardStateMessage::getStateId() const
{
    return InfoStateId::Message;
}

int DashboardStateMessage::getStateGroup() const
{
    return StateGroup::Notices;
}

void DashboardStateMessage::retranslateUi()
{
    m_lblTitle->setText(tr("You Have a Message"));
    m_lblSubtitle->setText(tr("Our customer support team has responded to your ticket."));
    m_btnAction->setText(tr("View Message"));
}

void DashboardStateMessage::setCssStyles()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("message_title_lbl dashboard_states"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_btnAction, QStringLiteral("premium_btn"));
}

void DashboardStateMessage::onBtnViewMessageClicked()
{
    GuiUtils::logUsageEvent(QStringLiteral("DashboardStateMessage"), QStringLiteral("View Message button clicked."));
    // The support window can be null; the click is then logged and nothing opens.
    if (SupportWindow* support = OrvDeskCore::instance()->getSupportWindow())
        support->showView(43, 181);
}
