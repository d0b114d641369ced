#pragma once

#include <memory>

#include <QByteArray>

class ICipher;
class PieceDecryption;
class PiecePipeline;

// Front for the cipher of one IPC connection or one protected value.
class CryptoHandler
{
public:
    enum Cipher { Blowfish = 0 };

    CryptoHandler();
    virtual ~CryptoHandler();

    // Replaces the current cipher; an unknown value leaves none.
    void setCipher(Cipher cipher);
    void setEncryptionKey(const QByteArray& key);
    void setDecryptionKey(const QByteArray& key);
    const QByteArray& getEncryptionKey() const;
    const QByteArray& getDecryptionKey() const;
    // Builds the key schedule; false without a cipher or with an unusable (empty) key.
    bool reset();
    // An empty input leaves out untouched and succeeds. False (out untouched) without a
    // cipher or before a key schedule exists.
    bool encrypt(const QByteArray& in, QByteArray& out);
    bool decrypt(const QByteArray& in, QByteArray& out);
    bool hasKeySchedule() const;
    // The cipher's work in pieces alongside the caller (see ICipher); null where it has none.
    std::unique_ptr<PiecePipeline> encryptInPieces(const QByteArray& in, QByteArray& out, qint64& pieceBytes);
    std::shared_ptr<const PieceDecryption> pieceDecryption() const;
    void cleanActiveCipher();

    // A fresh 16-byte key from the system's secure random source.
    static QByteArray generateEncryptionKey();

    static const QByteArray KEY;

private:
    std::unique_ptr<ICipher> m_cipher;
};
