#include "ipc/ipcstreamreader.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace ipc_stream {

namespace {

template <typename Element>
void readVariantSequence(QDataStream& s, QList<Element>& list, int depth)
{
    list.clear();
    quint32 count = 0;
    s >> count;
    for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        Element element;
        if constexpr (std::is_same_v<Element, QVariant>)
            readVariant(s, element, depth);
        else
            read(s, element);
        if (s.status() != QDataStream::Ok)
            break;
        list.append(element);
    }
    if (s.status() != QDataStream::Ok)
        list.clear();
}

bool isPlainType(quint32 typeId)
{
    switch (typeId) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::QUuid:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

} // namespace

void read(QDataStream& s, QVariant& value)
{
    readVariant(s, value, 0);
}

void readVariant(QDataStream& s, QVariant& value, int depth)
{
    value = QVariant();
    if (s.status() != QDataStream::Ok)
        return;
    QIODevice* device = s.device();
    uchar head[4];
    if (!device || device->peek(reinterpret_cast<char*>(head), 4) != 4) {
        s >> value; // too short: let Qt report it
        return;
    }
    // QVariant keeps only the low 30 bits of the id it reads, so 0x40000009 is a list as well.
    const quint32 typeId = qFromBigEndian<quint32>(head) & 0x3FFFFFFFu;
    const bool container = typeId == QMetaType::QVariantList || typeId == QMetaType::QStringList
                           || typeId == QMetaType::QByteArrayList || typeId == QMetaType::QVariantMap
                           || typeId == QMetaType::QVariantHash;
    if (!container) {
        // Only plain values go through Qt's own reader: a user type (127 and a name) or any
        // other composite one can hold lists that Qt sizes from the announced count.
        if (!isPlainType(typeId)) {
            s.setStatus(QDataStream::ReadCorruptData);
            return;
        }
        s >> value;
        return;
    }
    if (depth >= MAX_VARIANT_DEPTH) {
        s.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    quint32 type = 0;
    qint8 isNull = 0;
    s >> type >> isNull;
    switch (type & 0x3FFFFFFFu) {
    case QMetaType::QVariantList: {
        QVariantList list;
        readVariantSequence(s, list, depth + 1);
        value = list;
        break;
    }
    case QMetaType::QStringList: {
        QStringList list;
        readSequence(s, list);
        value = list;
        break;
    }
    case QMetaType::QByteArrayList: {
        QList<QByteArray> list;
        readVariantSequence(s, list, depth + 1);
        value = QVariant::fromValue(list);
        break;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        readAssociative<QMultiMap<QString, QVariant>>(s, map, depth + 1);
        value = map;
        break;
    }
    default: {
        QVariantHash hash;
        readAssociative<QMultiHash<QString, QVariant>>(s, hash, depth + 1);
        value = hash;
        break;
    }
    }
    if (s.status() != QDataStream::Ok)
        value = QVariant();
}

// ---- straight from the bytes

const char* BytesReader::take(qint64 n)
{
    if (!m_ok || n > m_size - m_pos) {
        m_ok = false;
        return nullptr;
    }
    const char* at = m_data + m_pos;
    m_pos += n;
    return at;
}

namespace {

// Big-endian as the stream writes them; 0 when short, as the stream leaves them.
template <typename Integer>
void readInteger(BytesReader& r, Integer& value)
{
    const char* at = r.take(qint64(sizeof(Integer)));
    value = at ? qFromBigEndian<Integer>(at) : Integer(0);
}

template <typename T>
void readPlain(BytesReader& r, QVariant& value)
{
    T plain{};
    read(r, plain);
    value = plain;
}

} // namespace

void read(BytesReader& r, bool& value)
{
    qint8 byte = 0;
    readInteger(r, byte);
    value = byte != 0;
}

void read(BytesReader& r, qint8& value) { readInteger(r, value); }
void read(BytesReader& r, quint8& value) { readInteger(r, value); }
void read(BytesReader& r, qint16& value) { readInteger(r, value); }
void read(BytesReader& r, quint16& value) { readInteger(r, value); }
void read(BytesReader& r, qint32& value) { readInteger(r, value); }
void read(BytesReader& r, quint32& value) { readInteger(r, value); }
void read(BytesReader& r, qint64& value) { readInteger(r, value); }
void read(BytesReader& r, quint64& value) { readInteger(r, value); }

void read(BytesReader& r, QString& value)
{
    value.clear();
    quint32 bytes = 0;
    read(r, bytes);
    if (!r.ok() || bytes == 0xFFFFFFFFu)
        return; // null
    if (bytes == 0) {
        value = QLatin1String("");
        return;
    }
    if (bytes & 1u) {
        r.fail(); // half a UTF-16 unit: the stream calls it corrupt
        return;
    }
    const char* at = r.take(bytes);
    if (!at)
        return;
    const int units = int(bytes / 2);
    value.resize(units);
    // Straight from big-endian units into the string's own storage.
    qFromBigEndian<ushort>(at, units, value.data());
}

void read(BytesReader& r, QByteArray& value)
{
    value.clear();
    quint32 length = 0;
    read(r, length);
    if (!r.ok() || length == 0xFFFFFFFFu)
        return; // null
    const char* at = r.take(length);
    if (at)
        value = QByteArray(at, int(length)); // empty, not null, for 0 as the stream gives it
}

void read(BytesReader& r, QVariant& value)
{
    readVariant(r, value, 0);
}

void readVariant(BytesReader& r, QVariant& value, int depth)
{
    value = QVariant();
    if (!r.ok())
        return;
    // The plain values records are made of, not marked null: what Qt's reader makes of them.
    // Everything else (null marks, other types, lists and maps with their depth) goes to it.
    BytesReader ahead = r;
    quint32 type = 0;
    qint8 isNull = 0;
    read(ahead, type);
    read(ahead, isNull);
    if (ahead.ok() && isNull == 0) {
        switch (type) {
        case QMetaType::Bool: readPlain<bool>(ahead, value); break;
        case QMetaType::Int: readPlain<qint32>(ahead, value); break;
        case QMetaType::UInt: readPlain<quint32>(ahead, value); break;
        case QMetaType::LongLong: readPlain<qint64>(ahead, value); break;
        case QMetaType::ULongLong: readPlain<quint64>(ahead, value); break;
        case QMetaType::QString: readPlain<QString>(ahead, value); break;
        default:
            r.throughStream([&value, depth](QDataStream& s) { readVariant(s, value, depth); });
            return;
        }
        if (!ahead.ok())
            value = QVariant();
        r = ahead;
        return;
    }
    r.throughStream([&value, depth](QDataStream& s) { readVariant(s, value, depth); });
}

} // namespace ipc_stream
