#pragma once

#include <signal.h>

// Holds SIGPIPE back on this thread while it lives, for writes that take no MSG_NOSIGNAL
// (sendfile): a SIGPIPE they raise is taken when the guard ends instead of ending the process.
// Such a write can raise it and still return the bytes it sent before the peer went away, so
// what it returned tells nothing: the guard looks at what became pending. A SIGPIPE that was
// pending before the guard is left for its owner.
class OrvSigpipeGuard
{
public:
    OrvSigpipeGuard();
    ~OrvSigpipeGuard();
    OrvSigpipeGuard(const OrvSigpipeGuard&) = delete;
    OrvSigpipeGuard& operator=(const OrvSigpipeGuard&) = delete;

private:
    sigset_t m_before;
    bool m_wasPending = false;
};
