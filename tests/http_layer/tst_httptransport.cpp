#include <QtTest>

#include <QNetworkInterface>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include "httpmodule/direct/orvhttpconnections.h"
#include "httpmodule/direct/orvhttpdirectreply.h"
#include "httpmodule/direct/orvhttpfilerange.h"
#include "httpmodule/direct/orvhttplink.h"
#include "httpmodule/direct/orvsigpipeguard.h"
#include "httpmodule/implqt/orvhttpqt.h"
#include "httpmodule/implqt/orvnetworkaccessmanager.h"
#include "httpmodule/implqt/tcplowdelay.h"
#include "loopbackhttpproxy.h"
#include "rawhttpresponder.h"
#include "scriptedhttpserver.h"
#include "selfsignedtlsserver.h"
#include "socks5relay.h"

Q_DECLARE_METATYPE(ScriptedReply)
Q_DECLARE_METATYPE(QList<RawAnswer>)

namespace {

std::unique_ptr<IOrvHttpRequest> makeRequest(const QString& uri, quint8 type = HttpRequestType::Post)
{
    auto request = std::make_unique<IOrvHttpRequest>();
    request->setType(type);
    request->setUri(uri);
    return request;
}

QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// windowBits as zlib takes them: 15 + 16 for gzip, 15 for zlib's format.
QByteArray compressed(const QByteArray& plain, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(plain.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray answer(const QByteArray& headers, const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A non-blocking listener on a free loopback port, for tests that play the host byte by byte on
// this thread; -1 when it cannot be made. A receive window given keeps the host's side small, so
// that a client's socket fills long before a large body is in.
int loopbackListener(QString& base, int receiveWindow = 0)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (listener >= 0 && receiveWindow > 0)
        ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &receiveWindow, sizeof receiveWindow);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener, 8) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    base = QStringLiteral("http://127.0.0.1:%1").arg(ntohs(address.sin_port));
    return listener;
}

// Appends what the peer has sent so far; returns all received.
const QByteArray& receiveInto(int peer, QByteArray& received)
{
    char block[65536];
    ssize_t got = 0;
    while ((got = ::recv(peer, block, sizeof block, MSG_DONTWAIT)) > 0)
        received.append(block, int(got));
    return received;
}

QByteArray chunked(const QByteArray& body, int chunk)
{
    QByteArray out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int at = 0; at < body.size(); at += chunk)
        out += QByteArray::number(qMin(chunk, body.size() - at), 16) + "\r\n" + body.mid(at, chunk) + "\r\n";
    return out + "0\r\n\r\n";
}

