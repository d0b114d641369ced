/*
 * Exercises the message framing of an IPC socket over real local connections, from single bytes up
 * to a 64 MiB payload. Before each test a fresh server, a plain client and an accepted socket
 * under test are set up; the test writes frames, whole, cut or malformed, and signal spies collect
 * the messages and errors that come out. The sending side is tested with a second, recording
 * socket whose output is compared byte for byte with the expected frames. Results arrive through
 * the event loop, so most checks wait for a count before they look at contents.
 */
#include <QtTest>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>
#include <sys/ioctl.h>
#include <unistd.h>

#include "../support/noisebytes.h"
#include "crypto/blowfishcipher.h"
#include "ipc/ipchandshake.h"
#include "ipc/ipcmessage.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcsocketqt.h"
#include "../support/frameof.h"

namespace {

// Builds header fields by hand, so a test can declare a size that its bytes do not match. For
// example, 36 becomes 00 00 00 24.
QByteArray be32(quint32 v)
{
    QByteArray b(4, Qt::Uninitialized);
    qToBigEndian(v, b.data());
    return b;
}

// Records every chunk handed to the local socket, and the most it held unwritten.
class RecordingSocket : public IpcSocketQt
{
public:
    // Lengths asked for, in call order, not the lengths the socket accepted.
    QList<qint64> chunks;
    qint64 mostHeld = 0;

protected:
    qint64 writeChunk(const char* data, qint64 length) override
    {
        chunks.append(length);
        const qint64 written = IpcSocketQt::writeChunk(data, length);
        // Sampled straight after the write, when the new chunk has just been added to whatever was
        // still waiting.
        mostHeld = qMax(mostHeld, localSocket()->bytesToWrite());
        return written;
    }
};

// The key is fixed, so ciphertext a test prepares and the decryption it gives to the socket belong
// together when both come from one such cipher.
std::unique_ptr<BlowfishCipher> sessionCipher()
{
    auto cipher = std::make_unique<BlowfishCipher>();
    cipher->setEncryptionKey(QByteArray::fromHex("00112233445566778899AABBCCDDEEFF"));
    cipher->reset();
    return cipher;
}

// Bytes of the socket that neither the kernel nor the local socket has handed on yet.
qint64 unread(QLocalSocket* socket)
{
    int queued = 0;
    // FIONREAD counts only what is queued in the kernel; bytes Qt has already read sit in the
    // socket's own buffer and are added below. A failure gives -1, which a wait for 0 never takes
    // for an empty socket.
    if (ioctl(int(socket->socketDescriptor()), FIONREAD, &queued) != 0)
        return -1;
    return queued + socket->bytesAvailable();
}

// Resident memory of this process in KiB: "VmRSS" now or "VmHWM" at its peak.
qint64 memoryKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The field is passed with its colon. For "VmRSS:", 6 characters plus the tab are skipped,
        // the padding is trimmed, and the number before " kB" is returned.
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

// A raw QLocalSocket writes bytes; an accepted IpcSocketQt cuts them into messages.
class TestIpcFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void messageKeepsSizeInvariant();
    void emptyPayloadFrame();
    void cutting_data();
    void cutting();
    void protocolErrors_data();
    void protocolErrors();
    void largeFrameIsWrittenInChunks();
    void streamedFrameIsTheFrameItsBytesMake();
    void payloadDecryptedAsItArrives_data();
    void payloadDecryptedAsItArrives();
    void sessionRaisesTheCap();
    void largePayloadHeldOnce();
    void errorMapping_data();
    void errorMapping();
    void acceptedSocketsAreNumbered();

private:
    // Holds the socket files and removes them when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_name;
    QLocalServer* m_server = nullptr;
    QLocalSocket* m_raw = nullptr;
    IpcSocketQt* m_ipc = nullptr;
    // Grows over the whole run, so every test and data row listens on a name of its own.
    int m_counter = 0;
};

void TestIpcFrame::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariants and needs the type known by this name to
    // keep a received message.
    qRegisterMetaType<IpcMessage>("IpcMessage");
    QVERIFY(m_dir.isValid());
}

