// The session-based sender against the back-end double, the scripted server for odd replies and a
// raw socket where the request's own bytes matter.

#include <QtTest>

#include <QMetaEnum>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

#include "becommunicator.h"
#include "berequestcreator.h"
#include "communication/orvhttpconstants.h"
#include "doubleinstance.h"
#include "httpmodule/implqt/orvhttpqt.h"
#include "scriptedhttpserver.h"
#include "socks5relay.h"

using service_refactor::BECommunicator;
using service_refactor::BERequest;
using service_refactor::BERequestCreator;

namespace {

BERequestPtr requestTo(const QString& url, quint8 type = BERequest::Post)
{
    BERequestPtr request(new BERequest(url));
    request->type = type;
    return request;
}

// Answers each connection once with the given bytes and keeps what the client sent.
class RawServer : public QTcpServer
{
public:
    explicit RawServer(const QByteArray& answer) : m_answer(answer)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                received += socket->readAll();
                if (complete()) {
                    socket->write(m_answer);
                    socket->disconnectFromHost();
                }
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    // Head and, when announced, the whole body.
    bool complete() const
    {
        const int end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QByteArray head = received.left(end).toLower();
        const int at = head.indexOf("\r\ncontent-length: ");
        if (at < 0)
            return true;
        const int from = at + int(qstrlen("\r\ncontent-length: "));
        const int length = head.mid(from, head.indexOf("\r\n", from) - from).toInt();
        return received.size() >= end + 4 + length;
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/raw").arg(serverPort()); }

    QByteArray received;

private:
    QByteArray m_answer;
};

} // namespace

class TestBESender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_double.start());
        QVERIFY(m_server.start());
    }

    void mapErrorIsTheHttpLayersTable()
    {
        const QMetaEnum errors = QMetaEnum::fromType<QNetworkReply::NetworkError>();
        for (int i = 0; i < errors.keyCount(); ++i) {
            const auto error = QNetworkReply::NetworkError(errors.value(i));
            QCOMPARE(BECommunicator::mapError(error), OrvHttpQt::mapError(error));
        }
        const QList<QPair<int, int>> rows = {{0, 0},     {1, 1},     {9, 9},     {10, 0},    {11, 0},
                                             {99, 99},   {105, 105}, {199, 199}, {207, 207}, {299, 208},
                                             {302, 302}, {399, 303}, {403, 403}, {499, 499}, {500, 0}};
        for (const auto& row : rows)
            QCOMPARE(int(BECommunicator::mapError(QNetworkReply::NetworkError(row.first))), row.second);
    }

    void replyOfTheDoubleIsWrittenIntoTheRequest()
    {
        BECommunicator sender;
        QSignalSpy finished(&sender, &BECommunicator::requestFinished);
        BERequestCreator::s_primaryHostUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_double.port());
        BERequestCreator::setUserAgent(QStringLiteral("Sender test"));
        BERequestPtr login = BERequestCreator::loginRequest(double_test::kEmail, double_test::kPassword);
        login->headers.insert(orv_http::HEAD_ACCESS_ID, QStringLiteral("dev1"));
        sender.sendRequest(login);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<BERequestPtr>(), login);
        QCOMPARE(int(login->error), 0);
        QCOMPARE(int(login->statusCode), 200);
        QVERIFY(!login->replyHeaders.value(orv_http::HEAD_SESSION_ID).toByteArray().isEmpty());
        QCOMPARE(login->replyHeaders.value(orv_http::HEAD_SESSION_ID).userType(), int(QMetaType::QByteArray));
        QVERIFY2(login->response.contains("\"jwt\""), login->response.constData());

        // An HTTP error arrives as its status with the HTTP layer's error beside it.
        BERequestPtr ping = BERequestCreator::pingRequest();
        ping->headers.insert(orv_http::HEAD_ACCESS_ID, QStringLiteral("dev1"));
        ping->headers.insert(orv_http::HEAD_SESSION_ID, QStringLiteral("not-a-session"));
        sender.sendRequest(ping);
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(ping->statusCode), 401);
        QCOMPARE(int(ping->error), int(QNetworkReply::AuthenticationRequiredError));
        QVERIFY(!ping->response.isEmpty());
    }

    void refusedPortGivesErrorOneAndNoStatus()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        BECommunicator sender;
        QSignalSpy finished(&sender, &BECommunicator::requestFinished);
        BERequestPtr request = requestTo(QStringLiteral("http://127.0.0.1:%1/v1/user/ping").arg(port));
        sender.sendRequest(request);
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->error), 1);
        QCOMPARE(int(request->statusCode), 0);
        QVERIFY(request->response.isEmpty());
    }

    void headersGoOutInNameOrderWithPlaceholdersEmpty()
    {
        RawServer raw("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        QVERIFY(raw.listen(QHostAddress::LocalHost));
        BECommunicator sender;
        QSignalSpy finished(&sender, &BECommunicator::requestFinished);
        BERequestPtr request = requestTo(raw.url());
        request->headers = {{QStringLiteral("Zeta"), QStringLiteral("z")},
                            {QStringLiteral("Accesstoken"), QVariant(QString())},
                            {QStringLiteral("Content-Type"), orv_http::POST_MEDIA_TYPE},
                            {QStringLiteral("Beta"), QByteArray("b")},
                            {QStringLiteral("Alpha"), QStringLiteral("\u00e4")}};
        request->body = "k=v";
        sender.sendRequest(request);
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->statusCode), 204);
        const QByteArray head = raw.received.left(raw.received.indexOf("\r\n\r\n"));
        QVERIFY2(head.startsWith("POST /raw HTTP/1.1"), head.constData());
        const int accesstoken = head.indexOf("\r\nAccesstoken: \r\n");
        const int alpha = head.indexOf("\r\nAlpha: \xc3\xa4");
        const int beta = head.indexOf("\r\nBeta: b");
        const int zeta = head.indexOf("\r\nZeta: z");
        const int type = head.indexOf("\r\nContent-Type: application/x-www-form-urlencoded");
        QVERIFY2(accesstoken >= 0 && accesstoken < alpha && alpha < beta && beta < type && type < zeta,
                 head.constData());
        QVERIFY2(raw.received.endsWith("\r\n\r\nk=v"), raw.received.constData());
    }

    void replyWithoutStatusLineLeavesStatusZero()
    {
        RawServer raw("no status line here\r\n\r\n");
        QVERIFY(raw.listen(QHostAddress::LocalHost));
        BECommunicator sender;
        QSignalSpy finished(&sender, &BECommunicator::requestFinished);
        BERequestPtr request = requestTo(raw.url(), BERequest::Get);
        sender.sendRequest(request);
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->statusCode), 0);
        QVERIFY(request->error != 0);
    }

    void replyHeadersAccumulateOverSends()
    {
        m_server.script("/twice", scriptedReply(200, "first", {{"X-First", "1"}, {"X-Dup", "a"}, {"X-Dup", "b"}}));
        BECommunicator sender;
        QSignalSpy finished(&sender, &BECommunicator::requestFinished);
        BERequestPtr request = requestTo(m_server.baseUrl() + QStringLiteral("/twice"));
        sender.sendRequest(request);
        QVERIFY(finished.wait(30000));
        QCOMPARE(request->response, QByteArray("first"));
        QCOMPARE(request->replyHeaders.count(QStringLiteral("X-Dup")), 1);
        QVERIFY(request->replyHeaders.value(QStringLiteral("X-Dup")).toByteArray().contains('b'));

        m_server.script("/twice", scriptedReply(500, "second", {{"X-Second", "2"}}));
        sender.sendRequest(request);
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->statusCode), 500);
        QCOMPARE(int(request->error), int(QNetworkReply::InternalServerError));
        QCOMPARE(request->response, QByteArray("second"));
        QCOMPARE(request->replyHeaders.value(QStringLiteral("X-First")).toByteArray(), QByteArray("1"));
        QCOMPARE(request->replyHeaders.value(QStringLiteral("X-Second")).toByteArray(), QByteArray("2"));
    }

    void unknownTypeIsNeverSent()
    {
        BECommunicator sender;
        QSignalSpy finished(&sender, &BECommunicator::requestFinished);
        const int before = m_server.requestCount();
        BERequestPtr odd = requestTo(m_server.baseUrl() + QStringLiteral("/odd"), 3);
        BERequestPtr put = requestTo(m_server.baseUrl() + QStringLiteral("/put"), BERequest::Put);
        put->body = "payload";
        sender.sendRequest(odd);
        sender.sendRequest(put);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<BERequestPtr>(), put);
        QCOMPARE(m_server.requestCount(), before + 1);
        QCOMPARE(m_server.requests().last().method, QByteArray("PUT"));
        QCOMPARE(m_server.requests().last().body, QByteArray("payload"));
        QCOMPARE(int(odd->statusCode), 0);
    }

    void resetDropsRequestsInFlight()
    {
        m_server.script("/hold", scriptedReply(200, {}, {}, ScriptedReply::Hold));
        BECommunicator sender;
        QSignalSpy finished(&sender, &BECommunicator::requestFinished);
        const int before = m_server.requestCount();
        BERequestPtr first = requestTo(m_server.baseUrl() + QStringLiteral("/hold"));
        BERequestPtr second = requestTo(m_server.baseUrl() + QStringLiteral("/hold"));
        QWeakPointer<BERequest> watch = first;
        sender.sendRequest(first);
        sender.sendRequest(second);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(), before + 2, 30000);
        first.reset();
        sender.reset();
        QVERIFY(watch.isNull()); // the reply held the last reference
        BERequestPtr later = requestTo(m_server.baseUrl() + QStringLiteral("/later"));
        sender.sendRequest(later);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<BERequestPtr>(), later);
        QCOMPARE(int(second->statusCode), 0);
    }

    // What the session manager does on a reply that needs a new session.
    void resetFromWithinADelivery()
    {
        m_server.script("/hold-too", scriptedReply(200, {}, {}, ScriptedReply::Hold));
        BECommunicator sender;
        QList<BERequestPtr> delivered;
        connect(&sender, &BECommunicator::requestFinished, &sender, [&](BERequestPtr request) {
            delivered.append(request);
            if (delivered.size() == 1)
                sender.reset();
        }, Qt::DirectConnection);
        const int before = m_server.requestCount();
        BERequestPtr held = requestTo(m_server.baseUrl() + QStringLiteral("/hold-too"));
        sender.sendRequest(held);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(), before + 1, 30000);
        BERequestPtr answered = requestTo(m_server.baseUrl() + QStringLiteral("/answered"));
        sender.sendRequest(answered);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 30000);
        QCOMPARE(delivered.at(0), answered);
        BERequestPtr later = requestTo(m_server.baseUrl() + QStringLiteral("/later"));
        sender.sendRequest(later);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 2, 30000);
        QCOMPARE(delivered.at(1), later);
        QCOMPARE(int(held->statusCode), 0);
    }

    void socksProxySurvivesReset()
    {
        Socks5Relay relay;
        QVERIFY(relay.start());
        BECommunicator sender;
        QSignalSpy finished(&sender, &BECommunicator::requestFinished);
        IOrvHttpProxy proxy;
        proxy.setType(IOrvHttpProxy::Socks5Proxy);
        proxy.setHostName(QStringLiteral("127.0.0.1"));
        proxy.setPort(relay.port());
        sender.setProxySettings(proxy);
        sender.reset();
        BERequestPtr request = requestTo(m_server.baseUrl() + QStringLiteral("/proxied"));
        sender.sendRequest(request);
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->statusCode), 200);
        QCOMPARE(relay.targets().size(), 1);
        QCOMPARE(relay.targets().first(), QByteArray("127.0.0.1:") + QByteArray::number(m_server.port()));

        // Back to a direct connection.
        sender.resetProxySettings();
        sender.reset();
        sender.sendRequest(request);
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->statusCode), 200);
        QCOMPARE(relay.targets().size(), 1);
    }

    // The application proxy is never used for loopback, so this is checked on the conversion the
    // sender makes.
    void unknownProxyTypeKeepsTheDefaultProxyType()
    {
        IOrvHttpProxy proxy;
        proxy.setType(9);
        proxy.setHostName(QStringLiteral("proxy.invalid"));
        proxy.setPort(3128);
        const QNetworkProxy fromDefault = OrvHttpQt::toNetworkProxy(proxy, QNetworkProxy());
        QCOMPARE(fromDefault.type(), QNetworkProxy::DefaultProxy);
        QCOMPARE(fromDefault.hostName(), QStringLiteral("proxy.invalid"));
        QCOMPARE(fromDefault.port(), quint16(3128));
        proxy.setType(IOrvHttpProxy::HttpProxy);
        QCOMPARE(OrvHttpQt::toNetworkProxy(proxy, QNetworkProxy()).type(), QNetworkProxy::HttpProxy);
        proxy.setType(IOrvHttpProxy::NoProxy);
        QCOMPARE(OrvHttpQt::toNetworkProxy(proxy, QNetworkProxy()).type(), QNetworkProxy::NoProxy);
    }

private:
    double_test::DoubleInstance m_double;
    ScriptedHttpServer m_server;
};

QTEST_GUILESS_MAIN(TestBESender)
#include "tst_besender.moc"
