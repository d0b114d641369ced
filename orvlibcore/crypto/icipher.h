#pragma once

#include <memory>

#include <QByteArray>

#include "threading/piecepipeline.h"

// Decryption of one payload piece by piece while it arrives, with the key schedule it was made
// with; shared by the threads that work on the pieces.
class PieceDecryption
{
public:
    virtual ~PieceDecryption() = default;
    // Whether a payload of this length is decrypted in pieces; decrypt() takes the others whole.
    virtual bool takes(qint64 length) const = 0;
    // Every piece but the last is this long.
    virtual qint64 pieceBytes() const = 0;
    // One piece in place, on any thread.
    virtual void decryptPiece(char* data, qint64 length) const = 0;
    // The plain bytes of the payload from its text, every piece decrypted; text is used up.
    virtual QByteArray finish(QByteArray& text) const = 0;
};

// A symmetric cipher with one key schedule, rebuilt by reset() after a key change.
class ICipher
{
public:
    virtual ~ICipher() = default;
    // Builds the key schedule from the stored key; false when the key cannot be used.
    virtual bool reset() = 0;
    virtual void setEncryptionKey(const QByteArray& key) = 0;
    virtual void setDecryptionKey(const QByteArray& key) = 0;
    virtual const QByteArray& getEncryptionKey() const = 0;
    virtual const QByteArray& getDecryptionKey() const = 0;
    // False (out untouched) when there is no key schedule yet.
    virtual bool encrypt(const QByteArray& in, QByteArray& out) = 0;
    virtual bool decrypt(const QByteArray& in, QByteArray& out) = 0;
    virtual bool hasKeySchedule() const = 0;
    // Encryption that goes on while the caller does: out is given its whole size at once and the
    // pipeline fills its pieces (pieceBytes long, the last one shorter) as they are made
    // available; null when only encrypt() can do it. out's bytes are the pipeline's to write
    // until its pieces are done. Nothing in pieces when there is no key schedule.
    virtual std::unique_ptr<PiecePipeline> encryptInPieces(const QByteArray& in, QByteArray& out, qint64& pieceBytes)
    {
        Q_UNUSED(in) Q_UNUSED(out) Q_UNUSED(pieceBytes)
        return nullptr;
    }
    virtual std::shared_ptr<const PieceDecryption> pieceDecryption() const { return nullptr; }
};
