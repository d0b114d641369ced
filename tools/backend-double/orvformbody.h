#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// A form-encoded request body as the service must write it: pairs joined by '&', keys and values
// percent-encoded with only RFC 3986 unreserved characters left bare. Anything else (a '+' for a
// space, a raw bracket or blank) is a client fault and is reported, not guessed at.
class OrvFormBody
{
public:
    // Empty body gives no pairs. Returns false with a reason when the encoding is wrong.
    bool parse(const QByteArray& body, QString& error);

    bool has(const QString& key) const { return m_pairs.contains(key); }
    QString value(const QString& key) const { return m_pairs.value(key); }
    const QMap<QString, QString>& pairs() const { return m_pairs; }

private:
    QMap<QString, QString> m_pairs;
};
