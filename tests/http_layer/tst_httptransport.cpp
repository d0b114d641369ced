#include <QtTest>

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "httpmodule/implqt/orvhttpqt.h"
#include "httpmodule/implqt/tcplowdelay.h"
#include "loopbackhttpproxy.h"
#include "scriptedhttpserver.h"
#include "socks5relay.h"

Q_DECLARE_METATYPE(ScriptedReply)

namespace {

std::unique_ptr<IOrvHttpRequest> makeRequest(const QString& uri, quint8 type = HttpRequestType::Post)
{
    auto request = std::make_unique<IOrvHttpRequest>();
    request->setType(type);
    request->setUri(uri);
    return request;
}

} // namespace

class TestHttpTransport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qRegisterMetaType<IOrvHttpRequest*>();
    }

    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->start());
    }

    void cleanup() { m_server.reset(); }

    // Both ends of a loopback connection of this process come out without Nagle's algorithm,
    // once; a local socket is left alone.
    void lowDelayOnConnectedSockets()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        QVERIFY(client.waitForConnected(10000));
        QVERIFY(listener.waitForNewConnection(10000));
        std::unique_ptr<QTcpSocket> accepted(listener.nextPendingConnection());
        QVERIFY(accepted);
        const auto noDelay = [](const QTcpSocket& socket) {
            int value = -1;
            socklen_t length = sizeof(value);
            ::getsockopt(int(socket.socketDescriptor()), IPPROTO_TCP, TCP_NODELAY, &value, &length);
            return value;
        };
        QCOMPARE(noDelay(client), 0);
        QVERIFY(TcpLowDelay::applyToAll() >= 2);
        QVERIFY(noDelay(client) != 0);
        QVERIFY(noDelay(*accepted) != 0);
        QCOMPARE(TcpLowDelay::applyToAll(), 0);
    }

    void completesWithReply_data()
    {
        QTest::addColumn<ScriptedReply>("script");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("response");

        QTest::newRow("200 with body") << scriptedReply(200, "{\"ok\":1}") << 200 << 0 << QByteArray("{\"ok\":1}");
        QTest::newRow("404 with body") << scriptedReply(404, "missing") << 404 << 203 << QByteArray("missing");
        QTest::newRow("500") << scriptedReply(500, "oops") << 500 << 401 << QByteArray("oops");
        QTest::newRow("410 gone") << scriptedReply(410, "") << 410 << 207 << QByteArray();
    }

    void completesWithReply()
    {
        QFETCH(ScriptedReply, script);
        QFETCH(int, status);
        QFETCH(int, error);
        QFETCH(QByteArray, response);
        m_server->script("/op", script);

        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(m_server->baseUrl() + QStringLiteral("/op"));
        request->setBody("a=1");
        http.send(request.get());

        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<IOrvHttpRequest*>(), request.get());
        QCOMPARE(int(request->getStatusCode()), status);
        QCOMPARE(int(request->getError()), error);
        QCOMPARE(request->getResponse(), response);
        QCOMPARE(m_server->requests().value(0).method, QByteArray("POST"));
        QCOMPARE(m_server->requests().value(0).body, QByteArray("a=1"));
    }

    void headersBothWays()
    {
        m_server->script("/h", scriptedReply(200, "x", {{"accesstoken", "tok"}, {"profile_update", "1"}}));
        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(m_server->baseUrl() + QStringLiteral("/h"), HttpRequestType::Get);
        request->setHeader(QStringLiteral("Accessid"), QStringLiteral("Zo\u00eb"));
        request->setHeader(QStringLiteral("X-Number"), 12);
        http.send(request.get());
        QVERIFY(finished.wait(30000));

        const RecordedRequest received = m_server->requests().value(0);
        QCOMPARE(received.method, QByteArray("GET"));
        QCOMPARE(received.headers.value("accessid"), QString(QStringLiteral("Zo\u00eb")).toUtf8());
        QCOMPARE(received.headers.value("x-number"), QByteArray("12"));

        // Kept under the server's spelling, and only there.
        QCOMPARE(request->getReplyHeader(QStringLiteral("accesstoken")).toByteArray(), QByteArray("tok"));
        QVERIFY(!request->getReplyHeader(QStringLiteral("Accesstoken")).isValid());
        QCOMPARE(request->getReplyHeader(QStringLiteral("profile_update")).toByteArray(), QByteArray("1"));
        QVERIFY(request->getReplyHeaders().contains(QStringLiteral("Content-Length")));
    }

    void userAttributeComesBack_data()
    {
        QTest::addColumn<QVariant>("attribute");
        QTest::newRow("none") << QVariant();
        QTest::newRow("int") << QVariant(int(17));
        QTest::newRow("qint64") << QVariant(qint64(1) << 40);
    }

    void userAttributeComesBack()
    {
        QFETCH(QVariant, attribute);
        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(m_server->baseUrl() + QStringLiteral("/u"));
        request->setUserAttribute(attribute);
        http.send(request.get());
        QVERIFY(finished.wait(30000));
        QCOMPARE(request->getUserAttribute(), attribute);
    }

    void connectionRefused()
    {
        quint16 closedPort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort));
        http.send(request.get());
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->getError()), int(HttpRequestError::ConnectionRefused));
        QCOMPARE(int(request->getStatusCode()), 0);
    }

    void droppedMidBody()
    {
        m_server->script("/drop", scriptedReply(200, QByteArray(2000, 'z'), {}, ScriptedReply::DropMidBody));
        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(m_server->baseUrl() + QStringLiteral("/drop"));
        http.send(request.get());
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->getError()), int(HttpRequestError::RemoteHostClosed));
    }

    void unknownTypeIsNeitherSentNorReported()
    {
        OrvHttpQt http(nullptr, 50, 100);
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(m_server->baseUrl() + QStringLiteral("/t3"), 3);
        http.send(request.get());
        QVERIFY(!finished.wait(1000));
        QCOMPARE(m_server->requestCount(), 0);
    }

    void hungRequestTimesOutOnce()
    {
        m_server->script("/hold", scriptedReply(200, "", {}, ScriptedReply::Hold));
        OrvHttpQt http(nullptr, 100, 500);
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(m_server->baseUrl() + QStringLiteral("/hold"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The reply was not found in tracked replies map!!!")));
        http.send(request.get());

        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->getError()), int(HttpRequestError::Timeout));
        QCOMPARE(int(request->getStatusCode()), 0);
        QVERIFY(request->getResponse().isEmpty());
        QVERIFY(!finished.wait(1000));
        QCOMPARE(finished.size(), 1);
    }

    void proxyTypeZeroGoesThroughProxy()
    {
        LoopbackHttpProxy proxy;
        QVERIFY(proxy.start());
        m_server->script("/via", scriptedReply(200, "relayed"));

        OrvHttpQt http;
        IOrvHttpProxy settings;
        settings.setType(IOrvHttpProxy::HttpProxy);
        settings.setHostName(QStringLiteral("127.0.0.1"));
        settings.setPort(proxy.port());
        http.setProxy(settings);
        QCOMPARE(http.getProxy().getPort(), proxy.port());

        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(m_server->baseUrl() + QStringLiteral("/via"));
        http.send(request.get());
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->getError()), 0);
        QCOMPARE(request->getResponse(), QByteArray("relayed"));
        QCOMPARE(proxy.forwardedTargets().size(), 1);
        QCOMPARE(proxy.forwardedTargets().at(0), (m_server->baseUrl() + QStringLiteral("/via")).toLatin1());
    }

    void proxyTypeTwoGoesDirect()
    {
        LoopbackHttpProxy proxy;
        QVERIFY(proxy.start());

        OrvHttpQt http;
        IOrvHttpProxy viaProxy;
        viaProxy.setType(IOrvHttpProxy::HttpProxy);
        viaProxy.setHostName(QStringLiteral("127.0.0.1"));
        viaProxy.setPort(proxy.port());
        http.setProxy(viaProxy);
        IOrvHttpProxy direct = viaProxy;
        direct.setType(IOrvHttpProxy::NoProxy);
        http.setProxy(direct);

        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(m_server->baseUrl() + QStringLiteral("/direct"));
        http.send(request.get());
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->getError()), 0);
        QCOMPARE(m_server->requestCount(), 1);
        QVERIFY(proxy.forwardedTargets().isEmpty());
    }

    void socks5Proxy_data()
    {
        QTest::addColumn<QByteArray>("relayUser");
        QTest::addColumn<QByteArray>("relayPassword");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("error");
        QTest::newRow("no authentication") << QByteArray() << QByteArray() << QString() << QString() << 0;
        QTest::newRow("user and password") << QByteArray("alice") << QByteArray("s3cr&t") << QStringLiteral("alice")
                                           << QStringLiteral("s3cr&t") << 0;
        QTest::newRow("wrong password") << QByteArray("alice") << QByteArray("s3cr&t") << QStringLiteral("alice")
                                        << QStringLiteral("guess") << int(HttpRequestError::ProxyAuthenticationRequired);
    }

    void socks5Proxy()
    {
        QFETCH(QByteArray, relayUser);
        QFETCH(QByteArray, relayPassword);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, error);
        Socks5Relay relay(relayUser, relayPassword);
        QVERIFY(relay.start());
        m_server->script("/socks", scriptedReply(200, "through socks"));

        OrvHttpQt http;
        IOrvHttpProxy settings;
        settings.setType(IOrvHttpProxy::Socks5Proxy);
        settings.setHostName(QStringLiteral("127.0.0.1"));
        settings.setPort(relay.port());
        settings.setUsername(user);
        settings.setPassword(password);
        http.setProxy(settings);

        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(m_server->baseUrl() + QStringLiteral("/socks"));
        http.send(request.get());
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->getError()), error);
        if (error == 0) {
            QCOMPARE(request->getResponse(), QByteArray("through socks"));
            QCOMPARE(relay.targets().value(0), "127.0.0.1:" + QByteArray::number(m_server->port()));
        } else {
            QCOMPARE(m_server->requestCount(), 0);
            QVERIFY(relay.refusedLogins() > 0);
        }
    }

    void mapErrorTable_data()
    {
        QTest::addColumn<int>("networkError");
        QTest::addColumn<int>("code");
        QTest::newRow("none") << int(QNetworkReply::NoError) << 0;
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << 1;
        QTest::newRow("background") << int(QNetworkReply::BackgroundRequestNotAllowedError) << 9;
        QTest::newRow("too many redirects") << int(QNetworkReply::TooManyRedirectsError) << 0;
        QTest::newRow("insecure redirect") << int(QNetworkReply::InsecureRedirectError) << 0;
        QTest::newRow("unknown network") << int(QNetworkReply::UnknownNetworkError) << 99;
        QTest::newRow("proxy auth") << int(QNetworkReply::ProxyAuthenticationRequiredError) << 105;
        QTest::newRow("unknown proxy") << int(QNetworkReply::UnknownProxyError) << 199;
        QTest::newRow("not found") << int(QNetworkReply::ContentNotFoundError) << 203;
        QTest::newRow("gone") << int(QNetworkReply::ContentGoneError) << 207;
        QTest::newRow("unknown content") << int(QNetworkReply::UnknownContentError) << 208;
        QTest::newRow("protocol unknown") << int(QNetworkReply::ProtocolUnknownError) << 301;
        QTest::newRow("protocol failure") << int(QNetworkReply::ProtocolFailure) << 303;
        QTest::newRow("unavailable") << int(QNetworkReply::ServiceUnavailableError) << 403;
        QTest::newRow("unknown server") << int(QNetworkReply::UnknownServerError) << 499;
    }

    void mapErrorTable()
    {
        QFETCH(int, networkError);
        QFETCH(int, code);
        QCOMPARE(int(OrvHttpQt::mapError(static_cast<QNetworkReply::NetworkError>(networkError))), code);
    }

private:
    std::unique_ptr<ScriptedHttpServer> m_server;
};

QTEST_GUILESS_MAIN(TestHttpTransport)
#include "tst_httptransport.moc"
