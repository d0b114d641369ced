#include "crypto/blowfishcipher.h"

#include <array>
#include <atomic>
#include <cstring>
#include <limits>

#include <openssl/evp.h>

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

// Several pieces go to threads; a single one, the common small message, stays on this thread.
template <typename Work>
void forEachPiece(int pieces, Work work)
{
    if (pieces == 1)
        work(0);
    else if (pieces > 1)
        parallelFor(pieces, BlowfishCipher::MAX_THREADS, work);
}

} // namespace

BlowfishCipher::BlowfishCipher() = default;
BlowfishCipher::~BlowfishCipher() = default;

bool BlowfishCipher::reset()
{
    m_engine.reset();
    if (m_key.isEmpty())
        return false;
    m_engine = std::make_unique<BlowFish>(reinterpret_cast<const unsigned char*>(m_key.constData()),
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
    // Base64 and ECB both work on pieces that do not depend on each other: the input is cut at
    // whole Base64 groups that make whole cipher blocks, and a large payload is encoded and
    // encrypted piece by piece on several threads, each piece while it is still in cache.
    const qint64 textSize = 4 * ((qint64(in.size()) + 2) / 3);
    const qint64 paddedSize = (textSize + 7) / 8 * 8;
    if (paddedSize > std::numeric_limits<int>::max())
        return false;
    QByteArray result(int(paddedSize), Qt::Uninitialized);
    char* const text = result.data();
    const int pieces = int((qint64(in.size()) + PLAIN_PIECE - 1) / PLAIN_PIECE);
    forEachPiece(pieces, [&](int i) {
        const int from = i * PLAIN_PIECE;
        const int length = qMin(PLAIN_PIECE, in.size() - from);
        char* const piece = text + qint64(i) * TEXT_PIECE;
        const qint64 end = encodeBase64(reinterpret_cast<const uchar*>(in.constData()) + from, length, piece);
        const qint64 pieceEnd = i == pieces - 1 ? paddedSize - qint64(i) * TEXT_PIECE : end;
        std::memset(piece + end, 0, size_t(pieceEnd - end));
        m_engine->Encrypt(reinterpret_cast<unsigned char*>(piece), size_t(pieceEnd), BlowFish::ECB);
    });
    out = result;
    return true;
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
    removeDummyBytes(text);
    out = fromBase64(text);
    return true;
}

QByteArray BlowfishCipher::fromBase64(QByteArray& text)
{
    // Pieces decode alone only when every group of four is whole: clean text, '=' at the end
    // only. Anything else is decoded by Qt in one go, which skips what is not Base64.
    static const QByteArray alphabet =
        QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    static const std::array<bool, 256> isBase64 = [] {
        std::array<bool, 256> table{};
        for (char c : alphabet)
            table[uchar(c)] = true;
        return table;
    }();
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
        for (qint64 k = 0; k < checked && clean; ++k) {
            if (!isBase64[uchar(data[from + k])])
                clean = false;
        }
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
