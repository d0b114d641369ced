#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

// One accepted connection as the HTTP library reads and writes it. Reads are buffered and
// blocking (no poll before each read); what an answer writes is gathered and goes out in one send
// when the answer is complete or before the next read would wait, so a short answer's head and
// body are one segment. Both ends' addresses are asked for once per connection.
class OrvDoubleConnection : public httplib::Stream
{
public:
    // listener: the server's listening socket; invalid once the server stops, which ends waits.
    OrvDoubleConnection(int fd, const std::atomic<int>& listener, std::chrono::milliseconds readTimeout);
    ~OrvDoubleConnection() override;
    OrvDoubleConnection(const OrvDoubleConnection&) = delete;
    OrvDoubleConnection& operator=(const OrvDoubleConnection&) = delete;

    // The connection the calling thread serves, null outside of one.
    static OrvDoubleConnection* current();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return m_fd; }

    // Waits up to idle for the next request's first bytes; false when none came or the server stops.
    bool awaitRequest(std::chrono::milliseconds idle);
    // Reads like read(), calling beforeWait (if set) just before it would wait for the peer.
    ssize_t receive(char* ptr, size_t size, const std::function<void()>& beforeWait);
    // Bytes read from the socket and not yet taken.
    size_t buffered() const { return m_inEnd - m_inBegin; }
    // Sends what was gathered; false when the connection failed.
    bool flush();

private:
    bool fill(); // when nothing is buffered
    bool sendAll(const char* head, size_t headLength, const char* body, size_t bodyLength);

    const int m_fd;
    const std::atomic<int>& m_listener;
    const std::chrono::milliseconds m_readTimeout;
    std::unique_ptr<char[]> m_in;
    size_t m_inBegin = 0;
    size_t m_inEnd = 0;
    std::string m_out;
    bool m_failed = false;
    std::string m_remoteIp;
    int m_remotePort = -1;
    std::string m_localIp;
    int m_localPort = -1;
    OrvDoubleConnection* m_outer = nullptr;
};
