#include "crypto/blowfishcipher.h"

BlowfishCipher::BlowfishCipher() = default;
BlowfishCipher::~BlowfishCipher() = default;

bool BlowfishCipher::reset()
{
    m_engine.reset();
    if (m_key.isEmpty())
        return false;
    m_engine = std::make_unique<BlowFish>(reinterpret_cast<const unsigned char*>(m_key.constData()),
                                          size_t(m_key.size()), SBlock(0, 0));
    return true;
}

void BlowfishCipher::setEncryptionKey(const QByteArray& key)
{
    m_key = key;
}

void BlowfishCipher::setDecryptionKey(const QByteArray& key)
{
    m_key = key;
}

const QByteArray& BlowfishCipher::getEncryptionKey() const
{
    return m_key;
}

const QByteArray& BlowfishCipher::getDecryptionKey() const
{
    return m_key;
}

bool BlowfishCipher::hasKeySchedule() const
{
    return m_engine != nullptr;
}

void BlowfishCipher::checkDataSize(QByteArray& data)
{
    const int rest = data.size() % 8;
    if (rest != 0)
        data.append(8 - rest, '\0');
}

void BlowfishCipher::removeDummyBytes(QByteArray& data)
{
    int end = data.size();
    while (end > 0 && data.at(end - 1) == '\0')
        --end;
    data.truncate(end);
}

bool BlowfishCipher::encrypt(const QByteArray& in, QByteArray& out)
{
    if (!m_engine)
        return false;
    QByteArray text = in.toBase64();
    checkDataSize(text);
    // In place: a large payload is not held a third time.
    m_engine->Encrypt(reinterpret_cast<unsigned char*>(text.data()), size_t(text.size()), BlowFish::ECB);
    out = text;
    return true;
}

bool BlowfishCipher::decrypt(const QByteArray& in, QByteArray& out)
{
    if (in.isEmpty())
        return true;
    if (in.size() % 8 != 0) {
        out = in;
        return true;
    }
    if (!m_engine)
        return false;
    QByteArray text(in.size(), Qt::Uninitialized);
    m_engine->Decrypt(reinterpret_cast<const unsigned char*>(in.constData()),
                      reinterpret_cast<unsigned char*>(text.data()), size_t(in.size()), BlowFish::ECB);
    removeDummyBytes(text);
    out = QByteArray::fromBase64(text);
    return true;
}
