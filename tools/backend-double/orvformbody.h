#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include <utility>
#include <vector>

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

    // A key batch[<position>][<field>] as the service writes it: escaped brackets, a position
    // without leading zeros.
    struct BatchKey
    {
        int position = 0;
        int slot = 0; // of the field among those this thread has read
        QString field;
    };
    // One for each pair when every key of the form is such a key, else empty.
    const std::vector<BatchKey>& batchKeys() const { return m_batchKeys; }

    // One item of a batch: the fields named batch[<position>][<field>], in body order. An item
    // whose keys stand together in the body, as the service writes them, refers to the form's
    // pairs (the form must outlive it); any other holds its own copies.
    class Item
    {
    public:
        bool contains(const QString& field) const { return find(field) >= 0; }
        QString value(const QString& field) const
        {
            const int at = find(field);
            return at < 0 ? QString() : valueAt(at);
        }
        int size() const { return m_form ? m_count : m_fields.size(); }
        bool isEmpty() const { return size() == 0; }
        // The field at 0..size()-1, in body order; every field once.
        const QString& fieldAt(int at) const
        {
            return m_form ? m_form->m_batchKeys[size_t(m_first + at)].field : m_fields.at(at).first;
        }
        const QString& valueAt(int at) const
        {
            return m_form ? m_form->m_pairs.at(m_first + at).second : m_fields.at(at).second;
        }

    private:
        friend class OrvFormBody;
        int find(const QString& field) const;
        const OrvFormBody* m_form = nullptr;
        int m_first = 0;
        int m_count = 0;
        QVector<QPair<QString, QString>> m_fields;
    };
    // A form made only of batch[<position>][<field>] keys, by position 0..n-1; empty with a
    // reason in error for any other key or a gap among the positions.
    QVector<Item> batch(QString& error) const;

private:
    // Items 0..count-1 with room for their fields; empty with a reason when a position has none.
    static QVector<Item> itemsWithRoom(const std::vector<int>& sizes, int count, QString& error);
    // Forms up to this many pairs are walked; larger ones indexed as they are read.
    static constexpr int kWalked = 16;

    int find(const QString& key) const;

    QVector<QPair<QString, QString>> m_pairs;
    // (hash of the key, position) in order, of a large form only; a batch form is walked instead
    // (its keys are looked up by nothing on the way of an upload).
    std::vector<std::pair<uint, int>> m_hashes;
    std::vector<BatchKey> m_batchKeys;

};
