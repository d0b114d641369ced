/*
 * Answers HTTP requests with prepared bytes, handed out in order of arrival across all
 * connections. Data from each socket gathers in m_pending until takeRequest() can cut a whole
 * request from it, so split and pipelined requests both work.
 */
#include "rawhttpresponder.h"

#include <QTcpSocket>

RawHttpResponder::RawHttpResponder(QList<RawAnswer> answers) : m_answers(std::move(answers))
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++connections;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

bool RawHttpResponder::start(const QHostAddress& address)
{
    return m_server.listen(address);
}

QString RawHttpResponder::url(const QByteArray& path) const
{
    // The port is known only after start() has succeeded.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + QString::fromLatin1(path);
}

bool RawHttpResponder::takeRequest(QByteArray& in, QByteArray& head, QByteArray& body)
{
    const int end = in.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const int at = in.left(end).toLower().indexOf("content-length:");
    // 15 is the length of "content-length:". For "Content-Length: 3" at offset 18 with the head
    // ending at 35, mid(33, 2) gives " 3", so 42 bytes are needed in all. Without the header the
    // body counts as empty.
    const int length = at < 0 ? 0 : in.mid(at + 15, in.indexOf('\r', at) - at - 15).trimmed().toInt();
    if (in.size() < end + 4 + length)
        return false;
    head = in.left(end);
    body = in.mid(end + 4, length);
    in.remove(0, end + 4 + length);
    return true;
}

void RawHttpResponder::serve(QTcpSocket* socket)
{
    QByteArray& in = m_pending[socket];
    in += socket->readAll();
    QByteArray head;
    QByteArray body;
    while (takeRequest(in, head, body)) {
        heads << head;
        targets << head.split(' ').value(1);
        bodies << body;
        const RawAnswer answer = m_answers.isEmpty() ? RawAnswer{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}
                                                     : m_answers.takeFirst();
        socket->write(answer.bytes);
        if (answer.close) {
            // Bytes already written are still sent before the socket closes; further requests in
            // the buffer get no answer.
            socket->disconnectFromHost();
            return;
        }
    }
}
