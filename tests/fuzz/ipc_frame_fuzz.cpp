// libFuzzer target: the IPC frame reader of either end, fed a byte stream over a real local
// socket. The first byte picks the end (service or desktop) and whether the stream follows a
// handshake this harness completes, so that its frames go under the session cipher; the second
// byte picks the size of the writes the stream is cut into.
//
// Without a handshake the input is written as it is: whatever it holds, no message may reach
// the user of the connection before a handshake has succeeded. After the handshake the input is
// a list of records, each turned into a frame: a well-formed one (encrypted, its checksum right),
// one with a wrong checksum, raw bytes, or a well-formed one whose size field lies. Every
// well-formed frame up to the first record that may desynchronise the stream must arrive once,
// in order and unchanged; a frame with a wrong checksum must be dropped without losing the
// stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDate>
#include <QLocalSocket>
#include <QPointer>
#include <QVector>

#include "crypto/cryptohandler.h"
#include "ipc/iipcserver.h"
#include "ipc/iipcservice.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipchandshake.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcsocketqt.h"
#include "../support/frameof.h"

namespace {

// Small, so that frames over the cap come up; the records stay below 256 plain bytes.
constexpr int kMaxFrameBytes = 300;
const QByteArray kClientKey("0123456789abcdef");
const QByteArray kSessionKey("fedcba9876543210");

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

class FakeServer : public IIpcServer
{
public:
    void listen(const QString&) override {}
    void close() override {}
    void accept(IIpcSocket* socket) { emit newConnection(socket); }
};

class FuzzService : public IIpcService
{
public:
    explicit FuzzService(FakeServer* server) : IIpcService(server) {}
};

class FuzzClient : public IpcClientQt
{
public:
    using IIpcClient::prepareAndSendHandshake;
};

bool same(const IpcMessage& a, const IpcMessage& b)
{
    return a.getType() == b.getType() && a.getPayload() == b.getPayload() && a.getStatus() == b.getStatus();
}

// The harness's own end of the socket pair.
struct Peer
{
    int fd = -1;
    QByteArray read; // all the tested end wrote

    void drain()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got <= 0)
                return;
            read.append(buffer, int(got));
        }
    }
};

// The tested end's socket: the service deletes a closed connection's socket on its own tick.
using Watched = QPointer<QLocalSocket>;

bool isOpen(const Watched& socket)
{
    return socket && socket->state() == QLocalSocket::ConnectedState;
}

// Runs the event loop until the tested end has taken in everything written to it (or closed).
void settle(const Watched& socket, Peer& peer)
{
    for (int round = 0; round < 100000; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        peer.drain();
        int pending = 0;
        if (!isOpen(socket))
            return;
        if (::ioctl(int(socket->socketDescriptor()), FIONREAD, &pending) == 0 && pending == 0
            && socket->bytesAvailable() == 0)
            return;
    }
    abort(); // the reader stopped taking what it was given
}

// Writes the stream in pieces, letting the tested end read between them.
void feed(const QByteArray& stream, int piece, const Watched& socket, Peer& peer)
{
    for (int at = 0; at < stream.size() && isOpen(socket);) {
        const int length = qMin(piece, stream.size() - at);
        const ssize_t put = ::send(peer.fd, stream.constData() + at, size_t(length), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (put > 0)
            at += int(put);
        settle(socket, peer);
    }
    settle(socket, peer);
}

// The records after a handshake, as frames; `expected` gets the messages that must arrive.
QByteArray buildRecords(const uint8_t* data, size_t size, CryptoHandler& cipher, QVector<IpcMessage>& expected,
                        bool& inStep)
{
    QByteArray stream;
    inStep = true; // no record so far may have desynchronised the stream
    size_t at = 0;
    const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
        const uint8_t kind = next() % 4;
        const quint16 type = next();
        const quint32 status = next();
        const int length = next();
        const int available = int(qMin<size_t>(size_t(length), size - at));
        const QByteArray plain(reinterpret_cast<const char*>(data + at), available);
        at += size_t(available);
        if (kind == 2) { // raw bytes
            stream += plain;
            inStep = false;
            continue;
        }
        QByteArray encrypted;
        if (!plain.isEmpty() && !cipher.encrypt(plain, encrypted))
            abort();
        const quint16 sum = IpcHandshake::checksum(plain);
        IpcMessage message(type, kind == 1 ? quint16(sum ^ 0x5a5a) : sum, encrypted, status);
        QByteArray frame = frameOf(message);
        if (kind == 3) { // a size that does not match the payload
            frame[3] = char(uchar(frame[3]) ^ uchar(1 + (type & 0x7f)));
            inStep = false;
        }
        // A handshake re-keys (or is refused), a frame over the cap closes the connection.
        if (type == toCode(IpcMessageType::Handshake) || frame.size() > kMaxFrameBytes)
            inStep = false;
        if (inStep && kind == 0)
            expected.append(IpcMessage(type, plain, status));
        stream += frame;
    }
    return stream;
}

void check(const QVector<IpcMessage>& received, const QVector<IpcMessage>& expected, bool exact)
{
    if (received.size() < expected.size() || (exact && received.size() != expected.size()))
        abort();
    for (int i = 0; i < expected.size(); ++i) {
        if (!same(received.at(i), expected.at(i)))
            abort();
    }
}

