#pragma once

#include <QString>
#include <QStringList>

// Looks through the decrypted records of a log folder for texts that must never be logged
// (passwords, tokens, Authorization values). Tests of code that handles secrets use it as
//   QVERIFY2(LogSecretScanner::scan(dir, {password, token}).isEmpty(), ...).
class LogSecretScanner
{
public:
    // One entry per record that contains a given text ("<file> record <n> contains <text>"),
    // plus one entry per file that cannot be read; empty when the folder is clean.
    static QStringList scan(const QString& logDir, const QStringList& secrets);
};
