// The double's connections as a client sees them on the wire: kept connections, requests sent
// back to back, bodies that come late, interim answers, and every route by method and path.

#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "doubleupload.h"

using namespace double_test;

namespace {

// Bounds each single wait for bytes, 20 seconds, not a whole answer: one that trickles in starts
// the wait anew with each piece it brings.
constexpr int kWaitMs = 20000;

// A raw client connection: what is sent goes as written, answers are read as they come.
class RawConnection
{
public:
    // Connects at once and blocks until that is settled. A failure shows only in ok(), so a test
    // checks that before it sends anything.
    explicit RawConnection(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Without this the kernel could hold back a small piece until the one before it is
        // acknowledged and join it to the next, and the tests that cut a request in pieces would
        // hardly send pieces at all.
        const int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(quint16(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) {
            ::close(m_fd);
            // Marks the descriptor as gone, so that the destructor doesn't close the same number a
            // second time, when it may belong to another socket.
            m_fd = -1;
        }
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }

    // True means the kernel took every byte, not that the server has read them; a refusal by the
    // server shows only in answer(). Empty data counts as sent.
    bool send(const QByteArray& data)
    {
        qint64 sent = 0;
        while (sent < data.size()) {
            // The kernel may take less than it is offered, so the loop goes on from what was
            // taken. MSG_NOSIGNAL turns a write to a closed connection into an error return;
            // without it SIGPIPE would end the whole test process.
            const ssize_t n = ::send(m_fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    // One answer: its status line and headers, and a body of its Content-Length (none after a
    // HEAD). Status -1 when the connection ended or nothing came in time.
    struct Answer
    {
        int status = -1;
        QByteArray head;
        QByteArray body;
    };
    // Takes exactly one answer off the front of m_in and leaves what came behind it for the next
    // call, so answers to requests sent together are read one by one, in the order they arrive.
    // After a HEAD the caller must say so, as the length given there has no body to go with it.
    Answer answer(bool afterHead = false)
    {
        Answer a;
        int end = -1;
        // Looks at what is already buffered before it waits: an answer that came in the same read
        // as the last one would otherwise cost a full wait for bytes that aren't coming.
        while ((end = m_in.indexOf("\r\n\r\n")) < 0) {
            if (!more())
                return a;
        }
        a.head = m_in.left(end);
        // The blank line is dropped with the head, so head ends without a line break. Text
        // compared with it whole must end the same way.
        m_in.remove(0, end + 4);
        // Splitting at the line feed leaves a carriage return at the end of each line but the
        // last. The length is trimmed for that reason, and the status code is clear of it as the
        // second word: "HTTP/1.1 200 OK" gives "200".
        const QList<QByteArray> lines = a.head.split('\n');
        const QList<QByteArray> status = lines.first().split(' ');
        if (status.size() < 2)
            return a;
        // Stays 0 when no length is given, so an interim answer such as 100 is complete with its
        // head, and the final answer behind it stays in m_in.
        int length = 0;
        for (const QByteArray& line : lines) {
            // Header names have no fixed case, hence the lowered copy; 15 is the length of
            // "content-length:", so "Content-Length: 42" leaves " 42", which is trimmed and read
            // as 42.
            if (!afterHead && line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        }
        while (m_in.size() < length) {
            if (!more())
                return a;
        }
        a.body = m_in.left(length);
        m_in.remove(0, length);
        // Set last on purpose: when the body is cut off, the early return above gives the head but
        // still status -1, so a check of the status alone catches it.
        a.status = status.at(1).toInt();
        return a;
    }

    // True when the server closed the connection (after what was read).
    bool closedByServer()
    {
        // Reads on until nothing more comes. If the server keeps the connection open, this lasts
        // the full wait and m_ended stays false, which is how a silent connection is told from a
        // closed one.
        while (more()) {
        }
        return m_ended;
    }

private:
    // One wait and one read, added to m_in. False means either that time ran out or that the
    // connection is over; only the second sets m_ended.
    bool more()
    {
        pollfd ready{m_fd, POLLIN, 0};
        if (::poll(&ready, 1, kWaitMs) <= 0)
            return false;
        char buffer[65536];
        const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
        // Zero is the peer's orderly end and a negative value an error such as a reset; both count
        // as the connection having ended.
        if (n <= 0) {
            m_ended = true;
            return false;
        }
        m_in.append(buffer, int(n));
        return true;
    }

    int m_fd = -1;
    // Bytes received but not yet handed out by answer(); it can hold the start of a later answer,
    // or several whole ones.
    QByteArray m_in;
    bool m_ended = false;
};

// Puts a request together as raw text. Each header line in extra must bring its own CRLF, because
// the blank line that ends the head is added straight after them.
QByteArray request(const QByteArray& method, const QByteArray& path, const QByteArray& body = QByteArray(),
                   const QByteArray& extra = QByteArray())
{
    QByteArray r = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra;
    // A POST or PUT states its length even when it is 0, while a GET, HEAD or DELETE without a
    // body has no such line. For "x=1" the line reads "Content-Length: 3".
    if (!body.isEmpty() || method == "POST" || method == "PUT")
        r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return r + "\r\n" + body;
}

} // namespace

// Most tests share m_double, started once before them and required to stop with exit code 0 after
// them. The tests that restart a double, stop it early or compare stored files make their own, so
// that they don't disturb the shared one.
class TestDoubleHttpConnections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_double.start()); }
    void cleanupTestCase() { QCOMPARE(m_double.stop(), 0); }

    void routesOnOneKeptConnection_data();
    void routesOnOneKeptConnection();
    void requestsSentBackToBack();
    void headAndBodyInPieces();
    void interimAnswerBeforeTheBody();
    void chunkedBody();
    void connectionCloseIsHonoured();
    void storageRoutes();
    void storedPartInEveryShape();
    void stoppedAsSoonAsItListens();
    void storedPartAnswerOnTheWire();

private:
    DoubleInstance m_double;
};

// The rows run in this order over a single connection, so each also checks that the row before it
// left the connection in step. A row with an empty inBody checks the status and the headers only.
void TestDoubleHttpConnections::routesOnOneKeptConnection_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("inBody");

