#pragma once

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

// How a request is sent (the request's type field).
namespace HttpRequestType {
enum : quint8 { Post = 0, Get = 1, Put = 2 };
}

// Transport outcome of a request (the request's error field). The numbers follow
// QNetworkReply::NetworkError where the layer keeps an error; see OrvHttpQt::mapError.
namespace HttpRequestError {
enum : quint16 {
    NoError = 0,
    ConnectionRefused = 1,
    RemoteHostClosed = 2,
    HostNotFound = 3,
    Timeout = 4,
    OperationCanceled = 5,
    SslHandshakeFailed = 6,
    TemporaryNetworkFailure = 7,
    NetworkSessionFailed = 8,
    BackgroundRequestNotAllowed = 9,
    UnknownNetwork = 99,
    ProxyConnectionRefused = 101,
    ProxyConnectionClosed = 102,
    ProxyNotFound = 103,
    ProxyTimeout = 104,
    ProxyAuthenticationRequired = 105,
    UnknownProxy = 199,
    ContentAccessDenied = 201,
    ContentOperationNotPermitted = 202,
    ContentNotFound = 203,
    AuthenticationRequired = 204,
    ContentReSend = 205,
    ContentConflict = 206,
    ContentGone = 207,
    UnknownContent = 208,
    ProtocolUnknown = 301,
    ProtocolInvalidOperation = 302,
    ProtocolFailure = 303,
    InternalServer = 401,
    OperationNotImplemented = 402,
    ServiceUnavailable = 403,
    UnknownServer = 499,
    // Put on requests the session refuses without sending them.
    NotLoggedIn = 669
};
}

// One back-end call: what to send, and what came back. Plain data, no behaviour.
class IOrvHttpRequest
{
public:
    IOrvHttpRequest() = default;
    virtual ~IOrvHttpRequest() = default;

    virtual void setType(quint8 type) { m_type = type; }
    virtual quint8 getType() const { return m_type; }
    virtual void setError(quint16 error) { m_error = error; }
    virtual quint16 getError() const { return m_error; }
    virtual void setId(quint16 id) { m_id = id; }
    virtual quint16 getId() const { return m_id; }
    virtual void setStatusCode(quint16 statusCode) { m_statusCode = statusCode; }
    virtual quint16 getStatusCode() const { return m_statusCode; }
    virtual void setUri(const QString& uri) { m_uri = uri; }
    virtual const QString& getUri() const { return m_uri; }

    // Names are compared exactly, case included.
    virtual void setHeader(const QString& name, const QVariant& value) { m_headers.insert(name, value); }
    virtual QVariant getHeader(const QString& name) const { return m_headers.value(name); }
    virtual const QMap<QString, QVariant>& getHeaders() const { return m_headers; }
    virtual void setReplyHeader(const QString& name, const QVariant& value) { m_replyHeaders.insert(name, value); }
    virtual QVariant getReplyHeader(const QString& name) const { return m_replyHeaders.value(name); }
    virtual const QMap<QString, QVariant>& getReplyHeaders() const { return m_replyHeaders; }

    virtual void setBody(const QByteArray& body) { m_body = body; }
    virtual const QByteArray& getBody() const { return m_body; }
    virtual void clearBody() { m_body.clear(); }
    virtual void setResponse(const QByteArray& response) { m_response = response; }
    virtual const QByteArray& getResponse() const { return m_response; }
    virtual void clearResponse() { m_response.clear(); }

    virtual QVariant getUserAttribute() const { return m_userAttribute; }
    virtual void setUserAttribute(const QVariant& userAttribute) { m_userAttribute = userAttribute; }

private:
    Q_DISABLE_COPY(IOrvHttpRequest)

    quint8 m_type = HttpRequestType::Post;
    quint16 m_error = HttpRequestError::NoError;
    quint16 m_id = 0;
    quint16 m_statusCode = 0;
    QString m_uri;
    QMap<QString, QVariant> m_headers;
    QMap<QString, QVariant> m_replyHeaders;
    QByteArray m_body;
    QByteArray m_response;
    QVariant m_userAttribute;
};

Q_DECLARE_METATYPE(IOrvHttpRequest*)
