#include "orvdoublefiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <librsync.h>

namespace {
constexpr qint64 kBlock = 256 * 1024;
}

OrvDoubleFiles::Digests OrvDoubleFiles::digests(const QString& path)
{
    Digests d;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return d;
    QCryptographicHash md5(QCryptographicHash::Md5);
    QCryptographicHash sha(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        const QByteArray block = file.read(kBlock);
        if (block.isEmpty() && file.error() != QFile::NoError)
            return d;
        md5.addData(block);
        sha.addData(block);
        d.size += block.size();
    }
    d.md5 = md5.result().toHex();
    d.sha256 = sha.result().toHex();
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
