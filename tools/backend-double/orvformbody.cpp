#include "orvformbody.h"

#include "orvdoublerequestcheck.h"

#include <algorithm>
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

// Checked UTF-8; plain ASCII (nearly every key and value) converts faster as Latin-1.
QString text(const QByteArray& bytes)
{
    return OrvDoubleRequestCheck::isAscii(bytes) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

} // namespace

bool OrvFormBody::parse(const QByteArray& body, QString& error)
{
    m_pairs.clear();
    m_index.clear();
    if (body.isEmpty())
        return true;
    for (int i = 0; i < body.size(); ++i) {
        const char c = body.at(i);
        if (c == '+') {
            error = QStringLiteral("'+' in form body at offset %1 (a space must travel as %20)").arg(i);
            return false;
        }
        if (c == '%') {
            if (i + 2 >= body.size() || !isHex(body.at(i + 1)) || !isHex(body.at(i + 2))) {
                error = QStringLiteral("broken percent escape at offset %1").arg(i);
                return false;
            }
            i += 2;
            continue;
        }
        if (c != '&' && c != '=' && !isUnreserved(c)) {
            error = QStringLiteral("unencoded character 0x%1 in form body at offset %2")
                        .arg(uchar(c), 2, 16, QLatin1Char('0'))
                        .arg(i);
            return false;
        }
    }
    // One pass over the pairs, each decoded into buffers kept for the next (a full begin_upload
    // batch has about 450 pairs).
    QByteArray keyBytes, valueBytes;
    const char* const data = body.constData();
    const int size = body.size();
    m_pairs.reserve(body.count('&') + 1);
    for (int start = 0; start <= size;) {
        int end = body.indexOf('&', start);
        if (end < 0)
            end = size;
        const int eq = body.indexOf('=', start);
        if (end == start || eq < 0 || eq >= end || eq == start) {
            error = QStringLiteral("form pair without key or '=': \"%1\"").arg(QString::fromLatin1(data + start, end - start));
            return false;
        }
        decode(data + start, eq - start, keyBytes);
        decode(data + eq + 1, end - eq - 1, valueBytes);
        if (!OrvDoubleRequestCheck::isUtf8(keyBytes) || !OrvDoubleRequestCheck::isUtf8(valueBytes)) {
            error = QStringLiteral("form pair is not UTF-8 once decoded: \"%1\"").arg(QString::fromLatin1(data + start, end - start));
            return false;
        }
        m_pairs.append({text(keyBytes), text(valueBytes)});
        start = end + 1;
    }
    // A key sent twice: sorted by key (equal keys in body order), the earliest second sending.
    std::vector<int> order(size_t(m_pairs.size()));
    for (int i = 0; i < m_pairs.size(); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return m_pairs.at(a).first < m_pairs.at(b).first; });
    int twice = -1;
    for (size_t i = 1; i < order.size(); ++i) {
        if (m_pairs.at(order[i]).first == m_pairs.at(order[i - 1]).first && (twice < 0 || order[i] < twice))
            twice = order[i];
    }
    if (twice >= 0) {
        error = QStringLiteral("form key sent twice: %1").arg(m_pairs.at(twice).first);
        m_pairs.clear();
        return false;
    }
    return true;
}

int OrvFormBody::find(const QString& key) const
{
    constexpr int kWalked = 16;
    if (m_pairs.size() <= kWalked) {
        for (int i = 0; i < m_pairs.size(); ++i) {
            if (m_pairs.at(i).first == key)
                return i;
        }
        return -1;
    }
    if (m_index.isEmpty()) {
        for (int i = 0; i < m_pairs.size(); ++i)
            m_index.insert(m_pairs.at(i).first, i);
    }
    return m_index.value(key, -1);
}
