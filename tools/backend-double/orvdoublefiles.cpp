#include "orvdoublefiles.h"

#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <librsync.h>
#include <memory>
#include <openssl/evp.h>

namespace {
constexpr qint64 kBlock = 256 * 1024;
}

OrvDoubleFiles::Digests OrvDoubleFiles::digests(const QString& path)
{
    // OpenSSL's digests: several times faster than Qt's SHA-256, which paced completions.
    Digests d;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return d;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md5(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> sha(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!md5 || !sha || EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr) != 1
        || EVP_DigestInit_ex(sha.get(), EVP_sha256(), nullptr) != 1)
        return d;
    QByteArray block(int(kBlock), Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), kBlock);
        if (got < 0)
            return d;
        if (got == 0)
            break;
        if (EVP_DigestUpdate(md5.get(), block.constData(), size_t(got)) != 1
            || EVP_DigestUpdate(sha.get(), block.constData(), size_t(got)) != 1)
            return d;
        d.size += got;
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(md5.get(), out, &length) != 1)
        return d;
    d.md5 = QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex();
    if (EVP_DigestFinal_ex(sha.get(), out, &length) != 1)
        return d;
    d.sha256 = QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex();
    d.ok = true;
    return d;
}

bool OrvDoubleFiles::concatenate(const QStringList& parts, const QString& target)
{
    // Written under a temporary name and renamed: never a half blob under its real name. No sync
    // to disk: the double's blobs need not survive a power cut, and a sync per file paced uploads.
    const QString temporary = target + QStringLiteral(".part");
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = true;
    for (const QString& part : parts) {
        QFile in(part);
        ok = in.open(QIODevice::ReadOnly);
        while (ok && !in.atEnd()) {
            const QByteArray block = in.read(kBlock);
            ok = !(block.isEmpty() && in.error() != QFile::NoError) && out.write(block) == block.size();
        }
        if (!ok)
            break;
    }
    out.close();
    ok = ok && out.error() == QFile::NoError && QFile::rename(temporary, target);
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

bool OrvDoubleFiles::patch(const QString& base, const QString& delta, const QString& target)
{
    FILE* baseFile = std::fopen(QFile::encodeName(base).constData(), "rb");
    FILE* deltaFile = std::fopen(QFile::encodeName(delta).constData(), "rb");
    FILE* outFile = std::fopen(QFile::encodeName(target).constData(), "wb");
    bool ok = baseFile && deltaFile && outFile;
    if (ok)
        ok = rs_patch_file(baseFile, deltaFile, outFile, nullptr) == RS_DONE;
    if (baseFile)
        std::fclose(baseFile);
    if (deltaFile)
        std::fclose(deltaFile);
    if (outFile && std::fclose(outFile) != 0)
        ok = false;
    if (!ok)
        QFile::remove(target);
    return ok;
}

QString OrvDoubleFiles::randomId(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        raw[i] = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}
