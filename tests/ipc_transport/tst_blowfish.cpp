/*
 * Checks Blowfish at three levels: the block engine against known vectors, the cipher built on it
 * for input of varying length, and the handler that chooses a cipher and makes keys. Qt Test calls
 * the private slots in declaration order and runs a slot once for each row that its _data twin
 * adds. The class holds no fields: the tests build their own engine, cipher or handler, so one can
 * be run alone or moved without affecting another.
 */
#include <QtTest>

#include "crypto/blowfish.h"
#include "crypto/blowfishcipher.h"
#include "crypto/cryptohandler.h"

class TestBlowfish : public QObject
{
    Q_OBJECT
private slots:
    void ecbVectors_data();
    void ecbVectors();
    void ecbBufferIsBlockByBlock_data();
    void ecbBufferIsBlockByBlock();
    void chainedModesRoundTrip_data();
    void chainedModesRoundTrip();
    void cipherSizes_data();
    void cipherSizes();
    void keyBeyond56BytesIsIgnored();
    void decryptOfPartialBlockReturnsInput();
    void sameInputSameOutput();
    void noScheduleIsRefusedNotCrashed();
    void handlerWithoutCipher();
    void generatedKeysAreFreshAnd16Bytes();
};

// Published Blowfish ECB test vectors (key, plaintext, ciphertext).
void TestBlowfish::ecbVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    // The key's hex text also serves as the row name, so a failure in the test output shows which
    // key it belongs to.
    auto row = [](const char* key, const char* plain, const char* cipher) {
        QTest::newRow(key) << QByteArray::fromHex(key) << QByteArray::fromHex(plain) << QByteArray::fromHex(cipher);
    };
    row("0000000000000000", "0000000000000000", "4EF997456198DD78");
    row("FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A");
    row("3000000000000000", "1000000000000001", "7D856F9A613063F2");
    row("1111111111111111", "1111111111111111", "2466DD878B963C9D");
    row("0123456789ABCDEF", "1111111111111111", "61F9C3802281B096");
    row("1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7");
    row("FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D");
    row("7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B");
    row("0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0");
    // The two text keys are 26 and 17 bytes long, so they cover keys that are longer than one
    // block and not a multiple of four bytes.
    QTest::newRow("text key") << QByteArray("abcdefghijklmnopqrstuvwxyz") << QByteArray("BLOWFISH")
                              << QByteArray::fromHex("324ED0FEF413A203");
    QTest::newRow("text key 2") << QByteArray("Who is John Galt?") << QByteArray::fromHex("FEDCBA9876543210")
                                << QByteArray::fromHex("CC91732B8022F684");
}

void TestBlowfish::ecbVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    const BlowFish engine(reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
    QByteArray out(8, '\0');
    // Encrypts from one buffer into another and later decrypts in place, so one vector exercises
    // both ways of calling the engine.
    engine.Encrypt(reinterpret_cast<const unsigned char*>(plain.constData()),
                   reinterpret_cast<unsigned char*>(out.data()), 8, BlowFish::ECB);
    QCOMPARE(out.toHex().toUpper(), cipher.toHex().toUpper());
    engine.Decrypt(reinterpret_cast<unsigned char*>(out.data()), 8, BlowFish::ECB);
    QCOMPARE(out, plain);
}

