#include "restore/restorefilemakerworker.h"

#include "platform/impersonator.h"
#include "restore/restorefilemaker.h"

RestoreFileMakerWorker::RestoreFileMakerWorker(RestoreFileMaker* maker)
    : QObject(nullptr)
    , m_maker(maker)
{
}

void RestoreFileMakerWorker::onThreadStarted()
{
    // The files are the restore's: made as its thread makes them.
    Impersonator::impersonate();
}

void RestoreFileMakerWorker::onThreadFinished()
{
    Impersonator::revert();
}

void RestoreFileMakerWorker::makeQueued()
{
    m_maker->makeQueued();
}
