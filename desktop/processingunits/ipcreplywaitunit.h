#pragma once

#include "processingunits/iprocessingunit.h"

class ListingPager;

class IpcCommunicator;

// Base of the units that send IPC requests and wait for the replies on their pool thread's event
// loop. A request sent over a link that drops is never answered, so the unit ends with
// LINK_LOST_ERROR when the client reports disconnected(), or connected() again while a request
// is out; otherwise it would hold its pool thread for good. A stop with nothing outstanding ends
// the wait at once; with a request out, the reply (or the link rule) ends it.
class IpcReplyWaitUnit : public IProcessingUnit
{
    Q_OBJECT
public:
    static constexpr quint32 LINK_LOST_ERROR = 0x0100001F; // a transport failure without a number

    explicit IpcReplyWaitUnit(IpcCommunicator* ipc);

    bool needsEventLoop() const override { return true; }
    void stop() override;

protected:
    IpcCommunicator* ipc() const { return m_ipc; }

    // In process(), before the first request.
    void watchLink();
    // The start of process(): watches the link and says true, or ends the unit at once and says
    // false: stopped before it ran (nothing reported), or without a client (linkLost()).
    bool startWaiting();
    // Before each request: false (and a warning) while the previous one is unanswered.
    bool beginRequest();
    // When the unit's own reply arrives.
    void replyArrived() { m_waiting = false; }
    bool isWaiting() const { return m_waiting; }
    bool isFinished() const { return m_finished; }
    // A listing reply: true with the page read into the pager. False when it is not awaited
    // (failure 0), or when it ends the listing with failure: the service's error code, or
    // ListingPager::BAD_PAGE_ERROR for a page the pager refuses.
    bool takeListingPage(uint errorCode, const QString& response, ListingPager& pager, const char* what,
                         quint32& failure);
    // Stops listening to the client and quits the thread's event loop; later calls do nothing.
    void finishWait();

    // The link dropped while the unit waited: report errorCode and call finishWait().
    virtual void linkLost(quint32 errorCode) = 0;

private:
    void onLinkEvent(bool disconnected);

    IpcCommunicator* m_ipc = nullptr;
    bool m_linkWatched = false; // process() has begun on the pool thread
    bool m_waiting = false;
    bool m_finished = false;
};
