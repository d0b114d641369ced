#include "filestorage/storageuploadreply.h"

#include <QMetaObject>
#include <QSslSocket>

#include <algorithm>

#include "filestorage/storageuploadclient.h"

StorageUploadReply::StorageUploadReply(const QNetworkRequest& request, QIODevice* body, StorageUploadClient* client)
    : QNetworkReply(client), m_client(client), m_body(body), m_url(request.url())
{
    setRequest(request);
    setUrl(m_url);
    setOperation(QNetworkAccessManager::PutOperation);
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (m_body)
        m_body->setParent(this);
    m_total = m_body ? m_body->size() : 0;
    start();
    m_starting = false;
}

StorageUploadReply::~StorageUploadReply()
{
    releaseSocket(false);
}

void StorageUploadReply::start()
{
    m_stage = Stage::Connecting;
    m_sent = 0;
    m_in.clear();
    m_headDone = false;
    m_status = 0;
    m_reason.clear();
    m_keepAlive = true;
    m_bodyForm = BodyForm::None;
    m_bodyLeft = 0;
    m_chunkStage = ChunkStage::Size;
    m_answered = false;
    m_headers.clear();
    if (m_body && !m_body->seek(0)) {
        failWith(UnknownNetworkError, QStringLiteral("The upload's body cannot be read from its start"));
        return;
    }
    connectTo();
}

void StorageUploadReply::connectTo()
{
    releaseSocket(false);
    m_socket = m_client->takeConnection(m_url, m_reused);
    connect(m_socket, &QAbstractSocket::bytesWritten, this, &StorageUploadReply::onBytesWritten);
    connect(m_socket, &QAbstractSocket::readyRead, this, &StorageUploadReply::onReadyRead);
    connect(m_socket, &QAbstractSocket::disconnected, this, &StorageUploadReply::onDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &StorageUploadReply::onSocketError);
    if (m_reused) {
        sendHead();
        return;
    }
    const quint16 port = quint16(m_url.port(m_url.scheme() == QLatin1String("https") ? 443 : 80));
    if (auto* ssl = qobject_cast<QSslSocket*>(m_socket.data())) {
        connect(ssl, &QSslSocket::encrypted, this, &StorageUploadReply::onConnected);
        ssl->connectToHostEncrypted(m_url.host(), port);
    } else {
        connect(m_socket, &QAbstractSocket::connected, this, &StorageUploadReply::onConnected);
        m_socket->connectToHost(m_url.host(), port);
    }
}

void StorageUploadReply::onConnected()
{
    if (m_stage != Stage::Connecting || !m_socket)
        return;
    // The head and a short body go out at once instead of waiting for acknowledgements.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    sendHead();
}

void StorageUploadReply::sendHead()
{
    m_stage = Stage::Sending;
    const QNetworkRequest req = request();
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray head = "PUT " + target + " HTTP/1.1\r\n";
    const QList<QByteArray> names = req.rawHeaderList();
    const auto named = [&names](const char* name) {
        return std::any_of(names.cbegin(), names.cend(), [name](const QByteArray& n) { return qstricmp(n.constData(), name) == 0; });
    };
    if (!named("Host")) {
        QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
        if (host.contains(':'))
            host = '[' + host + ']';
        if (m_url.port() != -1)
            host += ':' + QByteArray::number(m_url.port());
        head += "Host: " + host + "\r\n";
    }
    for (const QByteArray& name : names) {
        if (qstricmp(name.constData(), "Content-Length") == 0 || qstricmp(name.constData(), "Connection") == 0)
            continue;
        head += name + ": " + req.rawHeader(name) + "\r\n";
    }
    if (!named("User-Agent"))
        head += "User-Agent: Mozilla/5.0\r\n";
    head += "Content-Length: " + QByteArray::number(m_total) + "\r\nConnection: Keep-Alive\r\n\r\n";
    m_socket->write(head);
    feedBody();
}

void StorageUploadReply::feedBody()
{
    while (m_socket && m_stage == Stage::Sending && m_sent < m_total && m_socket->bytesToWrite() < MAX_QUEUED) {
        m_block.resize(int(std::min<qint64>(WRITE_BLOCK, m_total - m_sent)));
        const qint64 got = m_body->read(m_block.data(), m_block.size());
        if (got <= 0) {
            failWith(UnknownNetworkError, QStringLiteral("Reading the upload's body failed"));
            return;
        }
        m_socket->write(m_block.constData(), got);
        m_sent += got;
    }
    // No flush() here: data it writes from within bytesWritten() is not reported again, and the
    // next block would then wait for a signal that never comes.
}

void StorageUploadReply::onBytesWritten()
{
    if (!m_socket || m_stage != Stage::Sending)
        return;
    const qint64 acked = m_sent - std::min<qint64>(m_sent, std::max<qint64>(0, m_socket->bytesToWrite()));
    if (acked > 0)
        emit uploadProgress(acked, m_total);
    feedBody();
}

