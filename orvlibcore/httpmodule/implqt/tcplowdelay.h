#pragma once

#include <QtGlobal>

// Qt's HTTP client writes a request's head and its body in separate sends and never turns off
// Nagle's algorithm, so a short body waits for the acknowledgement of the head (up to 40 ms when
// the peer delays it). Qt does not hand out its sockets: this turns the algorithm off on every
// connected TCP socket of the process, which are all HTTP connections of ours.
class TcpLowDelay
{
public:
    // Sockets that already have it are left alone; returns how many were switched.
    static int applyToAll();

    // applyToAll() unless it ran within the last minIntervalMs (new connections are caught by
    // the next call); safe from any thread.
    static void applyThrottled(qint64 minIntervalMs = 50);
};