    QTest::newRow("state") << QByteArray("GET") << QByteArray("/_double/state") << 200 << QByteArray("\"parts\"");
    QTest::newRow("page") << QByteArray("GET") << QByteArray("/pages/terms") << 200 << QByteArray("<title>terms</title>");
    QTest::newRow("home page") << QByteArray("GET") << QByteArray("/pages/") << 200 << QByteArray("<title>home</title>");
    QTest::newRow("collect by GET") << QByteArray("GET") << QByteArray("/collect") << 200 << QByteArray();
    QTest::newRow("collect by POST") << QByteArray("POST") << QByteArray("/collect") << 200 << QByteArray();
    QTest::newRow("REST without its headers") << QByteArray("POST") << QByteArray("/v1/user/login") << 400
                                              << QByteArray("Accessid");
    // The same path as the row above, with another method: the route depends on both, so this is
    // an unknown route (404) and not a bad request (400).
    QTest::newRow("REST by GET") << QByteArray("GET") << QByteArray("/v1/user/login") << 404 << QByteArray();
    QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/nothing/here") << 404 << QByteArray();
    QTest::newRow("unknown POST") << QByteArray("POST") << QByteArray("/nothing") << 404 << QByteArray();
    QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/v1/user/login") << 404 << QByteArray();
    // The storage routes answer on storagePort() only; storageRoutes() checks the opposite case,
    // the state page asked of the storage port.
    QTest::newRow("storage is not here") << QByteArray("GET") << QByteArray("/storage/00ff") << 404 << QByteArray();
    QTest::newRow("confirm unknown") << QByteArray("GET") << QByteArray("/_double/confirm?email=nobody%40x") << 404
                                     << QByteArray("no account");
    // Repeats the first request after all the refusals, to show that the connection still serves a
    // good answer.
    QTest::newRow("after them all") << QByteArray("GET") << QByteArray("/_double/state") << 200 << QByteArray("{");
}

// Each answer is whole and framed by its length, so the next request on the connection is
// answered too.
void TestDoubleHttpConnections::routesOnOneKeptConnection()
{
    // Static because Qt Test calls this function once for each row: the first row connects and the
    // later ones reuse the connection. It isn't closed on this side before the process ends, so
    // cleanupTestCase() stops the double while the client still holds it.
    static RawConnection connection(m_double.port());
    QVERIFY(connection.ok());
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, inBody);
    QVERIFY(connection.send(request(method, path)));
    const RawConnection::Answer a = connection.answer();
    QCOMPARE(a.status, status);
    QVERIFY2(a.body.contains(inBody), a.body.constData());
    QVERIFY(a.head.toLower().contains("keep-alive"));
}