void StorageUploadReply::onReadyRead()
{
    if (!m_socket || m_stage == Stage::Done)
        return;
    m_in += m_socket->readAll();
    if (!m_in.isEmpty())
        m_answered = true;
    if (parseAnswer())
        answerComplete();
}

bool StorageUploadReply::parseAnswer()
{
    if (!m_headDone && !parseHead())
        return false;
    if (m_stage == Stage::Done)
        return false; // failed while parsing
    switch (m_bodyForm) {
    case BodyForm::None:
        return true;
    case BodyForm::Length: {
        const qint64 take = std::min<qint64>(m_bodyLeft, m_in.size());
        m_in.remove(0, int(take));
        m_bodyLeft -= take;
        return m_bodyLeft == 0;
    }
    case BodyForm::Chunked:
        return parseChunks();
    case BodyForm::UntilClose:
        m_in.clear();
        return false;
    }
    return false;
}

bool StorageUploadReply::parseHead()
{
    for (;;) {
        const int end = m_in.indexOf("\r\n\r\n");
        if (end < 0) {
            // A host that never ends its head would otherwise grow this buffer without bound.
            if (m_in.size() > MAX_HEAD)
                failWith(ProtocolFailure, QStringLiteral("The storage host's answer has no end of head"));
            return false;
        }
        const QList<QByteArray> lines = m_in.left(end).split('\n');
        m_in.remove(0, end + 4);
        const QByteArray statusLine = lines.first().trimmed();
        const QList<QByteArray> parts = statusLine.split(' ');
        bool ok = false;
        const int status = parts.size() >= 2 ? parts.at(1).toInt(&ok) : 0;
        if (!statusLine.startsWith("HTTP/1.") || !ok) {
            failWith(ProtocolFailure, QStringLiteral("The storage host's answer is not HTTP"));
            return false;
        }
        if (status >= 100 && status < 200)
            continue; // an interim answer; the final one follows
        m_status = status;
        m_reason = statusLine.mid(statusLine.indexOf(' ', statusLine.indexOf(' ') + 1) + 1);
        if (parts.size() < 3)
            m_reason.clear();
        m_keepAlive = statusLine.startsWith("HTTP/1.1");
        bool chunked = false;
        qint64 length = -1;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            m_headers.append({name, value});
            if (qstricmp(name.constData(), "Content-Length") == 0)
                length = value.toLongLong();
            else if (qstricmp(name.constData(), "Transfer-Encoding") == 0)
                chunked = value.toLower().contains("chunked");
            else if (qstricmp(name.constData(), "Connection") == 0)
                m_keepAlive = value.toLower().contains("keep-alive") || (m_keepAlive && !value.toLower().contains("close"));
        }
        m_headDone = true;
        if (status == 204 || status == 304) {
            m_bodyForm = BodyForm::None;
        } else if (chunked) {
            m_bodyForm = BodyForm::Chunked;
        } else if (length >= 0) {
            m_bodyForm = length > 0 ? BodyForm::Length : BodyForm::None;
            m_bodyLeft = length;
        } else {
            m_bodyForm = BodyForm::UntilClose;
            m_keepAlive = false;
        }
        return true;
    }
}

bool StorageUploadReply::parseChunks()
{
    for (;;) {
        switch (m_chunkStage) {
        case ChunkStage::Size: {
            const int end = m_in.indexOf("\r\n");
            if (end < 0) {
                if (m_in.size() > MAX_HEAD)
                    failWith(ProtocolFailure, QStringLiteral("The storage host sent a malformed chunk"));
                return false;
            }
            QByteArray line = m_in.left(end);
            m_in.remove(0, end + 2);
            const int extension = line.indexOf(';');
            if (extension >= 0)
                line.truncate(extension);
            bool ok = false;
            m_bodyLeft = line.trimmed().toLongLong(&ok, 16);
            if (!ok || m_bodyLeft < 0) {
                failWith(ProtocolFailure, QStringLiteral("The storage host sent a malformed chunk"));
                return false;
            }
            m_chunkStage = m_bodyLeft == 0 ? ChunkStage::Trailer : ChunkStage::Data;
            break;
        }
        case ChunkStage::Data: {
            const qint64 take = std::min<qint64>(m_bodyLeft, m_in.size());
            m_in.remove(0, int(take));
            m_bodyLeft -= take;
            if (m_bodyLeft > 0)
                return false;
            m_chunkStage = ChunkStage::DataEnd;
            break;
        }
        case ChunkStage::DataEnd:
            if (m_in.size() < 2)
                return false;
            m_in.remove(0, 2);
            m_chunkStage = ChunkStage::Size;
            break;
        case ChunkStage::Trailer: {
            const int end = m_in.indexOf("\r\n");
            if (end < 0) {
                if (m_in.size() > MAX_HEAD)
                    failWith(ProtocolFailure, QStringLiteral("The storage host sent a malformed chunk"));
                return false;
            }
            m_in.remove(0, end + 2);
            if (end == 0)
                return true;
            break;
        }
        }
    }
}

