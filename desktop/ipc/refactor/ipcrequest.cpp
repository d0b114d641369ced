#include "ipc/refactor/ipcrequest.h"

namespace service_refactor {

IpcRequest::IpcRequest(const IpcMessage& request) : m_request(request) {}

void IpcRequest::setReply(quint32 status, const QString& response, quint32 error)
{
    m_status = status;
    m_response = response;
    m_error = error;
}

} // namespace service_refactor
