/*
 * Runs the desktop and service ends of the local IPC link against each other over real sockets,
 * all in one thread, and replaces one end with a raw socket where exact bytes matter. A connection
 * starts with a handshake in which the client sends a fresh key and the service returns a session
 * key wrapped under it; later payloads are encrypted with that session key. Each test gets its own
 * service and socket name from init(), and cleanup() removes the service. Since both ends share
 * the thread, waits must keep the event loop turning, or the other end cannot answer.
 */
#include <QtTest>

#include <memory>
#include <vector>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include "crypto/cryptohandler.h"
#include "ipc/iipcsocket.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipchandshake.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcpeercredentials.h"
#include "ipc/ipcserverqt.h"
#include "ipc/ipcserviceqt.h"
#include "ipc/ipcsocketqt.h"
#include "../support/frameof.h"

namespace {

IpcMessage messageOf(const QByteArray& frame)
{
    // The stream version must match the one used to write the frames, because it fixes how Qt
    // types are laid out in the bytes.
    QDataStream stream(frame);
    stream.setVersion(QDataStream::Qt_5_4);
    IpcMessage m;
    stream >> m;
    return m;
}

// Reads exactly n bytes from a raw socket; the event loop keeps running so that the endpoint
// in this thread can write.
QByteArray readExactly(QLocalSocket* socket, int n)
{
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    // Gives up after 20 seconds and returns what has arrived, so callers notice a short read by
    // comparing the size or content.
    while (got.size() < n && timer.elapsed() < 20000) {
        // Asks for the missing bytes only. Whatever follows, such as the next frame, stays in the
        // socket for a later call.
        got += socket->read(n - got.size());
        if (got.size() < n)
            QTest::qWait(5);
    }
    return got;
}

} // namespace

// Holds what the tests share: a temporary folder for the whole run, and a service with a socket
// name that are renewed before each test function or data row.
class TestIpcEndpoints : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Runs first: ids are counted for the whole process.
    void clientsGetIdsOneAndTwo();
    void socketInADeepFolder();
    void handshakeRequestAndEncryptedLogoutOnTheWire();
    void handshakeReplyOnTheWire();
    void endToEndMessagesBothWays();
    void reconnectGivesNewKeys();
    void alteredPayloadIsRejected_data();
    void alteredPayloadIsRejected();
    void messageBeforeHandshakeIsRejected();
    void badHandshakeRequestClosesClient();
    void handshakeAcrossMidnightFails();
    void emptyWrappedKeyFails();
    void failedConnectReportsDisconnectedThenError();
    void listenOverStaleSocketFile();
    void desktopCloseEmitsNoDisconnected();
    void peerCloseIsReported();
    void closedClientsAreRemovedAndIdsNotReused();
    void serviceCloseSilencesReceivers();
    void sendToUnknownClientDoesNothing();
    void peerUidCheck_data();
    void peerUidCheck();
    void foreignPeerIsClosedBeforeHandshake();
    void unfinishedHandshakesAreBounded();
    void serverErrorMapping_data();
    void serverErrorMapping();

private:
    // Connects and waits until both ends have finished the handshake; on success it can hand out
    // the id that the service gave the client.
    bool connectClient(IpcClientQt& client, uint* id = nullptr);

    QTemporaryDir m_dir;
    QString m_name;
    IpcServiceQt* m_service = nullptr;
    // Goes up in init(), so socket names built from it do not collide between tests. Tests that
    // open a second server use the same number behind a prefix of their own.
    int m_counter = 0;
};

void TestIpcEndpoints::initTestCase()
{
    // The spies store signal arguments as QVariant, so the IPC types must be registered before the
    // first spy is created.
    registerIpcMetaTypes();
    QVERIFY(m_dir.isValid());
    // Points the runtime folder at the temporary one before any endpoint exists, which keeps the
    // run away from the user's real runtime folder.
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
}

void TestIpcEndpoints::init()
{
    m_name = m_dir.filePath(QStringLiteral("svc%1").arg(++m_counter));
    m_service = new IpcServiceQt;
    m_service->listen(m_name);
    QVERIFY(m_service->qtServer()->isListening());
}

void TestIpcEndpoints::cleanup()
{
    // Restores the normal date. One test installs a lambda that refers to a local variable of its
    // own, which is gone by now, so it must not be called by a later handshake.
    IpcHandshake::setUtcDateSource({});
    delete m_service;
    m_service = nullptr;
}

