#include "utils/jsonprocessor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVariantList>
#include <QVariantMap>

#include <iterator>

namespace {

// One value of a list or map as Qt's writer has it, for what the direct path below does not write
// itself. Converted as a list's value: Qt converts values within lists and maps otherwise than
// QJsonValue::fromVariant does (a short is a number there, text here).
void appendThroughQt(QByteArray& out, const QVariant& value)
{
    const QByteArray array =
        QJsonDocument(QJsonArray::fromVariantList(QVariantList{value})).toJson(QJsonDocument::Compact);
    out.append(array.constData() + 1, array.size() - 2);
}

void appendString(QByteArray& out, const QString& text)
{
    const int start = out.size();
    out.resize(start + 2 * text.size() + 2);
    char* to = out.data() + start;
    *to++ = '"';
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u >= 0x80) {
            // Control characters and non-ASCII text as Qt's writer has them.
            out.truncate(start);
            appendThroughQt(out, QVariant(text));
            return;
        }
        if (u == '"' || u == '\\')
            *to++ = '\\';
        *to++ = static_cast<char>(u);
    }
    *to++ = '"';
    out.truncate(static_cast<int>(to - out.constData()));
}

// The text QJsonDocument::fromVariant(...).toJson(Compact) gives for the value, written straight
// out for maps, lists, text, whole numbers of 32 bits, booleans and no value; anything else goes
// through Qt's conversion, so the bytes stay Qt's.
void appendValue(QByteArray& out, const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        out += '{';
        // QMap's order of names is the order Qt's objects keep them in. Of a name the map holds
        // more than once, Qt keeps the value that comes last.
        bool first = true;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const auto next = std::next(it);
            if (next != map.constEnd() && next.key() == it.key())
                continue;
            if (!first)
                out += ',';
            first = false;
            appendString(out, it.key());
            out += ':';
            appendValue(out, it.value());
        }
        out += '}';
        return;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        out += '[';
        for (int i = 0; i < list.size(); ++i) {
            if (i > 0)
                out += ',';
            appendValue(out, list.at(i));
        }
        out += ']';
        return;
    }
    case QMetaType::QString:
        appendString(out, value.toString());
        return;
    case QMetaType::Int:
        out += QByteArray::number(value.toInt());
        return;
    case QMetaType::UInt:
        out += QByteArray::number(value.toUInt());
        return;
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    case QMetaType::UnknownType:
        out += "null";
        return;
    default:
        appendThroughQt(out, value);
        return;
    }
}

} // namespace

void JsonProcessor::appendString(QByteArray& out, const QString& text)
{
    ::appendString(out, text);
}

QByteArray JsonProcessor::serializeData(const QVariant& data)
{
    // Qt makes a document of a map or a list only; anything else gives no text.
    const int type = data.userType();
    if (type != QMetaType::QVariantMap && type != QMetaType::QVariantList)
        return QJsonDocument::fromVariant(data).toJson(QJsonDocument::Compact);
    QByteArray out;
    out.reserve(256);
    appendValue(out, data);
    return out;
}

QVariant JsonProcessor::parseData(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return QVariant();
    if (doc.isObject())
        return doc.object().toVariantMap();
    if (doc.isArray())
        return doc.array().toVariantList();
    return QVariant();
}