// Runs before each test function and each data row. The blocking waits finish both ends of the
// connection without an event loop, so a test can write at once.
void TestIpcFrame::init()
{
    m_name = m_dir.filePath(QStringLiteral("frame%1").arg(++m_counter));
    m_server = new QLocalServer;
    QVERIFY(m_server->listen(m_name));
    m_raw = new QLocalSocket;
    m_raw->connectToServer(m_name);
    QVERIFY(m_raw->waitForConnected(10000));
    QVERIFY(m_server->waitForNewConnection(10000));
    m_ipc = new IpcSocketQt(m_server->nextPendingConnection());
}

void TestIpcFrame::cleanup()
{
    // The accepted QLocalSocket is created as a child of the server, so the wrapper goes first and
    // the server last; the other order could leave the wrapper with a destroyed socket. Pointers
    // are cleared because deleting null does nothing.
    delete m_ipc;
    m_ipc = nullptr;
    delete m_raw;
    m_raw = nullptr;
    delete m_server;
    m_server = nullptr;
}

void TestIpcFrame::messageKeepsSizeInvariant()
{
    IpcMessage m(7, QByteArray(20, 'x'), 3);
    // The size is that of the whole frame: 16 fixed bytes plus the payload, here 16 + 20. Setting
    // a two-byte payload below must bring it to 18 without a separate call.
    QCOMPARE(m.getSize(), 36u);
    QCOMPARE(m.getChecksum(), quint16(0));
    IpcMessage copy = m;
    copy.setPayload("ab");
    QCOMPARE(copy.getSize(), 18u);
    QCOMPARE(m.getSize(), 36u); // copies detach on write
    QCOMPARE(IpcMessage().getSize(), 16u);
}

void TestIpcFrame::emptyPayloadFrame()
{
    const QByteArray logout = frameOf(IpcMessage(toCode(IpcMessageType::Logout), QByteArray(), 0));
    // Read in fields: size 00000010, type 0005, checksum 0000, payload length ffffffff, status
    // 00000000. QDataStream writes a null byte array with length ffffffff and no data, so the size
    // stays 16.
    QCOMPARE(logout.toHex(), QByteArray("0000001000050000ffffffff00000000"));

    // An empty non-null payload carries length 0; both read back empty with size 16.
    const QByteArray nonNull = frameOf(IpcMessage(5, QByteArray(""), 0));
    // Offset 8 is the payload length, after the size (4 bytes), type (2) and checksum (2).
    QCOMPARE(nonNull.mid(8, 4).toHex(), QByteArray("00000000"));
    for (const QByteArray& bytes : {logout, nonNull}) {
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_4);
        IpcMessage m;
        in >> m;
        QCOMPARE(m.getSize(), 16u);
        QVERIFY(m.getPayload().isEmpty());
        QCOMPARE(m.getType(), quint16(5));
    }
}

void TestIpcFrame::cutting_data()
{
    // Bytes written one piece after another, the messages delivered after each piece, and what
    // ends a frame left unfinished.
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QList<int>>("afterEach");
    QTest::addColumn<QByteArray>("rest");
    // The frames are 29, 16 and 316 bytes long, with different types and checksums so that
    // mixed-up messages show.
    const QByteArray a = frameOf(IpcMessage(2, 11, QByteArray("first payload"), 0));
    const QByteArray b = frameOf(IpcMessage(3, 22, QByteArray(), 0));
    const QByteArray c = frameOf(IpcMessage(4, 33, QByteArray(300, 'c'), 9));

    QTest::newRow("3 bytes") << QList<QByteArray>{a.left(3)} << QList<int>{0} << a.mid(3);
    // Here the size field is complete but nothing else is. The rest is a real 36-byte frame
    // without its first four bytes, which were already written.
    QTest::newRow("4 bytes saying 36") << QList<QByteArray>{be32(36)} << QList<int>{0}
                                       << frameOf(IpcMessage(2, 11, QByteArray(20, 'p'), 0)).mid(4);
    // Twelve bytes reach up to and including the payload length; payload and status are still to
    // come.
    QTest::newRow("header only") << QList<QByteArray>{a.left(12)} << QList<int>{0} << a.mid(12);
    QList<QByteArray> single;
    QList<int> counts;
    for (char ch : a) {
        single.append(QByteArray(1, ch));
        counts.append(0);
    }
    // Only the last byte of the status completes the frame, so the 28 pieces before it must
    // deliver nothing.
    counts.last() = 1;
    QTest::newRow("one frame in 1-byte pieces") << single << counts << QByteArray();
    QTest::newRow("three frames in one read") << QList<QByteArray>{a + b + c} << QList<int>{3} << QByteArray();
    // The first piece holds all of a and 5 bytes of b, the second the other 11 bytes of b and 100
    // of c, the third the last 216 bytes of c. Each piece therefore completes exactly one message.
    QTest::newRow("split across frames") << QList<QByteArray>{a + b.left(5), b.mid(5) + c.left(100), c.mid(100)}
                                         << QList<int>{1, 2, 3} << QByteArray();
}

