#include "berequest.h"

#include <QDebug>
#include <QUrl>

namespace service_refactor {

BERequest::BERequest(const QString& uri) : QObject(nullptr), uri(uri) {}

BERequest::~BERequest() = default;

QDebug operator<<(QDebug debug, const BERequest& request)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "BERequest(type " << request.type << ", " << QUrl(request.uri).path() << ", headers "
                    << request.headers.keys() << ", error " << request.error << ", status " << request.statusCode
                    << ')';
    return debug;
}

} // namespace service_refactor
