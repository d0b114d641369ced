#include "crypto/cryptohandler.h"

#include <QRandomGenerator>

#include "crypto/blowfishcipher.h"
#include "threading/piecepipeline.h"

const QByteArray CryptoHandler::KEY;

CryptoHandler::CryptoHandler() = default;
CryptoHandler::~CryptoHandler() = default;

void CryptoHandler::setCipher(Cipher cipher)
{
    m_cipher.reset();
    if (cipher == Blowfish)
        m_cipher = std::make_unique<BlowfishCipher>();
}

void CryptoHandler::setEncryptionKey(const QByteArray& key)
{
    if (m_cipher)
        m_cipher->setEncryptionKey(key);
}

void CryptoHandler::setDecryptionKey(const QByteArray& key)
{
    if (m_cipher)
        m_cipher->setDecryptionKey(key);
}

const QByteArray& CryptoHandler::getEncryptionKey() const
{
    return m_cipher ? m_cipher->getEncryptionKey() : KEY;
}

const QByteArray& CryptoHandler::getDecryptionKey() const
{
    return m_cipher ? m_cipher->getDecryptionKey() : KEY;
}

bool CryptoHandler::reset()
{
    return m_cipher && m_cipher->reset();
}

bool CryptoHandler::encrypt(const QByteArray& in, QByteArray& out)
{
    if (in.isEmpty())
        return true;
    return m_cipher && m_cipher->encrypt(in, out);
}

bool CryptoHandler::decrypt(const QByteArray& in, QByteArray& out)
{
    if (in.isEmpty())
        return true;
    return m_cipher && m_cipher->decrypt(in, out);
}

bool CryptoHandler::hasKeySchedule() const
{
    return m_cipher && m_cipher->hasKeySchedule();
}

std::unique_ptr<PiecePipeline> CryptoHandler::encryptInPieces(const QByteArray& in, QByteArray& out,
                                                              qint64& pieceBytes)
{
    return m_cipher ? m_cipher->encryptInPieces(in, out, pieceBytes) : nullptr;
}

std::shared_ptr<const PieceDecryption> CryptoHandler::pieceDecryption() const
{
    return m_cipher ? m_cipher->pieceDecryption() : nullptr;
}

void CryptoHandler::cleanActiveCipher()
{
    m_cipher.reset();
}

QByteArray CryptoHandler::generateEncryptionKey()
{
    // Session keys must not be guessable: take them from the OS generator, not from the clock.
    QByteArray key(16, Qt::Uninitialized);
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    for (int i = 0; i < 4; ++i) {
        key[4 * i] = char(words[i] >> 24);
        key[4 * i + 1] = char(words[i] >> 16);
        key[4 * i + 2] = char(words[i] >> 8);
        key[4 * i + 3] = char(words[i]);
    }
    return key;
}
