#pragma once

#include <memory>

#include "crypto/blowfish.h"
#include "crypto/icipher.h"

// Blowfish in ECB mode over the Base64 text of the data, zero-padded to whole blocks. Base64
// never contains a zero byte, so the padding comes off exactly.
class BlowfishCipher : public ICipher
{
public:
    BlowfishCipher();
    ~BlowfishCipher() override;

    // An empty key is refused: the engine is dropped and encrypt/decrypt report false.
    bool reset() override;
    void setEncryptionKey(const QByteArray& key) override;
    void setDecryptionKey(const QByteArray& key) override;
    const QByteArray& getEncryptionKey() const override;
    const QByteArray& getDecryptionKey() const override;
    bool encrypt(const QByteArray& in, QByteArray& out) override;
    bool decrypt(const QByteArray& in, QByteArray& out) override;
    bool hasKeySchedule() const override;

    static void checkDataSize(QByteArray& data);
    static void removeDummyBytes(QByteArray& data);

private:
    QByteArray m_key;
    std::unique_ptr<BlowFish> m_engine;
};
