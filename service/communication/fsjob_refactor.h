#pragma once

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace service_refactor {
class FSJob;
}

using FSJobPtr = QSharedPointer<service_refactor::FSJob>;

namespace service_refactor {

namespace FSJobType {
enum Type : quint8 { Upload = 0, Download = 1 };
}

// One storage transfer of the session-based managers, shared by its caller and the
// communicator while in flight. The caller reads the results only after finished().
class FSJob : public QObject
{
    Q_OBJECT
public:
    FSJob(quint8 type, const QString& filePath);
    ~FSJob() override;

    void setHeaders(const QMap<QString, QVariant>& headers) { m_headers = headers; }

    quint8 m_type;
    QString m_filePath;
    QString m_url;                     // signed storage address: never logged
    QMap<quint8, QVariant> m_userData; // the caller's own, carried unchanged
    QMap<QString, QVariant> m_headers;
    quint8 m_retryCount = 0;
    quint32 m_error = 0;
    quint32 m_statusCode = 200;

signals:
    void finished(FSJobPtr job);
};

} // namespace service_refactor