bool TestIpcEndpoints::connectClient(IpcClientQt& client, uint* id)
{
    // Both spies are created before connect(), so no signal can slip past them.
    QSignalSpy connected(&client, &IIpcClient::connected);
    QSignalSpy serviceConnected(m_service, &IIpcService::clientConnected);
    client.connect(m_name);
    // wait() returns true only for a signal that arrives while it waits. The isEmpty() check
    // accepts one that was emitted earlier, inside connect().
    if (!connected.wait(10000) && connected.isEmpty())
        return false;
    // The two ends report the connection separately and in no fixed order, so the service's signal
    // may already be there or still be on its way.
    if (serviceConnected.isEmpty() && !serviceConnected.wait(10000))
        return false;
    // The last entry belongs to this client as long as clients are connected one after the other,
    // as the tests do.
    if (id)
        *id = serviceConnected.last().at(0).toUInt();
    return client.getState() == 1;
}

void TestIpcEndpoints::clientsGetIdsOneAndTwo()
{
    IpcClientQt first;
    IpcClientQt second;
    uint id1 = 0;
    uint id2 = 0;
    QVERIFY(connectClient(first, &id1));
    QVERIFY(connectClient(second, &id2));
    // The exact ids hold only while no earlier test in this process has connected a client, so
    // this slot must stay first in the class.
    QCOMPARE(id1, 1u);
    QCOMPARE(id2, 2u);
    QVERIFY(m_service->getClient(2) != nullptr);
    QCOMPARE(m_service->getClient(2)->getId(), 2u);
    QVERIFY(m_service->getClient(3) == nullptr);
}

