#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File work of the double: digests, assembly of parts, librsync patching. Everything streams in
// fixed-size blocks so large uploads never sit in memory.
class OrvDoubleFiles
{
public:
    struct Digests
    {
        bool ok = false;
        QByteArray md5;    // lower-case hex
        QByteArray sha256; // lower-case hex
        qint64 size = 0;
    };

    static Digests digests(const QString& path);
    // Writes the concatenation of parts to target (via a temporary name); false on any I/O error.
    static bool concatenate(const QStringList& parts, const QString& target);
    // target = base patched with delta; false when librsync rejects the delta.
    static bool patch(const QString& base, const QString& delta, const QString& target);
    static QString randomId(int bytes = 12);
};
