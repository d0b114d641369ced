/*
 * Turns one storage location from a reply into an address and its request headers.
 */
#include "backup/backuputils.h"

#include <QStringList>

#include "communication/orvhttpconstants.h"

namespace {

bool isList(const QVariant& value)
{
    return value.userType() == QMetaType::QVariantList || value.userType() == QMetaType::QStringList;
}

} // namespace

bool BackupUtils::processBackupJobUrls(const QVariant& value, QString& url, QMap<QString, QVariant>& headers)
{
    const int type = value.userType();
    if (type == QMetaType::QString) {
        url = value.toString();
        return true;
    }
    // The checks go by the exact stored type, so a number or a null is refused before either
    // output is touched.
    if (type != QMetaType::QVariantMap && type != QMetaType::QVariantHash)
        return false;

    const QVariantMap location = value.toMap();
    // A map without an address still succeeds, with url empty.
    url = location.value(orv_http::POST_JOB_URI).toString();
    const QVariantMap entries = location.value(orv_http::POST_JOB_HEADERS).toMap();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!isList(it.value()))
            continue;
        QStringList texts;
        const QVariantList values = it.value().toList();
        for (const QVariant& element : values)
            texts.append(element.toString());
        if (texts.isEmpty())
            continue;
        // Added to what the caller's map already holds, replacing an equal name; the list ["a",
        // "b"] becomes "a,b".
        headers.insert(it.key(), texts.join(QLatin1Char(',')));
    }
    return true;
}
