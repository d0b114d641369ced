#include "besessionmanager.h"

#include <QDebug>
#include <QTimer>
#include <QVariantMap>

#include "becommunicator.h"
#include "berequestcreator.h"
#include "communication/orvhttpconstants.h"
#include "orvconstants.h"
#include "communication/backendreplyreader.h"
#include "utils/utils.h"

namespace service_refactor {

// ---- companion

void BESessionManagerSync::setAccessId(const QString& accessId)
{
    m_manager->setAccessIdSync(accessId);
}

void BESessionManagerSync::setProxySettings(const IOrvHttpProxy& proxy)
{
    m_manager->setProxySettingsSync(proxy);
}

void BESessionManagerSync::resetProxySettings()
{
    m_manager->resetProxySettingsSync();
}

void BESessionManagerSync::login(const QString& email, const QString& password)
{
    m_manager->loginSync(email, password);
}

void BESessionManagerSync::login(const QString& authToken)
{
    m_manager->loginSync(authToken);
}

void BESessionManagerSync::logout()
{
    m_manager->logoutSync();
}

void BESessionManagerSync::send(BERequestPtr request)
{
    m_manager->sendSync(request);
}

// ---- public calls, queued to the companion

BESessionManager::BESessionManager(int pingIntervalMs) : m_pingIntervalMs(pingIntervalMs) {}

BESessionManager::~BESessionManager()
{
    shutDown();
}

void BESessionManager::setAccessId(const QString& accessId)
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "setAccessId", Qt::QueuedConnection, Q_ARG(QString, accessId));
}

void BESessionManager::setProxySettings(const IOrvHttpProxy& proxy)
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "setProxySettings", Qt::QueuedConnection, Q_ARG(IOrvHttpProxy, proxy));
}

void BESessionManager::resetProxySettings()
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "resetProxySettings", Qt::QueuedConnection);
}

void BESessionManager::login(const QString& email, const QString& password)
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "login", Qt::QueuedConnection, Q_ARG(QString, email),
                                  Q_ARG(QString, password));
}

void BESessionManager::login(const QString& authToken)
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "login", Qt::QueuedConnection, Q_ARG(QString, authToken));
}

void BESessionManager::logout()
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "logout", Qt::QueuedConnection);
}

void BESessionManager::send(const BERequestPtr& request)
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "send", Qt::QueuedConnection, Q_ARG(BERequestPtr, request));
}

bool BESessionManager::hasConnectionIssues(uint httpStatus, uint errorCode)
{
    if (httpStatus == 401)
        return true;
    return (errorCode >= 1 && errorCode <= 9) || errorCode == 99 || (errorCode >= 101 && errorCode <= 105)
        || errorCode == 199 || errorCode == 499;
}

void BESessionManager::invokeWithError(const BERequestPtr& request, quint16 errorCode)
{
    request->error = errorCode;
    request->statusCode = 0;
    emit request->finished(request);
}

// ---- thread

void BESessionManager::run()
{
    m_state = LoggedOut;
    m_sync.create(this);
    m_communicator = new BECommunicator;
    connect(m_communicator, &BECommunicator::requestFinished, this, &BESessionManager::onRequestFinished,
            Qt::DirectConnection);
    m_pingTimer = new QTimer;
    m_pingTimer->setSingleShot(true);
    m_pingTimer->setInterval(m_pingIntervalMs);
    connect(m_pingTimer, &QTimer::timeout, this, &BESessionManager::onPingTimeout, Qt::DirectConnection);

    runEventLoop();

    cleanUp();
    m_sync.release();
    delete m_communicator;
    m_communicator = nullptr;
    delete m_pingTimer;
    m_pingTimer = nullptr;
}

// ---- carried out on the manager's thread

void BESessionManager::setAccessIdSync(const QString& accessId)
{
    m_accessId = accessId;
}

void BESessionManager::setProxySettingsSync(const IOrvHttpProxy& proxy)
{
    m_communicator->setProxySettings(proxy);
}

void BESessionManager::resetProxySettingsSync()
{
    m_communicator->resetProxySettings();
}

void BESessionManager::loginSync(const QString& email, const QString& password)
{
    sendLoginRequest(BERequestCreator::loginRequest(email, password));
}

void BESessionManager::loginSync(const QString& authToken)
{
    sendLoginRequest(BERequestCreator::loginRequest(authToken));
}

void BESessionManager::logoutSync()
{
    m_state = LoggedOut;
    sendSessionRequest(BERequestCreator::logoutRequest(), &BESessionManager::onLogoutFinished);
}

void BESessionManager::sendSync(const BERequestPtr& request)
{
    switch (m_state) {
    case ReLoggingIn:
        m_pendingRequests.append(request);
        break;
    case LoggedIn:
        updateRequestHeaders(request);
        m_pendingRequests.append(request);
        m_communicator->sendRequest(request);
        break;
    default:
        invokeWithError(request, ERROR_NO_SESSION);
        break;
    }
}

void BESessionManager::sendLoginRequest(const BERequestPtr& request)
{
    if (m_state != LoggedOut) {
        emit loginResult(200, QByteArray(), ERROR_LOGIN_IN_PROGRESS);
        return;
    }
    m_state = LoggingIn;
    sendSessionRequest(request, &BESessionManager::onLoginFinished);
}