void TestIpcFrame::cutting()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<int>, afterEach);
    QFETCH(QByteArray, rest);
    QSignalSpy received(m_ipc, &IIpcSocket::messageReceived);
    QSignalSpy errors(m_ipc, &IIpcSocket::error);
    for (int i = 0; i < pieces.size(); ++i) {
        m_raw->write(pieces.at(i));
        QVERIFY(m_raw->waitForBytesWritten(10000));
        // An expected count of 0 passes at once and so proves little by itself; the closing frame
        // below catches a message that comes too early or twice.
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), afterEach.at(i), 10000);
    }
    // Nothing more may come: no duplicate, nothing from a partial frame. Once the frame is
    // ended, a last one follows right after what was delivered.
    const int delivered = afterEach.last() + (rest.isEmpty() ? 0 : 1);
    m_raw->write(rest + frameOf(IpcMessage(5, 44, QByteArray("last"), 0)));
    QVERIFY(m_raw->waitForBytesWritten(10000));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), delivered + 1, 10000);
    // The stream keeps its order, so any surplus message would have pushed this payload to a later
    // index.
    QCOMPARE(received.at(delivered).at(0).value<IpcMessage>().getPayload(), QByteArray("last"));
    QCOMPARE(errors.count(), 0);
    // Only the rows that deliver all three frames have these contents to check.
    if (afterEach.last() == 3) {
        const QList<quint16> types = {2, 3, 4};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(received.at(i).at(0).value<IpcMessage>().getType(), types.at(i));
        const IpcMessage last = received.at(2).at(0).value<IpcMessage>();
        QCOMPARE(last.getPayload(), QByteArray(300, 'c'));
        QCOMPARE(last.getStatus(), 9u);
        QCOMPARE(last.getChecksum(), quint16(33));
        QCOMPARE(last.getSize(), 316u);
    }
}

void TestIpcFrame::protocolErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Type 2, checksum 0, null payload and status 0: with a size field in front this is a complete
    // 16-byte frame, so the declared size is the only thing wrong in the first two rows.
    const QByteArray tail = QByteArray::fromHex("00020000ffffffff00000000");
    QTest::newRow("size 0") << be32(0) + tail;
    QTest::newRow("size 15") << be32(15) + tail;
    // A size of 20 leaves 4 bytes for the payload, while the length field says 0. The next row
    // turns the contradiction round. Neither field may be believed alone.
    QTest::newRow("size says 20, payload length 0") << be32(20) + QByteArray::fromHex("0002000000000000") + QByteArray(8, 'x');
    QTest::newRow("size says 16, payload length 4") << be32(16) + QByteArray::fromHex("0002000000000004") + QByteArray(8, 'x');
    // Nothing follows the size field, so the refusal must come from these four bytes alone.
    QTest::newRow("oversize declared") << be32(0xFFFFFFF0u);
    // Before a session only handshake-size frames: refused on the header, the payload never waited for.
    QTest::newRow("above handshake size before a session")
        << be32(IpcSocketQt::HANDSHAKE_FRAME_BYTES + 1) + QByteArray::fromHex("00020000")
               + be32(IpcSocketQt::HANDSHAKE_FRAME_BYTES + 1 - 16);
    QTest::newRow("200 MiB before a session") << be32(200u * 1024 * 1024 + 16);
}

