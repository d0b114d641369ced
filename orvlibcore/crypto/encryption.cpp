#include "crypto/encryption.h"

#include <QtGlobal>

#include <cstring>

Encryption::Encryption() = default;

Encryption::~Encryption()
{
    finalizeRijndael256();
}

bool Encryption::padPKCS5(QByteArray& data, int blockSize)
{
    if (blockSize <= 0)
        return false;
    const int n = blockSize - data.size() % blockSize;
    data.append(QByteArray(n, static_cast<char>(n)));
    return true;
}

bool Encryption::unpadPKCS5(QByteArray& data)
{
    if (data.isEmpty())
        return false;
    const int n = static_cast<signed char>(data.at(data.size() - 1));
    if (n < 1 || n > data.size())
        return false;
    for (int i = data.size() - n; i < data.size(); ++i) {
        if (static_cast<signed char>(data.at(i)) != n)
            return false;
    }
    data.chop(n);
    return true;
}

bool Encryption::initRijndael256()
{
    try {
        auto cipher = std::make_unique<Rijndael256>();
        cipher->SetParameters(RIJNDAEL256_KEY_SIZE_BITS, RIJNDAEL256_BLOCK_SIZE_BITS);
        finalizeRijndael256();
        m_cipher = std::move(cipher);
        return true;
    } catch (const char* error) {
        qCritical("%s", error);
        return false;
    }
}

bool Encryption::encryptRijndael256Block(const QByteArray& in, QByteArray& out)
{
    if (!m_cipher || in.size() != RIJNDAEL256_BLOCK_SIZE_BYTES)
        return false;
    out.resize(RIJNDAEL256_BLOCK_SIZE_BYTES);
    m_cipher->EncryptBlock(reinterpret_cast<const unsigned char*>(in.constData()),
                           reinterpret_cast<unsigned char*>(out.data()));
    return true;
}

bool Encryption::decryptRijndael256Block(const QByteArray& in, QByteArray& out)
{
    if (!m_cipher || in.size() != RIJNDAEL256_BLOCK_SIZE_BYTES)
        return false;
    out.resize(RIJNDAEL256_BLOCK_SIZE_BYTES);
    m_cipher->DecryptBlock(reinterpret_cast<const unsigned char*>(in.constData()),
                           reinterpret_cast<unsigned char*>(out.data()));
    return true;
}

void Encryption::finalizeRijndael256()
{
    if (!m_cipher)
        return;
    if (m_cipher->finalize() != 0)
        reportKeyNotCleared();
    m_cipher.reset();
}

void Encryption::reportKeyNotCleared()
{
    qWarning("The memory of the key was not cleared!");
}
