// Part uploads over the storage thread's own connections, against a raw responder that answers
// in the forms a storage host may use: chunked, until close, after an interim answer, with a
// redirect, and closing a kept-alive connection between two uploads.

#include <QTemporaryDir>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "filestorage/filestoragecomm.h"
#include "filestorage/fsuploadjob.h"
#include "httpmodule/direct/orvhttpdirectreply.h"
#include "rawhttpresponder.h"
#include "rdifftestfiles.h"
#include "storageresults.h"

using namespace RdiffTestFiles;
namespace Key = FileStorageJobDataField;

namespace {

constexpr int WAIT_MS = 30000;

FSUploadJob* uploadJob(const QString& id, const QString& file, quint32 part, quint32 partSize, const QString& url)
{
    auto* job = new FSUploadJob(id);
    job->fileName = file;
    job->part = part;
    job->partSize = partSize;
    job->url = url;
    return job;
}

} // namespace

Q_DECLARE_METATYPE(QList<RawAnswer>)

class TestStorageUpload : public QObject
{
    Q_OBJECT
private slots:
    void answerForms_data();
    void answerForms();
    void closedKeptConnectionIsReplaced();
    void bodyLargerThanTheSendQueueGoesOutWhole();
    void largestPartOfAHandOverStartsFirst();
    void bodyHeldInMemory_data();
    void bodyHeldInMemory();
    void partHeadsWithAndWithoutAddressHeaders();
};

void TestStorageUpload::answerForms_data()
{
    QTest::addColumn<QList<RawAnswer>>("answers");
    QTest::addColumn<uint>("status");
    QTest::addColumn<uint>("error");
    QTest::addColumn<QString>("etag");
    QTest::addColumn<int>("requests");
    QTest::newRow("chunked") << QList<RawAnswer>{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nETag: \"c1\"\r\n\r\n"
                                               "5;x=1\r\nhello\r\n0\r\nTrailer: t\r\n\r\n"}}
                             << 200u << 0u << "c1" << 1;
    QTest::newRow("until close") << QList<RawAnswer>{{"HTTP/1.0 200 OK\r\nETag: u1\r\n\r\nsome body", true}} << 200u << 0u
                                 << "u1" << 1;
    QTest::newRow("interim answer first")
        << QList<RawAnswer>{{"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\nETag: i1\r\n\r\nok"}} << 200u
        << 0u << "i1" << 1;
    QTest::newRow("redirect sends the body again")
        << QList<RawAnswer>{{"HTTP/1.1 307 Temporary Redirect\r\nLocation: /moved?a=1\r\nContent-Length: 0\r\n\r\n"},
                         {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: r1\r\n\r\n"}}
        << 200u << 0u << "r1" << 2;
    QTest::newRow("error status as Qt reports it, retried")
        << QVector<RawAnswer>(6, RawAnswer{"HTTP/1.1 503 Busy\r\nContent-Length: 4\r\n\r\nbusy"}).toList() << 503u
        << uint(QNetworkReply::ServiceUnavailableError) << "" << 6;
    // A head that never ends must not grow the reply's buffer without bound.
    QTest::newRow("endless head refused")
        << QVector<RawAnswer>(6, RawAnswer{"HTTP/1.1 200 OK\r\nX-Pad: " + QByteArray(70000, 'a')}).toList() << 0u
        << uint(QNetworkReply::ProtocolFailure) << "" << 6;
}

void TestStorageUpload::answerForms()
{
    QFETCH(QList<RawAnswer>, answers);
    QFETCH(uint, status);
    QFETCH(uint, error);
    QFETCH(QString, etag);
    QFETCH(int, requests);
    QTemporaryDir dir;
    const QByteArray content = randomBytes(300000, 11);
    QVERIFY(writeFile(dir.filePath("f"), content));
    RawHttpResponder responder(answers);
    QVERIFY(responder.start());
    FileStorageComm storage(20, 100, 30000);
    StorageResults results(&storage);
    storage.addJob(uploadJob("a", dir.filePath("f"), 2, 100000, responder.url("/up?sig=1")));
    QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), 1, WAIT_MS);

    const FileStorageJobData data = results.results.first();
    QCOMPARE(data.value(Key::StatusCode).toUInt(), status);
    QCOMPARE(data.value(Key::ErrorCode).toUInt(), error);
    QCOMPARE(data.value(Key::ETag).toString(), etag);
    QCOMPARE(responder.bodies.size(), requests);
    for (const QByteArray& body : qAsConst(responder.bodies))
        QCOMPARE(body, content.mid(100000, 100000));
    QCOMPARE(responder.targets.first(), QByteArray("/up?sig=1"));
    if (requests == 2)
        QCOMPARE(responder.targets.last(), QByteArray("/moved?a=1"));
}

