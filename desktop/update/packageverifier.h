#pragma once

#include <QByteArray>
#include <QString>

// Checks a downloaded package against a detached Ed25519 signature of the publisher.
class PackageVerifier
{
public:
    PackageVerifier() = delete;

    // Raw 32-byte public key from its setting text (base64 of the raw key, or a PEM public key);
    // empty when the text is neither.
    static QByteArray publicKeyFromText(const QString& text);
    // The signature file: 64 raw bytes, or their base64 text.
    static QByteArray signatureFromFile(const QByteArray& content);
    // True only for a readable file, a 32-byte key and a valid 64-byte signature of the whole file.
    static bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey);
};
