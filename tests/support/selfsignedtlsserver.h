#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// Loopback TLS listener with a freshly made self-signed certificate: a client that checks
// certificates must fail its handshake against it. It answers nothing after the handshake, unless
// given an answer: then it keeps each request's body and answers it with those bytes.
class SelfSignedTlsServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit SelfSignedTlsServer(QObject* parent = nullptr);

    bool start();            // 127.0.0.1, free port
    QString baseUrl() const; // "https://127.0.0.1:<port>"
    bool isValid() const { return !m_certificate.isNull() && !m_key.isNull(); }
    int handshakesStarted() const { return m_handshakes; }
    void answerWith(const QByteArray& answer) { m_answer = answer; }
    const QList<QByteArray>& bodies() const { return m_bodies; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
    int m_handshakes = 0;
    QByteArray m_answer;
    QList<QByteArray> m_bodies;
};
