#include "orvformbody.h"

#include "orvdoublerequestcheck.h"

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

} // namespace

bool OrvFormBody::parse(const QByteArray& body, QString& error)
{
    m_pairs.clear();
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
    const QList<QByteArray> pairs = body.split('&');
    for (const QByteArray& pair : pairs) {
        const int eq = pair.indexOf('=');
        if (pair.isEmpty() || eq <= 0) {
            error = QStringLiteral("form pair without key or '=': \"%1\"").arg(QString::fromLatin1(pair));
            return false;
        }
        const QByteArray keyBytes = QByteArray::fromPercentEncoding(pair.left(eq));
        const QByteArray valueBytes = QByteArray::fromPercentEncoding(pair.mid(eq + 1));
        if (!OrvDoubleRequestCheck::isUtf8(keyBytes) || !OrvDoubleRequestCheck::isUtf8(valueBytes)) {
            error = QStringLiteral("form pair is not UTF-8 once decoded: \"%1\"").arg(QString::fromLatin1(pair));
            return false;
        }
        const QString key = QString::fromUtf8(keyBytes);
        const QString value = QString::fromUtf8(valueBytes);
        if (m_pairs.contains(key)) {
            error = QStringLiteral("form key sent twice: %1").arg(key);
            return false;
        }
        m_pairs.insert(key, value);
    }
    return true;
}
