#include "selfsignedtlsserver.h"

#include <QSslSocket>

#include <memory>

#include "rawhttpresponder.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace {
QByteArray bioText(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<int>(size));
}
}

SelfSignedTlsServer::SelfSignedTlsServer(QObject* parent) : QTcpServer(parent)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (key && cert) {
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        X509_set_issuer_name(cert, name);
        if (X509_sign(cert, key, EVP_sha256()) > 0) {
            BIO* certBio = BIO_new(BIO_s_mem());
            BIO* keyBio = BIO_new(BIO_s_mem());
            PEM_write_bio_X509(certBio, cert);
            PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
            m_certificate = QSslCertificate(bioText(certBio), QSsl::Pem);
            m_key = QSslKey(bioText(keyBio), QSsl::Ec, QSsl::Pem);
            BIO_free(certBio);
            BIO_free(keyBio);
        }
    }
    X509_free(cert);
    EVP_PKEY_free(key);
}

bool SelfSignedTlsServer::start()
{
    return isValid() && listen(QHostAddress::LocalHost, 0);
}

QString SelfSignedTlsServer::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(serverPort());
}

void SelfSignedTlsServer::incomingConnection(qintptr socketDescriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    ++m_handshakes;
    if (!m_answer.isEmpty()) {
        auto in = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, this, [this, socket, in] {
            *in += socket->readAll();
            QByteArray head;
            QByteArray body;
            while (RawHttpResponder::takeRequest(*in, head, body)) {
                m_bodies << body;
                socket->write(m_answer);
            }
        });
    }
    socket->startServerEncryption();
}
