#include "orvformbody.h"

#include "orvdoublerequestcheck.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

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

} // namespace

bool OrvFormBody::parse(const QByteArray& body, QString& error)
{
    m_pairs.clear();
    m_hashes.clear();
    if (body.isEmpty())
        return true;
    const char* const data = body.constData();
    const int size = body.size();
    // Bytes that stand as they are, looked up: the check runs over every byte of every body.
    static const auto plain = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[size_t(c)] = isUnreserved(char(c)) || c == '&' || c == '=';
        return table;
    }();
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        if (plain[uchar(c)])
            continue;
        if (c == '+') {
            error = QStringLiteral("'+' in form body at offset %1 (a space must travel as %20)").arg(i);
            return false;
        }
        if (c == '%') {
            if (i + 2 >= size || !isHex(data[i + 1]) || !isHex(data[i + 2])) {
                error = QStringLiteral("broken percent escape at offset %1").arg(i);
                return false;
            }
            i += 2;
            continue;
        }
        error = QStringLiteral("unencoded character 0x%1 in form body at offset %2")
                    .arg(uchar(c), 2, 16, QLatin1Char('0'))
                    .arg(i);
        return false;
    }
    // One pass over the pairs. Most keys and values hold no escape and are plain ASCII then:
    // taken as they stand; the others are decoded into buffers kept for the next (a full
    // begin_upload batch has about 450 pairs).
    QByteArray keyBytes, valueBytes;
    const int pairCount = body.count('&') + 1;
    m_pairs.reserve(pairCount);
    const bool large = pairCount > kWalked;
    if (large)
        m_hashes.reserve(size_t(pairCount));
    // A batch form's keys recur in every request of its kind (batch[0][md5] to batch[49][...]):
    // each is decoded and hashed once per thread and shared after.
    struct Known
    {
        QString key;
        uint hash = 0;
    };
    thread_local QHash<QByteArray, Known> knownKeys;
    static const QByteArray batchHead = QByteArrayLiteral("batch%5B");
    const auto take = [](const char* from, int length, QByteArray& buffer, QString& out) {
        if (!std::memchr(from, '%', size_t(length))) {
            out = QString::fromLatin1(from, length);
            return true;
        }
        decode(from, length, buffer);
        // Every key of a batch form holds escaped brackets: plain ASCII once decoded, scanned once.
        if (OrvDoubleRequestCheck::isAscii(buffer)) {
            out = QString::fromLatin1(buffer.constData(), buffer.size());
            return true;
        }
        if (!OrvDoubleRequestCheck::isUtf8(buffer))
            return false;
        out = QString::fromUtf8(buffer.constData(), buffer.size());
        return true;
    };
    for (int start = 0; start <= size;) {
        const char* const found = static_cast<const char*>(std::memchr(data + start, '&', size_t(size - start)));
        const int end = found ? int(found - data) : size;
        const char* const equals = static_cast<const char*>(std::memchr(data + start, '=', size_t(end - start)));
        const int eq = equals ? int(equals - data) : -1;
        if (end == start || eq < 0 || eq == start) {
            error = QStringLiteral("form pair without key or '=': \"%1\"").arg(QString::fromLatin1(data + start, end - start));
            m_pairs.clear();
            return false;
        }
        QPair<QString, QString> pair;
        const QByteArray rawKey = QByteArray::fromRawData(data + start, eq - start);
        const auto known = knownKeys.constFind(rawKey);
        uint hash = 0;
        if (known != knownKeys.constEnd()) {
            pair.first = known->key;
            hash = known->hash;
        } else if (!take(data + start, eq - start, keyBytes, pair.first)) {
            error = QStringLiteral("form pair is not UTF-8 once decoded: \"%1\"").arg(QString::fromLatin1(data + start, end - start));
            m_pairs.clear();
            m_hashes.clear();
            return false;
        } else {
            hash = qHash(pair.first);
            if (rawKey.startsWith(batchHead)) {
                if (knownKeys.size() >= 4096)
                    knownKeys.clear();
                knownKeys.insert(QByteArray(rawKey.constData(), rawKey.size()), Known{pair.first, hash});
            }
        }
        if (!take(data + eq + 1, end - eq - 1, valueBytes, pair.second)) {
            error = QStringLiteral("form pair is not UTF-8 once decoded: \"%1\"").arg(QString::fromLatin1(data + start, end - start));
            m_pairs.clear();
            m_hashes.clear();
            return false;
        }
        if (large)
            m_hashes.emplace_back(hash, m_pairs.size());
        m_pairs.append(std::move(pair));
        start = end + 1;
    }
    // A key sent twice: the first pair whose key came before names it. A small form is walked;
    // a large one's keys are sorted by their hash (one allocation, not a node per key), which its
    // look-ups search afterwards.
    int twice = -1;
    if (!large) {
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
    if (twice >= 0) {
        error = QStringLiteral("form key sent twice: %1").arg(m_pairs.at(twice).first);
        m_pairs.clear();
        m_hashes.clear();
        return false;
    }
    return true;
}

int OrvFormBody::find(const QString& key) const
{
    if (m_pairs.size() <= kWalked) {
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
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).first == field)
            return i;
    }
    return -1;
}

QVector<OrvFormBody::Item> OrvFormBody::batch(QString& error) const
{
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
    for (int expected = 0; expected < count; ++expected) {
        if (size_t(expected) >= sizes.size() || sizes[size_t(expected)] == 0) {
            error = QStringLiteral("batch positions are not 0..n-1 (missing %1)").arg(expected);
            return {};
        }
    }
    QVector<Item> items(count);
    for (int i = 0; i < count; ++i)
        items[i].m_fields.reserve(sizes[size_t(i)]);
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
