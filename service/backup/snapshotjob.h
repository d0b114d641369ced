#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

class QDebug;

// Upload mode of a job; the reply values are orv_http::SNAPSHOT_MODE_COMPLETE / _DELTA.
namespace SnapshotMode {
enum Mode : quint8 { Complete = 0, Delta = 1 };
}

// One file the back end accepted for upload, with what the rdiff and upload workers learn about it.
class SnapshotJob
{
public:
    SnapshotJob() = default;
    ~SnapshotJob() = default;

    void setSignHeaders(const QMap<QString, QVariant>& headers) { signHeaders = headers; }

    quint32 errorCode = 0;
    quint64 actualSize = 0;
    quint64 deltaSize = 0;
    quint64 signSize = 0;
    QString fileName;
    QString deltaName;
    QString signName;
    QByteArray signData;    // the signature itself when kept in memory; signName is empty then
    QByteArray fileContent; // a small file's bytes as hashed, sent instead of reading fileName again
    QString jobId;
    SnapshotMode::Mode mode = SnapshotMode::Complete;
    QString signUrl;
    QMap<QString, QVariant> signHeaders;
    QList<unsigned int> parts;
    QMap<unsigned int, QString> partEtags;
    QList<unsigned int> signParts;
    QMap<unsigned int, QString> signPartEtags;
    QByteArray deltaMd5;
    QByteArray deltaSha256;
    quint32 partSize = 0;
    quint32 signPartSize = 0;
    bool isMultipart = false;
    bool ignoreDelta = false;
    bool signIsMultipart = false;
    bool allPartsRequested = false;
};

using SnapshotJobList = QList<SnapshotJob*>;

// Log form of a job. The signature address is printed without its query: pre-signed storage
// addresses carry credentials there.
QDebug operator<<(QDebug debug, const SnapshotJob* job);

Q_DECLARE_METATYPE(SnapshotJob*)
Q_DECLARE_METATYPE(SnapshotJobList)
