// Large payloads through the faster paths of the transport: the checksum, the cipher working in
// pieces on several threads, and whole frames between real endpoints, compared byte for byte with
// what the plain one-go forms give.

#include <QtTest>

#include <QTemporaryDir>

#include "crypto/blowfish.h"
#include "crypto/blowfishcipher.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipchandshake.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcserviceqt.h"

namespace {

// Bytes that are no simple pattern, so that a misplaced piece shows.
QByteArray noise(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = seed | 1u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

const QByteArray KEY = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");

// The cipher's result worked out in one go: Base64, zero bytes to whole blocks, ECB.
QByteArray encryptedInOneGo(const QByteArray& plain)
{
    const BlowFish engine(reinterpret_cast<const unsigned char*>(KEY.constData()), size_t(KEY.size()));
    QByteArray text = plain.toBase64();
    BlowfishCipher::checkDataSize(text);
    engine.Encrypt(reinterpret_cast<unsigned char*>(text.data()), size_t(text.size()), BlowFish::ECB);
    return text;
}

QByteArray decryptedInOneGo(const QByteArray& cipherText)
{
    const BlowFish engine(reinterpret_cast<const unsigned char*>(KEY.constData()), size_t(KEY.size()));
    QByteArray text = cipherText;
    engine.Decrypt(reinterpret_cast<unsigned char*>(text.data()), size_t(text.size()), BlowFish::ECB);
    BlowfishCipher::removeDummyBytes(text);
    return QByteArray::fromBase64(text);
}

} // namespace

class TestIpcLargeFrames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void checksumIsQtChecksum_data();
    void checksumIsQtChecksum();
    void cipherPiecesMatchOneGo_data();
    void cipherPiecesMatchOneGo();
    void largeFramesRoundTripBothWays();

private:
    QTemporaryDir m_dir;
};

void TestIpcLargeFrames::initTestCase()
{
    registerIpcMetaTypes();
    QVERIFY(m_dir.isValid());
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
}

