/*
 * Runs file data through one librsync signature job and sends the result to a file or to the
 * caller's byte array. add() feeds each block to run(), and finish() calls run() once more with
 * end of input set, so librsync can give out what it still holds. The first failure stays in
 * m_failed and stops later feeding.
 */
#include "rdiff/orvsignaturestream.h"

#include <librsync.h>

#include "rdiff/orvrdiff.h"

namespace {
constexpr int OUTPUT_BLOCK = 64 * 1024;
}

OrvSignatureStream::OrvSignatureStream(const QString& signatureFileName) : m_out(OUTPUT_BLOCK, Qt::Uninitialized)
{
    if (!signatureFileName.isEmpty())
        m_output = std::fopen(signatureFileName.toUtf8().constData(), "wb");
    if (m_output)
        m_job = rs_sig_begin(OrvRDiff::SIGNATURE_BLOCK_LENGTH, 0, RS_BLAKE2_SIG_MAGIC);
    m_failed = !m_output || !m_job;
}

OrvSignatureStream::OrvSignatureStream(QByteArray* signature)
    : m_memory(signature), m_out(OUTPUT_BLOCK, Qt::Uninitialized)
{
    if (m_memory)
        m_job = rs_sig_begin(OrvRDiff::SIGNATURE_BLOCK_LENGTH, 0, RS_BLAKE2_SIG_MAGIC);
    m_failed = !m_memory || !m_job;
}

OrvSignatureStream::~OrvSignatureStream()
{
    if (m_job)
        rs_job_free(m_job);
    if (m_output)
        std::fclose(m_output);
}

void OrvSignatureStream::add(const char* data, qint64 length)
{
    if (!m_failed && !m_done && length > 0 && !run(data, size_t(length), false))
        m_failed = true;
}

bool OrvSignatureStream::finish()
{
    if (!m_failed && !m_done && !run(nullptr, 0, true))
        m_failed = true;
    if (m_output) {
        // A failed close (full disk) would leave a short signature behind a success.
        if (std::fclose(m_output) != 0)
            m_failed = true;
        m_output = nullptr;
    }
    // A second call finds m_done set and the file closed, so it gives the same answer as the
    // first.
    return !m_failed && m_done;
}

bool OrvSignatureStream::run(const char* data, size_t length, bool last)
{
    // Kept across the passes: librsync moves next_in and avail_in on by what it took, so only the
    // output side is reset.
    rs_buffers_t buffers{};
    buffers.next_in = const_cast<char*>(data); // librsync only reads the input
    buffers.avail_in = length;
    buffers.eof_in = last ? 1 : 0;
    for (int idle = 0; idle < 1000;) {
        buffers.next_out = m_out.data();
        buffers.avail_out = size_t(m_out.size());
        const rs_result result = rs_job_iter(m_job, &buffers);
        const size_t produced = size_t(m_out.size()) - buffers.avail_out;
        if (produced > 0 && !write(m_out.constData(), produced))
            return false;
        if (result == RS_DONE) {
            m_done = true;
            return true;
        }
        if (result != RS_BLOCKED)
            return false;
        // Blocked with room left in the output: it wants more input than this block had.
        if (!last && buffers.avail_in == 0 && buffers.avail_out > 0)
            return true;
        // A job that neither takes input nor gives output any more will not end.
        idle = (produced == 0 && buffers.avail_in == length) ? idle + 1 : 0;
        // The input left is the mark for the next pass: if 5000 bytes remain and the next pass
        // leaves 5000 and produces nothing, it counts as idle.
        length = buffers.avail_in;
    }
    return false;
}

bool OrvSignatureStream::write(const char* data, size_t length)
{
    if (m_memory) {
        // run() passes at most OUTPUT_BLOCK bytes, so the cast to int cannot overflow.
        m_memory->append(data, int(length));
        return true;
    }
    return std::fwrite(data, 1, length, m_output) == length;
}
