#pragma once

#include <QByteArray>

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
};
