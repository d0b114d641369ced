#include "ipc/ipcstreamreader.h"

#include <QIODevice>
#include <QtEndian>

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

} // namespace ipc_stream