// A socket address holds 107 bytes; a runtime folder of 150 characters must still work.
void TestIpcEndpoints::socketInADeepFolder()
{
    QString deep = m_dir.path();
    while (deep.size() < 150)
        deep += QLatin1Char('/') + QString(qMin(40, 149 - deep.size()), QLatin1Char('d'));
    QVERIFY(QDir().mkpath(deep));
    const QString name = deep + QStringLiteral("/orv-ipc");
    IpcServiceQt service;
    service.listen(name);
    QVERIFY(service.qtServer()->isListening());
    QVERIFY(QFileInfo::exists(name));
    IpcClientQt client;
    QSignalSpy connected(&client, &IIpcClient::connected);
    QSignalSpy atService(&service, &IIpcService::messageReceived);
    client.connect(name);
    QVERIFY(connected.wait(10000));
    // A message sent through the link shows that the client reached this service by the long name
    // and finished its handshake.
    client.sendMessage(IpcMessage(toCode(IpcMessageType::Logout), QByteArray(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(atService.count(), 1, 10000);
}

// The desktop side against a hand-written service: checks the bytes of both frames.
void TestIpcEndpoints::handshakeRequestAndEncryptedLogoutOnTheWire()
{
    const QString name = m_dir.filePath(QStringLiteral("raw%1").arg(m_counter));
    QLocalServer raw;
    QVERIFY(raw.listen(name));
    IpcClientQt client;
    QSignalSpy connected(&client, &IIpcClient::connected);
    client.connect(name);
    // The raw server accepts here; the client's request is sent and read later, while
    // readExactly() runs the event loop.
    QVERIFY(raw.waitForNewConnection(10000));
    QLocalSocket* peer = raw.nextPendingConnection();

    // The frame is size 4, code 2, checksum 2, payload length 4, payload 20 and status 4, which
    // makes 36 bytes. The payload is itself a 4-byte length followed by the 16-byte key.
    const QByteArray request = readExactly(peer, 36);
    QCOMPARE(request.size(), 36);
    // Stops after six bytes, since bytes 6 and 7 are the checksum, which changes with the random
    // key and is compared separately below.
    QCOMPARE(request.left(8).left(6).toHex(), QByteArray("000000240001"));
    QCOMPARE(request.mid(8, 4).toHex(), QByteArray("00000014"));
    QCOMPARE(request.mid(12, 4).toHex(), QByteArray("00000010"));
    QCOMPARE(request.right(4).toHex(), QByteArray("00000000"));
    const IpcMessage req = messageOf(request);
    QCOMPARE(req.getChecksum(), IpcHandshake::checksum(req.getPayload()));
    const QByteArray clientKey = request.mid(16, 16);

    // Answer as the service would.
    const QByteArray sessionKey = CryptoHandler::generateEncryptionKey();
    CryptoHandler wrap;
    wrap.setCipher(CryptoHandler::Blowfish);
    // Both ends derive the wrap key from the client's key, so the raw end can do the same with the
    // key it read from the request.
    wrap.setEncryptionKey(IpcHandshake::wrapKey(clientKey));
    QVERIFY(wrap.reset());
    QByteArray wrapped;
    QVERIFY(wrap.encrypt(sessionKey, wrapped));
    // The checksum covers the plain session key, not the wrapped payload. The request differs
    // here: its checksum is taken over the payload as sent. Mixing up the two makes the handshake
    // fail.
    peer->write(frameOf(IpcMessage(1, IpcHandshake::checksum(sessionKey), IpcDataSerializator::makeHandshake(wrapped), 0)));
    QVERIFY(connected.wait(10000));
    QCOMPARE(client.getState(), quint8(1));

    client.sendMessage(IpcMessage(toCode(IpcMessageType::Logout), QByteArray(), 0));
    // The size 0x10 counts its own four bytes: 4 + 2 + 2 + 4 + 4 = 16. The length ffffffff is how
    // QDataStream writes a null QByteArray, and the checksum of an empty message is 0.
    QCOMPARE(readExactly(peer, 16).toHex(), QByteArray("0000001000050000ffffffff00000000"));

    // A payload goes out encrypted under the session key with the plain checksum.
    const QByteArray plain = IpcDataSerializator::makeLogin("a@b.c", "secret");
    client.sendMessage(IpcMessage(toCode(IpcMessageType::Login), plain, 0));
    const QByteArray header = readExactly(peer, 4);
    const quint32 size = qFromBigEndian<quint32>(header.constData());
    // The size field includes the four bytes already read, so four fewer remain. The header is put
    // back in front because messageOf() needs the complete frame.
    const IpcMessage login = messageOf(header + readExactly(peer, int(size) - 4));
    QCOMPARE(login.getChecksum(), IpcHandshake::checksum(plain));
    QVERIFY(login.getPayload() != plain);
    CryptoHandler session;
    session.setCipher(CryptoHandler::Blowfish);
    session.setEncryptionKey(sessionKey);
    QVERIFY(session.reset());
    QByteArray decrypted;
    QVERIFY(session.decrypt(login.getPayload(), decrypted));
    // Decrypting with a separate handler shows that the session key alone is enough to read the
    // message; no other state from the client is needed.
    QCOMPARE(decrypted, plain);
    delete peer;
}

// A hand-written desktop side against the service: checks the reply's bytes.
void TestIpcEndpoints::handshakeReplyOnTheWire()
{
    QSignalSpy serviceConnected(m_service, &IIpcService::clientConnected);
    QLocalSocket raw;
    raw.connectToServer(m_name);
    QVERIFY(raw.waitForConnected(10000));
    const QByteArray clientKey = CryptoHandler::generateEncryptionKey();
    const QByteArray payload = IpcDataSerializator::makeHandshake(clientKey);
    // The request's checksum covers the payload including the inner length, not the bare key.
    raw.write(frameOf(IpcMessage(1, IpcHandshake::checksum(payload), payload, 0)));

    // The 16-byte session key grows to 24 bytes when encrypted. With its 4-byte length the payload
    // is 28 (0x1c), and with 16 bytes of frame fields the reply is 44 (0x2c).
    const QByteArray reply = readExactly(&raw, 44);
    QCOMPARE(reply.size(), 44);
    QCOMPARE(reply.left(6).toHex(), QByteArray("0000002c0001"));
    QCOMPARE(reply.mid(8, 8).toHex(), QByteArray("0000001c00000018"));
    QCOMPARE(reply.right(4).toHex(), QByteArray("00000000"));
    const IpcMessage m = messageOf(reply);
    CryptoHandler wrap;
    wrap.setCipher(CryptoHandler::Blowfish);
    wrap.setEncryptionKey(IpcHandshake::wrapKey(clientKey));
    QVERIFY(wrap.reset());
    QByteArray sessionKey;
    QVERIFY(wrap.decrypt(IpcDataSerializator::parseHandshake(m.getPayload()), sessionKey));
    QCOMPARE(sessionKey.size(), 16);
    // Can be compared only after unwrapping, as the checksum belongs to the plain session key.
    // This is how a client can tell that it unwrapped the right one.
    QCOMPARE(m.getChecksum(), IpcHandshake::checksum(sessionKey));
    QTRY_COMPARE_WITH_TIMEOUT(serviceConnected.count(), 1, 10000);
}

void TestIpcEndpoints::endToEndMessagesBothWays()
{
    IpcClientQt client;
    uint id = 0;
    QVERIFY(connectClient(client, &id));
    QSignalSpy atService(m_service, &IIpcService::messageReceived);
    QSignalSpy atClient(&client, &IIpcClient::messageReceived);
    QSignalSpy clientErrors(&client, &IIpcClient::error);
    QSignalSpy serviceErrors(m_service, &IIpcService::clientError);

    // The non-ASCII letter makes sure that the text travels as bytes and is not narrowed on the
    // way.
    const QByteArray request = IpcDataSerializator::makeBackupGetShortcuts(QStringLiteral("device-\u00e9"));
    client.sendMessage(IpcMessage(toCode(IpcMessageType::BackupGetShortcuts), request, 0));
    client.sendMessage(IpcMessage(toCode(IpcMessageType::Logout), QByteArray(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(atService.count(), 2, 10000);
    QCOMPARE(atService.at(0).at(0).toUInt(), id);
    // The service's signal carries the client id first and the message second; the client's
    // signal, used further down, carries the message alone.
    const IpcMessage first = atService.at(0).at(1).value<IpcMessage>();
    QCOMPARE(first.getPayload(), request);
    // The receiver sees the size of the decrypted message: plain payload plus 16 bytes of frame
    // fields, not the larger size that went over the wire.
    QCOMPARE(first.getSize(), quint32(request.size() + 16));
    const IpcMessage empty = atService.at(1).at(1).value<IpcMessage>();
    QVERIFY(empty.getPayload().isEmpty());
    QCOMPARE(empty.getChecksum(), quint16(0));

    // Large enough to need many blocks and a frame far beyond the small ones above; it must come
    // out whole as one message, with its status intact.
    const QByteArray big(300000, 'z');
    m_service->sendMessage(id, IpcMessage(toCode(IpcMessageType::BackupGetShortcuts), big, 42));
    QTRY_COMPARE_WITH_TIMEOUT(atClient.count(), 1, 20000);
    const IpcMessage reply = atClient.at(0).at(0).value<IpcMessage>();
    QCOMPARE(reply.getPayload(), big);
    QCOMPARE(reply.getStatus(), 42u);
    QCOMPARE(clientErrors.count(), 0);
    QCOMPARE(serviceErrors.count(), 0);
}

void TestIpcEndpoints::reconnectGivesNewKeys()
{
    IpcClientQt client;
    uint id1 = 0;
    QVERIFY(connectClient(client, &id1));
    const QByteArray key1 = client.cryptoHandler().getEncryptionKey();
    QCOMPARE(key1.size(), 16);
    // Both ends must hold the same session key once the connection is up.
    QCOMPARE(m_service->getClient(id1)->cryptoHandler().getEncryptionKey(), key1);
    client.close();
    uint id2 = 0;
    // Reuses the same client object, so keys or state left from the first connection would show in
    // the checks below.
    QVERIFY(connectClient(client, &id2));
    QVERIFY(id2 != id1);
    const QByteArray key2 = client.cryptoHandler().getEncryptionKey();
    QVERIFY(key2 != key1);
    QCOMPARE(m_service->getClient(id2)->cryptoHandler().getEncryptionKey(), key2);
    QSignalSpy atService(m_service, &IIpcService::messageReceived);
    // Equal keys on paper are not enough: a message must also get through with the new key, and
    // under the new id.
    client.sendMessage(IpcMessage(toCode(IpcMessageType::UserSpace), "after reconnect", 0));
    QTRY_COMPARE_WITH_TIMEOUT(atService.count(), 1, 10000);
    QCOMPARE(atService.at(0).at(0).toUInt(), id2);
    QCOMPARE(atService.at(0).at(1).value<IpcMessage>().getPayload(), QByteArray("after reconnect"));
}

void TestIpcEndpoints::alteredPayloadIsRejected_data()
{
    QTest::addColumn<bool>("towardsService");
    QTest::newRow("desktop to service") << true;
    QTest::newRow("service to desktop") << false;
}

void TestIpcEndpoints::alteredPayloadIsRejected()
{
    QFETCH(bool, towardsService);
    IpcClientQt client;
    uint id = 0;
    QVERIFY(connectClient(client, &id));
    // Both ends offer the same interface, so one test body can alter a message in either
    // direction. The cast gives the two branches a common type.
    IIpcClient* sender = towardsService ? static_cast<IIpcClient*>(&client) : m_service->getClient(id);
    QSignalSpy atService(m_service, &IIpcService::messageReceived);
    QSignalSpy atClient(&client, &IIpcClient::messageReceived);
    QSignalSpy clientErrors(&client, &IIpcClient::error);
    QSignalSpy serviceErrors(m_service, &IIpcService::clientError);

    IpcMessage m(toCode(IpcMessageType::RegisterDevice), IpcDataSerializator::makeRegisterDevice("laptop"), 0);
    QVERIFY(sender->encryptMessage(m));
    QByteArray tampered = m.getPayload();
    // Flips one bit of the ciphertext after the checksum was set. The block decrypts to something
    // else, so the checksum no longer fits the plain data.
    tampered[3] = char(tampered.at(3) ^ 0x01);
    m.setPayload(tampered);
    // Sending through the endpoint would encrypt the message a second time, so it goes straight to
    // the socket.
    sender->socket()->sendMessage(m); // past the endpoint, as a wire fault would be

    if (towardsService) {
        QTRY_COMPARE_WITH_TIMEOUT(serviceErrors.count(), 1, 10000);
        QCOMPARE(serviceErrors.at(0).at(0).toUInt(), id);
        QCOMPARE(serviceErrors.at(0).at(1).value<quint8>(), quint8(1));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(clientErrors.count(), 1, 10000);
        QCOMPARE(clientErrors.at(0).at(0).value<quint8>(), quint8(1));
        QCOMPARE(client.getState(), quint8(1)); // the connection stays up
    }
    // The next message on the same connection is the first one delivered.
    sender->sendMessage(IpcMessage(toCode(IpcMessageType::UserSpace), "next", 0));
    QSignalSpy& delivered = towardsService ? atService : atClient;
    QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 1, 10000);
    QCOMPARE(delivered.at(0).at(towardsService ? 1 : 0).value<IpcMessage>().getPayload(), QByteArray("next"));
    // Nothing may turn up at the sender's own end, which would mean that a message was delivered
    // in the wrong direction.
    QCOMPARE((towardsService ? atClient : atService).count(), 0);
}

void TestIpcEndpoints::messageBeforeHandshakeIsRejected()
{
    QSignalSpy serviceErrors(m_service, &IIpcService::clientError);
    QSignalSpy atService(m_service, &IIpcService::messageReceived);
    QLocalSocket raw;
    raw.connectToServer(m_name);
    QVERIFY(raw.waitForConnected(10000));
    // One frame of whole blocks (would reach the cipher) and one empty frame with checksum 0.
    raw.write(frameOf(IpcMessage(toCode(IpcMessageType::Login), 0, QByteArray(16, 'k'), 0)));
    raw.write(frameOf(IpcMessage(toCode(IpcMessageType::Logout), 0, QByteArray(), 0)));
    // Both frames must be refused, including the empty one, whose checksum of 0 is correct. The
    // lack of a handshake is the reason, not the content.
    QTRY_COMPARE_WITH_TIMEOUT(serviceErrors.count(), 2, 10000);
    QCOMPARE(serviceErrors.at(0).at(1).value<quint8>(), quint8(1));
    QCOMPARE(atService.count(), 0);

    // And the service does not send to a client before its handshake.
    QSignalSpy errorsOnSend(m_service, &IIpcService::clientError);
    m_service->sendMessage(serviceErrors.at(0).at(0).toUInt(), IpcMessage(toCode(IpcMessageType::NoConnection), "x", 0));
    // No wait is needed: the error must be reported before sendMessage() returns. The separate spy
    // leaves out the two earlier errors.
    QCOMPARE(errorsOnSend.count(), 1);
    // The handshake reply that follows is the first thing on the wire.
    const QByteArray payload = IpcDataSerializator::makeHandshake(CryptoHandler::generateEncryptionKey());
    raw.write(frameOf(IpcMessage(1, IpcHandshake::checksum(payload), payload, 0)));
    // Size 0x2c and code 1 mark the handshake reply, so the refused "x" was not sent. It also
    // shows that the earlier errors left the connection open for a proper handshake.
    QCOMPARE(readExactly(&raw, 6).toHex(), QByteArray("0000002c0001"));
}

void TestIpcEndpoints::badHandshakeRequestClosesClient()
{
    QSignalSpy serviceErrors(m_service, &IIpcService::clientError);
    QSignalSpy serviceConnected(m_service, &IIpcService::clientConnected);
    QLocalSocket raw;
    raw.connectToServer(m_name);
    QVERIFY(raw.waitForConnected(10000));
    const QByteArray payload = IpcDataSerializator::makeHandshake(QByteArray(16, 'k'));
    // Off by one, and still wrong if the sum passes 65535, because the cast then wraps it to 0.
    raw.write(frameOf(IpcMessage(1, quint16(IpcHandshake::checksum(payload) + 1), payload, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(serviceErrors.count(), 1, 10000);
    QCOMPARE(serviceErrors.at(0).at(1).value<quint8>(), quint8(1));
    // Accepts a close that has already happened. Otherwise waitForDisconnected() gives the raw
    // socket a short turn, and the macro repeats it while running the service's events.
    QTRY_VERIFY_WITH_TIMEOUT(raw.state() == QLocalSocket::UnconnectedState || raw.waitForDisconnected(100), 10000);
    QCOMPARE(serviceConnected.count(), 0);
    // Unlike a message sent too early, a failed handshake costs the client its connection, and its
    // entry must go from the service.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->clientCount(), 0, 10000);
}

void TestIpcEndpoints::handshakeAcrossMidnightFails()
{
    // The service builds its wrap key before midnight, the desktop after it.
    int calls = 0;
    // The first call returns 31 December 2026 and later calls 1 January 2027. Both ends use this
    // one source, so the wrap keys they derive differ and the session key cannot be unwrapped.
    IpcHandshake::setUtcDateSource([&calls]() { return QDate(2026, 12, 31).addDays(calls++ > 0 ? 1 : 0); });
    IpcClientQt client;
    QSignalSpy errors(&client, &IIpcClient::error);
    QSignalSpy connected(&client, &IIpcClient::connected);
    client.connect(m_name);
    QVERIFY(errors.wait(10000));
    QCOMPARE(errors.at(0).at(0).value<quint8>(), quint8(1));
    QCOMPARE(connected.count(), 0);
    QCOMPARE(client.getState(), quint8(0));
    auto* socket = qobject_cast<IpcSocketQt*>(client.socket());
    QVERIFY(socket);
    // The client drops out of the handshake without closing the socket, so an open socket does not
    // mean that the client is connected; getState() decides that.
    QCOMPARE(socket->localSocket()->state(), QLocalSocket::ConnectedState);
    // Still not connected: nothing goes out.
    client.sendMessage(IpcMessage(toCode(IpcMessageType::Logout), QByteArray(), 0));
}

void TestIpcEndpoints::emptyWrappedKeyFails()
{
    const QString name = m_dir.filePath(QStringLiteral("rawempty%1").arg(m_counter));
    QLocalServer raw;
    QVERIFY(raw.listen(name));
    IpcClientQt client;
    QSignalSpy errors(&client, &IIpcClient::error);
    client.connect(name);
    QVERIFY(raw.waitForNewConnection(10000));
    QLocalSocket* peer = raw.nextPendingConnection();
    // Takes the whole request off the socket first, so the client is waiting for a reply when the
    // empty one arrives.
    QCOMPARE(readExactly(peer, 36).size(), 36);
    peer->write(frameOf(IpcMessage(1, 0, IpcDataSerializator::makeHandshake(QByteArray()), 0)));
    QVERIFY(errors.wait(10000));
    QCOMPARE(errors.at(0).at(0).value<quint8>(), quint8(1));
    QCOMPARE(client.getState(), quint8(0));
    // A second, unrequested reply is refused without touching the keys.
    peer->write(frameOf(IpcMessage(1, 0, IpcDataSerializator::makeHandshake(QByteArray(24, 'w')), 0)));
    // The first error ended the client's wait for a reply, so the next one counts as a second
    // error and must not bring the state to connected.
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 2, 10000);
    QCOMPARE(client.getState(), quint8(0));
    delete peer;
}

void TestIpcEndpoints::failedConnectReportsDisconnectedThenError()
{
    IpcClientQt client;
    // One list for both signals records their order, which two separate spies could not show.
    QList<QString> events;
    QObject::connect(&client, &IIpcClient::disconnected, [&events]() { events << QStringLiteral("disconnected"); });
    QObject::connect(&client, &IIpcClient::error,
                     [&events](quint8 code) { events << QStringLiteral("error %1").arg(code); });
    client.connect(m_dir.filePath(QStringLiteral("nobody-listens")));
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 10000);
    QCOMPARE(events, (QList<QString>{QStringLiteral("disconnected"), QStringLiteral("error 5")}));
}

void TestIpcEndpoints::listenOverStaleSocketFile()
{
    const QString name = m_dir.filePath(QStringLiteral("stale%1").arg(m_counter));
    QFile stale(name);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("left behind");
    stale.close();
    IpcServiceQt service;
    QSignalSpy serverErrors(&service, &IIpcService::serverError);
    service.listen(name);
    // A plain file in place of the socket must not stop the service: it has to be replaced, and
    // without a serverError.
    QVERIFY(service.qtServer()->isListening());
    QCOMPARE(serverErrors.count(), 0);
    // The socket is for our user only.
    QCOMPARE(QFileInfo(name).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
             QFile::Permissions());
}

void TestIpcEndpoints::desktopCloseEmitsNoDisconnected()
{
    IpcClientQt client;
    QVERIFY(connectClient(client));
    QSignalSpy disconnected(&client, &IIpcClient::disconnected);
    client.close();
    QCOMPARE(client.getState(), quint8(0));
    // Whatever the close left queued is handled before the next connection is up.
    QVERIFY(connectClient(client));
    QCOMPARE(disconnected.count(), 0);
}

void TestIpcEndpoints::peerCloseIsReported()
{
    IpcClientQt client;
    uint id = 0;
    QVERIFY(connectClient(client, &id));
    QSignalSpy disconnected(&client, &IIpcClient::disconnected);
    QSignalSpy errors(&client, &IIpcClient::error);
    m_service->closeClient(id);
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 10000);
    // A close by the other end gives code 4, which tells it apart from the code 5 of a connection
    // that was never made.
    QCOMPARE(errors.at(0).at(0).value<quint8>(), quint8(4));
    QCOMPARE(client.getState(), quint8(0));
}

void TestIpcEndpoints::closedClientsAreRemovedAndIdsNotReused()
{
    QSignalSpy serviceDisconnected(m_service, &IIpcService::clientDisconnected);
    uint id1 = 0;
    {
        IpcClientQt client;
        QVERIFY(connectClient(client, &id1));
        QCOMPARE(m_service->clientCount(), 1);
    } // the desktop side goes away
    QTRY_COMPARE_WITH_TIMEOUT(serviceDisconnected.count(), 1, 10000);
    QCOMPARE(serviceDisconnected.at(0).at(0).toUInt(), id1);
    QTRY_COMPARE_WITH_TIMEOUT(m_service->clientCount(), 0, 10000);

    IpcClientQt again;
    uint id2 = 0;
    QVERIFY(connectClient(again, &id2));
    // Ids keep rising even when the service is empty again, so a late reply for the old id cannot
    // reach a newer client.
    QVERIFY(id2 > id1);
    m_service->closeClient(id2);
    QTRY_COMPARE_WITH_TIMEOUT(m_service->clientCount(), 0, 10000);
    // A close by the service is not announced again: the next announcement is a later client's.
    uint id3 = 0;
    {
        IpcClientQt third;
        QVERIFY(connectClient(third, &id3));
    }
    // Three clients have gone but only two are announced: the first and the third. The entry at
    // index 1 being id3 shows that none came for id2.
    QTRY_COMPARE_WITH_TIMEOUT(serviceDisconnected.count(), 2, 10000);
    QCOMPARE(serviceDisconnected.at(1).at(0).toUInt(), id3);
}

void TestIpcEndpoints::serviceCloseSilencesReceivers()
{
    IpcClientQt client;
    uint id = 0;
    QVERIFY(connectClient(client, &id));
    QSignalSpy atService(m_service, &IIpcService::messageReceived);
    QSignalSpy atEndpoint(m_service->getClient(id), &IIpcClient::messageReceived);
    m_service->close();
    client.sendMessage(IpcMessage(toCode(IpcMessageType::UserDevices), "late", 0));
    // The message reaches the service's end of the link, and goes no further.
    QVERIFY(atEndpoint.wait(10000));
    QCOMPARE(atService.count(), 0);
}

void TestIpcEndpoints::sendToUnknownClientDoesNothing()
{
    IpcClientQt client;
    uint id = 0;
    QVERIFY(connectClient(client, &id));
    QSignalSpy atClient(&client, &IIpcClient::messageReceived);
    m_service->sendMessage(id + 100, IpcMessage(toCode(IpcMessageType::ProfileUpdate), QByteArray(), 0));
    // The client's own message, sent after it, is the first that reaches it.
    m_service->sendMessage(id, IpcMessage(toCode(IpcMessageType::UserSpace), "own", 0));
    // Messages keep their order on the link, so if the stray one had gone to this client it would
    // be counted or come first.
    QTRY_COMPARE_WITH_TIMEOUT(atClient.count(), 1, 10000);
    QCOMPARE(atClient.at(0).at(0).value<IpcMessage>().getPayload(), QByteArray("own"));

    // A desktop client that is not connected drops what it is given.
    IpcClientQt idle;
    idle.sendMessage(IpcMessage(toCode(IpcMessageType::Logout), QByteArray(), 0));
    QCOMPARE(idle.getState(), quint8(0));
}

void TestIpcEndpoints::peerUidCheck_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<quint32>("uid");
    QTest::addColumn<bool>("allowed");
    // The rows are built from the uid of the current process, so they hold for whichever user runs
    // the tests; root is allowed only when the tests run as root.
    const quint32 own = IpcPeerCredentials::ownUid();
    QTest::newRow("same user") << true << own << true;
    QTest::newRow("other user") << true << own + 1 << false;
    QTest::newRow("root") << true << 0u << (own == 0);
    // The uid matches here, yet the answer must be no: a failed read outweighs whatever value was
    // left in the output.
    QTest::newRow("credentials unreadable") << false << own << false;
}

void TestIpcEndpoints::peerUidCheck()
{
    QFETCH(bool, readable);
    QFETCH(quint32, uid);
    QFETCH(bool, allowed);
    const auto fake = [readable, uid](qintptr, quint32& out) {
        out = uid;
        return readable;
    };
    // The descriptor 7 is never used, since the fake reader ignores it and returns the values of
    // the row.
    QCOMPARE(IpcPeerCredentials::isAllowed(7, fake), allowed);
}

void TestIpcEndpoints::foreignPeerIsClosedBeforeHandshake()
{
    m_service->qtServer()->setPeerUidReader([](qintptr, quint32& uid) {
        uid = IpcPeerCredentials::ownUid() + 1;
        return true;
    });
    // Qt Test fails the test if this warning does not appear, so the text is part of what is
    // checked and must match the code that logs it.
    QTest::ignoreMessage(QtWarningMsg, "IPC: refused a local connection from another user");
    QLocalSocket raw;
    QSignalSpy rawDisconnected(&raw, &QLocalSocket::disconnected);
    raw.connectToServer(m_name);
    // A local connect can succeed before the service has accepted it, so being connected here does
    // not mean that the peer was let in.
    QVERIFY(raw.waitForConnected(10000));
    // The second condition covers a disconnect that came before wait() started and so was not seen
    // by it.
    QVERIFY(rawDisconnected.wait(10000) || raw.state() == QLocalSocket::UnconnectedState);
    QCOMPARE(m_service->clientCount(), 0);

    // The real reader sees our own uid on a real connection.
    QLocalServer server;
    QVERIFY(server.listen(m_dir.filePath(QStringLiteral("cred%1").arg(m_counter))));
    QLocalSocket mine;
    mine.connectToServer(server.fullServerName());
    QVERIFY(server.waitForNewConnection(10000));
    QLocalSocket* accepted = server.nextPendingConnection();
    quint32 uid = 0;
    QVERIFY(IpcPeerCredentials::readPeerUid(accepted->socketDescriptor(), uid));
    QCOMPARE(uid, IpcPeerCredentials::ownUid());
}

// Connections that never finish their handshake: at most a few wait at once (the oldest make
// room), and none for longer than the bound; a client that finished its handshake stays served.
void TestIpcEndpoints::unfinishedHandshakesAreBounded()
{
    constexpr int cap = 4;
    // The time bound lies far beyond the waits in this test, so closings in the first part can
    // come only from the cap.
    m_service->setHandshakeLimits(600000, cap); // the bound out of reach first
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    const auto openIdle = [&](int n) {
        for (int i = 0; i < n; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(m_name);
            if (!idle.back()->waitForConnected(10000))
                return false;
        }
        return true;
    };
    const auto closed = [](const std::unique_ptr<QLocalSocket>& s) { return s->state() == QLocalSocket::UnconnectedState; };
    QVERIFY(openIdle(10));
    // With ten opened and room for four, numbers 0 to 5 must be closed, oldest first, while 6 to 9
    // keep waiting.
    for (int i = 0; i < 10 - cap; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(closed(idle[size_t(i)]), 10000);
    QCOMPARE(m_service->pendingHandshakes(), cap);
    for (int i = 10 - cap; i < 10; ++i)
        QVERIFY(!closed(idle[size_t(i)]));

    IpcClientQt client;
    uint id = 0;
    QVERIFY(connectClient(client, &id));
    // The client needs a place while its own handshake runs, so number 6, now the oldest, has to
    // go. Once connected, the client no longer counts as pending.
    QTRY_VERIFY_WITH_TIMEOUT(closed(idle[size_t(10 - cap)]), 10000); // it took the oldest one's place
    // More idle ones, half a handshake frame among them, do not push the connected client out.
    QVERIFY(openIdle(2 * cap));
    const IpcMessage request(toCode(IpcMessageType::Handshake), 0, IpcDataSerializator::makeHandshake(QByteArray(16, 'k')), 0);
    // Ten bytes of a 36-byte frame never make a message, so this connection must be treated as
    // unfinished even though it has sent something.
    idle.back()->write(frameOf(request).left(10));
    QSignalSpy atService(m_service, &IIpcService::messageReceived);
    client.sendMessage(IpcMessage(toCode(IpcMessageType::Logout), QByteArray(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(atService.count(), 1, 10000);
    QCOMPARE(atService.at(0).at(0).toUInt(), id);

    // With the bound in reach every waiting one is closed, the connected client is not.
    m_service->setHandshakeLimits(300, 0);
    for (const auto& s : idle)
        QTRY_VERIFY_WITH_TIMEOUT(closed(s), 10000);
    QCOMPARE(m_service->pendingHandshakes(), 0);
    QCOMPARE(client.getState(), quint8(1));
    // The state alone would not show a link cut at the service's end, so a second message has to
    // arrive there too.
    client.sendMessage(IpcMessage(toCode(IpcMessageType::Logout), QByteArray(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(atService.count(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_service->clientCount(), 1, 10000);
}

void TestIpcEndpoints::serverErrorMapping_data()
{
    QTest::addColumn<int>("socketError");
    QTest::addColumn<int>("code");
    // The codes are a mapping of their own, not Qt's numbers: ConnectionRefusedError is 0 in Qt
    // and becomes 1, AddressInUseError is 8 and becomes 13. The proxy error has no code and falls
    // back to 0, like an unknown error.
    QTest::newRow("refused") << int(QAbstractSocket::ConnectionRefusedError) << 1;
    QTest::newRow("access") << int(QAbstractSocket::SocketAccessError) << 5;
    QTest::newRow("address in use") << int(QAbstractSocket::AddressInUseError) << 13;
    QTest::newRow("temporary") << int(QAbstractSocket::TemporaryError) << 16;
    QTest::newRow("unknown") << int(QAbstractSocket::UnknownSocketError) << 0;
    QTest::newRow("proxy") << int(QAbstractSocket::ProxyNotFoundError) << 0;
}

void TestIpcEndpoints::serverErrorMapping()
{
    QFETCH(int, socketError);
    QFETCH(int, code);
    QCOMPARE(int(IpcServerQt::mapLocalServerError(QAbstractSocket::SocketError(socketError))), code);
}

// Gives the tests an event loop without a GUI, which the sockets and the timed waits depend on.
QTEST_GUILESS_MAIN(TestIpcEndpoints)
#include "tst_ipcendpoints.moc"
