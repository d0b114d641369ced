#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "berequest.h"
#include "httpmodule/iorvhttpproxy.h"
#include "managerthread.h"

class QTimer;

namespace service_refactor {

class BECommunicator;
class BESessionManager;

// Lives on the session manager's thread; each slot carries out the manager's call of that name.
class BESessionManagerSync : public QObject
{
    Q_OBJECT
public:
    explicit BESessionManagerSync(BESessionManager* manager) : m_manager(manager) {}

private slots:
    void setAccessId(const QString& accessId);
    void setProxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();
    void login(const QString& email, const QString& password);
    void login(const QString& authToken);
    void logout();
    void send(BERequestPtr request);

private:
    BESessionManager* m_manager;
};

// Keeps the signed-in session of the session-based managers: signs in by password or token,
// stamps every request with "Accessid" and "Accesstoken", holds requests while it signs in again
// after a transport failure or HTTP 401 (five failed answers at most), pings after a quiet
// interval, and reports login, logout and a lost connection. All its state is touched on its own
// thread only; the public calls are queued there.
class BESessionManager : public ManagerThread
{
    Q_OBJECT
    friend class BESessionManagerSync;

public:
    enum SessionState : quint8 { LoggedOut = 0, LoggingIn = 1, ReLoggingIn = 2, LoggedIn = 3 };

    static constexpr int DEFAULT_PING_INTERVAL_MS = 60000;
    static constexpr quint8 RELOGIN_ATTEMPTS = 5;
    // Set here, never by the back end.
    static constexpr quint16 ERROR_NO_SESSION = 9999;
    static constexpr quint16 ERROR_LOGIN_IN_PROGRESS = 10000;

    explicit BESessionManager(int pingIntervalMs = DEFAULT_PING_INTERVAL_MS);
    ~BESessionManager() override;

    void setAccessId(const QString& accessId);
    void setProxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();
    void login(const QString& email, const QString& password);
    void login(const QString& authToken);
    void logout();
    // The answer is the request's own finished(), connected before this call.
    void send(const BERequestPtr& request);

    // HTTP 401, or a connection, proxy or unknown network/proxy/server error.
    static bool hasConnectionIssues(uint httpStatus, uint errorCode);
    // Fails the request without sending it: status 0, then its finished().
    static void invokeWithError(const BERequestPtr& request, quint16 errorCode);

signals:
    void loginResult(uint status, QByteArray response, uint errorCode);
    void loggedOut();
    void connectionLost();

protected:
    void run() override;

private slots:
    void onPingTimeout();
    void onRequestFinished(BERequestPtr request);
    void onLoginFinished(BERequestPtr request);
    void onLogoutFinished(BERequestPtr request);
    void onPingFinished(BERequestPtr request);

private:
    void setAccessIdSync(const QString& accessId);
    void setProxySettingsSync(const IOrvHttpProxy& proxy);
    void resetProxySettingsSync();
    void loginSync(const QString& email, const QString& password);
    void loginSync(const QString& authToken);
    void logoutSync();
    void sendSync(const BERequestPtr& request);

    void sendLoginRequest(const BERequestPtr& request);
    void sendSessionRequest(const BERequestPtr& request, void (BESessionManager::*slot)(BERequestPtr));
    void updateRequestHeaders(const BERequestPtr& request) const;
    void checkSessionId(const BERequestPtr& request);
    void refreshRequestsSessionId();
    void reLogin();
    void resendPendingRequests();
    void cleanUp();
    static QString extractAuthToken(const QByteArray& response);
    static bool succeeded(const BERequestPtr& request);

    quint8 m_state = LoggedOut;
    QString m_sessionId;
    QString m_accessId;
    BECommunicator* m_communicator = nullptr;
    SharedCompanion<BESessionManagerSync, BESessionManager> m_sync;
    QList<BERequestPtr> m_sessionRequests;
    QList<BERequestPtr> m_pendingRequests;
    QString m_authToken;
    QTimer* m_pingTimer = nullptr;
    quint8 m_reLoginAttempts = RELOGIN_ATTEMPTS;
    const int m_pingIntervalMs;
};

} // namespace service_refactor
