#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class QDebug;

// One part of a file to restore: the complete file (base) or a delta to apply to it.
class RestoreFileVersion
{
public:
    RestoreFileVersion() = default;
    RestoreFileVersion(const QString& url, const QString& deltaName, bool isBase,
                       const QMap<QString, QVariant>& headers)
        : isBase(isBase), url(url), headers(headers), deltaName(deltaName)
    {
    }

    bool isBase = false;
    bool isDownloading = false;
    bool isDownloaded = false;
    QString url;
    QMap<QString, QVariant> headers; // every value a QString
    QString deltaName; // local file the download goes to and the patch step reads
    // Of the bytes the download wrote, when it reported them (a small file's only part); the
    // file is then checked from these instead of read again.
    QString downloadedSha256;
    qint64 downloadedSize = -1;
};

// Log form without the address's query and without header values (pre-signed credentials).
QDebug operator<<(QDebug debug, const RestoreFileVersion& version);
