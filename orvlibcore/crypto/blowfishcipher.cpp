#include "crypto/blowfishcipher.h"

#include <atomic>
#include <cstring>
#include <limits>

#include <openssl/evp.h>

#include "threading/piecepipeline.h"
#include "utils/parallelfor.h"

namespace {

// OpenSSL's encoder ends its text with a zero byte, which must not land in a neighbouring piece:
// the last group goes through a buffer of its own. Returns the length of the text.
qint64 encodeBase64(const uchar* in, int length, char* out)
{
    if (length <= 0)
        return 0;
    const int tail = length % 3 == 0 ? 3 : length % 3;
    const int head = length - tail;
    auto* text = reinterpret_cast<uchar*>(out);
    const qint64 headText = head > 0 ? EVP_EncodeBlock(text, in, head) : 0;
    uchar last[5];
    EVP_EncodeBlock(last, in + head, tail);
    std::memcpy(text + headText, last, 4);
    return headText + 4;
}

// Whole groups of clean text decoded where they lie, a slice at a time through a buffer on the
// stack (OpenSSL writes three bytes for every group, padding included): a slice's bytes land
// before the end of its own text, over text already read. Returns the count of bytes.
qint64 decodeBase64InPlace(char* text, qint64 length, int padding)
{
    constexpr qint64 SLICE = 4096;
    uchar bytes[SLICE / 4 * 3];
    qint64 out = 0;
    for (qint64 from = 0; from < length; from += SLICE) {
        const qint64 n = qMin(SLICE, length - from);
        EVP_DecodeBlock(bytes, reinterpret_cast<const uchar*>(text + from), int(n));
        const qint64 count = n / 4 * 3 - (from + n == length ? padding : 0);
        std::memcpy(text + out, bytes, size_t(count));
        out += count;
    }
    return out;
}

// Whether every byte is of the Base64 alphabet; without a branch per byte, so that it goes by
// whole vectors.
bool isCleanBase64(const uchar* p, qint64 n)
{
    uchar all = 1;
    for (qint64 k = 0; k < n; ++k) {
        const uchar c = p[k];
        all &= uchar(uchar(c - 'A') < 26) | uchar(uchar(c - 'a') < 26) | uchar(uchar(c - '0') < 10) | uchar(c == '+')
               | uchar(c == '/');
    }
    return all != 0;
}

// Several pieces go to threads; a single one, the common small message, stays on this thread.
template <typename Work>
void forEachPiece(int pieces, Work work)
{
    if (pieces == 1)
        work(0);
    else if (pieces > 1)
        parallelFor(pieces, BlowfishCipher::MAX_THREADS, work);
}

// Where a payload's text goes: Base64 of the plain bytes, zero bytes to whole cipher blocks.
struct TextLayout
{
    explicit TextLayout(qint64 plainSize)
        : paddedSize((4 * ((plainSize + 2) / 3) + 7) / 8 * 8)
        , pieces(int((plainSize + BlowfishCipher::PLAIN_PIECE - 1) / BlowfishCipher::PLAIN_PIECE))
    {
    }
    qint64 paddedSize;
    int pieces;
};

// Base64 and ECB both work on pieces that do not depend on each other: the input is cut at whole
// Base64 groups that make whole cipher blocks, and each piece is encoded and encrypted while it is
// still in cache.
void encryptPiece(const BlowFish& engine, const QByteArray& in, const TextLayout& layout, char* text, int i)
{
    const int from = i * BlowfishCipher::PLAIN_PIECE;
    const int length = qMin(BlowfishCipher::PLAIN_PIECE, in.size() - from);
    char* const piece = text + qint64(i) * BlowfishCipher::TEXT_PIECE;
    const qint64 end = encodeBase64(reinterpret_cast<const uchar*>(in.constData()) + from, length, piece);
    const qint64 pieceEnd = i == layout.pieces - 1 ? layout.paddedSize - qint64(i) * BlowfishCipher::TEXT_PIECE : end;
    std::memset(piece + end, 0, size_t(pieceEnd - end));
    engine.Encrypt(reinterpret_cast<unsigned char*>(piece), size_t(pieceEnd), BlowFish::ECB);
}

class BlowfishPieceDecryption : public PieceDecryption
{
public:
    explicit BlowfishPieceDecryption(std::shared_ptr<const BlowFish> engine) : m_engine(std::move(engine)) {}

    // Text of whole blocks only: decrypt() hands any other back as it came.
    bool takes(qint64 length) const override { return length > 0 && length % 8 == 0; }
    qint64 pieceBytes() const override { return BlowfishCipher::TEXT_PIECE; }
    void decryptPiece(char* data, qint64 length) const override
    {
        m_engine->Decrypt(reinterpret_cast<unsigned char*>(data), size_t(length), BlowFish::ECB);
    }
    QByteArray finish(QByteArray& text) const override { return BlowfishCipher::decodeText(text); }

private:
    const std::shared_ptr<const BlowFish> m_engine;
};

} // namespace

BlowfishCipher::BlowfishCipher() = default;
BlowfishCipher::~BlowfishCipher() = default;

bool BlowfishCipher::reset()
{
    m_engine.reset();
    if (m_key.isEmpty())
        return false;
    m_engine = std::make_shared<const BlowFish>(reinterpret_cast<const unsigned char*>(m_key.constData()),
                                                size_t(m_key.size()), SBlock(0, 0));
    return true;
}

