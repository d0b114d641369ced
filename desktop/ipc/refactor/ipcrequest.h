#pragma once

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include "ipc/ipcmessage.h"

namespace service_refactor {

class IpcRequest;
using IpcRequestPtr = QSharedPointer<IpcRequest>;

// One back-end call through the service: the message a factory built, and once answered the
// back end's HTTP status and body and the service's application error code.
class IpcRequest : public QObject
{
    Q_OBJECT
public:
    explicit IpcRequest(const IpcMessage& request);

    const IpcMessage& getRequest() const { return m_request; }
    quint32 getStatus() const { return m_status; }
    const QString& getResponse() const { return m_response; }
    quint32 getError() const { return m_error; }

    // Filled in by the communicator on its thread before finished() is emitted.
    void setReply(quint32 status, const QString& response, quint32 error);

signals:
    void finished(IpcRequestPtr request);

private:
    IpcMessage m_request;
    quint32 m_status = 0;
    QString m_response;
    quint32 m_error = 0;
};

} // namespace service_refactor

Q_DECLARE_METATYPE(service_refactor::IpcRequestPtr)
