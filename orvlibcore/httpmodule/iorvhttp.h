#pragma once

#include <QObject>

#include "httpmodule/iorvhttpproxy.h"
#include "httpmodule/iorvhttprequest.h"

// Sends prepared requests and hands each one back, filled in, through requestFinished.
// Never owns, retries or interprets the requests.
class IOrvHttp : public QObject
{
    Q_OBJECT
public:
    explicit IOrvHttp(QObject* parent = nullptr) : QObject(parent) {}
    ~IOrvHttp() override = default;

    virtual const IOrvHttpProxy& getProxy() const { return m_proxy; }
    virtual void setProxy(IOrvHttpProxy proxy)
    {
        m_proxy.setType(proxy.getType());
        m_proxy.setHostName(proxy.getHostName());
        m_proxy.setPort(proxy.getPort());
        m_proxy.setUsername(proxy.getUsername());
        m_proxy.setPassword(proxy.getPassword());
    }
    virtual void send(IOrvHttpRequest* request) = 0;
    // Gives up waiting for a request sent and not back yet: it comes back at once through
    // requestFinished as timed out. False when the request is not (or no longer) out.
    virtual bool abort(IOrvHttpRequest* request)
    {
        Q_UNUSED(request)
        return false;
    }

signals:
    void requestFinished(IOrvHttpRequest* request);

private:
    IOrvHttpProxy m_proxy;
};
