/*
 * Reads a publisher key and a signature from their stored forms and checks a package file against
 * them with OpenSSL's Ed25519. The two parsers return raw bytes of the exact size or an empty
 * array, and verifyFile() refuses wrong sizes, so a failed parse can be passed on and ends in
 * false.
 */
#include "packageverifier.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {
constexpr int KEY_SIZE = 32;
constexpr int SIGNATURE_SIZE = 64;
}

QByteArray PackageVerifier::publicKeyFromText(const QString& text)
{
    const QByteArray trimmed = text.trimmed().toLatin1();
    if (trimmed.isEmpty())
        return QByteArray();
    // A PEM key of another algorithm than Ed25519 parses, but leaves raw empty.
    if (trimmed.startsWith("-----BEGIN")) {
        BIO* bio = BIO_new_mem_buf(trimmed.constData(), trimmed.size());
        EVP_PKEY* key = bio ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr;
        QByteArray raw;
        size_t size = KEY_SIZE;
        if (key && EVP_PKEY_id(key) == EVP_PKEY_ED25519) {
            raw.resize(KEY_SIZE);
            if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()), &size) != 1
                || size != KEY_SIZE)
                raw.clear();
        }
        // Both free functions accept null, so a failed step above needs no exit of its own.
        EVP_PKEY_free(key);
        BIO_free(bio);
        return raw;
    }
    // Strict decoding: by default Qt skips characters outside the alphabet, and a damaged text
    // could still yield 32 bytes.
    const auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != KEY_SIZE)
        return QByteArray();
    return decoded.decoded;
}

QByteArray PackageVerifier::signatureFromFile(const QByteArray& content)
{
    // Tested before any trimming, as raw bytes may look like white space at the ends. The base64
    // text of 64 bytes is 88 characters with padding, so length tells the forms apart.
    if (content.size() == SIGNATURE_SIZE)
        return content;
    const auto decoded = QByteArray::fromBase64Encoding(content.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != SIGNATURE_SIZE)
        return QByteArray();
    return decoded.decoded;
}

bool PackageVerifier::verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey)
{
    // The OpenSSL calls below are given the constants as lengths, so a shorter array would be read
    // past its end.
    if (signature.size() != SIGNATURE_SIZE || publicKey.size() != KEY_SIZE)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Ed25519 signs the whole message in one pass; there is no streaming form.
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                                KEY_SIZE);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = false;
    // The digest argument must be null for Ed25519, which does its own hashing.
    if (key && ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1) {
        // Only 1 means a match; 0 is a mismatch and other values are errors.
        ok = EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()),
                              SIGNATURE_SIZE, reinterpret_cast<const unsigned char*>(content.constData()),
                              static_cast<size_t>(content.size()))
             == 1;
    }
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}
