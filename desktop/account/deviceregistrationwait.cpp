/*
 * Runs one registration against a single-shot timer, with m_account set while an answer is
 * awaited. An answer and a time-out both go through stop() before they emit, so a listener can
 * call start() again from its slot.
 */
#include "account/deviceregistrationwait.h"

#include <QDebug>

#include "account/useraccount.h"
#include "coresettings.h"
#include "orvguiconstants.h"

DeviceRegistrationWait::DeviceRegistrationWait(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    bool valid = false;
    const int timeout = CoreSettings::value(DEVICE_REGISTRATION_TIMEOUT_MS).toInt(&valid);
    // A missing, non-numeric, zero or negative setting falls back to the default.
    m_timer.setInterval(valid && timeout > 0 ? timeout : DEFAULT_DEVICE_REGISTRATION_TIMEOUT_MS);
    connect(&m_timer, &QTimer::timeout, this, &DeviceRegistrationWait::onTimeout);
}

DeviceRegistrationWait::~DeviceRegistrationWait()
{
    stop();
}

bool DeviceRegistrationWait::start(UserAccount* account, const QString& name)
{
    if (!account)
        return false;
    if (m_account && m_account != account)
        stop();
    m_account = account;
    // One connection: a second one would deliver one answer twice.
    connect(account, &UserAccount::userDeviceRegistered, this, &DeviceRegistrationWait::onAnswer,
            Qt::UniqueConnection);
    // Started before the request goes out: if the answer came within registerDevice(), the other
    // order would start the timer again after the wait had ended.
    m_timer.start();
    account->registerDevice(name);
    return true;
}

void DeviceRegistrationWait::stop()
{
    m_timer.stop();
    if (m_account)
        disconnect(m_account, &UserAccount::userDeviceRegistered, this, &DeviceRegistrationWait::onAnswer);
    m_account = nullptr;
}

void DeviceRegistrationWait::onAnswer(uint errCode)
{
    if (!m_account)
        return;
    stop();
    emit answered(errCode);
}

void DeviceRegistrationWait::onTimeout()
{
    qWarning().noquote() << "No answer to the device registration within" << m_timer.interval() << "ms";
    stop();
    emit timedOut();
}
