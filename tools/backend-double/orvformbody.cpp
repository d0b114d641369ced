#include "orvformbody.h"

#include "orvdoublerequestcheck.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
        || c == '.' || c == '_' || c == '~';
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Percent escapes were checked before: each '%' has two hex digits after it.
void decode(const char* from, int length, QByteArray& out)
{
    out.resize(length);
    char* to = out.data();
    for (int i = 0; i < length; ++i) {
        if (from[i] == '%') {
            *to++ = char(hexValue(from[i + 1]) << 4 | hexValue(from[i + 2]));
            i += 2;
        } else {
            *to++ = from[i];
        }
    }
    out.resize(int(to - out.data()));
}

// "batch[<digits>][<a-z_0-9>+]": position and field, or false.
bool batchKey(const QString& key, int& position, QString& field)
{
    static const QString head = QStringLiteral("batch[");
    if (!key.startsWith(head) || !key.endsWith(QLatin1Char(']')))
        return false;
    const int close = key.indexOf(QLatin1Char(']'), head.size());
    if (close <= head.size() || close + 2 >= key.size() - 1 || key.at(close + 1) != QLatin1Char('['))
        return false;
    position = 0;
    for (int i = head.size(); i < close; ++i) {
        const QChar c = key.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || position > 100000000)
            return false;
        position = position * 10 + (c.unicode() - '0');
    }
    for (int i = close + 2; i < key.size() - 1; ++i) {
        const QChar c = key.at(i);
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')))
            return false;
    }
    // The same few fields come in every item: one string for each, not one per pair.
    thread_local QStringList known;
    const QStringRef name = key.midRef(close + 2, key.size() - close - 3);
    for (const QString& k : qAsConst(known)) {
        if (name == k) {
            field = k;
            return true;
        }
    }
    field = name.toString();
    if (known.size() < 32)
        known.append(field);
    return true;
}

// The fields of batch keys a thread has read (the same few in every item) and, by position, the
// keys made of them: each decoded once per thread, shared by the forms after.
constexpr int kKnownFields = 32;
constexpr int kMaxPositionDigits = 3;
// Values up to this many bytes are compared with the field's value before.
constexpr int kSharedValue = 24;

struct KnownKey
{
    QString key;
};

struct KnownField
{
    QByteArray bytes;
    QString name;
    std::vector<KnownKey> keys; // by position; null key: not made yet
    int next = -1; // the slot of the field that followed this one last
};

std::vector<KnownField>& knownFields()
{
    thread_local std::vector<KnownField> fields;
    return fields;
}

const KnownKey& knownKey(int slot, int position)
{
    KnownField& field = knownFields()[size_t(slot)];
    if (size_t(position) >= field.keys.size())
        field.keys.resize(size_t(position) + 1);
    KnownKey& known = field.keys[size_t(position)];
    if (known.key.isNull()) {
        known.key = QStringLiteral("batch[%1][%2]").arg(position).arg(field.name);
    }
    return known;
}

