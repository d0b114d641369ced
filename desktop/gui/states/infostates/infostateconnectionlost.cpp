/*
 * Presents a lost connection as a red Notices row whose button asks the user account to log in
 * again.
 */
#include "gui/states/infostates/infostateconnectionlost.h"

#include <QLabel>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/states/infostates/actionbutton.h"
#include "states/stateids.h"

InfoStateConnectionLost::InfoStateConnectionLost(QWidget* parent) : IInfoState(parent)
{
    // The button must exist before the calls below, because retranslateUi() and setCssStyles()
    // both use it without a null check.
    m_btnAction = addActionButton(QStringLiteral(":/infostates/retry_15_15.svg"),
                                  QStringLiteral(":/infostates/retry_hover_15_15.svg"));
    setIcon(QStringLiteral(":/infostates/warning_red_15_15.svg"));
    InfoStateConnectionLost::retranslateUi();
    InfoStateConnectionLost::setCssStyles();
    connect(m_btnAction, &QPushButton::clicked, this, &InfoStateConnectionLost::onBtnRetryClicked);
}

InfoStateConnectionLost::~InfoStateConnectionLost()
{
    // Deleting a QObject also takes it out of its parent's child list, so a Qt parent will not
    // delete the button a second time.
    delete m_btnAction;
}

int InfoStateConnectionLost::getStateId() const
{
    return InfoStateId::ConnectionLost;
}

int InfoStateConnectionLost::getStateGroup() const
{
    return StateGroup::Notices;
}

void InfoStateConnectionLost::retranslateUi()
{
    m_lblTitle->setText(tr("Connection Lost"));
    // The leading space stays outside tr(), so translations do not have to carry it.
    m_btnAction->setText(QStringLiteral(" ") + tr("Try Again"));
}

void InfoStateConnectionLost::setCssStyles()
{
    GuiUtils::setCssClass(m_btnAction, QStringLiteral("orv_btn info_state_action_btn normal"));
    setTextColor(QStringLiteral("[red_color]"));
}

void InfoStateConnectionLost::onBtnRetryClicked()
{
    // A sign-in already under way is not doubled: relogin() waits for its answer.
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        account->relogin();
}
