#include "support/markasreadpu.h"

#include "ipc/ipccommunicator.h"

MarkAsReadPU::MarkAsReadPU(const QSet<qint32>& messageIds, IpcCommunicator* ipc)
    : SupportRequestUnit(ipc)
    , m_messageIds(messageIds)
{
    m_messageIds.detach(); // read on the pool thread while the caller's copy may change
}

void MarkAsReadPU::sendRequest()
{
    connect(ipc(), &IpcCommunicator::supportMarkAsReadResult, this, &MarkAsReadPU::onSupportMarkAsReadResult,
            Qt::QueuedConnection);
    ipc()->supportMarkAsRead(m_messageIds);
}

void MarkAsReadPU::reportResult(uint errorCode)
{
    emit done(errorCode, m_messageIds);
}

void MarkAsReadPU::onSupportMarkAsReadResult(uint errorCode, QString)
{
    if (takeAnswer(errorCode))
        finish(0); // the body is not read: success is the status alone
}