// The key carried by the handshake frame the tested end wrote first, with that frame.
QByteArray handshakeKey(const QByteArray& written, IpcMessage& frame)
{
    QDataStream in(written);
    in.setVersion(QDataStream::Qt_5_4);
    in >> frame;
    bool parsed = false;
    const QByteArray key = IpcDataSerializator::parseHandshake(frame.getPayload(), &parsed);
    if (!parsed || frame.getType() != toCode(IpcMessageType::Handshake))
        abort();
    return key;
}

void setKey(CryptoHandler& cipher, const QByteArray& key)
{
    cipher.setCipher(CryptoHandler::Blowfish);
    cipher.setEncryptionKey(key);
    if (!cipher.reset())
        abort();
}

// The records after the handshake under the session key, and what must arrive of them.
void feedRecords(const uint8_t* data, size_t size, const QByteArray& sessionKey, int piece, const Watched& local,
                 Peer& peer, const QVector<IpcMessage>& received)
{
    CryptoHandler cipher;
    setKey(cipher, sessionKey);
    QVector<IpcMessage> expected;
    bool inStep = true;
    const QByteArray stream = buildRecords(data, size, cipher, expected, inStep);
    feed(stream, piece, local, peer);
    // Exactly those, when nothing could have desynchronised the stream; else those first.
    check(received, expected, inStep);
}

QLocalSocket* adopt(int fd, QLocalSocket* socket)
{
    if (!socket->setSocketDescriptor(fd))
        abort();
    return socket;
}

void runService(const uint8_t* data, size_t size, bool afterHandshake, int piece, Peer& peer, int fd)
{
    auto* server = new FakeServer;
    FuzzService service(server);
    service.listen(QStringLiteral("fuzz"));
    QVector<IpcMessage> received;
    bool connected = false;
    QObject::connect(&service, &IIpcService::clientConnected, [&](uint) { connected = true; });
    QObject::connect(&service, &IIpcService::messageReceived, [&](uint, IpcMessage m) {
        if (!connected)
            abort(); // a message before any handshake succeeded
        received.append(m);
    });
    const Watched local = adopt(fd, new QLocalSocket);
    server->accept(new IpcSocketQt(local));

    if (!afterHandshake) {
        feed(QByteArray(reinterpret_cast<const char*>(data), int(size)), piece, local, peer);
        return;
    }
    const QByteArray payload = IpcDataSerializator::makeHandshake(kClientKey);
    feed(frameOf(IpcMessage(toCode(IpcMessageType::Handshake), IpcHandshake::checksum(payload), payload, 0)), 64,
         local, peer);
    // The reply: 44 bytes, the session key wrapped under the client key and the date.
    IpcMessage reply;
    const QByteArray wrapped = handshakeKey(peer.read, reply);
    CryptoHandler wrap;
    setKey(wrap, IpcHandshake::wrapKey(kClientKey));
    QByteArray sessionKey;
    if (!connected || peer.read.size() != 44 || !wrap.decrypt(wrapped, sessionKey)
        || IpcHandshake::checksum(sessionKey) != reply.getChecksum())
        abort();
    feedRecords(data, size, sessionKey, piece, local, peer, received);
}

void runDesktop(const uint8_t* data, size_t size, bool afterHandshake, int piece, Peer& peer, int fd)
{
    FuzzClient client;
    QVector<IpcMessage> received;
    bool connected = false;
    QObject::connect(&client, &IIpcClient::connected, [&] { connected = true; });
    QObject::connect(&client, &IIpcClient::messageReceived, [&](IpcMessage m) {
        if (!connected)
            abort();
        received.append(m);
    });
    const Watched local = adopt(fd, static_cast<IpcSocketQt*>(client.socket())->localSocket());
    client.prepareAndSendHandshake();
    settle(local, peer);
    if (!afterHandshake) {
        feed(QByteArray(reinterpret_cast<const char*>(data), int(size)), piece, local, peer);
        return;
    }
    // Play the service: the client's key from its request, a session key wrapped under it.
    IpcMessage request;
    const QByteArray clientKey = handshakeKey(peer.read, request);
    if (peer.read.size() != 36 || clientKey.size() != 16)
        abort();
    CryptoHandler wrap;
    setKey(wrap, IpcHandshake::wrapKey(clientKey));
    QByteArray wrapped;
    if (!wrap.encrypt(kSessionKey, wrapped))
        abort();
    feed(frameOf(IpcMessage(toCode(IpcMessageType::Handshake), IpcHandshake::checksum(kSessionKey),
                            IpcDataSerializator::makeHandshake(wrapped), 0)),
         64, local, peer);
    if (!connected)
        abort();
    feedRecords(data, size, kSessionKey, piece, local, peer, received);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("ORV_CORE_CONFIG", "/nonexistent/orvcore.ini");
    qputenv("ORV_IPC_MAX_FRAME_BYTES", QByteArray::number(kMaxFrameBytes));
    qputenv("ORV_IPC_HANDSHAKE_TIMEOUT_MS", "600000");
    qputenv("ORV_IPC_MAX_PENDING_HANDSHAKES", "64");
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    registerIpcMetaTypes();
    // Both ends build the wrap key from the date: one fixed day, so a run never straddles two.
    IpcHandshake::setUtcDateSource([] { return QDate(2024, 5, 17); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool desktop = data[0] & 1;
    const bool afterHandshake = data[0] & 2;
    const int piece = 1 + data[1];
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        abort();
    Peer peer;
    peer.fd = fds[1];
    if (desktop)
        runDesktop(data + 2, size - 2, afterHandshake, piece, peer, fds[0]);
    else
        runService(data + 2, size - 2, afterHandshake, piece, peer, fds[0]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ::close(fds[1]);
    return 0;
}