// "batch%5B<digits>%5D%5B<a-z_0-9>+%5D" with no leading zero: its position and the slot of its
// field in knownFields(), or false (the key is then read as any other). The fields of an item
// come in the same order in every item: the one that followed the last key's field last time is
// tried first.
bool batchKeyBytes(const char* key, int length, int& position, int& slot)
{
    static const char head[] = "batch%5B";
    static const char middle[] = "%5D%5B";
    const int headSize = int(sizeof(head)) - 1;
    const int middleSize = int(sizeof(middle)) - 1;
    if (length <= headSize || std::memcmp(key, head, size_t(headSize)) != 0)
        return false;
    int at = headSize;
    position = 0;
    while (at < length && key[at] >= '0' && key[at] <= '9' && at - headSize < kMaxPositionDigits)
        position = position * 10 + (key[at++] - '0');
    const int digits = at - headSize;
    if (digits == 0 || (digits > 1 && key[headSize] == '0'))
        return false;
    if (length - at < middleSize + 1 + 3 || std::memcmp(key + at, middle, size_t(middleSize)) != 0)
        return false;
    at += middleSize;
    const char* const name = key + at;
    const int nameSize = length - at - 3;
    if (std::memcmp(key + length - 3, "%5D", 3) != 0)
        return false;
    std::vector<KnownField>& fields = knownFields();
    thread_local int last = -1;
    // A known field's bytes were checked when it was first read.
    const auto is = [&](int i) {
        const QByteArray& bytes = fields[size_t(i)].bytes;
        return bytes.size() == nameSize && std::memcmp(bytes.constData(), name, size_t(nameSize)) == 0;
    };
    const auto found = [&](int i) {
        if (last >= 0)
            fields[size_t(last)].next = i;
        last = slot = i;
        return true;
    };
    const int guess = last >= 0 ? fields[size_t(last)].next : -1;
    if (guess >= 0 && is(guess))
        return found(guess);
    for (int i = 0; i < int(fields.size()); ++i) {
        if (i != guess && is(i))
            return found(i);
    }
    for (int i = 0; i < nameSize; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    if (int(fields.size()) >= kKnownFields)
        return false;
    KnownField field;
    field.bytes = QByteArray(name, nameSize);
    field.name = QString::fromLatin1(field.bytes);
    fields.push_back(std::move(field));
    return found(int(fields.size()) - 1);
}

// Whether every byte of the body may stand and every escape is whole, with the '&' counted: the
// walk runs over every byte of every body, 16 at a time where the machine has SSE2.
bool plainBody(const char* data, int size, int& ampersands)
{
    int i = 0;
    int count = 0;
#ifdef __SSE2__
    const auto inRange = [](__m128i v, char low, char high) {
        // Signed compares: bytes past 0x7f are negative and fall outside every range here.
        return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(char(low - 1))), _mm_cmplt_epi8(v, _mm_set1_epi8(char(high + 1))));
    };
    const auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    const auto hex = [&inRange](__m128i v) {
        return _mm_or_si128(inRange(v, '0', '9'), inRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'f'));
    };
    // The hex digits of each block are found once: a block's escapes are checked with the next
    // block's, the last one's with the bytes after it.
    unsigned percents = 0, hexes = 0; // of the block before
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i good = _mm_or_si128(inRange(v, '0', '9'), inRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z'));
        good = _mm_or_si128(good, _mm_or_si128(_mm_or_si128(is(v, '-'), is(v, '.')), _mm_or_si128(is(v, '_'), is(v, '~'))));
        const __m128i amp = is(v, '&');
        const __m128i percent = is(v, '%');
        good = _mm_or_si128(good, _mm_or_si128(_mm_or_si128(amp, percent), is(v, '=')));
        if (_mm_movemask_epi8(good) != 0xffff)
            return false;
        const unsigned blockHexes = unsigned(_mm_movemask_epi8(hex(v)));
        if (percents) {
            const unsigned window = hexes | blockHexes << 16;
            if (percents & ~((window >> 1) & (window >> 2)))
                return false;
        }
        percents = unsigned(_mm_movemask_epi8(percent));
        hexes = blockHexes;
        for (unsigned found = unsigned(_mm_movemask_epi8(amp)); found; found &= found - 1)
            ++count;
    }
    for (; percents; percents &= percents - 1) {
        const int at = i - 16 + __builtin_ctz(percents);
        if (at + 2 >= size || !isHex(data[at + 1]) || !isHex(data[at + 2]))
            return false;
    }
#endif
    for (; i < size; ++i) {
        const char c = data[i];
        if (!(isUnreserved(c) || c == '&' || c == '=' || c == '%'))
            return false;
        if (c == '%' && (i + 2 >= size || !isHex(data[i + 1]) || !isHex(data[i + 2])))
            return false;
        count += c == '&';
    }
    ampersands = count;
    return true;
}

