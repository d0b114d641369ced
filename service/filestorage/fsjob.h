#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace FSJobType {
enum Type : quint8 { Upload = 0, SignatureDownload = 1, FileDownload = 2 };
}

// One storage transfer. Made by its caller, owned by FileStorageComm from the hand-over on:
// reported once through jobFinished and then deleted there.
class FSJob
{
public:
    FSJob(quint8 type, const QString& id) : type(type), id(id) {}
    virtual ~FSJob() = default;

    void setHeaders(const QMap<QString, QVariant>& newHeaders) { headers = newHeaders; }

    quint8 type = FSJobType::Upload;
    QString id;
    QString url;
    QMap<QString, QVariant> headers;
    quint8 retryCount = 0;
    quint32 errorCode = 0;
    quint32 statusCode = 0;
};

using FSJobList = QList<FSJob*>;

Q_DECLARE_METATYPE(FSJob*)
