/*
 * Presents a waiting message as a yellow Notices row. A click on its button goes through the
 * states holder and the notification controller to the presenter, which is asked for the user's
 * tickets.
 */
#include "gui/states/infostates/infostatemessage.h"

#include <QLabel>

#include "gui/guiutils.h"
#include "gui/notifications/notificationpresenter.h"
#include "gui/orvdeskcore.h"
#include "gui/states/infostates/actionbutton.h"
#include "states/notificationstatescontroller.h"
#include "states/stateids.h"
#include "states/statesmanagersholder.h"

InfoStateMessage::InfoStateMessage(QWidget* parent) : IInfoState(parent)
{
    // Assigned before the calls below, since they set the button's text and style through this
    // pointer.
    m_btnAction = addActionButton(QStringLiteral(":/infostates/open_message_15_15.svg"),
                                  QStringLiteral(":/infostates/open_message_hover_15_15.svg"));
    setIcon(QStringLiteral(":/common/message_15_15.svg"));
    InfoStateMessage::retranslateUi();
    InfoStateMessage::setCssStyles();
    connect(m_btnAction, &QPushButton::clicked, this, &InfoStateMessage::onBtnViewMessageClicked);
}

InfoStateMessage::~InfoStateMessage()
{
    // A deleted QObject removes itself from its parent, so no second delete follows from there.
    delete m_btnAction;
}

int InfoStateMessage::getStateId() const
{
    return InfoStateId::Message;
}

int InfoStateMessage::getStateGroup() const
{
    return StateGroup::Notices;
}

void InfoStateMessage::retranslateUi()
{
    m_lblTitle->setText(tr("You Have a Message"));
    m_btnAction->setText(QStringLiteral(" ") + tr("View Message"));
}

void InfoStateMessage::setCssStyles()
{
    GuiUtils::setCssClass(m_btnAction, QStringLiteral("orv_btn info_state_action_btn normal"));
    setTextColor(QStringLiteral("[text_yellow]"));
}

void InfoStateMessage::onBtnViewMessageClicked()
{
    // Logged before the lookups, so the click is recorded even when no presenter is found.
    GuiUtils::logUsageEvent(QStringLiteral("InfoStateMessage"), QStringLiteral("View Message button clicked."));
    // The same road as the new-message pop-up's button: the presenter asks for the help desk's view.
    StatesManagersHolder* holder = OrvDeskCore::instance()->getStatesManagersHolder();
    // Each link may be null; the null is carried along and the click then opens nothing.
    NotificationStatesController* notifications = holder ? holder->notificationController() : nullptr;
    // The cast gives null for a null pointer and for a presenter of another type, and both skip
    // the request.
    if (auto* presenter = dynamic_cast<NotificationPresenter*>(notifications ? notifications->presenter() : nullptr))
        presenter->requestMyTickets();
}
