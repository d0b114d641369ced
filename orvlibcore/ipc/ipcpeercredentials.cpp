/*
 * Compares the uid the kernel recorded for a connected peer with our own real uid, and refuses
 * whenever the peer's cannot be read.
 */
#include "ipc/ipcpeercredentials.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

bool IpcPeerCredentials::readPeerUid(qintptr socketDescriptor, quint32& uid)
{
    if (socketDescriptor < 0)
        return false;
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    // A shorter answer would leave part of the structure zeroed, and uid 0 is root, so it counts
    // as failure.
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof(credentials))
        return false;
    uid = quint32(credentials.uid);
    return true;
}

quint32 IpcPeerCredentials::ownUid()
{
    return quint32(::getuid());
}

bool IpcPeerCredentials::isAllowed(qintptr socketDescriptor, const UidReader& reader)
{
    quint32 uid = 0;
    if (!reader || !reader(socketDescriptor, uid))
        return false;
    return uid == ownUid();
}
