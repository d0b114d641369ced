/*
 * Tells the user that the storage quota is used up, as a yellow-button card without its button.
 * The subtitle is built from a translated template and a stored amount, so either can change
 * without the other being supplied again.
 */
#include "gui/states/dashboardstates/dashboardstatenospace.h"

#include <QHBoxLayout>
#include <QLabel>

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvbutton.h"
#include "states/stateids.h"

DashboardStateNoSpace::DashboardStateNoSpace(QWidget* parent) : IDashboardStateYellowButton(parent)
{
    setSprite(QStringLiteral(":/sprites/out_of_sapce_24f_200_200.png"), 24, 200);
    m_lblTitle->setFont(GuiUtils::createFont(30, false, false));
    m_lblSubtitle->setWordWrap(false);
    m_hlMainLayout->setSpacing(GuiUtils::scaled(10));
    // The card offers no action, which is why retranslateUi and setCssStyles leave the button
    // alone.
    m_btnAction->hide();
    DashboardStateNoSpace::setCssStyles();
    DashboardStateNoSpace::retranslateUi();
    // Must follow retranslateUi, which sets the template: the subtitle then reads "You have
    // reached your current quota of 2 GB."
    setCurrentQuotaAmount(QStringLiteral("2 GB"));
}

int DashboardStateNoSpace::getStateId() const
{
    return InfoStateId::NoSpace;
}

int DashboardStateNoSpace::getStateGroup() const
{
    return StateGroup::Notices;
}

void DashboardStateNoSpace::retranslateUi()
{
    m_lblTitle->setText(tr("Not Enough Space..."));
    m_quotaTemplate = tr("You have reached your current quota of %1.");
    m_lblSubtitle->setText(m_quotaTemplate.arg(m_quotaAmount));
}

void DashboardStateNoSpace::setCssStyles()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("error_title_lbl dashboard_states"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_lighter_text"));
}

void DashboardStateNoSpace::setCurrentQuotaAmount(QString amountSpace)
{
    m_quotaAmount = amountSpace;
    m_lblSubtitle->setText(m_quotaTemplate.arg(m_quotaAmount));
}
