#include "orvdoublefiles.h"

#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <librsync.h>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <system_error>
#include <thread>

namespace {
constexpr qint64 kBlock = 256 * 1024;
}

namespace {

// One digest of a whole file, read on its own; empty on any failure.
QByteArray digestOf(const QString& path, const EVP_MD* type, qint64* size)
{
    QFile file(path);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !ctx || EVP_DigestInit_ex(ctx.get(), type, nullptr) != 1)
        return QByteArray();
    QByteArray block(int(kBlock), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = file.read(block.data(), kBlock);
        if (got < 0)
            return QByteArray();
        if (got == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), block.constData(), size_t(got)) != 1)
            return QByteArray();
        total += got;
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), out, &length) != 1)
        return QByteArray();
    if (size)
        *size = total;
    return QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex();
}

} // namespace

OrvDoubleFiles::Digests OrvDoubleFiles::digests(const QString& path)
{
    // OpenSSL's digests, the two side by side (each reads the file, mostly from the cache): a
    // completion waits for the slower one only, not for both.
    Digests d;
    QByteArray sha256;
    std::thread shaThread;
    try {
        shaThread = std::thread([&] {
            sha256 = digestOf(path, EVP_sha256(), nullptr);
            OPENSSL_thread_stop(); // its per-thread state goes before join() returns
        });
    } catch (const std::system_error&) {
        sha256 = digestOf(path, EVP_sha256(), nullptr);
    }
    d.md5 = digestOf(path, EVP_md5(), &d.size);
    if (shaThread.joinable())
        shaThread.join();
    d.sha256 = sha256;
    d.ok = !d.md5.isEmpty() && !d.sha256.isEmpty();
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
