#include "crypto/encryptionkeystorage.h"

#include <QRandomGenerator>
#include <QString>

#include <cstdio>
#include <cstring>

#include "coresettings.h"
#include "crypto/encryption.h"
#include "crypto/securewipe.h"

namespace {

const QString kLogsKeySetting = QStringLiteral("logs/key");

// The default logs key in scrambled form: 32 mask bytes, then 32 bytes of masked key bits whose
// positions are permuted (see bitPosition).
const unsigned char kBuiltInLogsKey[EncryptionKeyStorage::ENCODED_KEY_SIZE] = {
    0x52, 0x9e, 0xc6, 0xc2, 0xbd, 0x8e, 0x2f, 0xa8,
    0x83, 0xca, 0x5b, 0xb7, 0x99, 0xee, 0xd6, 0x21,
    0x54, 0x46, 0xe3, 0xb8, 0xb8, 0xf7, 0x8d, 0x9c,
    0x4e, 0xc8, 0xda, 0x9e, 0x98, 0x05, 0x82, 0x1c,
    0x58, 0x41, 0x25, 0xbe, 0x1b, 0xad, 0xaf, 0x68,
    0x9e, 0x7b, 0x23, 0xfb, 0x7a, 0xae, 0xed, 0x91,
    0xfa, 0xe7, 0xeb, 0x33, 0xa9, 0x1e, 0x8c, 0x8d,
    0xc8, 0xb3, 0x4f, 0x36, 0x1b, 0xb8, 0xe7, 0x5d,
};

constexpr int kKeyBits = RIJNDAEL256_KEY_SIZE_BYTES * 8;

// Where key bit k sits in the scrambled half (77 is odd, so this permutes 0..255).
int bitPosition(int k)
{
    return (k * 77 + 29) % kKeyBits;
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

void encodeKey(const SecretBuffer& key, unsigned char* record)
{
    unsigned char* mask = record;
    unsigned char* body = record + RIJNDAEL256_KEY_SIZE_BYTES;
    QRandomGenerator::system()->generate(mask, mask + RIJNDAEL256_KEY_SIZE_BYTES);
    std::memset(body, 0, RIJNDAEL256_KEY_SIZE_BYTES);
    for (int k = 0; k < kKeyBits; ++k) {
        const int bit = ((key[k / 8] >> (k % 8)) ^ (mask[k / 8] >> (k % 8))) & 1;
        const int p = bitPosition(k);
        body[p / 8] |= static_cast<unsigned char>(bit << (p % 8));
    }
}

struct LogsKeyRecord {
    unsigned char bytes[EncryptionKeyStorage::ENCODED_KEY_SIZE];
};

LogsKeyRecord resolveLogsKey()
{
    LogsKeyRecord record;
    std::memcpy(record.bytes, kBuiltInLogsKey, sizeof record.bytes);
    QString text = CoreSettings::value(kLogsKeySetting).toString();
    if (text.isEmpty())
        return record;
    SecretBuffer key;
    if (EncryptionKeyStorage::keyFromHex(text, key)) {
        encodeKey(key, record.bytes);
    } else {
        // Straight to stderr: this runs inside the log's own machinery.
        std::fprintf(stderr, "Setting %s (%s) is not 64 hexadecimal digits; the built-in logs key is used.\n",
                     qPrintable(kLogsKeySetting), qPrintable(CoreSettings::envNameFor(kLogsKeySetting)));
    }
    text.detach();
    secureWipe(text.data(), std::size_t(text.size()) * sizeof(QChar));
    return record;
}

} // namespace

bool EncryptionKeyStorage::keyFromHex(const QString& text, SecretBuffer& key)
{
    if (text.size() != 2 * RIJNDAEL256_KEY_SIZE_BYTES)
        return false;
    SecretBuffer parsed(RIJNDAEL256_KEY_SIZE_BYTES);
    for (int i = 0; i < RIJNDAEL256_KEY_SIZE_BYTES; ++i) {
        const int hi = hexValue(text.at(2 * i));
        const int lo = hexValue(text.at(2 * i + 1));
        if (hi < 0 || lo < 0)
            return false;
        parsed[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    key = std::move(parsed);
    return true;
}

SecretBuffer EncryptionKeyStorage::getLogsKey()
{
    // The setting is read once; afterwards only its scrambled form stays in memory.
    static const LogsKeyRecord record = resolveLogsKey();
    return getKey(record.bytes);
}

SecretBuffer EncryptionKeyStorage::getKey(const unsigned char* encodedKey)
{
    SecretBuffer key(RIJNDAEL256_KEY_SIZE_BYTES);
    const unsigned char* mask = encodedKey;
    const unsigned char* body = encodedKey + RIJNDAEL256_KEY_SIZE_BYTES;
    for (int k = 0; k < kKeyBits; ++k) {
        const int p = bitPosition(k);
        const int bit = ((body[p / 8] >> (p % 8)) ^ (mask[k / 8] >> (k % 8))) & 1;
        key[k / 8] = static_cast<unsigned char>(key[k / 8] | (bit << (k % 8)));
    }
    return key;
}
