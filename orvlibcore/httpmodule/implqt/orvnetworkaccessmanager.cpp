#include "httpmodule/implqt/orvnetworkaccessmanager.h"

#include "httpmodule/implqt/tcplowdelay.h"

OrvNetworkAccessManager::OrvNetworkAccessManager(QObject* parent) : QNetworkAccessManager(parent) {}

QNetworkReply* OrvNetworkAccessManager::createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData)
{
    TcpLowDelay::applyThrottled();
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
}