void BlowfishCipher::setEncryptionKey(const QByteArray& key)
{
    m_key = key;
}

void BlowfishCipher::setDecryptionKey(const QByteArray& key)
{
    m_key = key;
}

const QByteArray& BlowfishCipher::getEncryptionKey() const
{
    return m_key;
}

const QByteArray& BlowfishCipher::getDecryptionKey() const
{
    return m_key;
}

bool BlowfishCipher::hasKeySchedule() const
{
    return m_engine != nullptr;
}

void BlowfishCipher::checkDataSize(QByteArray& data)
{
    const int rest = data.size() % 8;
    if (rest != 0)
        data.append(8 - rest, '\0');
}

void BlowfishCipher::removeDummyBytes(QByteArray& data)
{
    int end = data.size();
    while (end > 0 && data.at(end - 1) == '\0')
        --end;
    data.truncate(end);
}

bool BlowfishCipher::encrypt(const QByteArray& in, QByteArray& out)
{
    if (!m_engine)
        return false;
    const TextLayout layout(in.size());
    if (layout.paddedSize > std::numeric_limits<int>::max())
        return false;
    QByteArray result(int(layout.paddedSize), Qt::Uninitialized);
    char* const text = result.data();
    forEachPiece(layout.pieces, [&](int i) { encryptPiece(*m_engine, in, layout, text, i); });
    out = result;
    return true;
}

std::unique_ptr<PiecePipeline> BlowfishCipher::encryptInPieces(const QByteArray& in, QByteArray& out,
                                                               qint64& pieceBytes)
{
    const TextLayout layout(in.size());
    if (!m_engine || layout.pieces < 2 || layout.paddedSize > std::numeric_limits<int>::max())
        return nullptr;
    QByteArray result(int(layout.paddedSize), Qt::Uninitialized);
    char* const text = result.data();
    out = result;
    pieceBytes = TEXT_PIECE;
    // The pieces hold the plain bytes and the key schedule: neither may go while they work.
    return std::make_unique<PiecePipeline>(layout.pieces, MAX_THREADS,
                                           [engine = m_engine, in, layout, text](int i) {
                                               encryptPiece(*engine, in, layout, text, i);
                                           });
}

std::shared_ptr<const PieceDecryption> BlowfishCipher::pieceDecryption() const
{
    if (!m_engine)
        return nullptr;
    return std::make_shared<BlowfishPieceDecryption>(m_engine);
}

bool BlowfishCipher::decrypt(const QByteArray& in, QByteArray& out)
{
    if (in.isEmpty())
        return true;
    if (in.size() % 8 != 0) {
        out = in;
        return true;
    }
    if (!m_engine)
        return false;
    QByteArray text(in.size(), Qt::Uninitialized);
    char* const plainText = text.data();
    const int pieces = (in.size() + TEXT_PIECE - 1) / TEXT_PIECE;
    forEachPiece(pieces, [&](int i) {
        const qint64 from = qint64(i) * TEXT_PIECE;
        const qint64 length = qMin<qint64>(TEXT_PIECE, in.size() - from);
        m_engine->Decrypt(reinterpret_cast<const unsigned char*>(in.constData() + from),
                          reinterpret_cast<unsigned char*>(plainText + from), size_t(length), BlowFish::ECB);
    });
    out = decodeText(text);
    return true;
}

QByteArray BlowfishCipher::decodeText(QByteArray& text)
{
    removeDummyBytes(text);
    return fromBase64(text);
}

QByteArray BlowfishCipher::fromBase64(QByteArray& text)
{
    // Pieces decode alone only when every group of four is whole: clean text, '=' at the end
    // only. Anything else is decoded by Qt in one go, which skips what is not Base64.
    const int pieces = (text.size() + TEXT_PIECE - 1) / TEXT_PIECE;
    if (pieces < 2 || text.size() % 4 != 0)
        return QByteArray::fromBase64(text);
    const int padding = text.endsWith("==") ? 2 : text.endsWith('=') ? 1 : 0;
    const qint64 size = text.size();
    char* const data = text.data();
    std::atomic<bool> clean{true};
    forEachPiece(pieces, [&](int i) {
        const qint64 from = qint64(i) * TEXT_PIECE;
        const qint64 checked = qMin<qint64>(TEXT_PIECE, size - from) - (i == pieces - 1 ? padding : 0);
        if (!isCleanBase64(reinterpret_cast<const uchar*>(data + from), checked))
            clean = false;
    });
    if (!clean)
        return QByteArray::fromBase64(text);
    // The text becomes the bytes: no second buffer of the payload's size.
    qint64 last = 0;
    forEachPiece(pieces, [&](int i) {
        const qint64 from = qint64(i) * TEXT_PIECE;
        const qint64 count =
            decodeBase64InPlace(data + from, qMin<qint64>(TEXT_PIECE, size - from), i == pieces - 1 ? padding : 0);
        if (i == pieces - 1)
            last = count;
    });
    for (int i = 1; i < pieces; ++i)
        std::memmove(data + qint64(i) * PLAIN_PIECE, data + qint64(i) * TEXT_PIECE,
                     size_t(i == pieces - 1 ? last : PLAIN_PIECE));
    text.resize(int(qint64(pieces - 1) * PLAIN_PIECE + last));
    text.squeeze();
    return text;
}
