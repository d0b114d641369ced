/*
 * Turns each request into something visible, looking up the tray, the main window and the managers
 * in OrvDeskCore at the moment of the call. Tray messages are passed on, while the two pop-ups are
 * built on the heap and left to delete themselves when closed. A click on the new-message button
 * is logged and then becomes supportViewRequested, which OrvDeskCore connects to the support
 * window, so the presenter needs no knowledge of that window.
 */
#include "gui/notifications/notificationpresenter.h"

#include <QPushButton>

#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/notifications/jobcompletednotificationcontent.h"
#include "gui/notifications/newmessagenotificationcontent.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvnotification.h"
#include "gui/tray/orvtray.h"
#include "orvjobs/orvjobsmanager.h"
#include "tracking/trackingmanager.h"

NotificationPresenter::NotificationPresenter(QObject* parent) : QObject(parent)
{
}

void NotificationPresenter::showTrayMessage(const QString& title, const QString& text, int messageId)
{
    if (OrvTray* tray = OrvDeskCore::instance()->getTray())
        tray->showMessage(title, text, messageId);
}

void NotificationPresenter::showRestoreCompleted()
{
    OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager();
    // A missing jobs manager and a manager with nothing to report both give an invalid QVariant,
    // so the one check below covers both and no empty pop-up appears.
    const QVariant data = jobs ? jobs->getCompletedRestoreJobData() : QVariant();
    if (!data.isValid())
        return;
    const QMap<int, QVariant> jobData = data.value<QMap<int, QVariant>>();

    auto* notification = new OrvNotification(OrvDeskCore::instance()->getMainWindow());
    auto* content = new JobCompletedNotificationContent(notification);
    content->setData(jobData);
    notification->setTitle(OrvTrString("Restore Completed!", "NotificationStatesController"));
    notification->setBackgroundClass(QStringLiteral("notification_bg_blue"));
    notification->setContentWidget(content);
    // No pointer to the notification is kept once this method returns, so closing it has to free
    // it.
    notification->setAttribute(Qt::WA_DeleteOnClose);
    notification->showNotification();
}

void NotificationPresenter::showNewMessage()
{
    auto* notification = new OrvNotification(OrvDeskCore::instance()->getMainWindow());
    notification->setTitle(OrvTrString("You Have a Message!", "NotificationStatesController"));
    notification->setBackgroundClass(QStringLiteral("notification_bg_yellow"));
    auto* button = new QPushButton(notification);
    button->setFont(GuiUtils::createFont(14, false, false));
    button->setFixedSize(GuiUtils::scaled(230), GuiUtils::scaled(45));
    GuiUtils::setCssClass(button, QStringLiteral("unaccented_btn view_message_btn"));
    connect(button, &QPushButton::clicked, this, &NotificationPresenter::onBtnViewMessageClicked);
    auto* content = new NewMessageNotificationContent(notification);
    notification->setActionButton(button, OrvTrString("View Message", "NotificationStatesController"));
    notification->setContentWidget(content);
    notification->setAttribute(Qt::WA_DeleteOnClose);
    notification->showNotification();
}

void NotificationPresenter::onBtnViewMessageClicked()
{
    // Logging is optional: the tickets are requested even when there is no tracking manager.
    if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
        tracking->logEvent(5, QStringLiteral("NotificationStateController"), QStringLiteral("View Message button clicked."),
                           QString());
    requestMyTickets();
}

void NotificationPresenter::requestMyTickets()
{
    emit supportViewRequested(43, 181);
}
