#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "account/useraccount.h"

// Sends this computer's name to the account and waits for the answer, at most the registration
// time-out (CoreSettings key DEVICE_REGISTRATION_TIMEOUT_MS). The service's answer carries no
// name or id to tell two registrations apart: an answer that comes while none waits is ignored,
// but a late answer to a timed-out registration that comes while the next one waits is taken as
// that one's.
class DeviceRegistrationWait : public QObject
{
    Q_OBJECT
public:
    explicit DeviceRegistrationWait(QObject* parent = nullptr);
    ~DeviceRegistrationWait() override;

    // Sends the name and (re)starts the time-out; false, with nothing sent, without an account.
    bool start(UserAccount* account, const QString& name);
    // Stops waiting: an answer that still comes is ignored.
    void stop();
    bool isWaiting() const { return m_account != nullptr; }
    int timeoutMs() const { return m_timer.interval(); }

signals:
    void answered(uint errCode);
    void timedOut();

private:
    void onAnswer(uint errCode);
    void onTimeout();

    QTimer m_timer;
    QPointer<UserAccount> m_account;
};
