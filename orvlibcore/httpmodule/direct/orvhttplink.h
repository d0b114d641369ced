#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>

// One connection of OrvHttpConnections to a host, plain or encrypted. The reply using it is its
// listener and is called directly (no signal connections made and undone per request); an idle
// connection has none and announces with idleEnded() that the host closed it or spoke unasked.
class OrvHttpLink : public QObject
{
    Q_OBJECT
public:
    class Listener
    {
    public:
        virtual void linkConnected() = 0;
        // Queued bytes went out; bytesToWrite() tells what is left.
        virtual void linkWritten() = 0;
        // Bytes arrived: takeInput().
        virtual void linkReadable() = 0;
        // The host closed the connection; what it sent before is taken first.
        virtual void linkClosed() = 0;
        virtual void linkFailed(QAbstractSocket::SocketError error) = 0;

    protected:
        ~Listener() = default;
    };

    explicit OrvHttpLink(QObject* parent) : QObject(parent) {}

    void setListener(Listener* listener) { m_listener = listener; }

    virtual void connectToHost(const QString& host, quint16 port) = 0;
    virtual bool isConnected() const = 0;
    // The socket a body may be written to directly (sendfile); -1 when the bytes must go through
    // this object (encrypted).
    virtual int plainDescriptor() const = 0;
    virtual qint64 bytesToWrite() const = 0;
    // Queues bytes for the host; what the connection does not take at once goes out later and is
    // reported with linkWritten(). A failure is reported to the listener, never from within.
    virtual void write(const char* data, qint64 size) = 0;
    // The two pieces one after the other, as one write where the connection can: a head and the
    // body's bytes held elsewhere need not be copied into one buffer first.
    virtual void write(const char* data, qint64 size, const char* more, qint64 moreSize)
    {
        write(data, size);
        write(more, moreSize);
    }
    // Writes what is queued to the network now, where queued bytes wait for the event loop.
    virtual void flush() = 0;
    // linkWritten() from the event loop once the connection takes bytes, even with none queued.
    virtual void reportWritable() = 0;
    // Appends the bytes arrived so far to in; readNow also reads what the system holds.
    virtual void takeInput(QByteArray& in, bool readNow) = 0;
    virtual bool hasInput() const = 0;
    // Closes the connection at once; nothing more is reported.
    virtual void abort() = 0;
    virtual QString errorString() const = 0;

signals:
    void idleEnded();

protected:
    // To the listener, or while idle as idleEnded().
    Listener* listener() const { return m_listener; }

private:
    Listener* m_listener = nullptr;
};
