#pragma once

#include <QObject>

#include "states/notificationstatescontroller.h"

// Raises the notifications the controller allows: tray messages through the tray icon, and the
// restore-completed and new-message pop-ups as notice windows over the main window.
class NotificationPresenter : public QObject, public INotificationPresenter
{
    Q_OBJECT
public:
    explicit NotificationPresenter(QObject* parent = nullptr);

    void showTrayMessage(const QString& title, const QString& text, int messageId) override;
    void showRestoreCompleted() override;
    void showNewMessage() override;

public slots:
    // Asks for the help desk's ticket list (supportViewRequested(43, 181)).
    void requestMyTickets();

signals:
    // The help desk's view and page to open (43 and 181: the user's tickets).
    void supportViewRequested(int viewId, int pageId);

private slots:
    void onBtnViewMessageClicked();
};
