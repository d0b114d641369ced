#include "utils/jsonprocessor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

QByteArray JsonProcessor::serializeData(const QVariant& data)
{
    return QJsonDocument::fromVariant(data).toJson(QJsonDocument::Compact);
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
