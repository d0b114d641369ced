#pragma once

#include "ipc/ipcmessage.h"

class IClientRequestHandler;

// Turns one request of the desktop client into calls on the handler. Looks at the type only;
// a payload that does not decode is dropped with a warning naming the type (never its content,
// which may hold credentials). Codes the service only sends, or that nobody uses, are dropped
// silently.
class ClientRequestDispatcher
{
public:
    enum class Outcome { Dispatched, Malformed, Ignored };

    ClientRequestDispatcher() = delete;

    static Outcome dispatch(const IpcMessage& message, IClientRequestHandler& handler);
};
