#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

#include "crypto/rijndael256.h"

inline constexpr qint32 RIJNDAEL256_BLOCK_SIZE_BYTES = 32;
inline constexpr qint32 RIJNDAEL256_KEY_SIZE_BYTES = 32;
inline constexpr qint32 RIJNDAEL256_BLOCK_SIZE_BITS = 256;
inline constexpr qint32 RIJNDAEL256_KEY_SIZE_BITS = 256;

// Whole messages under Rijndael with a 256-bit block and key, ECB, PKCS#5 padding to 32 bytes:
// the form of every log record. The held-cipher part handles single blocks for one thread.
class Encryption
{
public:
    Encryption();
    ~Encryption();
    Encryption(const Encryption&) = delete;
    Encryption& operator=(const Encryption&) = delete;

    // Appends n bytes of value n, n = blockSize - size % blockSize (1 to blockSize).
    static bool padPKCS5(QByteArray& data, int blockSize);

    // Removes the padding; false (data unchanged) when the last byte is not 1..127, exceeds the
    // size, or the last n bytes are not all n.
    static bool unpadPKCS5(QByteArray& data);

    // Pads and encrypts a copy of in into out. False, out untouched, when in is empty or the key
    // is not 32 bytes. T offers size() and data() (SecretBuffer).
    template <typename T>
    static bool encryptRijndael256(const QByteArray& in, QByteArray& out, const T& key);

    // Replaces the held cipher by a new one set to a 256-bit key and block; false (previous
    // cipher kept) when the cipher's tables cannot be built.
    bool initRijndael256();

    // Loads a 32-byte key into the held cipher for the single-block calls; false without a held
    // cipher or with a key of another length.
    template <typename T>
    bool startEncryption(const T& key);
    template <typename T>
    bool startDecryption(const T& key);

    // Exactly one 32-byte block through the held cipher; false (out untouched) otherwise.
    bool encryptRijndael256Block(const QByteArray& in, QByteArray& out);
    bool decryptRijndael256Block(const QByteArray& in, QByteArray& out);

    // Wipes the held cipher's key schedule and deletes the cipher.
    void finalizeRijndael256();

private:
    static void reportKeyNotCleared();

    std::unique_ptr<Rijndael256> m_cipher;
};

template <typename T>
bool Encryption::encryptRijndael256(const QByteArray& in, QByteArray& out, const T& key)
{
    if (in.isEmpty() || key.size() != RIJNDAEL256_KEY_SIZE_BYTES)
        return false;
    QByteArray padded = in;
    padPKCS5(padded, RIJNDAEL256_BLOCK_SIZE_BYTES);
    QByteArray encrypted(padded.size(), Qt::Uninitialized);
    Rijndael256 cipher;
    cipher.SetParameters(RIJNDAEL256_KEY_SIZE_BITS, RIJNDAEL256_BLOCK_SIZE_BITS);
    cipher.StartEncryption(reinterpret_cast<const unsigned char*>(key.data()));
    cipher.Encrypt(reinterpret_cast<const unsigned char*>(padded.constData()),
                   reinterpret_cast<unsigned char*>(encrypted.data()),
                   static_cast<unsigned int>(padded.size() / RIJNDAEL256_BLOCK_SIZE_BYTES), Rijndael256::ECB);
    if (cipher.finalize() != 0)
        reportKeyNotCleared();
    out = encrypted;
    return true;
}

template <typename T>
bool Encryption::startEncryption(const T& key)
{
    if (!m_cipher || key.size() != RIJNDAEL256_KEY_SIZE_BYTES)
        return false;
    m_cipher->StartEncryption(reinterpret_cast<const unsigned char*>(key.data()));
    return true;
}

template <typename T>
bool Encryption::startDecryption(const T& key)
{
    if (!m_cipher || key.size() != RIJNDAEL256_KEY_SIZE_BYTES)
        return false;
    m_cipher->StartDecryption(reinterpret_cast<const unsigned char*>(key.data()));
    return true;
}
