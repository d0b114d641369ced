#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

// Small file helpers shared by the restore tests.
namespace restore_files {

inline void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// "<absent>" when there is no file to read.
inline QByteArray content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

} // namespace restore_files