void TestDoubleHttpConnections::requestsSentBackToBack()
{
    RawConnection connection(m_double.port());
    QVERIFY(connection.ok());
    // All four go out in one send, before any answer is read. The POST's body must be consumed to
    // its exact length: with "x=1" left over, the next request would begin "x=1GET /pages/two".
    QVERIFY(connection.send(request("GET", "/pages/one") + request("POST", "/collect", "x=1") + request("GET", "/pages/two")
                            + request("GET", "/nothing")));
    // Answers carry nothing that names their request, so only their order ties them together; the
    // two page titles and the final 404 would show a swap.
    const RawConnection::Answer one = connection.answer();
    const RawConnection::Answer collect = connection.answer();
    const RawConnection::Answer two = connection.answer();
    const RawConnection::Answer none = connection.answer();
    QCOMPARE(one.status, 200);
    QVERIFY(one.body.contains("<title>one</title>"));
    QCOMPARE(collect.status, 200);
    QCOMPARE(two.status, 200);
    QVERIFY(two.body.contains("<title>two</title>"));
    QCOMPARE(none.status, 404);
}

// A head cut anywhere and a body sent apart from it are read whole.
void TestDoubleHttpConnections::headAndBodyInPieces()
{
    // Accessid is left out, so the login route itself refuses the request and names that header.
    // Such an answer shows that the pieces were joined and reached the route.
    const QByteArray whole = request("POST", "/v1/user/login", "email=a%40b&password=x",
                                     "User-Agent: t\r\nContent-Type: application/x-www-form-urlencoded\r\n");
    const QByteArray before = m_double.get(QStringLiteral("/_double/state")).body;
    // The cuts fall after the first letter, just before "HTTP/1.1" (5 bytes of "POST ", 14 of path
    // and a space make 20), between the two line breaks that end the head, exactly between head
    // and body, and before the last byte of the body.
    for (int cut : {1, 20, int(whole.indexOf("\r\n\r\n")) + 2, int(whole.indexOf("\r\n\r\n")) + 4, int(whole.size()) - 1}) {
        // A new connection for each cut, so that no bytes left from one can complete or spoil the
        // next.
        RawConnection connection(m_double.port());
        QVERIFY(connection.ok());
        QVERIFY(connection.send(whole.left(cut)));
        QVERIFY(connection.send(whole.mid(cut)));
        const RawConnection::Answer a = connection.answer();
        QCOMPARE(a.status, 400);
        QVERIFY2(a.body.contains("Accessid"), a.body.constData());
    }
    QVERIFY(!before.isEmpty());
}

// A client that waits for "100 Continue" before its body gets it, then the answer.
void TestDoubleHttpConnections::interimAnswerBeforeTheBody()
{
    RawConnection connection(m_double.port());
    QVERIFY(connection.ok());
    const QByteArray body = "v=1&e=pageview";
    // Only the head is sent, with the length of a body still to come, 14 bytes. The body must not
    // go out before the interim answer is read, or the test would no longer show that the server
    // sends it unasked for more.
    QVERIFY(connection.send("POST /collect HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\n\r\n"));
    const RawConnection::Answer interim = connection.answer();
    QCOMPARE(interim.status, 100);
    QVERIFY(connection.send(body));
    QCOMPARE(connection.answer().status, 200);
}

