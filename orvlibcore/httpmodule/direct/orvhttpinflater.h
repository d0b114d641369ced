#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <zlib.h>

// Decodes a compressed answer body piece by piece as it arrives: gzip (every member of a body of
// several) or "deflate" in zlib's format or raw, told apart by its first two bytes.
class OrvHttpInflater
{
public:
    enum class Format { Gzip, Deflate };

    explicit OrvHttpInflater(Format format);
    ~OrvHttpInflater();
    OrvHttpInflater(const OrvHttpInflater&) = delete;
    OrvHttpInflater& operator=(const OrvHttpInflater&) = delete;

    // Appends what the next bytes of the body decode to; false once they cannot be decoded or
    // out would grow past maxOut.
    bool feed(const char* data, qint64 size, QByteArray& out, qint64 maxOut);
    // The body so far ends a whole stream: the last one is not cut short.
    bool complete() const { return m_ended; }

private:
    enum class Stage { Choosing, Inflating, Ignoring };

    bool choose(QByteArray& out, qint64 maxOut);
    // Inflates from data until it is used up or a stream ends; used is what was taken.
    bool inflateSome(const char* data, qint64 size, QByteArray& out, qint64 maxOut, qint64& used);

    const Format m_format;
    z_stream m_stream{};
    bool m_initialised = false;
    Stage m_stage;
    bool m_ended = false;
    bool m_failed = false;
    QByteArray m_lead; // the first bytes of a stream, until two tell what follows
};