void TestIpcFrame::protocolErrors()
{
    QFETCH(QByteArray, bytes);
    QSignalSpy received(m_ipc, &IIpcSocket::messageReceived);
    QSignalSpy errors(m_ipc, &IIpcSocket::error);
    QSignalSpy rawClosed(m_raw, &QLocalSocket::disconnected);
    m_raw->write(bytes);
    QVERIFY(m_raw->waitForBytesWritten(10000));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 10000);
    QCOMPARE(errors.at(0).at(0).value<quint8>(), quint8(1));
    QCOMPARE(received.count(), 0);
    // Checked without waiting: by the time the error has been seen, the receiving side must
    // already have closed.
    QCOMPARE(m_ipc->localSocket()->state(), QLocalSocket::UnconnectedState);
    // The writing end learns of the close later, through its own events, and either sign of it
    // will do.
    QTRY_VERIFY_WITH_TIMEOUT(rawClosed.count() > 0 || m_raw->state() == QLocalSocket::UnconnectedState, 10000);
}

// A frame of several chunks goes out whole and in order with the next one behind it, without
// the local socket ever holding much more than the write-ahead.
void TestIpcFrame::largeFrameIsWrittenInChunks()
{
    // This test needs the sending side, so it opens a second connection to the same server and
    // leaves the accepted socket from the set-up idle.
    RecordingSocket sender;
    sender.connectToServer(m_name);
    QVERIFY(m_server->waitForNewConnection(10000));
    QLocalSocket* peer = m_server->nextPendingConnection();
    QVERIFY(sender.localSocket()->waitForConnected(10000));

    QByteArray payload(int(3.5 * IpcSocketQt::WRITE_AHEAD_BYTES), Qt::Uninitialized);
    // The pattern repeats every 251 bytes, a prime, so chunks that are swapped, lost or sent twice
    // change the bytes unless they are shifted by a multiple of 251.
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i % 251);
    const IpcMessage message(9, 77, payload, 0);
    const QByteArray expected = frameOf(message) + frameOf(IpcMessage(10, 1, "next", 0));
    sender.sendMessage(message);
    sender.sendMessage(IpcMessage(10, 1, "next", 0));
    // No event loop has run since the send, so more than one chunk must have been written within
    // the calls themselves.
    QVERIFY(sender.chunks.size() > 1);

    QByteArray got;
    // Each poll appends what has arrived. Reading also makes room in the kernel buffer, without
    // which the sender could not go on.
    QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll()).size() >= expected.size(), 20000);
    QVERIFY(got == expected);
    for (qint64 chunk : qAsConst(sender.chunks))
        QVERIFY2(chunk > 0 && chunk <= IpcSocketQt::CHUNK_SIZE, qPrintable(QString::number(chunk)));
    // A chunk may still be added while the amount held is within the write-ahead, so the peak can
    // pass it by one chunk at most.
    QVERIFY2(sender.mostHeld <= IpcSocketQt::WRITE_AHEAD_BYTES + IpcSocketQt::CHUNK_SIZE,
             qPrintable(QString::number(sender.mostHeld)));
    delete peer;
}

// A frame sent while its payload is still being encrypted goes out as the very bytes of the frame
// of the finished payload, and the frame queued behind it waits for it.
void TestIpcFrame::streamedFrameIsTheFrameItsBytesMake()
{
    RecordingSocket sender;
    sender.connectToServer(m_name);
    QVERIFY(m_server->waitForNewConnection(10000));
    QLocalSocket* peer = m_server->nextPendingConnection();
    QVERIFY(sender.localSocket()->waitForConnected(10000));

    const auto cipher = sessionCipher();
    // The 5 extra bytes keep the length off a multiple of Blowfish's 8-byte block, so the last
    // block is a partial one.
    const QByteArray plain = noiseBytes(3 * 1024 * 1024 + 5, 3);
    QByteArray whole;
    QVERIFY(cipher->encrypt(plain, whole));
    // The checksum is taken over the plain text, not over the encrypted payload that travels with
    // it.
    const quint16 sum = IpcHandshake::checksum(plain);
    const QByteArray expected = frameOf(IpcMessage(9, sum, whole, 2)) + frameOf(IpcMessage(10, 1, "next", 0));

    QByteArray cipherText;
    qint64 pieceBytes = 0;
    // Fills in cipherText and pieceBytes, which go to the sender together with the pipeline. The
    // same cipher made the expected bytes above, so both ways of encrypting must give identical
    // output.
    std::unique_ptr<PiecePipeline> pieces = cipher->encryptInPieces(plain, cipherText, pieceBytes);
    QVERIFY(pieces);
    sender.sendStreamed(IpcMessage(9, sum, cipherText, 2), std::move(pieces), pieceBytes);
    // Queued behind a frame that may not be finished; the byte comparison fails if any of it slips
    // in early.
    sender.sendMessage(IpcMessage(10, 1, "next", 0));

    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll()).size() >= expected.size(), 20000);
    QVERIFY(got == expected);
    for (qint64 chunk : qAsConst(sender.chunks))
        QVERIFY2(chunk > 0 && chunk <= IpcSocketQt::CHUNK_SIZE, qPrintable(QString::number(chunk)));
    delete peer;
}

