#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// Loopback TLS listener with a freshly made self-signed certificate: a client that checks
// certificates must fail its handshake against it. It answers nothing after the handshake.
class SelfSignedTlsServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit SelfSignedTlsServer(QObject* parent = nullptr);

    bool start();            // 127.0.0.1, free port
    QString baseUrl() const; // "https://127.0.0.1:<port>"
    bool isValid() const { return !m_certificate.isNull() && !m_key.isNull(); }
    int handshakesStarted() const { return m_handshakes; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
    int m_handshakes = 0;
};
