#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class QDebug;

namespace service_refactor {
class BERequest;
}

using BERequestPtr = QSharedPointer<service_refactor::BERequest>;

namespace service_refactor {

// One back-end call of the session-based managers: what to send and, once answered, what came
// back. Shared by its issuer, the session manager and the call in flight, so always held through
// BERequestPtr. Handed between threads by queued calls only; never locked.
class BERequest : public QObject
{
    Q_OBJECT
public:
    enum Type : quint8 { Post = 0, Get = 1, Put = 2 };

    explicit BERequest(const QString& uri);
    ~BERequest() override;

    quint8 type = Post;
    quint16 error = 0;       // compact transport code, or the session manager's own
    quint16 statusCode = 0;  // HTTP status of the last reply, 0 without one
    QString uri;
    // A null QString value marks a session header the session manager fills before each send.
    QMap<QString, QVariant> headers;
    QMap<QString, QVariant> replyHeaders; // accumulated over every reply
    QByteArray body;
    QByteArray response;
    QHash<int, QVariant> userAttributes; // the issuer's own; never read here or by the sender

signals:
    // Emitted by the session manager once the result is final.
    void finished(BERequestPtr request);
};

// Method, URL path, header names, error and status only: URLs' queries, header values and
// bodies can hold credentials.
QDebug operator<<(QDebug debug, const BERequest& request);

} // namespace service_refactor

// A shared pointer to a QObject type is a meta type already; the sender registers the name
// "BERequestPtr" for queued calls.
