#include "becommunicator.h"

#include <QNetworkRequest>
#include <QUrl>

#include "httpmodule/implqt/orvhttpqt.h"
#include "httpmodule/implqt/orvnetworkaccessmanager.h"

namespace service_refactor {

namespace {
// The only link from a reply back to its request object.
const QNetworkRequest::Attribute REQUEST_ATTRIBUTE = static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 1);
} // namespace

BECommunicator::BECommunicator() : QObject(nullptr)
{
    qRegisterMetaType<BERequestPtr>("BERequestPtr");
    qRegisterMetaType<IOrvHttpProxy>("IOrvHttpProxy");
    reset();
}

BECommunicator::~BECommunicator()
{
    if (m_networkManager)
        disconnect(m_networkManager, nullptr, this, nullptr);
    delete m_networkManager;
}

void BECommunicator::reset()
{
    if (m_networkManager) {
        // Replies die with their manager; none of them may still reach onRequestFinished.
        disconnect(m_networkManager, nullptr, this, nullptr);
        // Called from within a reply's delivery, the manager and that reply are still on the
        // stack: they go once the delivery has returned.
        if (m_delivering)
            m_networkManager->deleteLater();
        else
            delete m_networkManager;
    }
    m_networkManager = new OrvNetworkAccessManager(nullptr);
    m_networkManager->setProxy(m_proxy);
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &BECommunicator::onRequestFinished,
            Qt::DirectConnection);
}

void BECommunicator::setProxySettings(const IOrvHttpProxy& proxy)
{
    // From the application-wide default, so an unknown type falls back to it.
    m_proxy = OrvHttpQt::toNetworkProxy(proxy, QNetworkProxy());
    m_networkManager->setProxy(m_proxy);
}

void BECommunicator::resetProxySettings()
{
    m_proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    m_networkManager->setProxy(m_proxy);
}

void BECommunicator::sendRequest(const BERequestPtr& request)
{
    if (!request)
        return;
    QNetworkRequest networkRequest(QUrl(request->uri, QUrl::TolerantMode));
    for (auto it = request->headers.constBegin(); it != request->headers.constEnd(); ++it) {
        // A null value would drop the header; an unfilled placeholder still goes out, empty.
        QByteArray value = it.value().toByteArray();
        if (value.isNull())
            value = QByteArray("");
        networkRequest.setRawHeader(it.key().toUtf8(), value);
    }
    networkRequest.setAttribute(REQUEST_ATTRIBUTE, QVariant::fromValue(request));

    switch (request->type) {
    case BERequest::Post:
        m_networkManager->post(networkRequest, request->body);
        break;
    case BERequest::Get:
        m_networkManager->get(networkRequest);
        break;
    case BERequest::Put:
        m_networkManager->put(networkRequest, request->body);
        break;
    default:
        break;
    }
}

quint16 BECommunicator::mapError(QNetworkReply::NetworkError error)
{
    return OrvHttpQt::mapError(error);
}

void BECommunicator::onRequestFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const quint16 error = mapError(reply->error());
    const BERequestPtr request = reply->request().attribute(REQUEST_ATTRIBUTE).value<BERequestPtr>();
    if (!request)
        return;
    const QList<QNetworkReply::RawHeaderPair> pairs = reply->rawHeaderPairs();
    for (const QNetworkReply::RawHeaderPair& pair : pairs)
        request->replyHeaders.insert(QString::fromUtf8(pair.first), QVariant(pair.second));
    request->statusCode = static_cast<quint16>(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt());
    request->response = reply->readAll();
    request->error = error;
    m_delivering = true;
    emit requestFinished(request);
    m_delivering = false;
}

} // namespace service_refactor