// Why a body's bytes are refused: the first stray byte or broken escape.
QString firstFault(const char* data, int size)
{
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        if (isUnreserved(c) || c == '&' || c == '=')
            continue;
        if (c == '+')
            return QStringLiteral("'+' in form body at offset %1 (a space must travel as %20)").arg(i);
        if (c == '%') {
            if (i + 2 >= size || !isHex(data[i + 1]) || !isHex(data[i + 2]))
                return QStringLiteral("broken percent escape at offset %1").arg(i);
            i += 2;
            continue;
        }
        return QStringLiteral("unencoded character 0x%1 in form body at offset %2").arg(uchar(c), 2, 16, QLatin1Char('0')).arg(i);
    }
    return QString();
}

} // namespace

bool OrvFormBody::parse(const QByteArray& body, QString& error)
{
    m_pairs.clear();
    m_hashes.clear();
    m_batchKeys.clear();
    if (body.isEmpty())
        return true;
    const char* const data = body.constData();
    const int size = body.size();
    int ampersands = 0;
    if (!plainBody(data, size, ampersands)) {
        error = firstFault(data, size);
        return false;
    }
    // One pass over the pairs. Most keys and values hold no escape and are plain ASCII then:
    // taken as they stand; the others are decoded into buffers kept for the next (a full
    // begin_upload batch has about 450 pairs). Batch keys are recognised from their bytes.
    QByteArray keyBytes, valueBytes;
    const int pairCount = ampersands + 1;
    m_pairs.reserve(pairCount);
    const bool large = pairCount > kWalked;
    bool allBatch = true;
    int lastPosition = 0;
    const auto take = [](const char* from, int length, QByteArray& buffer, QString& out) {
        if (!std::memchr(from, '%', size_t(length))) {
            out = QString::fromLatin1(from, length);
            return true;
        }
        decode(from, length, buffer);
        if (OrvDoubleRequestCheck::isAscii(buffer)) {
            out = QString::fromLatin1(buffer.constData(), buffer.size());
            return true;
        }
        if (!OrvDoubleRequestCheck::isUtf8(buffer))
            return false;
        out = QString::fromUtf8(buffer.constData(), buffer.size());
        return true;
    };
    const auto fail = [&](const QString& why) {
        error = why;
        m_pairs.clear();
        m_hashes.clear();
        m_batchKeys.clear();
        return false;
    };
    struct LastValue
    {
        const char* from = nullptr;
        int length = 0;
        QString value;
    };
    std::array<LastValue, kKnownFields> lastValues;
    for (int start = 0; start <= size;) {
        const char* const found = static_cast<const char*>(std::memchr(data + start, '&', size_t(size - start)));
        const int end = found ? int(found - data) : size;
        const char* const equals = static_cast<const char*>(std::memchr(data + start, '=', size_t(end - start)));
        const int eq = equals ? int(equals - data) : -1;
        if (end == start || eq < 0 || eq == start)
            return fail(QStringLiteral("form pair without key or '=': \"%1\"").arg(QString::fromLatin1(data + start, end - start)));
        // Strings copied in as the pair is made, not assigned afterwards: two per pair.
        const KnownKey* known = nullptr;
        QString plainKey;
        int position = 0, slot = 0;
        if (allBatch && batchKeyBytes(data + start, eq - start, position, slot)) {
            if (m_batchKeys.empty())
                m_batchKeys.reserve(size_t(pairCount));
            known = &knownKey(slot, position);
            lastPosition = std::max(lastPosition, position);
            m_batchKeys.push_back(BatchKey{position, slot, knownFields()[size_t(slot)].name});
        } else {
            if (allBatch) {
                allBatch = false;
                m_batchKeys.clear();
                // A batch form's keys are not indexed: those before this one are now.
                if (large) {
                    m_hashes.reserve(size_t(pairCount));
                    for (int i = 0; i < m_pairs.size(); ++i)
                        m_hashes.emplace_back(qHash(m_pairs.at(i).first), i);
                }
            }
            if (!take(data + start, eq - start, keyBytes, plainKey))
                return fail(QStringLiteral("form pair is not UTF-8 once decoded: \"%1\"").arg(QString::fromLatin1(data + start, end - start)));
            if (large)
                m_hashes.emplace_back(qHash(plainKey), m_pairs.size());
        }
        QString value;
        const char* const valueFrom = data + eq + 1;
        const int valueLength = end - eq - 1;
        // A short plain value of a field often repeats the one before it (dates, small sizes):
        // the same string is shared then, not made again.
        const bool shared = known && valueLength <= kSharedValue && !std::memchr(valueFrom, '%', size_t(valueLength));
        LastValue* const last = shared ? &lastValues[size_t(slot)] : nullptr;
        if (last && last->from && last->length == valueLength && std::memcmp(last->from, valueFrom, size_t(valueLength)) == 0) {
            value = last->value;
        } else if (last) {
            value = QString::fromLatin1(valueFrom, valueLength);
            *last = LastValue{valueFrom, valueLength, value};
        } else if (!take(valueFrom, valueLength, valueBytes, value))
            return fail(QStringLiteral("form pair is not UTF-8 once decoded: \"%1\"").arg(QString::fromLatin1(data + start, end - start)));
        if (known)
            m_pairs.append(QPair<QString, QString>(known->key, std::move(value)));
        else
            m_pairs.append(QPair<QString, QString>(std::move(plainKey), std::move(value)));
        start = end + 1;
    }
    // A key sent twice: the first pair whose key came before names it. Batch keys as the service
    // writes them are the same exactly when position and field are: marked in a table. Otherwise
    // a small form is walked; a large one's keys are sorted by their hash (one allocation, not a
    // node per key), which its look-ups search afterwards.
    int twice = -1;
    if (allBatch) {
        std::vector<quint32> seen(size_t(lastPosition) + 1, 0);
        for (size_t i = 0; i < m_batchKeys.size(); ++i) {
            quint32& fields = seen[size_t(m_batchKeys[i].position)];
            const quint32 bit = quint32(1) << m_batchKeys[i].slot;
            if (fields & bit) {
                twice = int(i);
                break;
            }
            fields |= bit;
        }
    } else if (!large) {
        for (int i = 1; i < m_pairs.size() && twice < 0; ++i) {
            for (int j = 0; j < i; ++j) {
                if (m_pairs.at(j).first == m_pairs.at(i).first) {
                    twice = i;
                    break;
                }
            }
        }
    } else {
        std::sort(m_hashes.begin(), m_hashes.end());
        // Within a run of one hash the positions ascend: a key equal to one before it in the run
        // came again.
        for (size_t run = 0; run < m_hashes.size();) {
            size_t end = run + 1;
            while (end < m_hashes.size() && m_hashes[end].first == m_hashes[run].first)
                ++end;
            for (size_t j = run + 1; j < end; ++j) {
                for (size_t k = run; k < j; ++k) {
                    if (m_pairs.at(m_hashes[k].second).first == m_pairs.at(m_hashes[j].second).first) {
                        if (twice < 0 || m_hashes[j].second < twice)
                            twice = m_hashes[j].second;
                        break;
                    }
                }
            }
            run = end;
        }
    }
    if (twice >= 0)
        return fail(QStringLiteral("form key sent twice: %1").arg(m_pairs.at(twice).first));
    return true;
}

