#pragma once

#include <functional>

#include <QtGlobal>

// Who is on the other end of an accepted local socket. Only the user the service runs as may
// drive it: the socket file's permissions are the first fence, this check the second.
class IpcPeerCredentials
{
public:
    // Reads the peer's uid of a connected Unix socket; false when the kernel does not say.
    using UidReader = std::function<bool(qintptr socketDescriptor, quint32& uid)>;

    static bool readPeerUid(qintptr socketDescriptor, quint32& uid);
    static quint32 ownUid();
    // A peer is accepted only when its uid could be read and equals ours.
    static bool isAllowed(qintptr socketDescriptor, const UidReader& reader = readPeerUid);
};
