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

    // Large payloads are worked on in pieces of this much plain text, each making this much
    // Base64 text (whole groups, whole cipher blocks), on up to MAX_THREADS threads.
    static constexpr int PLAIN_PIECE = 3 * 128 * 1024;
    static constexpr int TEXT_PIECE = 4 * 128 * 1024;
    static constexpr int MAX_THREADS = 8;

private:
    // Qt's decoding of the text; piece by piece on threads, in the text's own buffer, when the
    // text allows it.
    static QByteArray fromBase64(QByteArray& text);

    QByteArray m_key;
    std::unique_ptr<BlowFish> m_engine;
};
