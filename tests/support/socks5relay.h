#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Minimal SOCKS5 relay on 127.0.0.1 for tests: CONNECT only, with no authentication or, when
// credentials are given, username/password authentication. Records the targets it connected.
class Socks5Relay
{
public:
    Socks5Relay() = default;
    Socks5Relay(const QByteArray& username, const QByteArray& password);
    ~Socks5Relay();

    bool start();
    void stop();
    quint16 port() const { return m_port; }

    // "host:port" per relayed connection.
    QList<QByteArray> targets() const;
    int refusedLogins() const { return m_refusedLogins; }

private:
    void acceptLoop();
    void serve(int client);
    bool negotiate(int client, int& target);

    QByteArray m_username;
    QByteArray m_password;
    int m_listenFd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_refusedLogins{0};
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    mutable std::mutex m_targetsMutex;
    QList<QByteArray> m_targets;
};
