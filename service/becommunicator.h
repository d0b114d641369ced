#pragma once

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QObject>

#include "berequest.h"
#include "httpmodule/iorvhttpproxy.h"

class OrvNetworkAccessManager;

namespace service_refactor {

// HTTP layer of the session-based managers: sends a request object through a network manager of
// its own and writes the reply's outcome into the same object. Judges nothing, retries nothing,
// logs nothing. Created, used and deleted on the session manager's thread.
class BECommunicator : public QObject
{
    Q_OBJECT
public:
    BECommunicator();
    ~BECommunicator() override;

    // A new network manager with the stored proxy; replies in flight are dropped unreported
    // (deleted at once, or right after the delivery when called from a requestFinished receiver).
    void reset();

    void setProxySettings(const IOrvHttpProxy& proxy);
    void resetProxySettings();

    // Returns at once; the outcome comes through requestFinished. A type other than POST, GET
    // or PUT is not sent and never finishes.
    void sendRequest(const BERequestPtr& request);

    // The HTTP layer's one table of compact transport codes.
    static quint16 mapError(QNetworkReply::NetworkError error);

signals:
    void requestFinished(BERequestPtr request);

private slots:
    void onRequestFinished(QNetworkReply* reply);

private:
    OrvNetworkAccessManager* m_networkManager = nullptr;
    QNetworkProxy m_proxy{QNetworkProxy::NoProxy};
    bool m_delivering = false;
};

} // namespace service_refactor
