/*
 * Blocks SIGPIPE on the calling thread and, at the end of the scope, takes one raised meanwhile
 * before restoring the former mask.
 */
#include "httpmodule/direct/orvsigpipeguard.h"

#include <cerrno>
#include <ctime>
#include <pthread.h>

namespace {

sigset_t pipeOnly()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool pipePending()
{
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

} // namespace

OrvSigpipeGuard::OrvSigpipeGuard()
{
    const sigset_t pipe = pipeOnly();
    m_wasPending = pipePending();
    pthread_sigmask(SIG_BLOCK, &pipe, &m_before);
}

OrvSigpipeGuard::~OrvSigpipeGuard()
{
    // Kept so that the caller can still read its write's errno afterwards.
    const int error = errno;
    // Restoring the mask first would deliver the signal; the zero timeout never waits.
    if (!m_wasPending && pipePending()) {
        const sigset_t pipe = pipeOnly();
        const timespec none{0, 0};
        while (sigtimedwait(&pipe, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    errno = error;
}
