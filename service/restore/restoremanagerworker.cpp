#include "restore/restoremanagerworker.h"

#include <QTimer>

#include "platform/impersonator.h"
#include "restore/states/restorestateidle.h"
#include "restore/states/restorestateworking.h"

RestoreManagerWorker::RestoreManagerWorker(const RestoreServices& services)
    : QObject(nullptr)
    , m_services(services)
{
}

RestoreManagerWorker::~RestoreManagerWorker()
{
    delete m_updateTimer;
}

void RestoreManagerWorker::onThreadStarted()
{
    Impersonator::impersonate();
    m_updateTimer = new QTimer;
    connect(m_updateTimer, &QTimer::timeout, this, &RestoreManagerWorker::onUpdateTimeout, Qt::DirectConnection);
    auto* idle = new RestoreStateIdle(this);
    if (!addState(RestoreStateId::Idle, idle))
        delete idle;
    auto* working = new RestoreStateWorking(this);
    if (!addState(RestoreStateId::Working, working))
        delete working;
    switchToState(RestoreStateId::Idle);
    m_updateTimer->start(UPDATE_INTERVAL_MS);
}

void RestoreManagerWorker::onThreadFinished()
{
    Impersonator::revert();
    if (m_updateTimer) {
        m_updateTimer->stop();
        delete m_updateTimer;
        m_updateTimer = nullptr;
    }
    deleteStates();
}

void RestoreManagerWorker::onUpdateTimeout()
{
    if (m_currentState)
        m_currentState->update();
}
