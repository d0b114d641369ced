#pragma once

#include <QDataStream>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QVector>

// Reading of IPC payloads that never trusts an announced count: Qt's own list readers reserve
// the count they read (a 4-byte count can demand gigabytes), so sequences are read element by
// element, and QVariant lists and maps, which Qt would read the same way, are read here too.
// The byte layout is exactly Qt's (version 16); writing stays with Qt's operator<<.
namespace ipc_stream {

constexpr int MAX_VARIANT_DEPTH = 32;

template <typename T> void read(QDataStream& s, T& value);
template <typename T> void read(QDataStream& s, QList<T>& list);
template <typename T> void read(QDataStream& s, QVector<T>& vector);
template <typename K, typename V> void read(QDataStream& s, QMap<K, V>& map);
template <typename K, typename V> void read(QDataStream& s, QHash<K, V>& hash);
void read(QDataStream& s, QStringList& list);
void read(QDataStream& s, QVariant& value);
void readVariant(QDataStream& s, QVariant& value, int depth);

template <typename T>
void read(QDataStream& s, T& value)
{
    s >> value;
}

template <typename Sequence>
void readSequence(QDataStream& s, Sequence& sequence)
{
    sequence.clear();
    quint32 count = 0;
    s >> count;
    for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        typename Sequence::value_type element;
        read(s, element);
        if (s.status() != QDataStream::Ok)
            break;
        sequence.append(element);
    }
    if (s.status() != QDataStream::Ok)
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

// Pairs are kept as read, duplicates included; a later duplicate shadows an earlier one.
template <typename Multi, typename Map>
void readAssociative(QDataStream& s, Map& map, int depth)
{
    map.clear();
    Multi multi;
    quint32 count = 0;
    s >> count;
    for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        typename Map::key_type key;
        typename Map::mapped_type value;
        read(s, key);
        if constexpr (std::is_same_v<typename Map::mapped_type, QVariant>)
            readVariant(s, value, depth);
        else
            read(s, value);
        if (s.status() != QDataStream::Ok)
            break;
        multi.insert(key, value);
    }
    if (s.status() == QDataStream::Ok)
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

} // namespace ipc_stream
