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

    // MD5, and SHA-256 when asked for, of bytes as they arrive (OpenSSL's, much faster SHA-2 than Qt's).
    class Stream
    {
    public:
        explicit Stream(bool withSha256);
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        void add(const char* data, qint64 length);
        // ok is false when a digest failed; the stream is used up after this.
        Digests finish();

    private:
        struct Contexts;
        Contexts* m_contexts;
        qint64 m_size = 0;
        bool m_failed = false;
    };
    // Writes the concatenation of parts to target (via a temporary name) and returns its digests,
    // taken as it is written; not ok on any I/O error.
    static Digests concatenate(const QStringList& parts, const QString& target);
    // target = base patched with delta, with its digests taken as it is written; not ok when
    // librsync rejects the delta or the file cannot be written.
    static Digests patch(const QString& base, const QString& delta, const QString& target);
    static QString randomId(int bytes = 12);
};