// The library decodes a chunked body itself; the REST route still gets all of it.
void TestDoubleHttpConnections::chunkedBody()
{
    const QByteArray form = "email=a%40b.c&password=x";
    const QByteArray head = "POST /v1/user/login HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
                            "Accessid: " + kDevice.toUtf8() + "\r\nUser-Agent: t\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\n\r\n";
    // The form is 24 bytes, sent as chunks of 5 and 19. Chunk sizes are written in hexadecimal, so
    // the second is announced as "13"; the chunk of size 0 ends the body.
    const QByteArray chunks = QByteArray::number(5, 16) + "\r\n" + form.left(5) + "\r\n" + QByteArray::number(form.size() - 5, 16)
        + "\r\n" + form.mid(5) + "\r\n0\r\n\r\n";
    RawConnection connection(m_double.port());
    QVERIFY(connection.ok());
    QVERIFY(connection.send(head + chunks));
    const RawConnection::Answer chunked = connection.answer();

    RawConnection plain(m_double.port());
    QVERIFY(plain.ok());
    // The same request with a plain body, as the measure for the chunked one. The
    // Transfer-Encoding line is cut out, and chopped(2) takes off the blank line so that
    // Content-Length can still join the headers.
    QVERIFY(plain.send(head.left(head.indexOf("Transfer-Encoding")) + head.mid(head.indexOf("Accessid")).chopped(2)
                       + "Content-Length: " + QByteArray::number(form.size()) + "\r\n\r\n" + form));
    const RawConnection::Answer whole = plain.answer();
    // An answer that didn't come has status -1 and fails here; otherwise two missing answers would
    // compare as equal below.
    QVERIFY(whole.status >= 400);
    QCOMPARE(chunked.status, whole.status);
    QCOMPARE(chunked.body, whole.body);
}

void TestDoubleHttpConnections::connectionCloseIsHonoured()
{
    RawConnection connection(m_double.port());
    QVERIFY(connection.ok());
    QVERIFY(connection.send(request("GET", "/pages/x", QByteArray(), "Connection: close\r\n")));
    const RawConnection::Answer a = connection.answer();
    QCOMPARE(a.status, 200);
    QVERIFY(a.head.contains("Connection: close"));
    // The answer was already whole by its length, so this looks for the close itself, beyond the
    // header that announces it.
    QVERIFY(connection.closedByServer());
}

// The storage host answers addresses it never handed out as before, on a kept connection.
void TestDoubleHttpConnections::storageRoutes()
{
    RawConnection connection(m_double.storagePort());
    QVERIFY(connection.ok());
    // The order matters: the PUT comes first and is refused, yet its 3000 bytes must be taken off
    // the connection, or they would be read as the start of the GET that follows.
    const struct
    {
        QByteArray request;
        int status;
    } cases[] = {
        {request("PUT", "/storage/0123abcd", QByteArray(3000, 'x'), "Content-Type: binary/octet-stream\r\n"), 404},
        {request("GET", "/storage/0123abcd"), 404},
        {request("GET", "/storage/not-hex"), 404},
        {request("POST", "/storage/0123abcd", "x"), 404},
        {request("GET", "/_double/state"), 404},
    };
    for (const auto& c : cases) {
        QVERIFY(connection.send(c.request));
        QCOMPARE(connection.answer().status, c.status);
    }
}

