#include "managerthread.h"

namespace service_refactor {

ManagerThread::ManagerThread() : QThread(nullptr) {}

ManagerThread::~ManagerThread()
{
    shutDown();
}

void ManagerThread::startUp()
{
    start(QThread::InheritPriority);
    while (!m_running)
        QThread::msleep(STARTUP_POLL_MS);
}

bool ManagerThread::shutDown()
{
    quit();
    return wait(SHUTDOWN_TIMEOUT_MS);
}

int ManagerThread::runEventLoop()
{
    setRunning(true);
    const int code = exec();
    setRunning(false);
    return code;
}

} // namespace service_refactor
