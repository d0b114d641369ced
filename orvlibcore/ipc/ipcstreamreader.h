#pragma once

#include <QDataStream>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <type_traits>

// Reading of IPC payloads that never trusts an announced count: Qt's own list readers reserve
// the count they read (a 4-byte count can demand gigabytes), so sequences are read element by
// element, and QVariant lists and maps, which Qt would read the same way, are read here too.
// The byte layout is exactly Qt's (version 16); writing stays with Qt's operator<<.
namespace ipc_stream {

constexpr int MAX_VARIANT_DEPTH = 32;

// A whole payload read straight from its bytes: integers, texts, byte arrays, the plain values
// a record's variants hold, and lists and maps of them, without a stream device per field (a
// restore request holds tens of thousands of records). Any other type, and any variant but
// those, is read by the QDataStream reader below at the same place, so both read alike.
class BytesReader
{
public:
    explicit BytesReader(const QByteArray& bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }
    // n bytes, or null (and the reader failed) when fewer are left.
    const char* take(qint64 n);
    // The rest of the bytes through a QDataStream; what it used is skipped.
    template <typename Read>
    void throughStream(Read read);

private:
    const char* m_data;
    qint64 m_size;
    qint64 m_pos = 0;
    bool m_ok = true;
};

inline bool good(const QDataStream& s) { return s.status() == QDataStream::Ok; }
inline bool good(const BytesReader& r) { return r.ok(); }

template <typename T> void read(QDataStream& s, T& value);
template <typename T> void read(QDataStream& s, QList<T>& list);
template <typename T> void read(QDataStream& s, QVector<T>& vector);
template <typename K, typename V> void read(QDataStream& s, QMap<K, V>& map);
template <typename K, typename V> void read(QDataStream& s, QHash<K, V>& hash);
void read(QDataStream& s, QStringList& list);
void read(QDataStream& s, QVariant& value);
void readVariant(QDataStream& s, QVariant& value, int depth);

template <typename T> void read(BytesReader& r, T& value);
template <typename T> void read(BytesReader& r, QList<T>& list);
template <typename T> void read(BytesReader& r, QVector<T>& vector);
template <typename K, typename V> void read(BytesReader& r, QMap<K, V>& map);
template <typename K, typename V> void read(BytesReader& r, QHash<K, V>& hash);
void read(BytesReader& r, QStringList& list);
void read(BytesReader& r, bool& value);
void read(BytesReader& r, qint8& value);
void read(BytesReader& r, quint8& value);
void read(BytesReader& r, qint16& value);
void read(BytesReader& r, quint16& value);
void read(BytesReader& r, qint32& value);
void read(BytesReader& r, quint32& value);
void read(BytesReader& r, qint64& value);
void read(BytesReader& r, quint64& value);
void read(BytesReader& r, QString& value);
void read(BytesReader& r, QByteArray& value);
void read(BytesReader& r, QVariant& value);
void readVariant(BytesReader& r, QVariant& value, int depth);

template <typename T>
void read(QDataStream& s, T& value)
{
    s >> value;
}

// Types the bytes reader reads itself; a list or map of any other goes through the stream whole.
template <typename T> struct ReadsRaw : std::false_type {};
template <> struct ReadsRaw<bool> : std::true_type {};
template <> struct ReadsRaw<qint8> : std::true_type {};
template <> struct ReadsRaw<quint8> : std::true_type {};
template <> struct ReadsRaw<qint16> : std::true_type {};
template <> struct ReadsRaw<quint16> : std::true_type {};
template <> struct ReadsRaw<qint32> : std::true_type {};
template <> struct ReadsRaw<quint32> : std::true_type {};
template <> struct ReadsRaw<qint64> : std::true_type {};
template <> struct ReadsRaw<quint64> : std::true_type {};
template <> struct ReadsRaw<QString> : std::true_type {};
template <> struct ReadsRaw<QByteArray> : std::true_type {};
template <> struct ReadsRaw<QVariant> : std::true_type {};
template <> struct ReadsRaw<QStringList> : std::true_type {};
template <typename T> struct ReadsRaw<QList<T>> : ReadsRaw<T> {};
template <typename T> struct ReadsRaw<QVector<T>> : ReadsRaw<T> {};
template <typename K, typename V> struct ReadsRaw<QMap<K, V>> : std::bool_constant<ReadsRaw<K>::value && ReadsRaw<V>::value> {};
template <typename K, typename V> struct ReadsRaw<QHash<K, V>> : std::bool_constant<ReadsRaw<K>::value && ReadsRaw<V>::value> {};

template <typename Read>
void BytesReader::throughStream(Read read)
{
    if (!m_ok)
        return;
    const QByteArray rest = QByteArray::fromRawData(m_data + m_pos, int(m_size - m_pos));
    QDataStream s(rest);
    s.setVersion(QDataStream::Qt_5_4);
    read(s);
    if (s.status() != QDataStream::Ok)
        m_ok = false;
    else
        m_pos += s.device()->pos();
}

template <typename T>
void read(BytesReader& r, T& value)
{
    r.throughStream([&value](QDataStream& s) { read(s, value); });
}

template <typename Stream, typename Sequence>
void readSequence(Stream& s, Sequence& sequence)
{
    sequence.clear();
    quint32 count = 0;
    read(s, count);
    for (quint32 i = 0; i < count && good(s); ++i) {
        typename Sequence::value_type element;
        read(s, element);
        if (!good(s))
            break;
        sequence.append(std::move(element));
    }
    if (!good(s))
        sequence.clear();
}

template <typename T>
void read(QDataStream& s, QList<T>& list)
{
    readSequence(s, list);
}

template <typename T>
void read(QDataStream& s, QVector<T>& vector)
{
    readSequence(s, vector);
}

inline void read(QDataStream& s, QStringList& list)
{
    readSequence(s, list);
}

template <typename T>
void read(BytesReader& r, QList<T>& list)
{
    if constexpr (ReadsRaw<T>::value)
        readSequence(r, list);
    else
        r.throughStream([&list](QDataStream& s) { read(s, list); });
}

template <typename T>
void read(BytesReader& r, QVector<T>& vector)
{
    if constexpr (ReadsRaw<T>::value)
        readSequence(r, vector);
    else
        r.throughStream([&vector](QDataStream& s) { read(s, vector); });
}

inline void read(BytesReader& r, QStringList& list)
{
    readSequence(r, list);
}

// Pairs are kept as read, duplicates included; a later duplicate shadows an earlier one.
template <typename Multi, typename Stream, typename Map>
void readAssociative(Stream& s, Map& map, int depth)
{
    map.clear();
    Multi multi;
    quint32 count = 0;
    read(s, count);
    for (quint32 i = 0; i < count && good(s); ++i) {
        typename Map::key_type key;
        typename Map::mapped_type value;
        read(s, key);
        if constexpr (std::is_same_v<typename Map::mapped_type, QVariant>)
            readVariant(s, value, depth);
        else
            read(s, value);
        if (!good(s))
            break;
        multi.insert(key, value);
    }
    if (good(s))
        map = multi;
}

template <typename K, typename V>
void read(QDataStream& s, QMap<K, V>& map)
{
    readAssociative<QMultiMap<K, V>>(s, map, 0);
}

template <typename K, typename V>
void read(QDataStream& s, QHash<K, V>& hash)
{
    readAssociative<QMultiHash<K, V>>(s, hash, 0);
}

template <typename K, typename V>
void read(BytesReader& r, QMap<K, V>& map)
{
    if constexpr (ReadsRaw<QMap<K, V>>::value)
        readAssociative<QMultiMap<K, V>>(r, map, 0);
    else
        r.throughStream([&map](QDataStream& s) { read(s, map); });
}

template <typename K, typename V>
void read(BytesReader& r, QHash<K, V>& hash)
{
    if constexpr (ReadsRaw<QHash<K, V>>::value)
        readAssociative<QMultiHash<K, V>>(r, hash, 0);
    else
        r.throughStream([&hash](QDataStream& s) { read(s, hash); });
}

} // namespace ipc_stream