void TestIpcFrame::payloadDecryptedAsItArrives_data()
{
    // Where the written bytes of the frame are cut, as offsets into its payload.
    QTest::addColumn<QList<int>>("cuts");
    const int piece = BlowfishCipher::TEXT_PIECE;
    QTest::newRow("in one write") << QList<int>{};
    QTest::newRow("at every piece boundary") << QList<int>{piece, 2 * piece, 3 * piece, 4 * piece};
    QTest::newRow("a byte before each boundary") << QList<int>{piece - 1, 2 * piece - 1, 3 * piece - 1};
    QTest::newRow("a byte after each boundary") << QList<int>{1, piece + 1, 2 * piece + 1, 3 * piece + 1};
    // An offset of -8 cuts at byte 4 of the frame, right after the size field; the next cut then
    // falls 7 bytes into the payload, inside a cipher block.
    QTest::newRow("head apart, odd steps") << QList<int>{-8, 7, 100000, 300001, 1500007};
}

// With a session's decryption set, a frame's payload arrives decrypted however its bytes are cut,
// while handshakes, frames not of whole blocks and frames before it is set come as they were.
void TestIpcFrame::payloadDecryptedAsItArrives()
{
    QFETCH(QList<int>, cuts);
    QSignalSpy received(m_ipc, &IIpcSocket::messageReceived);
    QSignalSpy errors(m_ipc, &IIpcSocket::error);
    const auto cipher = sessionCipher();
    const QByteArray plain = noiseBytes(2 * 1024 * 1024 + 1, 5);
    QByteArray cipherText;
    QVERIFY(cipher->encrypt(plain, cipherText));
    QByteArray small;
    QVERIFY(cipher->encrypt("small", small));
    const quint16 handshake = toCode(IpcMessageType::Handshake);

    // Must have arrived before decryption is switched on, or it could be decrypted too. It is
    // expected back as ciphertext.
    m_raw->write(frameOf(IpcMessage(9, 1, small, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);
    // The large frame below needs the higher size limit of an open session.
    m_ipc->setSessionOpen(true);
    m_ipc->setPayloadDecryption(cipher->pieceDecryption());

    const QByteArray frame = frameOf(IpcMessage(9, 77, cipherText, 4));
    int from = 0;
    for (int cut : cuts) {
        // The payload starts at byte 12, after the size, type, checksum and payload length.
        const int at = 12 + cut;
        m_raw->write(frame.mid(from, at - from));
        // Taken in whole before the next bytes are written: the reads end at the cut.
        QTRY_VERIFY_WITH_TIMEOUT(m_raw->bytesToWrite() == 0 && unread(m_ipc->localSocket()) == 0, 20000);
        from = at;
    }
    // Behind the end of the large frame come three small ones: an ordinary one to be decrypted, a
    // handshake to be left alone, and a 7-byte payload that is no whole 8-byte block. With the
    // early frame that makes five messages.
    m_raw->write(frame.mid(from) + frameOf(IpcMessage(9, 2, small, 0)) + frameOf(IpcMessage(handshake, 3, small, 0))
                 + frameOf(IpcMessage(9, 4, "seven b", 0)));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 5, 20000);
    QCOMPARE(errors.count(), 0);

    const auto at = [&](int i) { return received.at(i).at(0).value<IpcMessage>(); };
    QVERIFY(at(0).getPayload() == small && !at(0).isDecrypted());
    QVERIFY(at(1).getPayload() == plain);
    QVERIFY(at(1).isDecrypted());
    // The status lies behind the payload in the frame, so a correct value also shows that the
    // payload ended at the right byte.
    QCOMPARE(at(1).getChecksum(), quint16(77));
    QCOMPARE(at(1).getStatus(), 4u);
    QVERIFY(at(2).getPayload() == "small" && at(2).isDecrypted());
    QVERIFY(at(3).getPayload() == small && !at(3).isDecrypted());
    QVERIFY(at(4).getPayload() == "seven b" && !at(4).isDecrypted());
}

void TestIpcFrame::sessionRaisesTheCap()
{
    QSignalSpy received(m_ipc, &IIpcSocket::messageReceived);
    QSignalSpy errors(m_ipc, &IIpcSocket::error);
    QByteArray payload(3 * 1024 * 1024 + 5, Qt::Uninitialized);
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i % 253);
    // The largest frame allowed without a session: the 16 fixed bytes and this payload add up to
    // exactly the limit.
    const QByteArray handshakeSize = frameOf(IpcMessage(1, 5, QByteArray(IpcSocketQt::HANDSHAKE_FRAME_BYTES - 16, 'h'), 0));
    m_raw->write(handshakeSize);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);

    m_ipc->setSessionOpen(true);
    // The small frame directly behind shows that reading resumes at the right byte. No decryption
    // is set here, so the payload must come back as written.
    m_raw->write(frameOf(IpcMessage(9, 77, payload, 4)) + frameOf(IpcMessage(10, 1, QByteArray(), 0)));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 3, 20000);
    const IpcMessage big = received.at(1).at(0).value<IpcMessage>();
    QCOMPARE(big.getPayload(), payload);
    QCOMPARE(big.getStatus(), 4u);
    QCOMPARE(big.getChecksum(), quint16(77));
    // Null and not merely empty: the ffffffff length must survive the trip.
    QVERIFY(received.at(2).at(0).value<IpcMessage>().getPayload().isNull());
    QCOMPARE(errors.count(), 0);

    // A closed session lowers it again.
    m_ipc->setSessionOpen(false);
    // The payload alone fills the limit, so the frame is 16 bytes over it and must be refused,
    // leaving the count at 3.
    m_raw->write(frameOf(IpcMessage(9, 77, QByteArray(IpcSocketQt::HANDSHAKE_FRAME_BYTES, 'x'), 0)));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 10000);
    QCOMPARE(received.count(), 3);
}

