#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <utility>
#include <vector>

// Compact JSON text written straight into bytes, just as QJsonDocument::toJson(Compact) writes
// it (members in key order, the same escapes), for the answers a backup or a restore waits for
// one after another: built as QJsonObjects they cost more than all the rest of their request.
class OrvDoubleJsonText
{
public:
    // s quoted and escaped.
    static void appendString(QByteArray& out, const QString& s);
    static QByteArray string(const QString& s);
    // Any value, written by Qt (what the S3 gateway hands out, for one).
    static QByteArray value(const QJsonValue& v);
    // Members given in any order; text() writes them in key order, as Qt keeps them.
    class Object
    {
    public:
        // raw: the member's value as JSON text.
        Object& add(const QString& key, QByteArray raw);
        Object& addString(const QString& key, const QString& value);
        Object& addNumber(const QString& key, qint64 value);
        Object& addBool(const QString& key, bool value);
        QByteArray text() const;
        // The text with key added last, split where key's value goes: before + value + after is
        // what text() would write (for entries that differ only in that value).
        void textAround(const QString& key, QByteArray& before, QByteArray& after) const;

    private:
        // hole: the member whose value is left out, the text after it going to after.
        void write(QByteArray& out, const std::pair<QString, QByteArray>* hole, QByteArray* after) const;
        std::vector<std::pair<QString, QByteArray>> m_members;
    };
    // [raw, raw, ...]
    static QByteArray array(const std::vector<QByteArray>& raws);
    // {"key":[item,item,...]} written as its items come, each straight into the one text: what
    // Object().add(key, array(items)).text() writes.
    class List
    {
    public:
        // room: about the length of the whole text.
        List(const QString& key, int room);
        // The text, for the next item to be appended to.
        QByteArray& next();
        // The last item taken back (once; none: nothing).
        void dropLast();
        QByteArray text();

    private:
        QByteArray m_out;
        int m_items = 0;
        int m_lastAt = -1; // where the last item (with its comma) begins
        bool m_closed = false;
    };
};
