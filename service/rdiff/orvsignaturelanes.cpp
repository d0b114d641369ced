#include "rdiff/orvsignaturelanes.h"

#include "rdiff/orvrdiff.h"
#include "rdiff/orvsignaturestream.h"

namespace {
constexpr int HEADER_LENGTH = 12; // magic, block length, strong sum length

// The signature of data on its own, header first; empty when librsync failed.
QByteArray pieceOf(const char* data, qint64 length)
{
    QByteArray piece;
    OrvSignatureStream stream(&piece);
    stream.add(data, length);
    return stream.finish() ? piece : QByteArray();
}
} // namespace

OrvSignatureLanes::OrvSignatureLanes(const QString& signatureFileName, int lanes)
    : m_lanes(std::max(1, lanes)), m_seen(size_t(m_lanes), 0), m_shortSeen(size_t(m_lanes), 0)
{
    if (!signatureFileName.isEmpty())
        m_output = std::fopen(signatureFileName.toUtf8().constData(), "wb");
    m_failed = !m_output;
}

OrvSignatureLanes::~OrvSignatureLanes()
{
    if (m_output)
        std::fclose(m_output);
}

std::vector<Utils::BlockSink> OrvSignatureLanes::sinks()
{
    std::vector<Utils::BlockSink> out;
    for (int lane = 0; lane < m_lanes; ++lane)
        out.push_back([this, lane](const char* data, qint64 length) { take(lane, data, length); });
    return out;
}

bool OrvSignatureLanes::ok() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_failed;
}

void OrvSignatureLanes::take(int lane, const char* data, qint64 length)
{
    const qint64 block = m_seen[size_t(lane)]++;
    // Only the last block may end inside a signature block: the pieces would not fit otherwise.
    const bool afterShort = m_shortSeen[size_t(lane)] != 0;
    if (length % OrvRDiff::SIGNATURE_BLOCK_LENGTH != 0)
        m_shortSeen[size_t(lane)] = 1;
    if (afterShort) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failed = true;
    }
    if (block % m_lanes != lane)
        return;
    const QByteArray piece = afterShort ? QByteArray() : pieceOf(data, length);
    // Whichever lane brings the next piece in order writes it and those waiting behind it: no
    // lane waits for another, so one the scheduler holds back does not stop the rest.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.emplace(block, piece);
    for (auto next = m_pending.find(m_written); next != m_pending.end(); next = m_pending.find(m_written)) {
        write(m_written, next->second);
        m_pending.erase(next);
        ++m_written;
    }
}

void OrvSignatureLanes::write(qint64 block, const QByteArray& piece)
{
    if (piece.size() < HEADER_LENGTH) {
        m_failed = true;
    } else if (block == 0) {
        m_header = piece.left(HEADER_LENGTH);
    } else if (!piece.startsWith(m_header)) {
        m_failed = true;
    }
    if (m_failed)
        return;
    const int skip = block == 0 ? 0 : HEADER_LENGTH;
    const size_t bytes = size_t(piece.size() - skip);
    m_failed = std::fwrite(piece.constData() + skip, 1, bytes, m_output) != bytes;
    // Digested here, in file order, so the finished file need not be read again for them.
    m_md5.add(piece.constData() + skip, qint64(bytes));
    m_sha256.add(piece.constData() + skip, qint64(bytes));
}

bool OrvSignatureLanes::finish()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_finished)
        return false;
    m_finished = true;
    // An empty file: the header alone, as a stream of no blocks gives.
    if (!m_failed && m_written == 0) {
        const QByteArray header = pieceOf(nullptr, 0);
        m_failed = header.isEmpty() || std::fwrite(header.constData(), 1, size_t(header.size()), m_output) != size_t(header.size());
        m_md5.add(header.constData(), header.size());
        m_sha256.add(header.constData(), header.size());
    }
    // Every block given went out as a piece.
    if (m_written != m_seen[0])
        m_failed = true;
    if (m_output) {
        if (std::fclose(m_output) != 0)
            m_failed = true;
        m_output = nullptr;
    }
    if (!m_failed) {
        m_md5Hex = m_md5.hexResult();
        m_sha256Hex = m_sha256.hexResult();
        m_failed = m_md5Hex.isEmpty() || m_sha256Hex.isEmpty();
    }
    return !m_failed;
}
