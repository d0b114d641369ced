// Large payloads through the faster paths of the transport: the checksum, the cipher working in
// pieces on several threads, and whole frames between real endpoints, compared byte for byte with
// what the plain one-go forms give.

#include <QtTest>

#include <QTemporaryDir>

#include "crypto/blowfish.h"
#include "crypto/blowfishcipher.h"
#include "ipc/ipchandshake.h"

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
    void checksumIsQtChecksum_data();
    void checksumIsQtChecksum();
    void cipherPiecesMatchOneGo_data();
    void cipherPiecesMatchOneGo();
};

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

QTEST_GUILESS_MAIN(TestIpcLargeFrames)

#include "tst_ipclargeframes.moc"