void TestStorageUpload::closedKeptConnectionIsReplaced()
{
    // The host closes the connection after its first answer without saying so: whether the close
    // is seen while the connection is idle or only as the next upload goes out on it, that upload
    // is sent whole on a new connection.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("g"), "0123456789"));
    RawHttpResponder responder({{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: k1\r\n\r\n", true},
                            {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: k2\r\n\r\n"}});
    QVERIFY(responder.start());
    FileStorageComm storage(20, 100, 30000);
    StorageResults results(&storage);
    for (int i = 1; i <= 2; ++i) {
        storage.addJob(uploadJob(QStringLiteral("k%1").arg(i), dir.filePath("g"), 1, 0, responder.url("/k")));
        QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), i, WAIT_MS);
    }
    QCOMPARE(results.results.at(0).value(Key::ETag).toString(), QString("k1"));
    QCOMPARE(results.results.at(1).value(Key::ETag).toString(), QString("k2"));
    QCOMPARE(results.results.at(1).value(Key::ErrorCode).toUInt(), 0u);
    QCOMPARE(responder.bodies, (QList<QByteArray>{"0123456789", "0123456789"}));
    QCOMPARE(responder.connections, 2);
}

void TestStorageUpload::bodyLargerThanTheSendQueueGoesOutWhole()
{
    // Several times what is queued on the socket at once: the rest follows as it drains.
    QTemporaryDir dir;
    const QByteArray content = randomBytes(int(3 * OrvHttpDirectReply::MAX_QUEUED + 17), 12);
    QVERIFY(writeFile(dir.filePath("big"), content));
    RawHttpResponder responder({{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: b1\r\n\r\n"}});
    QVERIFY(responder.start());
    FileStorageComm storage(20, 100, 30000);
    StorageResults results(&storage);
    storage.addJob(uploadJob("big", dir.filePath("big"), 1, 0, responder.url("/big")));
    QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), 1, WAIT_MS);
    QCOMPARE(results.results.first().value(Key::ErrorCode).toUInt(), 0u);
    QCOMPARE(results.results.first().value(Key::ETag).toString(), QString("b1"));
    QCOMPARE(responder.bodies.size(), 1);
    QVERIFY(responder.bodies.first() == content);
}

void TestStorageUpload::largestPartOfAHandOverStartsFirst()
{
    // Parts handed over together start largest first, whatever their order in the hand-over: the
    // host digests the largest while the others go out. Seen in the order the connections come
    // in (made one after another, accepted in that order on loopback).
    QTemporaryDir dir;
    const QByteArray content = randomBytes(250000, 13);
    QVERIFY(writeFile(dir.filePath("f"), content));
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QVERIFY(listener >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(listener, 8) == 0
            && ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(ntohs(address.sin_port));
    FileStorageComm storage(20, 100, 30000);
    StorageResults results(&storage);
    // Part 3 of 100000 is the file's last 50000 bytes; the whole file is the largest.
    storage.addJobs({uploadJob("small", dir.filePath("f"), 1, 1000, base + "/small"),
                     uploadJob("last", dir.filePath("f"), 3, 100000, base + "/last"),
                     uploadJob("whole", dir.filePath("f"), 1, 0, base + "/whole"),
                     uploadJob("middle", dir.filePath("f"), 1, 100000, base + "/middle")});
    QList<QByteArray> targets;
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
    for (int i = 0; i < 4; ++i) {
        const int peer = ::accept(listener, nullptr, nullptr);
        QVERIFY(peer >= 0);
        QByteArray in;
        char block[65536];
        ssize_t got = 0;
        while (!in.contains("\r\n\r\n") && (got = ::recv(peer, block, sizeof block, 0)) > 0)
            in.append(block, int(got));
        // The whole body is read before the answer: closing with bytes unread resets the
        // connection, and the client may lose the answer to that reset.
        const int headEnd = in.indexOf("\r\n\r\n") + 4;
        const int lengthAt = in.toLower().indexOf("\r\ncontent-length:");
        QVERIFY(headEnd >= 4 && lengthAt >= 0 && lengthAt < headEnd);
        const int lineEnd = in.indexOf("\r\n", lengthAt + 2);
        const int bodyLength = in.mid(lengthAt + 17, lineEnd - lengthAt - 17).trimmed().toInt();
        while (in.size() - headEnd < bodyLength && (got = ::recv(peer, block, sizeof block, 0)) > 0)
            in.append(block, int(got));
        QCOMPARE(in.size() - headEnd, bodyLength);
        targets << in.left(in.indexOf("\r\n")).split(' ').value(1);
        ::send(peer, ok.constData(), size_t(ok.size()), MSG_NOSIGNAL);
        ::shutdown(peer, SHUT_WR);
        ::close(peer);
    }
    ::close(listener);
    QCOMPARE(targets, (QList<QByteArray>{"/whole", "/middle", "/last", "/small"}));
    QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), 4, WAIT_MS);
    // Each result is its own job's, with the part and the size that job sent.
    const QHash<QString, QPair<uint, uint>> sent{
        {"small", {1, 1000}}, {"last", {3, 50000}}, {"whole", {1, 0}}, {"middle", {1, 100000}}};
    QSet<QString> ids;
    for (const FileStorageJobData& result : qAsConst(results.results)) {
        const QString id = result.value(FileStorageJobDataField::Id).toString();
        ids.insert(id);
        QVERIFY2(sent.contains(id), qPrintable(id));
        QCOMPARE(result.value(FileStorageJobDataField::ErrorCode).toUInt(), 0u);
        QCOMPARE(result.value(FileStorageJobDataField::Part).toUInt(), sent.value(id).first);
        QCOMPARE(result.value(FileStorageJobDataField::PartSize).toUInt(), sent.value(id).second);
    }
    QCOMPARE(ids.size(), 4);
}

void TestStorageUpload::bodyHeldInMemory_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<uint>("part");
    QTest::addColumn<uint>("partSize");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");
    QTest::newRow("whole") << 5000 << 1u << 0u << 0 << 5000;
    QTest::newRow("empty") << 0 << 1u << 0u << 0 << 0;
    QTest::newRow("first part") << 5000 << 1u << 2048u << 0 << 2048;
    QTest::newRow("last, shorter part") << 5000 << 3u << 2048u << 4096 << 904;
    QTest::newRow("part past the end") << 5000 << 4u << 2048u << 0 << 0;
    QTest::newRow("larger than the send queue") << int(3 * OrvHttpDirectReply::MAX_QUEUED + 5) << 1u << 0u << 0
                                                << int(3 * OrvHttpDirectReply::MAX_QUEUED + 5);
}

void TestStorageUpload::bodyHeldInMemory()
{
    // A body kept in memory (a small file's bytes as hashed, its signature) goes out as that range
    // of it; no file is read, so none need exist.
    QFETCH(int, size);
    QFETCH(uint, part);
    QFETCH(uint, partSize);
    QFETCH(int, from);
    QFETCH(int, length);
    const QByteArray content = randomBytes(size, 14);
    RawHttpResponder responder({{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nETag: m1\r\n\r\n"}});
    QVERIFY(responder.start());
    FileStorageComm storage(20, 100, 30000);
    StorageResults results(&storage);
    FSUploadJob* job = uploadJob("held", QString(), part, partSize, responder.url("/held"));
    job->data = size == 0 ? QByteArray("") : content;
    storage.addJob(job);
    QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), 1, WAIT_MS);
    QCOMPARE(results.results.first().value(Key::ErrorCode).toUInt(), 0u);
    QCOMPARE(results.results.first().value(Key::ETag).toString(), QString("m1"));
    QCOMPARE(responder.bodies.size(), 1);
    QCOMPARE(responder.bodies.first().size(), length);
    QVERIFY(responder.bodies.first() == content.mid(from, length));
}


void TestStorageUpload::partHeadsWithAndWithoutAddressHeaders()
{
    // The header lines of each part in the order they go out: the address's own headers before
    // the content type, none where the address brought none, also after a part that had some.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("h"), "0123456789"));
    RawHttpResponder responder;
    QVERIFY(responder.start());
    FileStorageComm storage(20, 100, 30000);
    StorageResults results(&storage);
    const QList<QMap<QString, QVariant>> headers = {{}, {{"x-storage-key", "k1"}, {"x-meta", "a,b"}}, {}};
    for (int i = 0; i < headers.size(); ++i) {
        FSUploadJob* job = uploadJob(QStringLiteral("h%1").arg(i), dir.filePath("h"), 1, 0, responder.url("/h"));
        job->setHeaders(headers.at(i));
        storage.addJob(job);
        QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), i + 1, WAIT_MS);
        QCOMPARE(results.results.last().value(Key::ErrorCode).toUInt(), 0u);
    }
    const QByteArray port = QByteArray::number(responder.port());
    const QByteArray tail = "Content-Type: binary/octet-stream\r\nContent-Length: 10\r\nConnection: Keep-Alive\r\n";
    const QByteArray plain = "PUT /h HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n" + tail;
    const QByteArray withHeaders = "PUT /h HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\nx-meta: a,b\r\nx-storage-key: k1\r\n" + tail;
    QCOMPARE(responder.heads.size(), 3);
    QVERIFY2(responder.heads.at(0).startsWith(plain), responder.heads.at(0).constData());
    QVERIFY2(responder.heads.at(1).startsWith(withHeaders), responder.heads.at(1).constData());
    QVERIFY2(responder.heads.at(2).startsWith(plain), responder.heads.at(2).constData());
    QCOMPARE(responder.heads.at(0), responder.heads.at(2));
}

QTEST_GUILESS_MAIN(TestStorageUpload)
#include "tst_storageupload.moc"