int OrvFormBody::find(const QString& key) const
{
    if (m_hashes.empty()) {
        for (int i = 0; i < m_pairs.size(); ++i) {
            if (m_pairs.at(i).first == key)
                return i;
        }
        return -1;
    }
    const uint hash = qHash(key);
    for (auto it = std::lower_bound(m_hashes.begin(), m_hashes.end(), std::make_pair(hash, 0));
         it != m_hashes.end() && it->first == hash; ++it) {
        if (m_pairs.at(it->second).first == key)
            return it->second;
    }
    return -1;
}

int OrvFormBody::Item::find(const QString& field) const
{
    const int count = size();
    for (int i = 0; i < count; ++i) {
        if (fieldAt(i) == field)
            return i;
    }
    return -1;
}

QVector<OrvFormBody::Item> OrvFormBody::itemsWithRoom(const std::vector<int>& sizes, int count, QString& error)
{
    for (int expected = 0; expected < count; ++expected) {
        if (size_t(expected) >= sizes.size() || sizes[size_t(expected)] == 0) {
            error = QStringLiteral("batch positions are not 0..n-1 (missing %1)").arg(expected);
            return {};
        }
    }
    QVector<Item> items(count);
    for (int i = 0; i < count; ++i)
        items[i].m_fields.reserve(sizes[size_t(i)]);
    return items;
}

