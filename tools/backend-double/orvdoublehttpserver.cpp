#include "orvdoublehttpserver.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "orvdoubleconnection.h"

// As the library's own loop: requests one after another until the client closes, the count of
// kept requests or the idle time runs out, or the server stops.
bool OrvDoubleHttpServer::process_and_close_socket(socket_t sock)
{
    bool ret = false;
    {
        using namespace std::chrono;
        OrvDoubleConnection connection(sock, svr_sock_,
                                       duration_cast<milliseconds>(seconds(read_timeout_sec_) + microseconds(read_timeout_usec_)));
        size_t left = keep_alive_max_count_;
        while (svr_sock_ != INVALID_SOCKET && left > 0 && connection.awaitRequest(seconds(keep_alive_timeout_sec_))) {
            bool closed = false;
            ret = process_request(connection, left == 1, closed, nullptr);
            // What a failed answer wrote (a head before its body failed) still goes out.
            ret = connection.flush() && ret;
            if (!ret || closed)
                break;
            --left;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ret;
}
