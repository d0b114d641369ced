#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// One canned answer: the bytes sent once a request is in, then whether the connection closes.
struct RawAnswer
{
    QByteArray bytes;
    bool close = false;
};

// Loopback responder on the test's own thread that answers each request (head and a
// Content-Length body) in turn with the next canned answer, byte for byte as given (for answer
// forms a library server would not send); then "200, empty". Records what came in.
class RawHttpResponder : public QObject
{
public:
    explicit RawHttpResponder(QList<RawAnswer> answers = {});
    bool start(const QHostAddress& address = QHostAddress::LocalHost);
    QString url(const QByteArray& path) const;
    quint16 port() const { return m_server.serverPort(); }
    // Takes one whole request (head without its empty line, Content-Length body) off the front of in.
    static bool takeRequest(QByteArray& in, QByteArray& head, QByteArray& body);

    int connections = 0;
    QList<QByteArray> heads;   // request line and headers, without the empty line
    QList<QByteArray> targets;
    QList<QByteArray> bodies;

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QList<RawAnswer> m_answers;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