void TestIpcLargeFrames::checksumIsQtChecksum_data()
{
    QTest::addColumn<int>("size");
    // Past a MiB the bytes are checked in pieces on threads and the pieces joined.
    for (int size : {1, 2, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1000, 1 << 20, (1 << 20) + 5, (2 << 20) - 1, 2 << 20,
                     (11 << 20) + 3})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

// The frame's checksum must stay Qt's X.25 CRC, whatever the length and the bytes.
void TestIpcLargeFrames::checksumIsQtChecksum()
{
    QFETCH(int, size);
    for (quint32 seed : {1u, 0xdeadbeefu}) {
        const QByteArray data = noise(size, seed);
        QCOMPARE(IpcHandshake::checksum(data), qChecksum(data.constData(), uint(data.size())));
    }
    QCOMPARE(IpcHandshake::checksum(QByteArray(size, '\0')), qChecksum(QByteArray(size, '\0').constData(), uint(size)));
    QCOMPARE(IpcHandshake::checksum(QByteArray()), quint16(0));
}

void TestIpcLargeFrames::cipherPiecesMatchOneGo_data()
{
    QTest::addColumn<int>("size");
    const int piece = BlowfishCipher::PLAIN_PIECE;
    QTest::newRow("one byte") << 1;
    QTest::newRow("a piece less one") << piece - 1;
    QTest::newRow("one piece") << piece;
    QTest::newRow("a piece and one") << piece + 1;
    QTest::newRow("two pieces") << 2 * piece;
    QTest::newRow("two pieces and one") << 2 * piece + 1;
    QTest::newRow("two pieces and two") << 2 * piece + 2;
    QTest::newRow("more pieces than threads") << (BlowfishCipher::MAX_THREADS + 3) * piece + 7;
}

// A payload cut into pieces for the threads encrypts and decrypts to exactly the bytes of the
// one-go form, and damaged cipher text decrypts to the same bytes as it did in one go (so the
// checksum rejects it as before).
void TestIpcLargeFrames::cipherPiecesMatchOneGo()
{
    QFETCH(int, size);
    BlowfishCipher cipher;
    cipher.setEncryptionKey(KEY);
    QVERIFY(cipher.reset());
    const QByteArray plain = noise(size, quint32(size));
    QByteArray encrypted;
    QVERIFY(cipher.encrypt(plain, encrypted));
    QCOMPARE(encrypted.size(), int((4 * ((qint64(size) + 2) / 3) + 7) / 8 * 8));
    QVERIFY(encrypted == encryptedInOneGo(plain));
    QByteArray decrypted;
    QVERIFY(cipher.decrypt(encrypted, decrypted));
    QVERIFY(decrypted == plain);

    for (int at : {0, encrypted.size() / 2, encrypted.size() - 1}) {
        QByteArray damaged = encrypted;
        damaged[at] = char(damaged.at(at) ^ 0x5a);
        QByteArray out;
        QVERIFY(cipher.decrypt(damaged, out));
        QVERIFY(out == decryptedInOneGo(damaged));
    }
    const QByteArray garbage = noise(encrypted.size(), 7);
    QByteArray out;
    QVERIFY(cipher.decrypt(garbage, out));
    QVERIFY(out == decryptedInOneGo(garbage));
}

// Encrypted frames of many pieces between real endpoints, each way, with a small message queued
// right behind: both arrive checked, byte for byte, in order.
void TestIpcLargeFrames::largeFramesRoundTripBothWays()
{
    IpcServiceQt service;
    const QString name = m_dir.filePath(QStringLiteral("large"));
    service.listen(name);
    QSignalSpy serviceConnected(&service, &IIpcService::clientConnected);
    QSignalSpy atService(&service, &IIpcService::messageReceived);
    QSignalSpy serviceErrors(&service, &IIpcService::clientError);
    IpcClientQt client;
    QSignalSpy connected(&client, &IIpcClient::connected);
    QSignalSpy atClient(&client, &IIpcClient::messageReceived);
    QSignalSpy clientErrors(&client, &IIpcClient::error);
    client.connect(name);
    QTRY_VERIFY_WITH_TIMEOUT(!connected.isEmpty() && !serviceConnected.isEmpty(), 10000);
    const uint id = serviceConnected.at(0).at(0).toUInt();

    const QByteArray up = noise(9 * 1024 * 1024 + 5, 11);
    const QByteArray down = noise(7 * 1024 * 1024 + 1, 12);
    const quint16 type = toCode(IpcMessageType::UserSpace);
    client.sendMessage(IpcMessage(type, up, 3));
    client.sendMessage(IpcMessage(type, QByteArray("after"), 4));
    QTRY_COMPARE_WITH_TIMEOUT(atService.count(), 2, 60000);
    const IpcMessage bigUp = atService.at(0).at(1).value<IpcMessage>();
    QVERIFY(bigUp.getPayload() == up);
    QCOMPARE(bigUp.getStatus(), 3u);
    QCOMPARE(bigUp.getChecksum(), qChecksum(up.constData(), uint(up.size())));
    QCOMPARE(atService.at(1).at(1).value<IpcMessage>().getPayload(), QByteArray("after"));

    service.sendMessage(id, IpcMessage(type, down, 5));
    service.sendMessage(id, IpcMessage(type, QByteArray("behind"), 6));
    QTRY_COMPARE_WITH_TIMEOUT(atClient.count(), 2, 60000);
    QVERIFY(atClient.at(0).at(0).value<IpcMessage>().getPayload() == down);
    QCOMPARE(atClient.at(0).at(0).value<IpcMessage>().getStatus(), 5u);
    QCOMPARE(atClient.at(1).at(0).value<IpcMessage>().getPayload(), QByteArray("behind"));
    QCOMPARE(clientErrors.count(), 0);
    QCOMPARE(serviceErrors.count(), 0);
}

QTEST_GUILESS_MAIN(TestIpcLargeFrames)

#include "tst_ipclargeframes.moc"
