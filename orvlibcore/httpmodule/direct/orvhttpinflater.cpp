/*
 * Turns body pieces of any size into decoded bytes with one zlib stream, keeping its state between
 * calls. feed() runs a small state machine: it collects two lead bytes, lets choose() pick the
 * decoder, passes data to inflateSome(), and ignores whatever follows the last stream. Gzip starts
 * in the inflating stage and returns to choosing after each member, while deflate starts by
 * choosing. A failure is permanent, so later calls return false.
 */
#include "httpmodule/direct/orvhttpinflater.h"

#include <algorithm>

namespace {

constexpr int OUT_BLOCK = 64 * 1024;
// For zlib, 15 is the largest window (32 KB), adding 16 makes it expect a gzip wrapper, and a
// negative value means raw deflate without header or checksum.
constexpr int GZIP_BITS = 15 + 16;
constexpr int ZLIB_BITS = 15;
constexpr int RAW_BITS = -15;

} // namespace

OrvHttpInflater::OrvHttpInflater(Format format)
    : m_format(format)
    , m_stage(format == Format::Gzip ? Stage::Inflating : Stage::Choosing)
{
    // Deflate is initialised only in choose(), as its window bits depend on the first two bytes.
    if (m_format == Format::Gzip)
        m_initialised = inflateInit2(&m_stream, GZIP_BITS) == Z_OK;
    m_failed = m_format == Format::Gzip && !m_initialised;
}

OrvHttpInflater::~OrvHttpInflater()
{
    if (m_initialised)
        inflateEnd(&m_stream);
}

bool OrvHttpInflater::feed(const char* data, qint64 size, QByteArray& out, qint64 maxOut)
{
    while (!m_failed && size > 0) {
        if (m_stage == Stage::Ignoring)
            return true;
        if (m_stage == Stage::Choosing) {
            // A piece may hold just one byte; it stays in m_lead until a later call brings the
            // second.
            const qint64 take = std::min<qint64>(2 - m_lead.size(), size);
            m_lead.append(data, int(take));
            data += take;
            size -= take;
            if (m_lead.size() < 2)
                return true;
            if (!choose(out, maxOut))
                break;
            continue;
        }
        qint64 used = 0;
        if (!inflateSome(data, size, out, maxOut, used))
            break;
        data += used;
        size -= used;
    }
    return !m_failed;
}

bool OrvHttpInflater::choose(QByteArray& out, qint64 maxOut)
{
    const auto b0 = quint8(m_lead.at(0));
    const auto b1 = quint8(m_lead.at(1));
    if (m_format == Format::Gzip) {
        // After a member: another one, or bytes that start none and are ignored, as gzip does.
        if (b0 != 0x1f || b1 != 0x8b) {
            m_stage = Stage::Ignoring;
            m_lead.clear();
            return true;
        }
        // Resetting reuses the stream's memory and its gzip setting for the next member.
        if (inflateReset(&m_stream) != Z_OK) {
            m_failed = true;
            return false;
        }
    } else {
        // A zlib header names method 8 in its low four bits and is a multiple of 31 as a
        // big-endian number: 0x78 0x9c is 30876, or 31 * 996.
        const bool zlibHeader = (b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0;
        m_initialised = inflateInit2(&m_stream, zlibHeader ? ZLIB_BITS : RAW_BITS) == Z_OK;
        if (!m_initialised) {
            m_failed = true;
            return false;
        }
    }
    m_stage = Stage::Inflating;
    m_ended = false;
    // A copy, because m_lead must be empty before feed() can collect the next stream's lead bytes,
    // while these are still being read.
    const QByteArray lead = m_lead;
    m_lead.clear();
    // A stream may end within these two bytes; what is left of them goes through feed() again.
    qint64 used = 0;
    if (!inflateSome(lead.constData(), lead.size(), out, maxOut, used))
        return false;
    return used == lead.size() || feed(lead.constData() + used, lead.size() - used, out, maxOut);
}

bool OrvHttpInflater::inflateSome(const char* data, qint64 size, QByteArray& out, qint64 maxOut, qint64& used)
{
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    // avail_in is narrower than qint64, so a huge piece goes in parts; feed() loops over the rest.
    m_stream.avail_in = uInt(std::min<qint64>(size, 1 << 30));
    const uInt given = m_stream.avail_in;
    for (;;) {
        const int before = out.size();
        out.resize(before + OUT_BLOCK);
        m_stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        m_stream.avail_out = OUT_BLOCK;
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        // Cuts the block to what was written: with 64536 of 65536 bytes left over, 1000 stay.
        out.resize(before + OUT_BLOCK - int(m_stream.avail_out));
        // Z_BUF_ERROR only means no progress without more input or room. The limit is checked
        // after each block, so out may exceed maxOut by up to one block on failure.
        if (out.size() > maxOut || (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)) {
            m_failed = true;
            return false;
        }
        used = qint64(given - m_stream.avail_in);
        if (result == Z_STREAM_END) {
            m_ended = true;
            // gzip: another member may follow; a zlib or raw stream is the whole body.
            m_stage = m_format == Format::Gzip ? Stage::Choosing : Stage::Ignoring;
            return true;
        }
        // A full output block may leave decoded bytes inside zlib, so the loop goes on even when
        // the input is used up.
        if (m_stream.avail_in == 0 && m_stream.avail_out > 0)
            return true;
        if (result == Z_BUF_ERROR && m_stream.avail_out > 0)
            return true;
    }
}
