#pragma once

#include <QMetaType>
#include <QString>

// Proxy settings of the HTTP layer; also the payload of the proxy IPC message.
class IOrvHttpProxy
{
public:
    enum ProxyType : quint8 { HttpProxy = 0, Socks5Proxy = 1, NoProxy = 2 };

    IOrvHttpProxy() = default;
    IOrvHttpProxy(const IOrvHttpProxy&) = default;
    IOrvHttpProxy& operator=(const IOrvHttpProxy&) = default;
    virtual ~IOrvHttpProxy() = default;

    virtual void setType(quint8 type) { m_type = type; }
    virtual quint8 getType() const { return m_type; }
    virtual void setHostName(const QString& hostName) { m_hostName = hostName; }
    virtual const QString& getHostName() const { return m_hostName; }
    virtual void setPort(quint16 port) { m_port = port; }
    virtual quint16 getPort() const { return m_port; }
    virtual void setUsername(const QString& username) { m_username = username; }
    virtual const QString& getUsername() const { return m_username; }
    virtual void setPassword(const QString& password) { m_password = password; }
    virtual const QString& getPassword() const { return m_password; }

private:
    quint8 m_type = NoProxy;
    QString m_hostName;
    quint16 m_port = 0;
    QString m_username;
    QString m_password;
};

Q_DECLARE_METATYPE(IOrvHttpProxy)
