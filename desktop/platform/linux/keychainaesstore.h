#pragma once

#include <QByteArray>
#include <QString>

#include "crypto/secretbuffer.h"

// Names one permanent key of the local key store.
struct KeychainKeyLabels
{
    QString applicationLabel;
    QString label;
};

// Local key store: one random 256-bit AES key per label pair, kept in a file only this user can
// read (<AppConfigLocation>/keys/<sha256-hex(applicationLabel "\n" label)>.key, folder 0700,
// file 0600). A symlinked, foreign-owned or odd folder or file is refused. Every failure gives an
// empty result; the first failure of a run is logged once (never with key or data bytes).
namespace KeychainAesStore {

// Creates a new key for the labels (replacing any older one) and encrypts data with it.
QByteArray encrypt(const QByteArray& data, const KeychainKeyLabels& labels);
// Decrypts with the existing key of the labels; empty when there is none or the data was altered.
QByteArray decrypt(const QByteArray& data, const KeychainKeyLabels& labels);

// Replaces the key file with 32 fresh random bytes; empty on failure.
SecretBuffer createKey(const KeychainKeyLabels& labels);
// The stored key; empty when missing or refused.
SecretBuffer findKey(const KeychainKeyLabels& labels);
// AES-256-GCM. Encrypting takes a new key and returns nonce(12) | ciphertext | tag(16);
// decrypting takes the stored key and checks the tag. Empty data gives an empty result and
// touches no key.
QByteArray transform(const QByteArray& data, const KeychainKeyLabels& labels, bool encrypt);

QString keysFolderPath();
QString keyFilePath(const KeychainKeyLabels& labels);

} // namespace KeychainAesStore
