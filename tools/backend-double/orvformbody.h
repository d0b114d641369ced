#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

// A form-encoded request body as the service must write it: pairs joined by '&', keys and values
// percent-encoded with only RFC 3986 unreserved characters left bare. Anything else (a '+' for a
// space, a raw bracket or blank) is a client fault and is reported, not guessed at.
class OrvFormBody
{
public:
    // Empty body gives no pairs. Returns false with a reason when the encoding is wrong.
    bool parse(const QByteArray& body, QString& error);

    bool has(const QString& key) const { return find(key) >= 0; }
    QString value(const QString& key) const
    {
        const int at = find(key);
        return at < 0 ? QString() : m_pairs.at(at).second;
    }
    // In the order of the body; every key once.
    const QVector<QPair<QString, QString>>& pairs() const { return m_pairs; }

private:
    int find(const QString& key) const;

    QVector<QPair<QString, QString>> m_pairs;
    // Made at the first look-up in a large form (a batch is walked, not looked up in).
    mutable QHash<QString, int> m_index;
};