void TestBlowfish::ecbBufferIsBlockByBlock_data()
{
    QTest::addColumn<int>("size");
    // Gives 1, 3, 4, 5 and 9 whole blocks, then 8 * 257 + 3 = 2059 bytes, which is 257 blocks and
    // a tail of 3 bytes.
    for (int size : {8, 24, 32, 40, 72, 8 * 257 + 3})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

// Buffers are encrypted several blocks at a time: the result must be each block's own.
void TestBlowfish::ecbBufferIsBlockByBlock()
{
    QFETCH(int, size);
    const QByteArray key("lanes-key-0123");
    const BlowFish engine(reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
    QByteArray plain(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        plain[i] = char(i * 37 + (i >> 3));
    QByteArray expected = plain;
    auto* p = reinterpret_cast<unsigned char*>(expected.data());
    // Builds the reference one block at a time through the SBlock overload. With size 2059 the
    // last offset is 2048, so bytes 2056 to 2058 stay plain in the expected buffer.
    for (int off = 0; off + 8 <= size; off += 8) {
        // The halves are big-endian in the byte buffer, so they must be converted here and back
        // for the result to match the buffer overload.
        SBlock block(qFromBigEndian<quint32>(p + off), qFromBigEndian<quint32>(p + off + 4));
        engine.Encrypt(block);
        qToBigEndian(block.left, p + off);
        qToBigEndian(block.right, p + off + 4);
    }
    QByteArray out(size, 'z');
    engine.Encrypt(reinterpret_cast<const unsigned char*>(plain.constData()), reinterpret_cast<unsigned char*>(out.data()),
                   size_t(size), BlowFish::ECB);
    // Compares whole blocks only: with separate buffers this test makes no demand on what happens
    // to the tail of the output, which was filled with 'z'.
    QCOMPARE(out.left(size / 8 * 8), expected.left(size / 8 * 8));
    QByteArray inPlace = plain;
    engine.Encrypt(reinterpret_cast<unsigned char*>(inPlace.data()), size_t(size), BlowFish::ECB);
    // In place the tail must keep its plain bytes, so here the full buffer is compared, tail
    // included.
    QCOMPARE(inPlace, expected);
    engine.Decrypt(reinterpret_cast<unsigned char*>(inPlace.data()), size_t(size), BlowFish::ECB);
    QCOMPARE(inPlace, plain);
}

void TestBlowfish::chainedModesRoundTrip_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("CBC") << int(BlowFish::CBC);
    QTest::newRow("CFB") << int(BlowFish::CFB);
}

void TestBlowfish::chainedModesRoundTrip()
{
    QFETCH(int, mode);
    const QByteArray key("chain-key");
    // The third argument is the starting block of the chain. The engine is const, so encrypting
    // cannot move its own chain value forward.
    const BlowFish engine(reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()),
                          SBlock(0x01234567, 0x89ABCDEF));
    // Two equal blocks plus a tail: chaining must make the blocks differ, the tail stays.
    const QByteArray plain = QByteArray(16, 'A') + "xyz";
    QByteArray cipher = plain;
    engine.Encrypt(reinterpret_cast<unsigned char*>(cipher.data()), size_t(cipher.size()), mode);
    QVERIFY(cipher.left(8) != cipher.mid(8, 8));
    QCOMPARE(cipher.right(3), QByteArray("xyz"));
    QByteArray again = plain;
    engine.Encrypt(reinterpret_cast<unsigned char*>(again.data()), size_t(again.size()), mode);
    QCOMPARE(again, cipher); // the chain restarts with every call
    engine.Decrypt(reinterpret_cast<unsigned char*>(cipher.data()), size_t(cipher.size()), mode);
    QCOMPARE(cipher, plain);
}

void TestBlowfish::cipherSizes_data()
{
    QTest::addColumn<int>("plainSize");
    QTest::addColumn<int>("cipherSize");
    // The expected sizes equal the base64 length of the input, rounded up to whole 8-byte blocks:
    // 16 bytes give 24, 100 give 136, and 1 gives 4, which becomes 8.
    QTest::newRow("16 bytes") << 16 << 24;
    QTest::newRow("5 bytes") << 5 << 8;
    QTest::newRow("1 byte") << 1 << 8;
    QTest::newRow("6 bytes") << 6 << 8;
    QTest::newRow("100 bytes") << 100 << 136;
}

void TestBlowfish::cipherSizes()
{
    QFETCH(int, plainSize);
    QFETCH(int, cipherSize);
    BlowfishCipher cipher;
    cipher.setEncryptionKey(QByteArray::fromHex("00112233445566778899AABBCCDDEEFF"));
    QVERIFY(cipher.reset());
    QByteArray plain(plainSize, Qt::Uninitialized);
    for (int i = 0; i < plainSize; ++i)
        plain[i] = char(i * 7); // includes zero bytes, which must survive
    QByteArray out;
    QVERIFY(cipher.encrypt(plain, out));
    QCOMPARE(out.size(), cipherSize);
    QByteArray back;
    QVERIFY(cipher.decrypt(out, back));
    QCOMPARE(back, plain);
}

void TestBlowfish::keyBeyond56BytesIsIgnored()
{
    QByteArray key56(56, Qt::Uninitialized);
    for (int i = 0; i < 56; ++i)
        key56[i] = char(i + 1);
    const QByteArray key57 = key56 + char(0x5A);
    const QByteArray key55 = key56.left(55);
    auto encrypt = [](const QByteArray& key) {
        BlowfishCipher cipher;
        cipher.setEncryptionKey(key);
        cipher.reset();
        QByteArray out;
        cipher.encrypt("some plain text", out);
        return out;
    };
    // Byte 57 must change nothing, while the 55-byte key below shows that byte 56 still counts.
    // That second check also catches an encrypt that fails for each key, since two empty results
    // would compare equal here.
    QCOMPARE(encrypt(key57), encrypt(key56));
    QVERIFY(encrypt(key55) != encrypt(key56));
}

void TestBlowfish::decryptOfPartialBlockReturnsInput()
{
    BlowfishCipher cipher;
    cipher.setDecryptionKey("0123456789abcdef");
    QVERIFY(cipher.reset());
    const QByteArray in(23, 'q');
    QByteArray out;
    // 23 bytes are not a multiple of 8, so the input cannot be ciphertext. The call still reports
    // success and hands the input back unchanged.
    QVERIFY(cipher.decrypt(in, out));
    QCOMPARE(out, in);
    QByteArray untouched("keep");
    // Empty input succeeds too, but leaves the output argument as it was instead of clearing it.
    QVERIFY(cipher.decrypt(QByteArray(), untouched));
    QCOMPARE(untouched, QByteArray("keep"));
}

void TestBlowfish::sameInputSameOutput()
{
    CryptoHandler handler;
    handler.setCipher(CryptoHandler::Blowfish);
    handler.setEncryptionKey("0123456789abcdef");
    QVERIFY(handler.reset());
    QByteArray a;
    QByteArray b;
    QVERIFY(handler.encrypt("identical", a));
    QVERIFY(handler.encrypt("identical", b));
    // Equal input gives equal output under one key, so no random or carried-over chain value may
    // enter between calls.
    QCOMPARE(a, b);
    QCOMPARE(handler.getEncryptionKey(), QByteArray("0123456789abcdef"));
    // Only the encryption key was set, yet the decryption key must read back the same.
    QCOMPARE(handler.getDecryptionKey(), QByteArray("0123456789abcdef"));
}

void TestBlowfish::noScheduleIsRefusedNotCrashed()
{
    BlowfishCipher cipher;
    QByteArray out("old");
    QVERIFY(!cipher.encrypt("data", out));
    QVERIFY(!cipher.decrypt(QByteArray(8, 'x'), out));
    // A refused call must leave the caller's output alone, so the old content is still there after
    // both failures.
    QCOMPARE(out, QByteArray("old"));

    cipher.setEncryptionKey(QByteArray());
    QVERIFY(!cipher.reset());
    QVERIFY(!cipher.hasKeySchedule());
    QVERIFY(!cipher.encrypt("data", out));

    // A key that worked, then an empty one: the old schedule must not linger.
    cipher.setEncryptionKey("good key");
    QVERIFY(cipher.reset());
    cipher.setEncryptionKey(QByteArray());
    QVERIFY(!cipher.reset());
    QVERIFY(!cipher.encrypt("data", out));
}

void TestBlowfish::handlerWithoutCipher()
{
    CryptoHandler handler;
    QVERIFY(handler.getEncryptionKey().isEmpty());
    // Without a cipher, reset and encrypt of real data report failure.
    QVERIFY(!handler.reset());
    QByteArray out("old");
    QVERIFY(!handler.encrypt("data", out));
    QCOMPARE(out, QByteArray("old"));
    QVERIFY(handler.encrypt(QByteArray(), out)); // empty input: nothing to do
    QCOMPARE(out, QByteArray("old"));

    handler.setCipher(CryptoHandler::Blowfish);
    handler.setEncryptionKey("k");
    handler.cleanActiveCipher();
    // Dropping the active cipher drops its key as well.
    QVERIFY(handler.getEncryptionKey().isEmpty());
}

void TestBlowfish::generatedKeysAreFreshAnd16Bytes()
{
    QSet<QByteArray> keys;
    for (int i = 0; i < 64; ++i) {
        const QByteArray key = CryptoHandler::generateEncryptionKey();
        QCOMPARE(key.size(), 16);
        keys.insert(key);
    }
    // The set discards duplicates, so 64 entries mean that no key came twice.
    QCOMPARE(keys.size(), 64);
}

// Runs without a GUI application. The class with Q_OBJECT is defined in this source file, so its
// moc output has to be included at the end.
QTEST_GUILESS_MAIN(TestBlowfish)
#include "tst_blowfish.moc"