QVector<OrvFormBody::Item> OrvFormBody::batch(QString& error) const
{
    if (!m_batchKeys.empty()) {
        // Keys read as batch keys already, none twice: their positions decide alone.
        int count = 0;
        for (const BatchKey& key : m_batchKeys)
            count = std::max(count, key.position + 1);
        std::vector<int> sizes(size_t(count), 0);
        // Each position's keys in one run, as the service writes them: the items refer to the
        // pairs. Otherwise they are copied.
        bool runs = true;
        for (size_t i = 0; i < m_batchKeys.size(); ++i) {
            const int position = m_batchKeys[i].position;
            if (sizes[size_t(position)]++ > 0 && m_batchKeys[i - 1].position != position)
                runs = false;
        }
        if (runs) {
            for (int expected = 0; expected < count; ++expected) {
                if (sizes[size_t(expected)] == 0) {
                    error = QStringLiteral("batch positions are not 0..n-1 (missing %1)").arg(expected);
                    return {};
                }
            }
            QVector<Item> items(count);
            for (int i = 0; i < m_pairs.size(); i += sizes[size_t(m_batchKeys[size_t(i)].position)]) {
                Item& item = items[m_batchKeys[size_t(i)].position];
                item.m_form = this;
                item.m_first = i;
                item.m_count = sizes[size_t(m_batchKeys[size_t(i)].position)];
            }
            return items;
        }
        QVector<Item> items = itemsWithRoom(sizes, count, error);
        if (items.isEmpty())
            return {};
        for (int i = 0; i < m_pairs.size(); ++i) {
            const BatchKey& key = m_batchKeys[size_t(i)];
            items[key.position].m_fields.append({key.field, m_pairs.at(i).second});
        }
        return items;
    }
    // Every key read first, so that each item is made with room for its fields at once.
    std::vector<std::pair<int, QString>> keys(size_t(m_pairs.size()));
    std::vector<int> sizes;
    int count = 0;
    for (int i = 0; i < m_pairs.size(); ++i) {
        auto& key = keys[size_t(i)];
        if (!batchKey(m_pairs.at(i).first, key.first, key.second)) {
            error = QStringLiteral("unexpected form key %1").arg(m_pairs.at(i).first);
            return {};
        }
        count = std::max(count, key.first + 1);
        // Positions at or past the number of pairs leave a gap below them; no room is made for them.
        if (key.first >= m_pairs.size())
            continue;
        if (size_t(key.first) >= sizes.size())
            sizes.resize(size_t(key.first) + 1, 0);
        ++sizes[size_t(key.first)];
    }
    QVector<Item> items = itemsWithRoom(sizes, count, error);
    if (items.isEmpty())
        return {};
    for (int i = 0; i < m_pairs.size(); ++i) {
        const auto& key = keys[size_t(i)];
        // A position written with leading zeros names the same item: its later value holds.
        Item& item = items[key.first];
        const int at = item.find(key.second);
        if (at >= 0)
            item.m_fields[at].second = m_pairs.at(i).second;
        else
            item.m_fields.append({key.second, m_pairs.at(i).second});
    }
    return items;
}