// A 64 MiB frame streamed from another thread out of one small buffer: the receiving side holds
// the payload once (the message's own buffer), not a second time in a frame buffer.
void TestIpcFrame::largePayloadHeldOnce()
{
    constexpr int payloadSize = 64 * 1024 * 1024;
    constexpr int chunkSize = 256 * 1024;
    QSignalSpy received(m_ipc, &IIpcSocket::messageReceived);
    QSignalSpy errors(m_ipc, &IIpcSocket::error);
    m_ipc->setSessionOpen(true);
    const int fd = int(m_raw->socketDescriptor());
    QVERIFY(fd >= 0);
    // The baseline is the current usage, while the end value is the peak of the whole process,
    // which never falls. Memory used by tests run earlier therefore counts towards the growth.
    const qint64 rssBefore = memoryKiB("VmRSS:");
    std::atomic<bool> written{false};
    // The main thread has to run the event loop to receive. Writing from there as well would stall
    // once the kernel buffer was full. The thread uses only the descriptor, since Qt sockets
    // belong to the thread that created them.
    std::thread writer([fd, &written] {
        const QByteArray head = be32(payloadSize + 16) + QByteArray::fromHex("00090007") + be32(payloadSize);
        const QByteArray chunk(chunkSize, 'q');
        auto all = [fd](const char* data, qint64 size) {
            while (size > 0) {
                // May take fewer bytes than offered, so the loop moves on by what was really
                // written.
                const ssize_t n = ::write(fd, data, size_t(size));
                if (n < 0 && errno == EINTR)
                    continue;
                // The descriptor is non-blocking, so a full buffer is reported as an error; the
                // thread pauses briefly and tries again.
                if (n < 0 && errno == EAGAIN) {
                    ::usleep(100);
                    continue;
                }
                if (n <= 0)
                    return false;
                data += n;
                size -= n;
            }
            return true;
        };
        bool ok = all(head.constData(), head.size());
        // The payload is exactly 256 chunks, so the loop ends on the declared length with no
        // remainder.
        for (int sent = 0; ok && sent < payloadSize; sent += chunkSize)
            ok = all(chunk.constData(), chunkSize);
        // The status field closes the frame; without it the message would never be delivered.
        ok = ok && all(be32(5).constData(), 4);
        written = ok;
    });
    const bool done = QTest::qWaitFor([&] { return received.count() == 1 || errors.count() > 0; }, 120000);
    // Joined before any further check: a failing QVERIFY returns from the function, and destroying
    // a thread that is still joinable ends the program.
    writer.join();
    QVERIFY(written);
    QVERIFY(done);
    QCOMPARE(errors.count(), 0);
    const IpcMessage message = received.at(0).at(0).value<IpcMessage>();
    QCOMPARE(message.getPayload().size(), payloadSize);
    QCOMPARE(message.getPayload().count('q'), payloadSize);
    QCOMPARE(message.getStatus(), 5u);
    const qint64 grown = memoryKiB("VmHWM:") - rssBefore;
    qInfo("64 MiB frame received: peak grew by %lld KiB", grown);
    // The limit is 65536 * 3 / 2 = 98304 KiB. One copy of the payload takes 65536 KiB and fits,
    // while two would take 131072 KiB.
    QVERIFY2(grown < payloadSize / 1024 * 3 / 2, qPrintable(QString::number(grown)));
}