void StorageUploadReply::answerComplete()
{
    // A connection whose request body was cut short by an early answer cannot carry another.
    releaseSocket(m_keepAlive && m_sent == m_total && m_in.isEmpty());
    const bool redirect = m_status == 301 || m_status == 302 || m_status == 307 || m_status == 308;
    QByteArray location;
    for (const auto& header : qAsConst(m_headers)) {
        if (qstricmp(header.first.constData(), "Location") == 0)
            location = header.second;
    }
    if (redirect && !location.isEmpty()) {
        const QUrl next = m_url.resolved(QUrl::fromEncoded(location));
        if (++m_redirects > MAX_REDIRECTS) {
            failWith(TooManyRedirectsError, QStringLiteral("Too many redirects"));
            return;
        }
        if (m_url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https")) {
            failWith(InsecureRedirectError, QStringLiteral("Redirect to a less safe address refused"));
            return;
        }
        if (!StorageUploadClient::canSend(next)) {
            failWith(ProtocolUnknownError, QStringLiteral("Redirect to an address that cannot be reached"));
            return;
        }
        m_url = next;
        setUrl(m_url);
        m_staleRetried = false;
        start();
        return;
    }
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, m_reason);
    for (const auto& header : qAsConst(m_headers)) {
        const QByteArray before = rawHeader(header.first);
        setRawHeader(header.first, before.isEmpty() ? header.second : before + ", " + header.second);
    }
    const NetworkError error = errorForStatus(m_status);
    if (error != NoError)
        setError(error, QString::fromLatin1(m_reason));
    finishReply();
}

void StorageUploadReply::onDisconnected()
{
    if (m_stage == Stage::Done)
        return;
    if (m_headDone && m_bodyForm == BodyForm::UntilClose) {
        m_in += m_socket ? m_socket->readAll() : QByteArray();
        m_keepAlive = false;
        answerComplete();
        return;
    }
    if (retryOnFreshConnection())
        return;
    failWith(RemoteHostClosedError, QStringLiteral("Connection closed"));
}

void StorageUploadReply::onSocketError(QAbstractSocket::SocketError error)
{
    if (m_stage == Stage::Done)
        return;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // Read what arrived before the close; the answer may be complete.
        if (m_socket && m_socket->bytesAvailable() > 0)
            onReadyRead();
        if (m_stage != Stage::Done)
            onDisconnected();
        return;
    }
    if (retryOnFreshConnection())
        return;
    failWith(errorForSocket(error), m_socket ? m_socket->errorString() : QString());
}

bool StorageUploadReply::retryOnFreshConnection()
{
    if (!m_reused || m_answered || m_staleRetried)
        return false;
    m_staleRetried = true;
    start();
    return true;
}

void StorageUploadReply::failWith(NetworkError error, const QString& text)
{
    if (m_stage == Stage::Done)
        return;
    releaseSocket(false);
    if (m_status != 0)
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
    setError(error, text);
    finishReply();
}

void StorageUploadReply::finishReply()
{
    if (m_stage == Stage::Done)
        return;
    m_stage = Stage::Done;
    releaseSocket(false);
    setFinished(true);
    // Never from within the put() call: the caller has not seen the reply yet.
    if (m_starting)
        QMetaObject::invokeMethod(this, [this] { emit finished(); }, Qt::QueuedConnection);
    else
        emit finished();
}

void StorageUploadReply::releaseSocket(bool reusable)
{
    if (!m_socket)
        return;
    QAbstractSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    if (reusable)
        m_client->giveBack(m_url, socket);
    else {
        socket->abort();
        socket->deleteLater();
    }
}

void StorageUploadReply::abort()
{
    if (m_stage == Stage::Done)
        return;
    failWith(OperationCanceledError, QStringLiteral("Operation canceled"));
}

qint64 StorageUploadReply::readData(char* data, qint64 maxSize)
{
    Q_UNUSED(data)
    Q_UNUSED(maxSize)
    return -1; // the answer's body is not kept
}

QNetworkReply::NetworkError StorageUploadReply::errorForStatus(int status)
{
    // The codes Qt's manager gives for the same statuses.
    if (status < 400)
        return NoError;
    switch (status) {
    case 400: return ProtocolInvalidOperationError;
    case 401: return AuthenticationRequiredError;
    case 403: return ContentAccessDenied;
    case 404: return ContentNotFoundError;
    case 405: return ContentOperationNotPermittedError;
    case 407: return ProxyAuthenticationRequiredError;
    case 409: return ContentConflictError;
    case 410: return ContentGoneError;
    case 418: return ProtocolInvalidOperationError;
    case 500: return InternalServerError;
    case 501: return OperationNotImplementedError;
    case 503: return ServiceUnavailableError;
    default: return status > 500 ? UnknownServerError : UnknownContentError;
    }
}

QNetworkReply::NetworkError StorageUploadReply::errorForSocket(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError: return RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError: return HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError: return TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError: return SslHandshakeFailedError;
    default: return UnknownNetworkError;
    }
}