// A part's PUT answered 200 in whatever shape it came (head whole, in pieces, a chunked body,
// another request right behind it) stores the part: its ETag is the MD5 of what was sent, and
// the file completed from it reads back whole, from the double and after its restart.
void TestDoubleHttpConnections::storedPartInEveryShape()
{
    // A double and a directory of its own, as this test stops the double and starts it again on
    // the same data.
    QTemporaryDir work;
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--url-form"), QStringLiteral("object")}, work.filePath(QStringLiteral("data"))));
    QVERIFY(d.login());
    const quint32 date = startSnapshot(d);
    QVERIFY(date);
    const QString path = QStringLiteral(":home:/shapes.bin");
    const QByteArray content = patternBytes(6000, 3);
    // Gets a part's address, its headers and the body for its completion, while the file stays
    // open for the PUTs below; the completion is sent by hand after them.
    const Upload u = uploadFile(d, work.path(), path, content, Tamper::NoCompletion);
    QCOMPARE(u.putStatuses, QList<int>({200, 200}));
    // With a single part, content is both the whole file and the body of each PUT below.
    QCOMPARE(u.partCount, 1);

    QByteArray extra = "Content-Type: " + QByteArray(PUT_MEDIA_TYPE) + "\r\n";
    for (const auto& h : u.firstPartHeaders)
        extra += QByteArray::fromStdString(h.first) + ": " + QByteArray::fromStdString(h.second) + "\r\n";
    // Only the path goes into the request line; request() writes its own Host, and the connection
    // is already made to the storage port.
    const QByteArray target = QUrl(u.firstPartUrl).path().toLatin1();
    const QByteArray whole = request("PUT", target, content, extra);
    // Index of the first byte of the body, from which the shapes below are cut.
    const int headEnd = int(whole.indexOf("\r\n\r\n")) + 4;
    // No Content-Length here: the 6000 bytes go as chunks of 1000 and 5000, announced in
    // hexadecimal as 3e8 and 1388.
    const QByteArray chunked = "PUT " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n" + extra
        + "\r\n" + QByteArray::number(1000, 16) + "\r\n" + content.left(1000) + "\r\n"
        + QByteArray::number(content.size() - 1000, 16) + "\r\n" + content.mid(1000) + "\r\n0\r\n\r\n";
    // The request line as it is, the headers (names and values) in lower case.
    const int lineEnd = int(whole.indexOf("\r\n"));
    // The method and path are case-sensitive and the body must keep its MD5, so just the bytes
    // between the request line and the body are lowered.
    const QByteArray lowered = whole.left(lineEnd) + whole.mid(lineEnd, headEnd - lineEnd).toLower() + content;
    const QByteArray etag = "\"" + hex(content, QCryptographicHash::Md5) + "\"";
    // Each shape carries the same 6000 bytes; "body in pieces" sends 10 of them with the head,
    // then 3000, then 2990. The shape with a second request must stay last, because the loop reads
    // one answer for each shape and the extra 404 would be taken for the next one's.
    const struct
    {
        const char* name;
        QList<QByteArray> sends;
    } shapes[] = {
        {"one send", {whole}},
        {"head apart from the body", {whole.left(headEnd), whole.mid(headEnd)}},
        {"head cut short", {whole.left(headEnd / 2), whole.mid(headEnd / 2)}},
        {"body in pieces", {whole.left(headEnd + 10), whole.mid(headEnd + 10, 3000), whole.mid(headEnd + 3010)}},
        {"chunked", {chunked}},
        {"header names in lower case", {lowered}},
        {"a request right behind", {whole + request("GET", "/storage/00ff")}},
    };
    RawConnection kept(d.storagePort());
    QVERIFY(kept.ok());
    for (const auto& shape : shapes) {
        for (const QByteArray& piece : shape.sends)
            QVERIFY2(kept.send(piece), shape.name);
        const RawConnection::Answer a = kept.answer();
        QVERIFY2(a.status == 200, shape.name);
        QVERIFY2(a.head.contains("ETag: " + etag), a.head.constData());
        QVERIFY2(a.head.contains("Keep-Alive"), a.head.constData());
    }
    // Has to be read before the next PUT is sent, so that the 413 below is matched with its own
    // request.
    QCOMPARE(kept.answer().status, 404); // the request behind the last part
    // One more byte than the file may have: refused, and the connection ends, its body unread.
    QVERIFY(kept.send(request("PUT", target, content + 'x', extra)));
    QCOMPARE(kept.answer().status, 413);
    QVERIFY(kept.closedByServer());

    // Sent after the refused PUT, so the download below also shows that the refusal left the
    // stored part as it was. toInt(-1) makes a missing code differ from the expected 0.
    const Reply complete = d.call(API_BACKUP_COMPLETE_UPLOAD_URL, u.completeBody);
    QCOMPARE(complete.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_CODE).toInt(-1), 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    QCOMPARE(download(d, path, date), QList<QByteArray>{content});
    QCOMPARE(d.stop(), 0);
    // The same directory and options as before: what the second download returns has to come from
    // what the first run left there.
    QVERIFY(d.start({QStringLiteral("--url-form"), QStringLiteral("object")}, work.filePath(QStringLiteral("data"))));
    QVERIFY(d.login());
    QCOMPARE(download(d, path, date), QList<QByteArray>{content});
}

