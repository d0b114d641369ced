/*
 * Turns the public requests into queued slot calls on the object's own thread, where a plain
 * counter decides when the inhibitor is acquired and when it is released.
 */
#include "sleep/appsleepmanager.h"

#include <QMetaObject>

#include "platform/powerinhibitor.h"

const QString AppSleepManager::REASON = QStringLiteral("Orvane Backup is backing up/restoring files!!!");

AppSleepManager::AppSleepManager(QObject* parent)
    : AppSleepManager(new PowerInhibitor, parent)
{
}

AppSleepManager::AppSleepManager(IPowerInhibitor* inhibitor, QObject* parent)
    : QObject(parent)
    , m_inhibitor(inhibitor)
{
}

// A held inhibitor goes with the process; nothing to release here.
AppSleepManager::~AppSleepManager() = default;

void AppSleepManager::setAutoSleepDisabled()
{
    QMetaObject::invokeMethod(this, "disableAutoSleep", Qt::QueuedConnection);
}

void AppSleepManager::setAutoSleepEnabled()
{
    QMetaObject::invokeMethod(this, "enableAutoSleep", Qt::QueuedConnection);
}

void AppSleepManager::disableAutoSleep()
{
    if (++m_users == 1)
        m_inhibitor->acquire(REASON);
}

void AppSleepManager::enableAutoSleep()
{
    // An enable without a matching disable is dropped: a count of -1 would make the next disable
    // reach 0 instead of 1 and skip the acquire.
    if (m_users == 0)
        return;
    if (--m_users == 0 && m_inhibitor->isHeld())
        m_inhibitor->release();
}
