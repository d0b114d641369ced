#pragma once

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// Test data helpers shared by the rdiff tests.
namespace RdiffTestFiles {

inline QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(generator.bounded(256));
    return data;
}

// A changed copy: a block overwritten, bytes inserted (shifting the rest), the tail cut.
inline QByteArray edited(const QByteArray& base, quint32 seed)
{
    QByteArray data = base;
    if (data.size() > 20000) {
        data.replace(5000, 3000, randomBytes(3000, seed + 1));
        data.insert(12000, randomBytes(777, seed + 2));
        data.chop(1500);
    }
    data.append(randomBytes(4096, seed + 3));
    return data;
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the rdiff tool (Debian package rdiff); true when it succeeded.
inline bool runRdiff(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("rdiff"), QStringList{QStringLiteral("--force")} + args);
    if (!process.waitForFinished(120000))
        return false;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << "rdiff" << args << process.readAllStandardError();
        return false;
    }
    return true;
}

// The signature format of the service, made by the tool.
inline bool rdiffSignature(const QString& file, const QString& signature)
{
    return runRdiff({QStringLiteral("-b"), QStringLiteral("2048"), QStringLiteral("-H"), QStringLiteral("blake2"),
                     QStringLiteral("-R"), QStringLiteral("rollsum"), QStringLiteral("signature"), file, signature});
}

} // namespace RdiffTestFiles