void BESessionManager::sendSessionRequest(const BERequestPtr& request, void (BESessionManager::*slot)(BERequestPtr))
{
    updateRequestHeaders(request);
    connect(request.data(), &BERequest::finished, this, slot, Qt::DirectConnection);
    m_sessionRequests.append(request);
    m_communicator->sendRequest(request);
}

void BESessionManager::updateRequestHeaders(const BERequestPtr& request) const
{
    auto token = request->headers.find(orv_http::HEAD_SESSION_ID);
    if (token != request->headers.end())
        token.value() = m_sessionId;
    auto access = request->headers.find(orv_http::HEAD_ACCESS_ID);
    if (access != request->headers.end())
        access.value() = m_accessId;
}

void BESessionManager::checkSessionId(const BERequestPtr& request)
{
    const QString token = request->replyHeaders.value(orv_http::HEAD_SESSION_ID).toString();
    if (token.isEmpty() || token == m_sessionId)
        return;
    m_sessionId = token;
    refreshRequestsSessionId();
}

void BESessionManager::refreshRequestsSessionId()
{
    for (const QList<BERequestPtr>* list : {&m_pendingRequests, &m_sessionRequests}) {
        for (const BERequestPtr& request : *list) {
            auto token = request->headers.find(orv_http::HEAD_SESSION_ID);
            if (token != request->headers.end())
                token.value() = m_sessionId;
        }
    }
}

bool BESessionManager::succeeded(const BERequestPtr& request)
{
    return request->error == 0 && request->statusCode == 200;
}

void BESessionManager::onRequestFinished(BERequestPtr request)
{
    if (m_sessionRequests.contains(request)) {
        emit request->finished(request);
        return;
    }
    if (!m_pendingRequests.contains(request))
        return;
    if (hasConnectionIssues(request->statusCode, request->error)) {
        // Held until a new session is open, then sent again; its caller hears nothing yet.
        qWarning() << "Back-end request needs a new session:" << *request;
        m_communicator->reset();
        reLogin();
        return;
    }
    checkSessionId(request);
    emit request->finished(request);
    m_pendingRequests.removeOne(request);
    m_pingTimer->start();
}

void BESessionManager::reLogin()
{
    if (m_authToken.isEmpty()) {
        emit connectionLost();
        cleanUp();
        return;
    }
    m_state = ReLoggingIn;
    sendSessionRequest(BERequestCreator::loginRequest(m_authToken), &BESessionManager::onLoginFinished);
}

void BESessionManager::onLoginFinished(BERequestPtr request)
{
    if (!m_sessionRequests.removeOne(request))
        return;
    const bool ok = succeeded(request);
    if (m_state == ReLoggingIn) {
        if (!ok) {
            qWarning() << "Token login failed:" << *request;
            if (--m_reLoginAttempts == 0) {
                emit connectionLost();
                cleanUp();
            } else {
                reLogin();
            }
            return;
        }
        m_state = LoggedIn;
        m_authToken = extractAuthToken(request->response);
        checkSessionId(request);
        resendPendingRequests();
    } else if (m_state == LoggingIn) {
        emit loginResult(request->statusCode, request->response, request->error);
        if (!ok) {
            cleanUp();
            return;
        }
        m_state = LoggedIn;
        m_authToken = extractAuthToken(request->response);
        checkSessionId(request);
    }
}

void BESessionManager::resendPendingRequests()
{
    const QList<BERequestPtr> pending = m_pendingRequests;
    m_pendingRequests.clear();
    for (const BERequestPtr& request : pending)
        sendSync(request);
}

void BESessionManager::onLogoutFinished(BERequestPtr request)
{
    m_sessionRequests.removeOne(request);
    emit loggedOut();
    cleanUp();
}

void BESessionManager::onPingTimeout()
{
    if (m_state != LoggedIn)
        return;
    sendSessionRequest(BERequestCreator::pingRequest(), &BESessionManager::onPingFinished);
}

void BESessionManager::onPingFinished(BERequestPtr request)
{
    m_sessionRequests.removeOne(request);
    if (succeeded(request)) {
        checkSessionId(request);
        m_pingTimer->start();
        return;
    }
    qWarning() << "Keep-alive failed:" << *request;
    m_communicator->reset();
    reLogin();
}

QString BESessionManager::extractAuthToken(const QByteArray& response)
{
    const BackendReplyReader::AuthToken token = BackendReplyReader::authToken(response);
    return Utils::formatAuthToken(token.jwt, token.tokenType);
}

void BESessionManager::cleanUp()
{
    m_pingTimer->stop();
    m_authToken.clear();
    m_sessionRequests.clear();
    const QList<BERequestPtr> held = m_pendingRequests;
    m_pendingRequests.clear();
    m_state = LoggedOut;
    m_reLoginAttempts = RELOGIN_ATTEMPTS;
    m_communicator->reset();
    // Every caller gets exactly one answer, also for a request the session could not carry.
    for (const BERequestPtr& request : held)
        invokeWithError(request, ERROR_NO_SESSION);
}

} // namespace service_refactor
