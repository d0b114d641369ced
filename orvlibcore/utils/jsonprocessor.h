#pragma once

#include <QByteArray>
#include <QVariant>

// Conversion between Qt variants and JSON text.
class JsonProcessor
{
public:
    JsonProcessor() = delete;

    // Compact JSON text of the value (as QJsonDocument::fromVariant converts it).
    static QByteArray serializeData(const QVariant& data);
    // Appends the text as a JSON string, with the bytes serializeData gives for it.
    static void appendString(QByteArray& out, const QString& text);
    // A QVariantMap for an object, a QVariantList for an array; invalid for anything else
    // (parse error, empty text, top-level scalar).
    static QVariant parseData(const QByteArray& json);
};