void TestIpcFrame::errorMapping_data()
{
    QTest::addColumn<int>("socketError");
    QTest::addColumn<int>("code");
    QTest::newRow("refused") << int(QLocalSocket::ConnectionRefusedError) << 2;
    QTest::newRow("peer closed") << int(QLocalSocket::PeerClosedError) << 4;
    QTest::newRow("not found") << int(QLocalSocket::ServerNotFoundError) << 5;
    QTest::newRow("access") << int(QLocalSocket::SocketAccessError) << 6;
    QTest::newRow("operation") << int(QLocalSocket::OperationError) << 12;
    // Code 0 stands for no error signal at all; the test below checks for silence in that case.
    QTest::newRow("unknown") << int(QLocalSocket::UnknownSocketError) << 0;
}

void TestIpcFrame::errorMapping()
{
    QFETCH(int, socketError);
    QFETCH(int, code);
    QSignalSpy errors(m_ipc, &IIpcSocket::error);
    // Calls the slot by name, so no real socket failure has to be provoked. The call returns false
    // if no slot matches the name and argument type. Being direct, it has emitted its signal
    // before it returns, and the counts need no wait.
    QVERIFY(QMetaObject::invokeMethod(m_ipc, "onError", Qt::DirectConnection,
                                      Q_ARG(QLocalSocket::LocalSocketError,
                                            QLocalSocket::LocalSocketError(socketError))));
    if (code == 0) {
        QCOMPARE(errors.count(), 0);
    } else {
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).value<quint8>(), quint8(code));
    }
}

void TestIpcFrame::acceptedSocketsAreNumbered()
{
    IpcSocketQt desktopSide;
    // A socket that was created and not accepted from a server keeps number 0.
    QCOMPARE(desktopSide.getId(), 0u);
    const quint32 first = m_ipc->getId();
    QVERIFY(first > 0);
    QLocalSocket other;
    other.connectToServer(m_name);
    QVERIFY(m_server->waitForNewConnection(10000));
    IpcSocketQt second(m_server->nextPendingConnection());
    // Compared with the first number and not with a constant, because the tests run before this
    // one have already used up numbers.
    QCOMPARE(second.getId(), first + 1);
}

// Sockets and timed waits need a QCoreApplication and its event loop, but no display.
QTEST_GUILESS_MAIN(TestIpcFrame)
#include "tst_ipcframe.moc"