// A range of the file at path, open for reading; null when it cannot be opened.
OrvHttpFileRange* openRange(const QString& path, quint64 offset, quint64 length)
{
    auto* range = new OrvHttpFileRange(path, offset, length);
    if (!range->open(QIODevice::ReadOnly)) {
        delete range;
        return nullptr;
    }
    return range;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An 8 MiB file "f" of random bytes and a host with a small receive window to send it to.
struct LargeFileForSlowHost
{
    QTemporaryDir dir;
    QByteArray content;
    QString base;
    int listener = -1;

    bool start(quint32 seed)
    {
        content = randomBytes(8 * 1024 * 1024, seed);
        listener = loopbackListener(base, 8192);
        return writeBytes(dir.filePath("f"), content) && listener >= 0;
    }
};

// The head and the body a peer received, split at the head's end.
QByteArray bodyOf(const QByteArray& request)
{
    const int end = request.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : request.mid(end + 4);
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

    // Each answer's names as that answer spells them, also when one before spelled them otherwise.
    void replyHeaderNamesAsEachAnswerSpellsThem()
    {
        RawHttpResponder responder({{answer("accesstoken: a\r\n", "1")}, {answer("AccessToken: b\r\n", "2")},
                                    {answer("accesstoken: c\r\n", "3")}});
        QVERIFY(responder.start());
        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        const char* const names[] = {"accesstoken", "AccessToken", "accesstoken"};
        const char* const values[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) {
            auto request = makeRequest(responder.url("/n"));
            http.send(request.get());
            QVERIFY(finished.wait(30000));
            QCOMPARE(request->getReplyHeaders().size(), 2);
            QCOMPARE(request->getReplyHeader(QString::fromLatin1(names[i])).toByteArray(), QByteArray(values[i]));
        }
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

    // Certificates are checked on the layer's own connections too: a host whose certificate no
    // one vouches for fails the handshake and the request.
    void selfSignedHostRefused()
    {
        SelfSignedTlsServer host;
        QVERIFY(host.isValid());
        QVERIFY(host.start());
        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(host.baseUrl() + QStringLiteral("/x"));
        http.send(request.get());
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->getError()), int(QNetworkReply::SslHandshakeFailedError));
        QCOMPARE(int(request->getStatusCode()), 0);
        QCOMPARE(host.handshakesStarted(), 1);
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

    // Destroyed with a request in flight on a kept connection: the request is not reported, and
    // the closing connection reaches nothing that is gone.
    void destroyedWithRequestInFlight()
    {
        m_server->script("/hold", scriptedReply(200, "", {}, ScriptedReply::Hold));
        auto http = std::make_unique<OrvHttpQt>();
        QSignalSpy finished(http.get(), &IOrvHttp::requestFinished);
        auto first = makeRequest(m_server->baseUrl() + QStringLiteral("/a"));
        http->send(first.get());
        QVERIFY(finished.wait(30000));
        auto held = makeRequest(m_server->baseUrl() + QStringLiteral("/hold"));
        http->send(held.get());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), 2, 30000);
        http.reset();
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

    // An application-wide proxy set, then cleared, after requests went out is honoured without a restart.
    void applicationProxyChangeHonoured()
    {
        OrvHttpQt http;
        const QUrl url(m_server->baseUrl() + QStringLiteral("/x"));
        QVERIFY(http.sendsDirect(url));
        const bool systemProxies = QNetworkProxyFactory::usesSystemConfiguration();
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
        QTRY_VERIFY_WITH_TIMEOUT(!http.sendsDirect(url), 10000);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(systemProxies);
        QTRY_VERIFY_WITH_TIMEOUT(http.sendsDirect(url), 10000);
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

    // Requests without a proxy go over the layer's own connections: bodies and answers arrive
    // whole in every form, compressed answers come back decoded.
    void directAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<RawAnswer>>("answers");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("response");

        const QByteArray text = QByteArray("{\"file\":\"a/b\",\"size\":1}").repeated(40000);
        const QByteArray large = randomBytes(int(3 * OrvHttpDirectReply::WRITE_BLOCK + 5), 7);
        QTest::newRow("POST body larger than a write block")
            << large << QList<RawAnswer>{{answer("", "ok")}} << 0 << QByteArray("ok");
        QTest::newRow("gzip answer") << QByteArray("q") << QList<RawAnswer>{{answer("Content-Encoding: gzip\r\n", compressed(text, 31))}}
                                     << 0 << text;
        QTest::newRow("deflate answer") << QByteArray("q")
                                        << QList<RawAnswer>{{answer("Content-Encoding: deflate\r\n", compressed(text, 15))}}
                                        << 0 << text;
        // A gzip body may be several members one after another; all of them are the body.
        QTest::newRow("gzip answer in two members")
            << QByteArray("q")
            << QList<RawAnswer>{{answer("Content-Encoding: gzip\r\n", compressed(text, 31) + compressed("tail", 31))}} << 0
            << text + "tail";
        QTest::newRow("cut-short gzip answer")
            << QByteArray("q")
            << QList<RawAnswer>{{answer("Content-Encoding: gzip\r\n", compressed(text, 31).chopped(9))}}
            << int(HttpRequestError::ProtocolFailure) << QByteArray();
        QTest::newRow("corrupt gzip answer")
            << QByteArray("q") << QList<RawAnswer>{{answer("Content-Encoding: gzip\r\n", "not gzip at all")}}
            << int(HttpRequestError::ProtocolFailure) << QByteArray();
        // Taken in several turns of the loop, the connection read as far as one turn reads.
        QTest::newRow("answer longer than one turn reads")
            << QByteArray("q") << QList<RawAnswer>{{answer("", randomBytes(3 * 1024 * 1024 + 11, 5))}} << 0
            << randomBytes(3 * 1024 * 1024 + 11, 5);
        QTest::newRow("chunked answer larger than a read block")
            << QByteArray("q") << QList<RawAnswer>{{chunked(large, 70000)}} << 0 << large;
        QTest::newRow("answer until close") << QByteArray("q")
                                            << QList<RawAnswer>{{"HTTP/1.0 200 OK\r\n\r\n" + large, true}} << 0 << large;
        QTest::newRow("length given twice alike") << QByteArray("q")
                                                  << QList<RawAnswer>{{"HTTP/1.1 200 OK\r\nContent-Length: 4, 4\r\n\r\nbody"}}
                                                  << 0 << QByteArray("body");
        QTest::newRow("length not a number") << QByteArray("q")
                                             << QList<RawAnswer>{{"HTTP/1.1 200 OK\r\nContent-Length: 4x\r\n\r\nbody"}}
                                             << int(HttpRequestError::ProtocolFailure) << QByteArray();
        QTest::newRow("two different lengths")
            << QByteArray("q")
            << QList<RawAnswer>{{"HTTP/1.1 200 OK\r\nContent-Length: 4\r\nContent-Length: 2\r\n\r\nbody"}}
            << int(HttpRequestError::ProtocolFailure) << QByteArray();
        QTest::newRow("chunk longer than its size")
            << QByteArray("q")
            << QList<RawAnswer>{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n0\r\n\r\n"}}
            << int(HttpRequestError::ProtocolFailure) << QByteArray();
        QTest::newRow("interim answer first")
            << QByteArray("q") << QList<RawAnswer>{{"HTTP/1.1 100 Continue\r\n\r\n" + answer("", "done")}} << 0
            << QByteArray("done");
    }

    void directAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<RawAnswer>, answers);
        QFETCH(int, error);
        QFETCH(QByteArray, response);
        RawHttpResponder responder(answers);
        QVERIFY(responder.start());

        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        auto request = makeRequest(responder.url("/d"));
        request->setBody(body);
        http.send(request.get());
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->getError()), error);
        QCOMPARE(request->getResponse().size(), response.size());
        QVERIFY(request->getResponse() == response);
        QCOMPARE(responder.bodies.size(), 1);
        QVERIFY(responder.bodies.first() == body);
        if (request->getReplyHeaders().contains(QStringLiteral("Content-Encoding")) && error == 0)
            QVERIFY(!request->getReplyHeaders().contains(QStringLiteral("Content-Length")));
    }

    // The same answers streamed, as downloads read them: every byte comes out through readyRead()
    // before finished(), decoded alike, and a failed answer ends with an error.
    void streamedAnswers_data() { directAnswers_data(); }

    void streamedAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<RawAnswer>, answers);
        QFETCH(int, error);
        QFETCH(QByteArray, response);
        RawHttpResponder responder(answers);
        QVERIFY(responder.start());

        OrvHttpConnections client;
        QNetworkRequest request{QUrl(responder.url("/s"))};
        std::unique_ptr<QNetworkReply> reply(client.send("POST", request, body, OrvHttpConnections::AnswerBody::Stream));
        QByteArray streamed;
        bool readAfterFinish = false;
        connect(reply.get(), &QNetworkReply::readyRead, this, [&] {
            readAfterFinish = readAfterFinish || reply->isFinished();
            streamed += reply->readAll();
        });
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(30000));
        QCOMPARE(reply->error() != QNetworkReply::NoError, error != 0);
        QVERIFY(!readAfterFinish);
        QCOMPARE(reply->bytesAvailable(), qint64(0));
        if (error == 0) {
            QCOMPARE(streamed.size(), response.size());
            QVERIFY(streamed == response);
            if (reply->hasRawHeader("Content-Encoding"))
                QVERIFY(!reply->hasRawHeader("Content-Length"));
        }
        QCOMPARE(responder.bodies.size(), 1);
    }

    // A streamed body is handed out while the rest is still on its way, a piece at a time, not
    // gathered whole; the body of a redirect that is followed is not handed out at all.
    void streamedBodyBeforeItsEnd()
    {
        QString base;
        const int listener = loopbackListener(base);
        QVERIFY(listener >= 0);
        const auto closeListener = qScopeGuard([listener] { ::close(listener); });
        OrvHttpConnections client;
        QNetworkRequest request{QUrl(base + "/from")};
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(client.send("GET", request, nullptr, OrvHttpConnections::AnswerBody::Stream));
        QByteArray streamed;
        connect(reply.get(), &QNetworkReply::readyRead, this, [&] { streamed += reply->readAll(); });

        int peer = -1;
        QByteArray received;
        QTRY_VERIFY_WITH_TIMEOUT(peer >= 0 || (peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0, 30000);
        const auto closePeer = qScopeGuard([&peer] { ::close(peer); });
        QTRY_VERIFY_WITH_TIMEOUT(receiveInto(peer, received).contains("\r\n\r\n"), 30000);
        const QByteArray moved = "HTTP/1.1 302 Found\r\nLocation: /to\r\nContent-Length: 5\r\n\r\nmoved";
        QCOMPARE(::send(peer, moved.constData(), size_t(moved.size()), MSG_NOSIGNAL), ssize_t(moved.size()));
        received.clear();
        QTRY_VERIFY_WITH_TIMEOUT(receiveInto(peer, received).contains("GET /to "), 30000);

        const QByteArray content = randomBytes(256 * 1024, 21);
        const QByteArray first = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(content.size()) + "\r\n\r\n"
                                 + content.left(1000);
        QCOMPARE(::send(peer, first.constData(), size_t(first.size()), MSG_NOSIGNAL), ssize_t(first.size()));
        QTRY_COMPARE_WITH_TIMEOUT(streamed.size(), 1000, 30000);
        QVERIFY(!reply->isFinished());
        const QByteArray rest = content.mid(1000);
        QCOMPARE(::send(peer, rest.constData(), size_t(rest.size()), MSG_NOSIGNAL), ssize_t(rest.size()));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(streamed == content);
    }

    // A connection is kept for the next request to the host, and replaced when the host closed it
    // without saying so: the next request goes out whole on a new one.
    void keptConnection_data()
    {
        QTest::addColumn<bool>("hostCloses");
        QTest::addColumn<int>("connections");
        QTest::newRow("reused") << false << 1;
        QTest::newRow("closed by the host") << true << 2;
    }

    void keptConnection()
    {
        QFETCH(bool, hostCloses);
        QFETCH(int, connections);
        RawHttpResponder responder({{answer("", "one"), hostCloses}, {answer("", "two")}, {answer("", "three")}});
        QVERIFY(responder.start());
        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        const QList<QByteArray> expected{"one", "two", "three"};
        for (int i = 0; i < expected.size(); ++i) {
            auto request = makeRequest(responder.url("/k"));
            request->setBody("n=" + QByteArray::number(i));
            http.send(request.get());
            QVERIFY(finished.wait(30000));
            QCOMPARE(int(request->getError()), 0);
            QCOMPARE(request->getResponse(), expected.at(i));
            if (i == 0 && !hostCloses) {
                // Kept by the layer's own connections, not by Qt's manager.
                auto* own = http.findChild<OrvHttpConnections*>();
                QVERIFY(own);
                QCOMPARE(own->findChildren<OrvHttpLink*>().size(), 1);
            }
        }
        QCOMPARE(responder.bodies, (QList<QByteArray>{"n=0", "n=1", "n=2"}));
        QCOMPARE(responder.connections, connections);
    }

    // Two requests in turn: an answer without a body keeps its connection, one followed by bytes
    // no one asked for loses it, and a head that never ends fails its request.
    void answersInTurn_data()
    {
        QTest::addColumn<QList<RawAnswer>>("answers");
        QTest::addColumn<QList<QByteArray>>("responses");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("connections");
        QTest::newRow("204 without a length") << QList<RawAnswer>{{"HTTP/1.1 204 No Content\r\n\r\n"}, {answer("", "two")}}
                                              << QList<QByteArray>{"", "two"} << 0 << 1;
        QTest::newRow("bytes after the answer")
            << QList<RawAnswer>{{answer("", "one") + "HTTP/1.1 200 OK\r\n"}, {answer("", "two")}}
            << QList<QByteArray>{"one", "two"} << 0 << 2;
        QTest::newRow("head without an end")
            << QList<RawAnswer>{{"HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(OrvHttpDirectReply::MAX_HEAD + 10, 'a')},
                                {answer("", "two")}}
            << QList<QByteArray>{"", "two"} << int(HttpRequestError::ProtocolFailure) << 2;
        // The status line and the headers that decide the connection's fate, in every case.
        QTest::newRow("status without a reason")
            << QList<RawAnswer>{{"HTTP/1.1 200\r\nContent-Length: 3\r\n\r\none"}, {answer("", "two")}}
            << QList<QByteArray>{"one", "two"} << 0 << 1;
        QTest::newRow("status not a number")
            << QList<RawAnswer>{{"HTTP/1.1 2x0 OK\r\nContent-Length: 3\r\n\r\none"}, {answer("", "two")}}
            << QList<QByteArray>{"", "two"} << int(HttpRequestError::ProtocolFailure) << 2;
        QTest::newRow("status of four digits")
            << QList<RawAnswer>{{"HTTP/1.1 2000 OK\r\nContent-Length: 3\r\n\r\none"}, {answer("", "two")}}
            << QList<QByteArray>{"one", "two"} << int(HttpRequestError::UnknownServer) << 1;
        QTest::newRow("not HTTP") << QList<RawAnswer>{{"HTTX/1.1 200 OK\r\nContent-Length: 3\r\n\r\none"}, {answer("", "two")}}
                                  << QList<QByteArray>{"", "two"} << int(HttpRequestError::ProtocolFailure) << 2;
        QTest::newRow("close in capitals")
            << QList<RawAnswer>{{answer("Connection: CLOSE\r\n", "one")}, {answer("", "two")}}
            << QList<QByteArray>{"one", "two"} << 0 << 2;
        QTest::newRow("HTTP/1.0 without keep-alive")
            << QList<RawAnswer>{{"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\none"}, {answer("", "two")}}
            << QList<QByteArray>{"one", "two"} << 0 << 2;
        QTest::newRow("HTTP/1.0 with Keep-Alive")
            << QList<RawAnswer>{{"HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 3\r\n\r\none"},
                                {answer("", "two")}}
            << QList<QByteArray>{"one", "two"} << 0 << 1;
        QTest::newRow("carriage returns within the head")
            << QList<RawAnswer>{{"HTTP/1.1 200 OK\r\nX-A: a\r\r\n\rX-B: \r\n\r\rContent-Length: 3\r\n\r\none"}, {answer("", "two")}}
            << QList<QByteArray>{"one", "two"} << 0 << 1;
        QTest::newRow("chunked in capitals")
            << QList<RawAnswer>{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: CHUNKED\r\n\r\n3\r\none\r\n0\r\n\r\n"},
                                {answer("", "two")}}
            << QList<QByteArray>{"one", "two"} << 0 << 1;
    }

    void answersInTurn()
    {
        QFETCH(QList<RawAnswer>, answers);
        QFETCH(QList<QByteArray>, responses);
        QFETCH(int, error);
        QFETCH(int, connections);
        RawHttpResponder responder(answers);
        QVERIFY(responder.start());
        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        for (int i = 0; i < responses.size(); ++i) {
            auto request = makeRequest(responder.url("/t"));
            http.send(request.get());
            QVERIFY(finished.wait(30000));
            QCOMPARE(int(request->getError()), i == 0 ? error : 0);
            QCOMPARE(request->getResponse(), responses.at(i));
        }
        QCOMPARE(responder.connections, connections);
    }

    // Each request reaches its own address and query, also when addresses come back after
    // more distinct ones than the layer keeps parsed.
    void eachRequestToItsOwnAddress()
    {
        m_server->script("/a", scriptedReply(200, "a"));
        m_server->script("/b", scriptedReply(200, "b"));
        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        QList<QByteArray> sent;
        for (int i = 0; i < 150; ++i) {
            const QByteArray path = i % 3 == 0 ? "/b" : "/a";
            const QByteArray query = i % 2 == 0 ? "n=" + QByteArray::number(i) : QByteArray("n=same");
            auto request = makeRequest(m_server->baseUrl() + QString::fromLatin1(path + "?" + query));
            http.send(request.get());
            QVERIFY(finished.wait(30000));
            QCOMPARE(request->getResponse(), path.mid(1));
            sent.append(path + "?" + query);
        }
        const QList<RecordedRequest> received = m_server->requests();
        QCOMPARE(received.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i)
            QCOMPARE(received.at(i).target, sent.at(i));
    }

    // On a kept connection a request is on the wire when send() returns, before this thread's
    // event loop runs again: requests started in a row each leave at once, not after the last.
    // A body far larger than the socket takes at once follows as the host reads, whole; the
    // bytes sent are reported, also those sent within send().
    void requestLeavesWithinSend_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("more than the first block") << 300 * 1024;
        QTest::newRow("more than the socket takes") << 24 * 1024 * 1024;
    }

    void requestLeavesWithinSend()
    {
        QFETCH(int, size);
        QString base;
        const int listener = loopbackListener(base);
        QVERIFY(listener >= 0);
        int peer = -1;
        QByteArray received;
        const auto take = [&] { return receiveInto(peer, received); };
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
        const QByteArray body = randomBytes(size, 7);
        OrvHttpConnections client;

        std::unique_ptr<QNetworkReply> first(client.send("PUT", QNetworkRequest(QUrl(base + "/a")), body,
                                                         OrvHttpConnections::AnswerBody::Drop));
        QTRY_VERIFY(peer >= 0 || (peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(take().endsWith(body), 20000);
        QCOMPARE(::send(peer, ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
        QTRY_VERIFY(first->isFinished());
        QCOMPARE(first->error(), QNetworkReply::NoError);

        received.clear();
        std::unique_ptr<QNetworkReply> second(client.send("PUT", QNetworkRequest(QUrl(base + "/b")), body,
                                                          OrvHttpConnections::AnswerBody::Drop));
        QSignalSpy progress(second.get(), &QNetworkReply::uploadProgress);
        // Waited for here without running the loop: bytes still held in the socket's buffer would never come.
        pollfd readable{peer, POLLIN, 0};
        QCOMPARE(::poll(&readable, 1, 10000), 1);
        QVERIFY2(take().startsWith("PUT /b HTTP/1.1\r\n"), received.left(40).constData());
        QTRY_VERIFY_WITH_TIMEOUT(take().size() >= body.size(), 20000);
        QCOMPARE(received.size() - (received.indexOf("\r\n\r\n") + 4), body.size());
        QVERIFY(received.endsWith(body));
        QTRY_VERIFY(!progress.isEmpty() && progress.constLast().at(0).toLongLong() == body.size());
        QCOMPARE(::send(peer, ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
        QTRY_VERIFY(second->isFinished());
        QCOMPARE(second->error(), QNetworkReply::NoError);
        ::close(peer);
        ::close(listener);
    }

    // Each reply's end reaches its client's notice once, with that reply and before the reply's
    // own finished(), and so do the bytes its body sent: the storage worker tracks its uploads
    // through these notices alone, so one missed leaves a part unanswered for good.
    void clientAnnouncesEachReply_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: nobody listens
        QTest::addColumn<int>("error");
        QTest::newRow("stored") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n") << int(QNetworkReply::NoError);
        QTest::newRow("refused by the host") << QByteArray("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
                                             << int(QNetworkReply::ContentAccessDenied);
        QTest::newRow("nobody listens") << QByteArray() << int(QNetworkReply::ConnectionRefusedError);
    }

    void clientAnnouncesEachReply()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, error);
        QString base;
        const int listener = loopbackListener(base);
        QVERIFY(listener >= 0);
        const auto closeListener = qScopeGuard([listener] { ::close(listener); });
        if (answer.isEmpty())
            ::shutdown(listener, SHUT_RDWR); // the port refuses connections from now on
        OrvHttpConnections client;
        QStringList order;
        QList<QNetworkReply*> announced;
        qint64 announcedBytes = 0;
        connect(&client, &OrvHttpConnections::replyFinished, this, [&](QNetworkReply* reply) {
            announced.append(reply);
            order << QStringLiteral("client");
        });
        connect(&client, &OrvHttpConnections::replyUploadProgress, this,
                [&](QNetworkReply*, qint64 sent, qint64) { announcedBytes = sent; });
        const QByteArray body = randomBytes(5000, 3);
        std::unique_ptr<QNetworkReply> reply(
            client.send("PUT", QNetworkRequest(QUrl(base + "/p")), body, OrvHttpConnections::AnswerBody::Drop));
        connect(reply.get(), &QNetworkReply::finished, this, [&] { order << QStringLiteral("reply"); });
        int peer = -1;
        if (!answer.isEmpty()) {
            QByteArray received;
            QTRY_VERIFY(peer >= 0 || (peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0);
            QTRY_VERIFY(receiveInto(peer, received).endsWith(body));
            QCOMPARE(::send(peer, answer.constData(), size_t(answer.size()), 0), ssize_t(answer.size()));
        }
        QTRY_COMPARE(order.size(), 2);
        QCOMPARE(order, QStringList({QStringLiteral("client"), QStringLiteral("reply")}));
        QCOMPARE(announced, QList<QNetworkReply*>{reply.get()});
        QCOMPARE(int(reply->error()), error);
        QCOMPARE(announcedBytes, answer.isEmpty() ? qint64(0) : qint64(body.size()));
        if (peer >= 0)
            ::close(peer);
    }

    // A request started while an answer is handled (a storage part after the back end's answer,
    // over other connections) and whose body left whole within send() reports those bytes once,
    // as that handling ends: before anything posted meanwhile runs, and before its own answer.
    void progressOfARequestStartedFromAnAnswer()
    {
        QString base;
        const int listener = loopbackListener(base);
        QVERIFY(listener >= 0);
        const auto closeListener = qScopeGuard([listener] { ::close(listener); });
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
        const QByteArray body = randomBytes(5000, 3);
        int peers[2] = {-1, -1};
        const auto closePeers = qScopeGuard([&peers] { ::close(peers[0]); ::close(peers[1]); });
        QByteArray received[2];
        // One request on a fresh connection of each, answered, so that both keep one.
        const auto answered = [&](OrvHttpConnections& client, int i, const QByteArray& path) {
            std::unique_ptr<QNetworkReply> reply(client.send("POST", QNetworkRequest(QUrl(base + path)), QByteArray("w"),
                                                             OrvHttpConnections::AnswerBody::Drop));
            QTRY_VERIFY(peers[i] >= 0 || (peers[i] = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0);
            QTRY_VERIFY_WITH_TIMEOUT(receiveInto(peers[i], received[i]).endsWith("\r\n\r\nw"), 20000);
            received[i].clear();
            QCOMPARE(::send(peers[i], ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(reply->error(), QNetworkReply::NoError);
        };
        OrvHttpConnections backend;
        OrvHttpConnections storage;
        answered(storage, 1, "/w");
        if (QTest::currentTestFailed())
            return;

        std::unique_ptr<QNetworkReply> first(backend.send("POST", QNetworkRequest(QUrl(base + "/a")), QByteArray("one"),
                                                          OrvHttpConnections::AnswerBody::Drop));
        std::unique_ptr<QNetworkReply> second;
        QList<qint64> progress;
        bool queuedRan = false;
        bool progressFirst = false;
        connect(first.get(), &QNetworkReply::finished, this, [&] {
            QMetaObject::invokeMethod(this, [&] { queuedRan = true; }, Qt::QueuedConnection);
            second.reset(storage.send("PUT", QNetworkRequest(QUrl(base + "/b")), body, OrvHttpConnections::AnswerBody::Drop));
            connect(second.get(), &QNetworkReply::uploadProgress, this, [&](qint64 sent, qint64) {
                progressFirst = progress.isEmpty() && !queuedRan;
                progress.append(sent);
            });
        });
        QTRY_VERIFY(peers[0] >= 0 || (peers[0] = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(receiveInto(peers[0], received[0]).endsWith("\r\n\r\none"), 20000);
        QCOMPARE(::send(peers[0], ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
        QTRY_VERIFY_WITH_TIMEOUT(second && receiveInto(peers[1], received[1]).endsWith(body), 20000);
        QTRY_COMPARE(progress, QList<qint64>{body.size()});
        QVERIFY(progressFirst);
        QVERIFY(!second->isFinished());
        QCOMPARE(::send(peers[1], ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
        QTRY_VERIFY(second->isFinished());
        QCOMPARE(second->error(), QNetworkReply::NoError);
        QCOMPARE(progress, QList<qint64>{body.size()});
    }

    // A body that is a range of a file arrives whole and byte for byte, after the same head as the
    // same bytes from memory, while the host reads slowly (the connection fills, the rest waits in
    // the socket's buffer a piece at a time); the bytes sent are reported up to the whole body.
    void fileRangeArrivesWhole_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fills");
        const int piece = int(OrvHttpDirectReply::FILE_PIECE);
        const int block = int(OrvHttpDirectReply::WRITE_BLOCK);
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("one byte") << 1 << false;
        QTest::newRow("a piece less one") << piece - 1 << false;
        QTest::newRow("a piece") << piece << false;
        QTest::newRow("a piece and one") << piece + 1 << false;
        QTest::newRow("a write block and one") << block + 1 << false;
        QTest::newRow("several MiB") << 6 * 1024 * 1024 + 3 << true;
    }

    void fileRangeArrivesWhole()
    {
        QFETCH(int, size);
        QFETCH(bool, fills);
        QTemporaryDir dir;
        constexpr int offset = 1000;
        const QByteArray content = randomBytes(offset + size + 50, 21);
        const QByteArray body = content.mid(offset, size);
        QVERIFY(writeBytes(dir.filePath("f"), content));
        QString base;
        const int listener = loopbackListener(base, 8192);
        QVERIFY(listener >= 0);
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
        OrvHttpConnections client;
        QNetworkRequest request(QUrl(base + "/r"));
        request.setRawHeader("Content-Type", "binary/octet-stream");

        QList<QByteArray> received;
        int peer = -1;
        qint64 mostQueued = 0;
        for (const bool fromFile : {false, true}) {
            QIODevice* device = fromFile ? openRange(dir.filePath("f"), offset, quint64(size)) : nullptr;
            if (fromFile)
                QVERIFY(device);
            std::unique_ptr<QNetworkReply> reply(
                fromFile ? client.send("PUT", request, device, OrvHttpConnections::AnswerBody::Drop)
                         : client.send("PUT", request, body, OrvHttpConnections::AnswerBody::Drop));
            QSignalSpy progress(reply.get(), &QNetworkReply::uploadProgress);
            QTRY_VERIFY(peer >= 0 || (peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0);
            // Read a little per turn of the loop, as a slow host would.
            QByteArray in;
            QElapsedTimer waited;
            waited.start();
            while (!(bodyOf(in).size() >= size && in.contains("\r\n\r\n")) && waited.elapsed() < 30000) {
                QCoreApplication::processEvents();
                for (OrvHttpLink* socket : client.findChildren<OrvHttpLink*>())
                    mostQueued = fromFile ? std::max(mostQueued, socket->bytesToWrite()) : 0;
                char chunk[16384];
                const ssize_t got = ::recv(peer, chunk, sizeof chunk, MSG_DONTWAIT);
                if (got > 0)
                    in.append(chunk, int(got));
            }
            QCOMPARE(bodyOf(in).size(), size);
            QVERIFY(bodyOf(in) == body);
            received.append(in.left(in.indexOf("\r\n\r\n")));
            QCOMPARE(::send(peer, ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            if (size > 0) {
                QVERIFY(!progress.isEmpty());
                QCOMPARE(progress.constLast().at(0).toLongLong(), qint64(size));
                QCOMPARE(progress.constLast().at(1).toLongLong(), qint64(size));
            }
        }
        QCOMPARE(QString::fromLatin1(received.at(1)), QString::fromLatin1(received.at(0)));
        if (fills)
            QVERIFY(mostQueued > 0);
        ::close(peer);
        ::close(listener);
    }

    // A file shorter than its range by the time it is sent fails the request and closes the kept
    // connection it went on: the host never takes a short body for a whole one.
    void fileShorterThanItsRangeFails_data()
    {
        QTest::addColumn<int>("left");
        QTest::newRow("nothing left") << 0;
        QTest::newRow("part of it left") << 100 * 1024;
    }

    void fileShorterThanItsRangeFails()
    {
        QFETCH(int, left);
        QTemporaryDir dir;
        const QByteArray content = randomBytes(300 * 1024, 5);
        QVERIFY(writeBytes(dir.filePath("f"), content));
        RawHttpResponder responder({{answer("", "one")}, {answer("", "two")}});
        QVERIFY(responder.start());
        OrvHttpConnections client;
        std::unique_ptr<QNetworkReply> first(client.send("GET", QNetworkRequest(QUrl(responder.url("/first"))), nullptr));
        QTRY_VERIFY(first->isFinished());
        QCOMPARE(first->error(), QNetworkReply::NoError);

        QIODevice* range = openRange(dir.filePath("f"), 0, quint64(content.size()));
        QVERIFY(range);
        QVERIFY(QFile::resize(dir.filePath("f"), left));
        std::unique_ptr<QNetworkReply> reply(client.send("PUT", QNetworkRequest(QUrl(responder.url("/short"))), range,
                                                         OrvHttpConnections::AnswerBody::Drop));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::UnknownNetworkError);
        // The next request finds no kept connection and goes on a new one.
        std::unique_ptr<QNetworkReply> next(client.send("GET", QNetworkRequest(QUrl(responder.url("/next"))), nullptr));
        QTRY_VERIFY(next->isFinished());
        QCOMPARE(next->error(), QNetworkReply::NoError);
        QCOMPARE(responder.connections, 2);
        QCOMPARE(responder.targets, (QList<QByteArray>{"/first", "/next"}));
    }

    // Read by Qt's manager (the proxy path), a file that ended before its range ends the request
    // with an error at once, not a body that waits for more bytes until the stall check.
    void fileShorterThanItsRangeFailsThroughQtsManager()
    {
        QTemporaryDir dir;
        const QByteArray content = randomBytes(300 * 1024, 6);
        QVERIFY(writeBytes(dir.filePath("f"), content));
        RawHttpResponder responder({{answer("", "ok")}});
        QVERIFY(responder.start());
        QIODevice* range = openRange(dir.filePath("f"), 0, quint64(content.size()));
        QVERIFY(range);
        QVERIFY(QFile::resize(dir.filePath("f"), 100 * 1024));
        OrvNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(manager.put(QNetworkRequest(QUrl(responder.url("/short"))), range));
        range->setParent(reply.get());
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
        QVERIFY(reply->error() != QNetworkReply::NoError);
        QVERIFY(responder.bodies.isEmpty());
    }

    // A host that resets the connection while a file range is going out: the request fails once,
    // as a closed connection.
    void fileRangeHostResetsMidBody()
    {
        LargeFileForSlowHost host;
        QVERIFY(host.start(17));
        OrvHttpConnections client;
        std::unique_ptr<QNetworkReply> reply(client.send("PUT", QNetworkRequest(QUrl(host.base + "/reset")),
                                                         openRange(host.dir.filePath("f"), 0, quint64(host.content.size())),
                                                         OrvHttpConnections::AnswerBody::Drop));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        int peer = -1;
        QTRY_VERIFY(peer >= 0 || (peer = ::accept4(host.listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0);
        QByteArray in;
        QTRY_VERIFY(receiveInto(peer, in).size() > 100 * 1024);
        const linger now{1, 0};
        ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        ::close(peer);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        ::close(host.listener);
    }

    // A file range aborted or dropped while it goes out, on a kept connection (its first piece
    // leaves within send(), the rest was to follow) or once the slow host's side is full: the
    // connection ends there, an abort is reported once, and nothing more is sent or reported.
    void fileRangeEndedMidBody_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("aborted at once") << false << true;
        QTest::newRow("aborted mid-body") << false << false;
        QTest::newRow("destroyed at once") << true << true;
        QTest::newRow("destroyed mid-body") << true << false;
    }

    void fileRangeEndedMidBody()
    {
        QFETCH(bool, destroy);
        QFETCH(bool, atOnce);
        LargeFileForSlowHost host;
        QVERIFY(host.start(23));
        OrvHttpConnections client;
        std::unique_ptr<QNetworkReply> first(client.send("GET", QNetworkRequest(QUrl(host.base + "/first")), nullptr));
        int peer = -1;
        QTRY_VERIFY(peer >= 0 || (peer = ::accept4(host.listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0);
        QByteArray in;
        QTRY_VERIFY(receiveInto(peer, in).endsWith("\r\n\r\n"));
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
        QCOMPARE(::send(peer, ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
        QTRY_VERIFY(first->isFinished());
        QCOMPARE(first->error(), QNetworkReply::NoError);

        in.clear();
        std::unique_ptr<QNetworkReply> reply(client.send("PUT", QNetworkRequest(QUrl(host.base + "/cut")),
                                                         openRange(host.dir.filePath("f"), 0, quint64(host.content.size())),
                                                         OrvHttpConnections::AnswerBody::Drop));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QSignalSpy progress(reply.get(), &QNetworkReply::uploadProgress);
        if (!atOnce)
            QTRY_VERIFY(receiveInto(peer, in).size() > 256 * 1024);
        if (destroy)
            reply.reset();
        else
            reply->abort();
        const int reported = progress.size();
        // The host sees the connection end, before the whole body.
        QElapsedTimer waited;
        waited.start();
        ssize_t got = 1;
        while (got != 0 && !(got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) && waited.elapsed() < 30000) {
            QCoreApplication::processEvents();
            char block[65536];
            got = ::recv(peer, block, sizeof block, MSG_DONTWAIT);
            if (got > 0)
                in.append(block, int(got));
        }
        QVERIFY(got <= 0 && waited.elapsed() < 30000);
        QVERIFY(bodyOf(in).size() < host.content.size());
        QVERIFY(host.content.startsWith(bodyOf(in)));
        if (!destroy) {
            QCOMPARE(finished.count(), 1);
            QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
            QCOMPARE(progress.size(), reported);
        }
        ::close(peer);
        ::close(host.listener);
    }

    // Over TLS a file range goes through the socket object, encrypted, and arrives whole.
    void fileRangeOverTls()
    {
        QTemporaryDir dir;
        const QByteArray content = randomBytes(700 * 1024, 9);
        QVERIFY(writeBytes(dir.filePath("f"), content));
        SelfSignedTlsServer host;
        QVERIFY(host.isValid());
        host.answerWith("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        QVERIFY(host.start());
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = before;
        trusting.setPeerVerifyMode(QSslSocket::VerifyNone);
        QSslConfiguration::setDefaultConfiguration(trusting);
        OrvHttpConnections client;
        QIODevice* range = openRange(dir.filePath("f"), 3, quint64(content.size()));
        QVERIFY(range);
        std::unique_ptr<QNetworkReply> reply(
            client.send("PUT", QNetworkRequest(QUrl(host.baseUrl() + "/tls")), range, OrvHttpConnections::AnswerBody::Drop));
        QSslConfiguration::setDefaultConfiguration(before);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(host.bodies().size(), 1);
        QVERIFY(host.bodies().first() == content.mid(3));
    }

    // The host may be given as an address of either family or as a name to look up; the head
    // names it as given.
    void hostByAddressOrName_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QByteArray>("hostHeader");
        QTest::newRow("IPv4 address") << QStringLiteral("127.0.0.1") << false << QByteArray("127.0.0.1");
        QTest::newRow("name") << QStringLiteral("localhost") << false << QByteArray("localhost");
        QTest::newRow("IPv6 address") << QStringLiteral("::1") << true << QByteArray("[::1]");
        // Its interface by name, as a user writes it: the host header is not checked here.
        QTest::newRow("IPv6 link-local address") << linkLocalAddress().toString() << true << QByteArray();
    }

    void hostByAddressOrName()
    {
        QFETCH(QString, host);
        QFETCH(bool, ipv6);
        QFETCH(QByteArray, hostHeader);
        RawHttpResponder responder({{answer("", "here")}});
        const bool linkLocal = ipv6 && host.startsWith(QLatin1String("fe80"), Qt::CaseInsensitive);
        if (ipv6 && host.isEmpty())
            QSKIP("No interface with a link-local address here");
        const QHostAddress listen = linkLocal ? QHostAddress(host) : ipv6 ? QHostAddress(QHostAddress::LocalHostIPv6)
                                                                          : QHostAddress(QHostAddress::LocalHost);
        if (!responder.start(listen))
            QSKIP("No address of this family to listen on here");
        QUrl url(responder.url("/h"));
        url.setHost(host);
        OrvHttpConnections client;
        std::unique_ptr<QNetworkReply> reply(client.send("GET", QNetworkRequest(url), nullptr));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("here"));
        QCOMPARE(responder.heads.size(), 1);
        if (!hostHeader.isEmpty())
            QVERIFY2(responder.heads.first().contains("\r\nHost: " + hostHeader + ':' + QByteArray::number(responder.port())),
                     responder.heads.first().constData());
    }

    // The first IPv6 link-local address of an interface that is up, its scope the interface's name.
    static QHostAddress linkLocalAddress()
    {
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface& i : interfaces) {
            if (!(i.flags() & QNetworkInterface::IsUp))
                continue;
            const QList<QNetworkAddressEntry> entries = i.addressEntries();
            for (const QNetworkAddressEntry& entry : entries) {
                QHostAddress address = entry.ip();
                if (address.protocol() == QAbstractSocket::IPv6Protocol && address.isLinkLocal()) {
                    address.setScopeId(i.name());
                    return address;
                }
            }
        }
        return {};
    }

    // A kept connection carries the next request and its answer; once idle again, it is let go
    // as soon as the host closes it or sends on it unasked.
    void idleConnectionDroppedWhenTheHostEndsIt_data()
    {
        QTest::addColumn<bool>("speaks");
        QTest::addRow("closed") << false;
        QTest::addRow("speaks unasked") << true;
    }

    void idleConnectionDroppedWhenTheHostEndsIt()
    {
        QFETCH(bool, speaks);
        QString base;
        const int listener = loopbackListener(base);
        QVERIFY(listener >= 0);
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        OrvHttpConnections client;
        int peer = -1;
        OrvHttpLink* kept = nullptr;
        for (int round = 0; round < 2; ++round) {
            std::unique_ptr<QNetworkReply> reply(client.send("GET", QNetworkRequest(QUrl(base + "/k")), nullptr));
            QTRY_VERIFY(peer >= 0 || (peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0);
            QByteArray head;
            QTRY_VERIFY(receiveInto(peer, head).endsWith("\r\n\r\n"));
            QCOMPARE(::send(peer, ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(reply->readAll(), QByteArray("ok"));
            const QList<OrvHttpLink*> sockets = client.findChildren<OrvHttpLink*>();
            QCOMPARE(sockets.size(), 1);
            // The second request went on the same connection: its answer did not end it.
            QVERIFY(!kept || sockets.first() == kept);
            kept = sockets.first();
        }
        if (speaks)
            QCOMPARE(::send(peer, ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
        else
            ::close(peer);
        QTRY_VERIFY(client.findChildren<OrvHttpLink*>().isEmpty());
        if (speaks)
            ::close(peer);
        ::close(listener);
    }

    // A host that drops all its kept connections at once (restarted, or its idle time ran out):
    // the request that finds its kept connection dead goes again on a new connection, not on the
    // next dead one, and is reported once, after send() returned.
    void keptConnectionsAllDropped_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("hostGone");
        QTest::addColumn<bool>("fromFile");
        for (const bool fromFile : {false, true}) {
            const char* form = fromFile ? ", body from a file" : "";
            QTest::addRow("closed%s", form) << false << false << fromFile;
            QTest::addRow("reset%s", form) << true << false << fromFile;
            QTest::addRow("reset, host gone%s", form) << true << true << fromFile;
        }
    }

    void keptConnectionsAllDropped()
    {
        QFETCH(bool, reset);
        QFETCH(bool, hostGone);
        QFETCH(bool, fromFile);
        QString base;
        int listener = loopbackListener(base);
        QVERIFY(listener >= 0);
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        OrvHttpConnections client;
        constexpr int kept = 3;
        std::vector<std::unique_ptr<QNetworkReply>> first;
        for (int i = 0; i < kept; ++i)
            first.emplace_back(client.send("GET", QNetworkRequest(QUrl(base + "/k")), nullptr));
        std::vector<int> peers;
        // Accepts until the host holds count connections.
        const auto acceptUpTo = [&](size_t count) {
            for (int peer = 0; peers.size() < count && peer >= 0;) {
                peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
                if (peer >= 0)
                    peers.push_back(peer);
            }
            return peers.size() >= count;
        };
        for (size_t i = 0; i < kept; ++i) {
            QTRY_VERIFY(acceptUpTo(i + 1));
            QByteArray head;
            QTRY_VERIFY(receiveInto(peers.back(), head).endsWith("\r\n\r\n"));
            QCOMPARE(::send(peers.back(), ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
        }
        for (const auto& reply : first) {
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(reply->error(), QNetworkReply::NoError);
        }
        const QList<OrvHttpLink*> idle = client.findChildren<OrvHttpLink*>();
        QCOMPARE(idle.size(), kept);

        for (const int peer : peers) {
            if (reset) {
                const linger now{1, 0};
                ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &now, sizeof now);
            }
            ::close(peer);
        }
        if (hostGone) {
            ::close(listener);
            listener = -1;
        }
        // Known to this end's system before the next request; this thread's loop has not seen it.
        for (OrvHttpLink* link : idle) {
            pollfd dropped{link->plainDescriptor(), POLLRDHUP, 0};
            QCOMPARE(::poll(&dropped, 1, 10000), 1);
        }

        const QByteArray body = randomBytes(1000, 11);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("body"), body));
        QIODevice* range = fromFile ? openRange(dir.filePath("body"), 0, quint64(body.size())) : nullptr;
        const QNetworkRequest after(QUrl(base + "/after"));
        std::unique_ptr<QNetworkReply> reply(fromFile ? client.send("PUT", after, range, OrvHttpConnections::AnswerBody::Drop)
                                                      : client.send("PUT", after, body, OrvHttpConnections::AnswerBody::Drop));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!hostGone) {
            QTRY_VERIFY(acceptUpTo(kept + 1));
            QByteArray received;
            QTRY_VERIFY(receiveInto(peers.back(), received).endsWith(body));
            QVERIFY(received.startsWith("PUT /after HTTP/1.1\r\n"));
            QVERIFY(bodyOf(received) == body); // again from its start
            QCOMPARE(::send(peers.back(), ok.constData(), size_t(ok.size()), 0), ssize_t(ok.size()));
            ::close(peers.back());
        }
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(reply->error(), hostGone ? QNetworkReply::ConnectionRefusedError : QNetworkReply::NoError);
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        if (listener >= 0)
            ::close(listener);
    }

    // The host sees the same head from the layer's own connections as from Qt's manager.
    // A reply released within its finished() is deleted as the connection's call that ended it
    // returns, before anything posted meanwhile runs; a request started from that slot still
    // goes out and is answered, and one released outside such a call goes later, as with
    // deleteLater(). Whether the answer ended with its length, with the close or in a failure.
    void releasedReplyGoesWithoutATurnOfTheLoop_data()
    {
        QTest::addColumn<QList<RawAnswer>>("answers");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QByteArray>("first");
        QTest::newRow("length") << QList<RawAnswer>{{answer("", "one")}, {answer("", "two")}} << false << QByteArray("one");
        QTest::newRow("until close") << QList<RawAnswer>{{"HTTP/1.0 200 OK\r\n\r\nuntil close", true}, {answer("", "two")}}
                                     << false << QByteArray("until close");
        QTest::newRow("refused") << QList<RawAnswer>{{answer("", "two")}} << true << QByteArray();
    }

    void releasedReplyGoesWithoutATurnOfTheLoop()
    {
        QFETCH(QList<RawAnswer>, answers);
        QFETCH(bool, refused);
        QFETCH(QByteArray, first);
        RawHttpResponder responder(answers);
        QVERIFY(responder.start());
        QString firstBase = responder.url("");
        if (refused) {
            const int closed = loopbackListener(firstBase);
            QVERIFY(closed >= 0);
            ::close(closed);
        }
        OrvHttpConnections client;
        QPointer<QNetworkReply> one = client.send("POST", QNetworkRequest(QUrl(firstBase + "/one")), QByteArray("a"));
        QPointer<QNetworkReply> two;
        QByteArray oneBody;
        bool oneFailed = false;
        bool queuedRan = false;
        bool deletedFirst = false;
        connect(one.data(), &QObject::destroyed, this, [&] { deletedFirst = !queuedRan; });
        connect(one.data(), &QNetworkReply::finished, this, [&] {
            oneFailed = one->error() != QNetworkReply::NoError;
            oneBody = one->readAll();
            QMetaObject::invokeMethod(this, [&] { queuedRan = true; }, Qt::QueuedConnection);
            two = client.send("POST", QNetworkRequest(QUrl(responder.url("/two"))), QByteArray("b"));
            client.release(one);
        });
        QTRY_VERIFY_WITH_TIMEOUT(one.isNull(), 30000);
        QVERIFY(deletedFirst);
        QCOMPARE(oneFailed, refused);
        QCOMPARE(oneBody, first);
        QVERIFY(two);
        QTRY_VERIFY_WITH_TIMEOUT(two->isFinished(), 30000);
        QCOMPARE(two->error(), QNetworkReply::NoError);
        QCOMPARE(two->readAll(), QByteArray("two"));
        client.release(two);
        QVERIFY(two);
        QTRY_VERIFY_WITH_TIMEOUT(two.isNull(), 30000);
    }

    // A reply released within a call that starts no request waits: it goes at the end of the
    // next call that starts one, before anything posted meanwhile runs, or, should none come, on
    // the layer's timer; never later than that.
    void releasedReplyWaitsForTheNextRequest()
    {
        RawHttpResponder responder({{answer("", "a")}, {answer("", "b")}, {answer("", "c")}});
        QVERIFY(responder.start());
        OrvHttpConnections client;
        QPointer<QNetworkReply> a = client.send("POST", QNetworkRequest(QUrl(responder.url("/a"))), QByteArray("a"));
        QPointer<QNetworkReply> b;
        QPointer<QNetworkReply> c;
        int heldAfterA = -1; // 1: a still there once its call returned
        int goneAfterB = -1; // 1: a and b gone once b's call, which started c, returned
        int cError = -1;
        QByteArray cBody;
        connect(a.data(), &QNetworkReply::finished, this, [&] {
            QCOMPARE(a->readAll(), QByteArray("a"));
            client.release(a);
            QMetaObject::invokeMethod(this, [&] { heldAfterA = a.isNull() ? 0 : 1; }, Qt::QueuedConnection);
        });
        QTRY_VERIFY_WITH_TIMEOUT(heldAfterA >= 0, 30000);
        QCOMPARE(heldAfterA, 1);

        b = client.send("POST", QNetworkRequest(QUrl(responder.url("/b"))), QByteArray("b"));
        connect(b.data(), &QNetworkReply::finished, this, [&] {
            QCOMPARE(b->readAll(), QByteArray("b"));
            c = client.send("POST", QNetworkRequest(QUrl(responder.url("/c"))), QByteArray("c"));
            connect(c.data(), &QNetworkReply::finished, this, [&] {
                cError = int(c->error());
                cBody = c->readAll();
                client.release(c);
            });
            client.release(b);
            QMetaObject::invokeMethod(this, [&] { goneAfterB = a.isNull() && b.isNull() ? 1 : 0; }, Qt::QueuedConnection);
        });
        QTRY_VERIFY_WITH_TIMEOUT(goneAfterB >= 0, 30000);
        QCOMPARE(goneAfterB, 1);
        // Released in a call that started nothing: the timer takes it.
        QTRY_VERIFY_WITH_TIMEOUT(c.isNull(), 30000);
        QCOMPARE(cError, int(QNetworkReply::NoError));
        QCOMPARE(cBody, QByteArray("c"));
        QCOMPARE(responder.targets, QList<QByteArray>({"/a", "/b", "/c"}));
    }

    // What a request takes of its address's origin: worked out once per origin and kept, so an
    // address of another origin right after must get its own.
    void originOfEachAddress()
    {
        struct Case
        {
            const char* url;
            const char* key;
            const char* hostLine;
            bool sendable;
        };
        const Case cases[] = {
            {"http://127.0.0.1:8080/a?x=1", "http://127.0.0.1:8080", "Host: 127.0.0.1:8080\r\n", true},
            {"http://127.0.0.1:8080/b", "http://127.0.0.1:8080", "Host: 127.0.0.1:8080\r\n", true},
            {"http://127.0.0.1:8081/a", "http://127.0.0.1:8081", "Host: 127.0.0.1:8081\r\n", true},
            {"http://Storage.Example/a", "http://storage.example:80", "Host: storage.example\r\n", true},
            {"http://storage.example:80/a", "http://storage.example:80", "Host: storage.example\r\n", true},
            {"https://storage.example/a", "https://storage.example:443", "Host: storage.example\r\n",
             QSslSocket::supportsSsl()},
            {"https://storage.example:80/a", "https://storage.example:80", "Host: storage.example:80\r\n",
             QSslSocket::supportsSsl()},
            {"http://[::1]:9000/a", "http://::1:9000", "Host: [::1]:9000\r\n", true},
            {"http://user:secret@127.0.0.1:8080/a", "http://127.0.0.1:8080", "Host: 127.0.0.1:8080\r\n", true},
            {"ftp://127.0.0.1:8080/a", "ftp://127.0.0.1:8080", "Host: 127.0.0.1:8080\r\n", false},
            {"http://127.0.0.1:8080/c", "http://127.0.0.1:8080", "Host: 127.0.0.1:8080\r\n", true},
        };
        for (const Case& c : cases) {
            const QUrl url(QString::fromLatin1(c.url));
            const OrvHttpConnections::Origin& origin = OrvHttpConnections::originOf(url);
            QCOMPARE(origin.key, QString::fromLatin1(c.key));
            QCOMPARE(origin.hostLine, QByteArray(c.hostLine));
            QCOMPARE(OrvHttpConnections::canSend(url), c.sendable);
        }
        QVERIFY(!OrvHttpConnections::canSend(QUrl(QStringLiteral("http:///nohost"))));

        // One address object looked up, changed in place and looked up again, and its copy.
        QUrl url(QStringLiteral("http://127.0.0.1:8080/a"));
        QCOMPARE(OrvHttpConnections::originOf(url).key, QStringLiteral("http://127.0.0.1:8080"));
        const QUrl copy = url;
        url.setPort(8082);
        QCOMPARE(OrvHttpConnections::originOf(url).key, QStringLiteral("http://127.0.0.1:8082"));
        QCOMPARE(OrvHttpConnections::originOf(copy).key, QStringLiteral("http://127.0.0.1:8080"));
        url.setHost(QStringLiteral("Other.Example"));
        QCOMPARE(OrvHttpConnections::originOf(url).hostLine, QByteArray("Host: other.example:8082\r\n"));
        url.setScheme(QStringLiteral("ftp"));
        QVERIFY(!OrvHttpConnections::canSend(url));
    }

    // Requests one after the other to hosts of two origins, one of them by two names: each goes
    // to its own host with its own Host line, over that origin's kept connection.
    void requestsAlternatingBetweenOrigins()
    {
        RawHttpResponder first;
        RawHttpResponder second;
        QVERIFY(first.start());
        QVERIFY(second.start());
        const QString byName = QStringLiteral("http://localhost:%1/n").arg(first.port());
        const QStringList urls = {first.url("/a"), second.url("/b"), byName, first.url("/c"), second.url("/d")};
        OrvHttpConnections client;
        for (const QString& url : urls) {
            std::unique_ptr<QNetworkReply> reply(client.send("PUT", QNetworkRequest{QUrl(url)}, QByteArray("x")));
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
            QCOMPARE(reply->error(), QNetworkReply::NoError);
        }
        const auto port = [](const RawHttpResponder& r) { return QByteArray::number(r.port()); };
        const QList<QByteArray> expectedFirst = {"PUT /a HTTP/1.1\r\nHost: 127.0.0.1:" + port(first),
                                                 "PUT /n HTTP/1.1\r\nHost: localhost:" + port(first),
                                                 "PUT /c HTTP/1.1\r\nHost: 127.0.0.1:" + port(first)};
        const QList<QByteArray> expectedSecond = {"PUT /b HTTP/1.1\r\nHost: 127.0.0.1:" + port(second),
                                                  "PUT /d HTTP/1.1\r\nHost: 127.0.0.1:" + port(second)};
        QCOMPARE(first.heads.size(), expectedFirst.size());
        QCOMPARE(second.heads.size(), expectedSecond.size());
        for (int i = 0; i < expectedFirst.size(); ++i)
            QVERIFY2(first.heads.at(i).startsWith(expectedFirst.at(i) + "\r\n"), first.heads.at(i).constData());
        for (int i = 0; i < expectedSecond.size(); ++i)
            QVERIFY2(second.heads.at(i).startsWith(expectedSecond.at(i) + "\r\n"), second.heads.at(i).constData());
        // By name a connection of its own; by address the kept one.
        QCOMPARE(first.connections, 2);
        QCOMPARE(second.connections, 1);
    }

    // Each request carries its own headers, also when the one before had the same names: a value
    // of another type that QVariant calls equal, a changed value, one more and one fewer header.
    void eachRequestWithItsOwnHeaders()
    {
        struct Step
        {
            QMap<QString, QVariant> headers;
            QMap<QByteArray, QByteArray> expected; // names in lower case
        };
        const QString id = QStringLiteral("Accessid");
        const QString number = QStringLiteral("X-Number");
        const QString session = QStringLiteral("Session");
        const QList<Step> steps = {
            {{{id, QStringLiteral("a")}, {number, QStringLiteral("1.0")}}, {{"accessid", "a"}, {"x-number", "1.0"}}},
            {{{id, QStringLiteral("a")}, {number, 1.0}}, {{"accessid", "a"}, {"x-number", "1"}}},
            {{{id, QStringLiteral("a")}, {number, 1.0}}, {{"accessid", "a"}, {"x-number", "1"}}},
            {{{id, QStringLiteral("b")}, {number, 1.0}}, {{"accessid", "b"}, {"x-number", "1"}}},
            {{{id, QStringLiteral("b")}, {number, 1.0}, {session, QStringLiteral("s")}},
             {{"accessid", "b"}, {"x-number", "1"}, {"session", "s"}}},
            {{{id, QStringLiteral("b")}}, {{"accessid", "b"}}},
        };
        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        std::vector<std::unique_ptr<IOrvHttpRequest>> requests;
        for (const Step& step : steps) {
            requests.push_back(makeRequest(m_server->baseUrl() + QStringLiteral("/h"), HttpRequestType::Get));
            for (auto it = step.headers.cbegin(); it != step.headers.cend(); ++it)
                requests.back()->setHeader(it.key(), it.value());
            const int before = finished.size();
            http.send(requests.back().get());
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), before + 1, 30000);
        }
        const QList<RecordedRequest> received = m_server->requests();
        QCOMPARE(received.size(), steps.size());
        for (int i = 0; i < steps.size(); ++i) {
            for (const QByteArray& name : {QByteArray("accessid"), QByteArray("x-number"), QByteArray("session")})
                QCOMPARE(received.at(i).headers.value(name), steps.at(i).expected.value(name));
        }
    }

    void sameHeadAsQtsManager_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("path");
        const QByteArray op = "/v1/op?x=%C3%A9";
        QTest::newRow("POST") << int(HttpRequestType::Post) << true << QByteArray("{\"a\":1}") << op;
        QTest::newRow("POST without a content type") << int(HttpRequestType::Post) << false << QByteArray("a=1") << op;
        QTest::newRow("POST without a body") << int(HttpRequestType::Post) << true << QByteArray() << op;
        QTest::newRow("GET") << int(HttpRequestType::Get) << false << QByteArray() << op;
        QTest::newRow("PUT") << int(HttpRequestType::Put) << true << QByteArray("{\"a\":1}") << op;
        QTest::newRow("GET of an address without a path") << int(HttpRequestType::Get) << false << QByteArray()
                                                           << QByteArray("?q=1");
        QTest::newRow("GET of an address with neither path nor query")
            << int(HttpRequestType::Get) << false << QByteArray() << QByteArray();
        QTest::newRow("PUT to a path of escapes and characters beyond ASCII")
            << int(HttpRequestType::Put) << true << QByteArray(123457, 'b')
            << QByteArray("/p%20q/\xc3\xa9t\xc3\xa9/r?part=1&u=\xe2\x82\xac&v=a%2Fb");
    }

    void sameHeadAsQtsManager()
    {
        QFETCH(int, type);
        QFETCH(bool, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, path);
        RawHttpResponder responder;
        QVERIFY(responder.start());
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(responder.port()) + QString::fromUtf8(path);
        auto request = makeRequest(url, quint8(type));
        request->setHeader(QStringLiteral("Accessid"), QStringLiteral("id"));
        request->setHeader(QStringLiteral("User-Agent"), QStringLiteral("agent/1"));
        if (contentType)
            request->setHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        request->setBody(body);

        OrvHttpQt http;
        QSignalSpy finished(&http, &IOrvHttp::requestFinished);
        http.send(request.get());
        QVERIFY(finished.wait(30000));
        QCOMPARE(int(request->getError()), 0);

        OrvNetworkAccessManager manager;
        QNetworkRequest qtRequest{QUrl(url)};
        for (auto it = request->getHeaders().constBegin(); it != request->getHeaders().constEnd(); ++it)
            qtRequest.setRawHeader(it.key().toUtf8(), it.value().toByteArray());
        if (type == HttpRequestType::Post && !contentType)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^content-type missing")));
        std::unique_ptr<QNetworkReply> reply(type == HttpRequestType::Get   ? manager.get(qtRequest)
                                             : type == HttpRequestType::Put ? manager.put(qtRequest, request->getBody())
                                                                            : manager.post(qtRequest, request->getBody()));
        QSignalSpy qtFinished(reply.get(), &QNetworkReply::finished);
        QVERIFY(qtFinished.wait(30000));
        QCOMPARE(responder.heads.size(), 2);
        QCOMPARE(QString::fromLatin1(responder.heads.at(0)), QString::fromLatin1(responder.heads.at(1)));
        QCOMPARE(responder.bodies.at(0), responder.bodies.at(1));
    }

    // Answers one after the other as a caller sees them from our connections and from Qt's
    // manager: status, reason, headers (names, order, values, merged, parsed), error and body.
    // Next to each other, answers whose names, values and reasons have the same lengths but
    // other bytes, or other case.
    void sameAnswersAsQtsManager_data()
    {
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::newRow("values of the same length")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: Keep-Alive\r\n"
                                 "Content-Length: 3\r\n\r\none",
                                 "HTTP/1.1 200 OK\r\nContent-Type: text/plaim\r\nConnection: keep-alive\r\n"
                                 "Content-Length: 4\r\n\r\nfour",
                                 "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\none"};
        QTest::newRow("names in other case and of the same length")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nX-Part-Ab: 1\r\nContent-Length: 1\r\n\r\na",
                                 "HTTP/1.1 200 OK\r\nx-part-ab: 2\r\nX-Part-Ac: 3\r\ncontent-length: 1\r\n\r\nb",
                                 "HTTP/1.1 200 OK\r\nX-PART-AB: 4\r\nContent-Length: 1\r\n\r\nc"};
        QTest::newRow("reasons of the same length and an empty one")
            << QList<QByteArray>{"HTTP/1.1 201 Made\r\nContent-Length: 0\r\n\r\n",
                                 "HTTP/1.1 201 Done\r\nContent-Length: 0\r\n\r\n",
                                 "HTTP/1.1 404 \r\nContent-Length: 0\r\n\r\n",
                                 "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno"};
        QTest::newRow("cookies given twice") << QList<QByteArray>{
            "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nX-A: 1\r\nset-cookie: b=2; Expires=Wed, 21 Oct 2026 07:28:00 GMT\r\n"
            "Content-Length: 0\r\n\r\n"};
        QTest::newRow("location given twice")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nLocation: /a\r\nLocation: /b\r\nContent-Length: 0\r\n\r\n"};
        QTest::newRow("header given twice with others between")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nX-List: one\r\nX-B: b\r\nX-Empty:\r\nx-list: two\r\nX-Empty: e\r\n"
                                 "Content-Length: 0\r\n\r\n"};
        QTest::newRow("header given twice, empty values, white space")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nETag: \"a\"\r\nX-Empty:\r\nX-List: one\r\nX-List:  two \r\n"
                                 "Content-Length: 1\r\n\r\nx",
                                 "HTTP/1.1 200 OK\r\nETag: \"b\"\r\nX-Empty: \r\nX-List: three\r\n"
                                 "Content-Length: 1\r\n\r\ny"};
    }

    void sameAnswersAsQtsManager()
    {
        QFETCH(QList<QByteArray>, answers);
        QList<RawAnswer> script;
        for (const QByteArray& answer : answers)
            script << RawAnswer{answer} << RawAnswer{answer};
        RawHttpResponder responder(script);
        QVERIFY(responder.start());
        OrvHttpConnections ours;
        OrvNetworkAccessManager manager;
        const QNetworkRequest request{QUrl(responder.url("/a"))};
        const auto seen = [](QNetworkReply* reply) {
            QStringList lines;
            lines << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString()
                  << reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()
                  << QString::number(reply->error())
                  << reply->header(QNetworkRequest::ContentTypeHeader).toString()
                  << reply->header(QNetworkRequest::ContentLengthHeader).toString();
            for (const QNetworkReply::RawHeaderPair& pair : reply->rawHeaderPairs())
                lines << QString::fromLatin1(pair.first + "=[" + pair.second + "]");
            lines << QString::fromLatin1(reply->readAll());
            return lines;
        };
        for (int i = 0; i < answers.size(); ++i) {
            std::unique_ptr<QNetworkReply> direct(ours.send("GET", request, nullptr));
            QSignalSpy directFinished(direct.get(), &QNetworkReply::finished);
            QVERIFY(directFinished.wait(30000));
            std::unique_ptr<QNetworkReply> qt(manager.get(request));
            QSignalSpy qtFinished(qt.get(), &QNetworkReply::finished);
            QVERIFY(qtFinished.wait(30000));
            QCOMPARE(seen(direct.get()), seen(qt.get()));
        }
    }

    // A kept body handed over whole only when it is all there and nothing of it was read; then as
    // read() would give it, and nothing is left to read.
    void keptBodyTakenWhole()
    {
        RawHttpResponder responder({{answer("", "abcdef")}, {answer("", "abcdef")}, {answer("", "")}});
        QVERIFY(responder.start());
        OrvHttpConnections client;
        const QNetworkRequest request{QUrl(responder.url("/k"))};
        const auto finish = [&] {
            auto* reply = qobject_cast<OrvHttpDirectReply*>(client.send("GET", request, nullptr));
            QByteArray body;
            if (reply && !reply->takeKeptBody(body)) {
                QSignalSpy finished(reply, &QNetworkReply::finished);
                if (!finished.wait(30000))
                    reply->abort();
            }
            return std::unique_ptr<OrvHttpDirectReply>(reply);
        };

        std::unique_ptr<OrvHttpDirectReply> read = finish();
        QVERIFY(read && read->isFinished());
        QCOMPARE(read->read(2), QByteArray("ab"));
        QByteArray body;
        QVERIFY(!read->takeKeptBody(body));
        QCOMPARE(read->readAll(), QByteArray("cdef"));

        std::unique_ptr<OrvHttpDirectReply> taken = finish();
        QVERIFY(taken && taken->isFinished());
        QVERIFY(taken->takeKeptBody(body));
        QCOMPARE(body, QByteArray("abcdef"));
        QCOMPARE(taken->bytesAvailable(), 0);
        QVERIFY(taken->readAll().isEmpty());
        QVERIFY(!taken->takeKeptBody(body));

        std::unique_ptr<OrvHttpDirectReply> empty = finish();
        QVERIFY(empty && empty->isFinished());
        QVERIFY(empty->takeKeptBody(body));
        QVERIFY(body.isNull());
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

    // A SIGPIPE raised while the guard holds it back is taken, whatever the write returned (a
    // sendfile can raise it and still report the bytes it sent first); one that was pending
    // before stays for its owner; the thread's mask is as it was.
    void sigpipeGuard_data()
    {
        QTest::addColumn<bool>("blockedBefore");
        QTest::addColumn<bool>("pendingBefore");
        QTest::newRow("open mask") << false << false;
        QTest::newRow("blocked by the caller") << true << false;
        QTest::newRow("pending before") << true << true;
    }

    void sigpipeGuard()
    {
        QFETCH(bool, blockedBefore);
        QFETCH(bool, pendingBefore);
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t original;
        pthread_sigmask(blockedBefore ? SIG_BLOCK : SIG_UNBLOCK, &pipe, &original);
        if (pendingBefore)
            QCOMPARE(pthread_kill(pthread_self(), SIGPIPE), 0);
        {
            const OrvSigpipeGuard quiet;
            QCOMPARE(pthread_kill(pthread_self(), SIGPIPE), 0);
        }
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        QCOMPARE(sigismember(&mask, SIGPIPE) == 1, blockedBefore);
        sigset_t pending;
        sigpending(&pending);
        QCOMPARE(sigismember(&pending, SIGPIPE) == 1, pendingBefore);
        const timespec none{0, 0};
        if (pendingBefore)
            QCOMPARE(sigtimedwait(&pipe, nullptr, &none), SIGPIPE);
        pthread_sigmask(SIG_SETMASK, &original, nullptr);
    }

private:
    std::unique_ptr<ScriptedHttpServer> m_server;
};

QTEST_GUILESS_MAIN(TestHttpTransport)
#include "tst_httptransport.moc"
