#pragma once

#include <QHostAddress>
#include <QList>

#include <memory>

#include "httpmodule/direct/orvhttplink.h"

class QHostInfo;
class QSocketNotifier;

// A plain TCP connection on a non-blocking socket of its own. Qt's socket object asks the system
// how much arrived before each read, copies every byte into and out of its buffers and signals
// every read and write; here a request goes out in one send() as it is written, and an answer
// comes in with one read() into a buffer handed over to the reply. The connection watches for
// writability only while bytes wait to go out.
class OrvHttpPlainLink : public OrvHttpLink
{
    Q_OBJECT
public:
    static constexpr int READ_BLOCK = 64 * 1024;
    // Read per wake-up at most, so that one busy connection does not hold up the thread's others.
    static constexpr int MAX_READ_PER_WAKE = 1024 * 1024;

    explicit OrvHttpPlainLink(QObject* parent);
    ~OrvHttpPlainLink() override;

    void connectToHost(const QString& host, quint16 port) override;
    bool isConnected() const override { return m_state == State::Connected && !m_writeFailed; }
    int plainDescriptor() const override { return isConnected() ? m_fd : -1; }
    qint64 bytesToWrite() const override { return m_out.size() - m_outPos; }
    void write(const char* data, qint64 size) override;
    void write(const char* data, qint64 size, const char* more, qint64 moreSize) override;
    void flush() override {}
    void reportWritable() override;
    void takeInput(QByteArray& in, bool readNow) override;
    bool hasInput() const override { return !m_input.isEmpty(); }
    void abort() override;
    QString errorString() const override;

private:
    enum class State { Unconnected, LookingUp, Connecting, Connected, Closed };
    enum class ReadEnd { More, Drained, Eof, Failed };

    void onLookedUp(const QHostInfo& info);
    void connectNext();
    void onWritable();
    void onReadable();
    // Reads what the system holds, up to MAX_READ_PER_WAKE.
    ReadEnd readSome();
    // Bytes the connection took now, -1 when it is broken (m_lastError); of the two pieces one
    // after the other when more is given.
    qint64 sendSome(const char* data, qint64 size, const char* more = nullptr, qint64 moreSize = 0);
    // Sends what is queued as far as the connection takes it; false on a broken connection.
    bool sendQueued();
    void onWriteFailed();
    void fail(QAbstractSocket::SocketError error, int code);
    void closeSocket();
    static void retire(std::unique_ptr<QSocketNotifier>& notifier);
    static QAbstractSocket::SocketError errorFor(int code);

    State m_state = State::Unconnected;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QList<QHostAddress> m_addresses; // still to try
    quint16 m_port = 0;
    int m_lastError = 0;             // errno of the last failure
    bool m_hostNotFound = false;
    bool m_writeFailed = false;
    bool m_reportWritable = false;   // linkWritten() on the next writability, queued bytes or not
    QByteArray m_out;                // bytes the connection did not take yet, from m_outPos on
    qint64 m_outPos = 0;
    QByteArray m_input;              // bytes read and not taken yet
};
