#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace service_refactor {
class RdiffJob;
}

using RdiffJobPtr = QSharedPointer<service_refactor::RdiffJob>;
using RdiffJobList = QList<RdiffJobPtr>;

namespace service_refactor {

// One piece of librsync work for the rdiff job queue, filled by its issuer, given back filled
// with its outputs and an error code through finished().
class RdiffJob : public QObject
{
    Q_OBJECT
public:
    enum Type : quint8 { Delta = 0, Signature = 1, Patch = 2 };

    explicit RdiffJob(quint8 type);
    ~RdiffJob() override;

    quint8 m_type;
    QString m_fileName;
    quint32 m_error = 0;
    QMap<quint8, QVariant> m_userData; // the issuer's own; never read by the queue

signals:
    void finished(RdiffJobPtr job);
};

} // namespace service_refactor