// A stored part's download as the client reads it: the whole head, byte for byte, and the
// body, for parts up to and past the size read in one block; a HEAD and a range of it answer
// in their own shapes on the same connection.
void TestDoubleHttpConnections::storedPartAnswerOnTheWire()
{
    QTemporaryDir work;
    DoubleInstance d;
    QVERIFY(d.start({}, work.filePath(QStringLiteral("data"))));
    QVERIFY(d.login());
    const quint32 date = startSnapshot(d);
    QVERIFY(date);
    // The last two sizes are 262144 and 262145 bytes: exactly one block, and one byte more, which
    // needs a second read.
    const int sizes[] = {1, 6000, 256 * 1024, 256 * 1024 + 1};
    for (const int size : sizes) {
        const QByteArray content = patternBytes(size, 5);
        const QString path = QStringLiteral(":home:/wire-%1.bin").arg(size);
        QCOMPARE(uploadFile(d, work.path(), path, content).code, 0);
    }
    // All files are uploaded into one snapshot, which is completed before the first download asks
    // for its date.
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);

    RawConnection connection(d.storagePort());
    QVERIFY(connection.ok());
    for (const int size : sizes) {
        // Made again from the same size and seed as at the upload, so nothing has to be kept
        // between the two loops.
        const QByteArray content = patternBytes(size, 5);
        const QString path = QStringLiteral(":home:/wire-%1.bin").arg(size);
        const Reply list = d.call(API_BACKUP_DOWNLOAD_FILE,
                                  form({{POST_DEVICE_ID, kDevice}, {POST_ABS_ITEM_NAME, path}, {POST_SNAPSHOT_DATE, QString::number(date)}}));
        QCOMPARE(list.array().size(), 1);
        httplib::Headers headers;
        // Fills headers as well as returning the address; both belong to the download, so they are
        // copied into extra for every request below.
        const QString url = address(list.array().at(0), headers);
        QByteArray extra;
        for (const auto& h : headers)
            extra += QByteArray::fromStdString(h.first) + ": " + QByteArray::fromStdString(h.second) + "\r\n";
        const QByteArray target = QUrl(url).path().toLatin1();
        const QByteArray length = QByteArray::number(size);
        // Heads are compared byte for byte, so the order of these lines counts. There is no CRLF
        // at the end because answer() drops it.
        const QByteArray tail = "Content-Type: binary/octet-stream\r\nKeep-Alive: timeout=5, max=1000";
        const QByteArray whole = "HTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\n" + tail;
        // The HEAD is to state the full length without a body. The range 0-0 includes both ends,
        // so it asks for one byte. The plain GET at the end shows that neither of them left the
        // connection out of step.
        const struct
        {
            QByteArray request;
            QByteArray head;
            QByteArray body;
        } cases[] = {
            {request("GET", target, QByteArray(), extra), whole, content},
            {request("HEAD", target, QByteArray(), extra), "HTTP/1.1 200 OK\r\nAccept-Ranges: bytes\r\nContent-Length: " + length + "\r\n" + tail,
             QByteArray()},
            {request("GET", target, QByteArray(), extra + "Range: bytes=0-0\r\n"),
             "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Range: bytes 0-0/" + length + "\r\n" + tail, content.left(1)},
            {request("GET", target, QByteArray(), extra), whole, content},
        };
        for (const auto& c : cases) {
            QVERIFY(connection.send(c.request));
            // Without the flag, answer() would take the HEAD's length for a body and swallow the
            // next answer or wait for bytes that don't come.
            const RawConnection::Answer a = connection.answer(c.request.startsWith("HEAD"));
            QCOMPARE(a.head, c.head);
            QCOMPARE(a.body, c.body);
        }
    }
}

// A stop that comes as the double says where it listens, before its listeners run, still ends it
// cleanly: each time, not only when the listeners were quicker.
void TestDoubleHttpConnections::stoppedAsSoonAsItListens()
{
    // The outcome depends on timing, so one round proves little. Nothing is asked of the double
    // between start and stop, as a request would give its listeners time to get going.
    for (int i = 0; i < 20; ++i) {
        DoubleInstance d;
        QVERIFY(d.start());
        QCOMPARE(d.stop(), 0);
    }
}

// Runs without a GUI, so no display is needed. The moc file is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDoubleHttpConnections)
#include "tst_doublehttpconnections.moc"
