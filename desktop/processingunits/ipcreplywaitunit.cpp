#include "processingunits/ipcreplywaitunit.h"

#include <QDebug>
#include <QThread>

#include "ipc/ipccommunicator.h"
#include "processingunits/listingpager.h"

IpcReplyWaitUnit::IpcReplyWaitUnit(IpcCommunicator* ipc)
    : m_ipc(ipc)
{
}

void IpcReplyWaitUnit::stop()
{
    IProcessingUnit::stop();
    // Runs on the unit's thread; dropped with the unit if it is gone by then. A unit not yet run
    // still lives on the caller's thread, whose event loop this must not quit; its process()
    // sees the stop instead.
    QMetaObject::invokeMethod(this, [this] {
        if (m_linkWatched && !m_waiting)
            finishWait();
    }, Qt::QueuedConnection);
}

void IpcReplyWaitUnit::watchLink()
{
    m_linkWatched = true;
    if (!m_ipc)
        return;
    connect(m_ipc, &IpcCommunicator::disconnected, this, [this] { onLinkEvent(true); }, Qt::QueuedConnection);
    connect(m_ipc, &IpcCommunicator::connected, this, [this] { onLinkEvent(false); }, Qt::QueuedConnection);
}

bool IpcReplyWaitUnit::startWaiting()
{
    if (!isRunning()) {
        finishWait();
        return false;
    }
    if (!m_ipc) {
        linkLost(LINK_LOST_ERROR);
        finishWait();
        return false;
    }
    watchLink();
    return true;
}

bool IpcReplyWaitUnit::beginRequest()
{
    if (m_waiting) {
        qWarning().noquote() << metaObject()->className() << "asked for a second request while one is out";
        return false;
    }
    m_waiting = true;
    return true;
}

bool IpcReplyWaitUnit::takeListingPage(uint errorCode, const QString& response, ListingPager& pager,
                                       const char* what, quint32& failure)
{
    failure = 0;
    if (!m_waiting || m_finished)
        return false;
    replyArrived();
    if (errorCode != 0)
        failure = errorCode;
    else if (!pager.read(response, what))
        failure = ListingPager::BAD_PAGE_ERROR;
    return failure == 0;
}

void IpcReplyWaitUnit::finishWait()
{
    if (m_finished)
        return;
    m_finished = true;
    m_waiting = false;
    if (m_ipc)
        QObject::disconnect(m_ipc, nullptr, this, nullptr);
    QThread::currentThread()->quit();
}

void IpcReplyWaitUnit::onLinkEvent(bool disconnected)
{
    if (m_finished || (!disconnected && !m_waiting))
        return;
    qWarning().noquote() << metaObject()->className() << "lost the service link while waiting for a reply";
    m_waiting = false;
    linkLost(LINK_LOST_ERROR);
    finishWait();
}
