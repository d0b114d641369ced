/*
 * Tests the message layer above the block cipher: PKCS5 padding, whole-message and single-block
 * encryption, the key buffer and the logs key. Expected plaintext comes from a local decrypt that
 * drives Rijndael256 directly and leaves the padding in place, so the pad bytes themselves can be
 * checked. Keys come from keyOf, which makes the same bytes for the same size and seed. The
 * block-wise test depends on call order: create the cipher, start a direction with a key, then
 * process blocks.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "crypto/encryption.h"
#include "crypto/encryptionkeystorage.h"
#include "crypto/secretbuffer.h"

namespace {

// Byte i is seed + 7 * i, so keyOf(32) runs from 1 to 218 and another seed changes every byte.
SecretBuffer keyOf(int size, unsigned char seed = 1)
{
    SecretBuffer key(size);
    for (int i = 0; i < size; ++i)
        key[i] = static_cast<unsigned char>(seed + i * 7);
    return key;
}

// The length must be a multiple of 32, because the block count is cut down by integer division.
// The key must hold 32 bytes.
QByteArray decrypt(const QByteArray& cipher, const SecretBuffer& key)
{
    Rijndael256 c;
    c.SetParameters(256, 256);
    c.StartDecryption(key.data());
    QByteArray out(cipher.size(), '\0');
    c.Decrypt(reinterpret_cast<const unsigned char*>(cipher.constData()), reinterpret_cast<unsigned char*>(out.data()),
              static_cast<unsigned>(cipher.size() / 32), Rijndael256::ECB);
    return out;
}

QByteArray hex(const SecretBuffer& key)
{
    return QByteArray(reinterpret_cast<const char*>(key.data()), key.size()).toHex();
}

} // namespace

// added is 32 - size % 32, and value is that same number as a byte: 33 bytes need 31 more, each
// 0x1F.
struct PadCase {
    int size;
    int added;
    char value;
};

class Padding : public ::testing::TestWithParam<PadCase>
{
};

TEST_P(Padding, padsToTheNextBlock)
{
    const PadCase p = GetParam();
    QByteArray data(p.size, 'x');
    // A length already on a block boundary, 0 included, still gains 32 bytes; otherwise unpadding
    // could not tell data from padding.
    EXPECT_TRUE(Encryption::padPKCS5(data, 32));
    ASSERT_EQ(data.size(), p.size + p.added);
    EXPECT_EQ(data.right(p.added), QByteArray(p.added, p.value));
    EXPECT_TRUE(Encryption::unpadPKCS5(data));
    EXPECT_EQ(data, QByteArray(p.size, 'x'));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Padding,
                         ::testing::Values(PadCase{31, 1, 0x01}, PadCase{32, 32, 0x20}, PadCase{33, 31, 0x1F},
                                           PadCase{0, 32, 0x20}, PadCase{1, 31, 0x1F}));

// remaining is the length left after unpadding and is read only for accepted cases; refused data
// must come back unchanged.
struct UnpadCase {
    const char* name;
    QByteArray data;
    bool accepted;
    int remaining;
};

class Unpadding : public ::testing::TestWithParam<UnpadCase>
{
};

TEST_P(Unpadding, checksThePadBytes)
{
    const UnpadCase& p = GetParam();
    QByteArray data = p.data;
    EXPECT_EQ(Encryption::unpadPKCS5(data), p.accepted) << p.name;
    if (p.accepted)
        EXPECT_EQ(data, p.data.left(p.remaining)) << p.name;
    else
        EXPECT_EQ(data, p.data) << p.name;
}

// The last byte gives the pad length, and that many trailing bytes must equal it. In "unequal" the
// last byte says 3, but the one before it is 2. Unpadding is given no block size, so 33 bytes of
// 0x21 are accepted and leave nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Unpadding,
    ::testing::Values(UnpadCase{"empty", QByteArray(), false, 0},
                      UnpadCase{"zero", QByteArray("abc") + QByteArray(1, '\0'), false, 0},
                      UnpadCase{"0x80", QByteArray("abc") + QByteArray(1, '\x80'), false, 0},
                      UnpadCase{"0xFF", QByteArray(32, '\xFF'), false, 0},
                      UnpadCase{"larger than data", QByteArray(3, '\x04'), false, 0},
                      UnpadCase{"unequal", QByteArray("ab") + QByteArray("\x03\x02\x03", 3), false, 0},
                      UnpadCase{"one", QByteArray("abc\x01"), true, 3},
                      UnpadCase{"whole data", QByteArray(4, '\x04'), true, 0},
                      UnpadCase{"above block size", QByteArray(33, '\x21'), true, 0}));

TEST(Encryption, refusesEmptyInputAndWrongKeyLengths)
{
    const QByteArray untouched("keep");
    // One buffer serves all four refusals, so a write by any of them shows in the final
    // comparison.
    QByteArray out = untouched;
    EXPECT_FALSE(Encryption::encryptRijndael256(QByteArray(), out, keyOf(32)));
    EXPECT_FALSE(Encryption::encryptRijndael256(QByteArray("x"), out, keyOf(16)));
    EXPECT_FALSE(Encryption::encryptRijndael256(QByteArray("x"), out, keyOf(33)));
    EXPECT_FALSE(Encryption::encryptRijndael256(QByteArray("x"), out, SecretBuffer()));
    EXPECT_EQ(out, untouched);
}

TEST(Encryption, messageDecryptsBackAndIsDeterministic)
{
    const SecretBuffer key = keyOf(32);
    QByteArray out;
    ASSERT_TRUE(Encryption::encryptRijndael256(QByteArray("A"), out, key));
    ASSERT_EQ(out.size(), 32);
    // One byte of text leaves 31 to fill, hence 31 times 0x1F.
    EXPECT_EQ(decrypt(out, key), QByteArray("A") + QByteArray(31, '\x1F'));

    for (int size : {1, 31, 32, 33, 100}) {
        const QByteArray plain(size, 'p');
        QByteArray first, second;
        ASSERT_TRUE(Encryption::encryptRijndael256(plain, first, key));
        ASSERT_TRUE(Encryption::encryptRijndael256(plain, second, key));
        EXPECT_EQ(first, second);
        EXPECT_EQ(first.size() % 32, 0);
        // Growth is 1 to 32 bytes: 31 becomes 32, 32 becomes 64 and 100 becomes 128.
        EXPECT_GE(first.size() - size, 1);
        EXPECT_LE(first.size() - size, 32);
        QByteArray back = decrypt(first, key);
        ASSERT_TRUE(Encryption::unpadPKCS5(back));
        EXPECT_EQ(back, plain);
    }
    QByteArray other;
    ASSERT_TRUE(Encryption::encryptRijndael256(QByteArray("A"), other, keyOf(32, 2)));
    EXPECT_NE(other, out);
}

TEST(Encryption, heldCipherHandlesSingleBlocks)
{
    Encryption enc;
    QByteArray out("untouched");
    EXPECT_FALSE(enc.encryptRijndael256Block(QByteArray(32, 'a'), out)); // no cipher yet
    ASSERT_TRUE(enc.initRijndael256());
    // A refused key must not spoil the object: the next start with 32 bytes has to succeed.
    EXPECT_FALSE(enc.startEncryption(keyOf(16)));
    ASSERT_TRUE(enc.startEncryption(keyOf(32)));
    EXPECT_FALSE(enc.encryptRijndael256Block(QByteArray(31, 'a'), out));
    EXPECT_EQ(out, QByteArray("untouched"));

    const QByteArray block(32, 'b');
    ASSERT_TRUE(enc.encryptRijndael256Block(block, out));
    QByteArray whole;
    // whole is 64 bytes long, as a full block gets a block of padding; only its first half matches
    // the single block.
    ASSERT_TRUE(Encryption::encryptRijndael256(block, whole, keyOf(32)));
    EXPECT_EQ(out, whole.left(32)); // the same block as the first of a whole message

    // The same object changes direction without another initRijndael256, but after
    // finalizeRijndael256 it refuses blocks.
    ASSERT_TRUE(enc.startDecryption(keyOf(32)));
    QByteArray back;
    ASSERT_TRUE(enc.decryptRijndael256Block(out, back));
    EXPECT_EQ(back, block);
    enc.finalizeRijndael256();
    EXPECT_FALSE(enc.decryptRijndael256Block(out, back));
}

TEST(SecretBuffer, copiesOwnTheirBytesAndWipeKeepsSize)
{
    SecretBuffer a = keyOf(32);
    SecretBuffer b = a;
    EXPECT_NE(a.data(), b.data());
    // Wiping the copy must leave a intact, which the comparison with a new keyOf(32) shows.
    EXPECT_EQ(b.clearMem(), 0);
    EXPECT_EQ(b.size(), 32);
    EXPECT_EQ(hex(b), QByteArray(64, '0'));
    EXPECT_EQ(hex(a), hex(keyOf(32)));

    // Growing keeps the old 32 bytes, 64 hex digits, and the last added byte reads zero; shrinking
    // to 8 keeps the first 16 digits.
    a.resize(40);
    EXPECT_EQ(hex(a).left(64), hex(keyOf(32)));
    EXPECT_EQ(a[39], 0);
    a.resize(8);
    EXPECT_EQ(hex(a), hex(keyOf(32)).left(16));
    EXPECT_EQ(SecretBuffer().clearMem(), 0);
}

// Needs ORV_LOGS_KEY unset, since that setting replaces the built-in key.
TEST(EncryptionKeyStorage, logsKeyIsTheSameBuiltInValueOnEveryCall)
{
    // Both results stay alive together, so different addresses prove separate buffers.
    const SecretBuffer first = EncryptionKeyStorage::getLogsKey();
    const SecretBuffer second = EncryptionKeyStorage::getLogsKey();
    ASSERT_EQ(first.size(), 32);
    EXPECT_EQ(hex(first), hex(second));
    EXPECT_NE(first.data(), second.data());
    // Existing log files can only be read with this value: it must never change.
    EXPECT_EQ(hex(first), QByteArray("0d3913378d984c475c048eea85b5f5fc89ae207c33a43965a9e84c67707bd3d4"));
}
