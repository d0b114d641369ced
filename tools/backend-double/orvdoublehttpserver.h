#pragma once

#include <httplib.h>

// The library's server, serving each accepted connection through an OrvDoubleConnection: its own
// stream costs a poll before every read and two before every write, asks the kernel for both
// addresses per request, and writes an answer's head and body in two sends.
class OrvDoubleHttpServer : public httplib::Server
{
private:
    bool process_and_close_socket(socket_t sock) override;
};
