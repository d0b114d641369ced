#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <utility>
#include <vector>

// The "input" of upload_urls and complete_upload, {"batch":[{...},...]}, as their handlers read
// it. Read by a reader of its own for the shapes the service sends (one of these waits on every
// upload pass, and QJsonDocument cost more than the rest of the call); anything else is read by
// QJsonDocument, so an unusual body is answered as it always was.
class OrvDoubleBatchInput
{
public:
    // One part number as given: what QJsonValue::isDouble(), toVariant().toLongLong() and
    // toVariant().toString() tell of it.
    struct Number
    {
        bool isNumber = false;
        qint64 value = 0;
        QString shown; // null: as the value shows as a JSON number
        QString text() const;
        bool operator==(const Number& o) const { return isNumber == o.isNumber && value == o.value && text() == o.text(); }
    };
    struct Numbers
    {
        bool present = false;
        bool isArray = false;
        std::vector<Number> values;
        bool operator==(const Numbers& o) const { return present == o.present && isArray == o.isArray && values == o.values; }
    };
    // An object of ETags by part number: its size and the members whose value is a string (not
    // an object: nothing else is asked of it).
    struct Etags
    {
        int size = 0;
        std::vector<std::pair<QString, QString>> strings;
        // The string under the part's number as key, in decimal without leading zeros; false when
        // it is absent or no string.
        bool value(quint32 part, QString& out) const;
        // As the S3 gateway's completion reads them: members that are no string as null.
        QJsonObject object() const;
        bool operator==(const Etags& o) const { return size == o.size && strings == o.strings; }
    };
    struct Entry
    {
        QString jobId; // empty when it is missing or no string, or the entry is no object
        Numbers parts, signParts;
        Etags etags, signEtags;
        bool operator==(const Entry& o) const
        {
            return jobId == o.jobId && parts == o.parts && signParts == o.signParts && etags == o.etags && signEtags == o.signEtags;
        }
    };

    // False when json is not {"batch":[...]}.
    bool read(const QByteArray& json);
    // The same through QJsonDocument alone.
    bool readGeneral(const QByteArray& json);
    // Whether the last read() needed QJsonDocument.
    bool wasGeneral() const { return m_general; }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    bool readLean(const QByteArray& json);
    static Numbers numbers(const QJsonObject& entry, const QString& key);
    static Etags etags(const QJsonObject& entry, const QString& key);

    std::vector<Entry> m_entries;
    bool m_general = false;
};
