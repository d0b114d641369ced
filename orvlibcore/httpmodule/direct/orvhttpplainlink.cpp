#include "httpmodule/direct/orvhttpplainlink.h"

#include <QHostInfo>
#include <QMetaObject>
#include <QNetworkInterface>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

OrvHttpPlainLink::OrvHttpPlainLink(QObject* parent) : OrvHttpLink(parent) {}

OrvHttpPlainLink::~OrvHttpPlainLink()
{
    closeSocket();
}

void OrvHttpPlainLink::connectToHost(const QString& host, quint16 port)
{
    m_port = port;
    QHostAddress address;
    if (address.setAddress(host)) {
        m_addresses = {address};
        m_state = State::Connecting;
        connectNext();
        return;
    }
    m_state = State::LookingUp;
    QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) { onLookedUp(info); });
}

void OrvHttpPlainLink::onLookedUp(const QHostInfo& info)
{
    if (m_state != State::LookingUp)
        return;
    m_addresses = info.addresses();
    if (info.error() != QHostInfo::NoError || m_addresses.isEmpty()) {
        m_hostNotFound = true;
        fail(QAbstractSocket::HostNotFoundError, 0);
        return;
    }
    m_state = State::Connecting;
    connectNext();
}

namespace {

// A link-local address's scope comes as a number or as its interface's name ("fe80::1%eth0").
uint scopeIndex(const QString& scope)
{
    bool numeric = false;
    const uint index = scope.toUInt(&numeric);
    if (numeric || scope.isEmpty())
        return index;
    return uint(std::max(0, QNetworkInterface::interfaceIndexFromName(scope)));
}

} // namespace

void OrvHttpPlainLink::connectNext()
{
    // Each address in turn until one takes the connection, as Qt's socket does.
    while (!m_addresses.isEmpty()) {
        const QHostAddress address = m_addresses.takeFirst();
        sockaddr_storage storage{};
        socklen_t length = 0;
        if (address.protocol() == QAbstractSocket::IPv6Protocol) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
            in6->sin6_family = AF_INET6;
            in6->sin6_port = htons(m_port);
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            std::memcpy(&in6->sin6_addr, &bytes, sizeof in6->sin6_addr);
            in6->sin6_scope_id = scopeIndex(address.scopeId());
            length = sizeof(sockaddr_in6);
        } else {
            auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
            in4->sin_family = AF_INET;
            in4->sin_port = htons(m_port);
            in4->sin_addr.s_addr = htonl(address.toIPv4Address());
            length = sizeof(sockaddr_in);
        }
        m_fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            m_lastError = errno;
            continue;
        }
        int done = -1;
        do
            done = ::connect(m_fd, reinterpret_cast<sockaddr*>(&storage), length);
        while (done < 0 && errno == EINTR);
        if (done == 0 || errno == EINPROGRESS) {
            // Its outcome, even at once, is told from the event loop: never within send().
            retire(m_writable);
            m_writable = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
            connect(m_writable.get(), &QSocketNotifier::activated, this, &OrvHttpPlainLink::onWritable);
            return;
        }
        m_lastError = errno;
        ::close(m_fd);
        m_fd = -1;
    }
    // Told from the event loop, like every other outcome of connecting.
    QMetaObject::invokeMethod(
        this, [this] {
            if (m_state == State::Connecting)
                fail(errorFor(m_lastError), m_lastError);
        },
        Qt::QueuedConnection);
}

void OrvHttpPlainLink::retire(std::unique_ptr<QSocketNotifier>& notifier)
{
    // The one of a former address may be the one calling: it goes once the call is over.
    if (notifier) {
        notifier->setEnabled(false);
        notifier.release()->deleteLater();
    }
}

void OrvHttpPlainLink::onWritable()
{
    if (m_state == State::Connecting) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error == EINPROGRESS)
            return;
        if (error != 0) {
            m_lastError = error;
            closeSocket();
            if (m_addresses.isEmpty()) {
                fail(errorFor(error), error);
                return;
            }
            connectNext();
            return;
        }
        // The head and a short body go out at once instead of waiting for acknowledgements.
        const int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        m_writable->setEnabled(false);
        m_readable = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        connect(m_readable.get(), &QSocketNotifier::activated, this, &OrvHttpPlainLink::onReadable);
        m_state = State::Connected;
        if (Listener* l = listener())
            l->linkConnected();
        return;
    }
    if (m_state != State::Connected)
        return;
    const qint64 before = bytesToWrite();
    const bool asked = m_reportWritable;
    m_reportWritable = false;
    if (!sendQueued()) {
        onWriteFailed();
        return;
    }
    if (bytesToWrite() == 0)
        m_writable->setEnabled(false);
    if (bytesToWrite() < before || asked) {
        if (Listener* l = listener())
            l->linkWritten();
    }
}

qint64 OrvHttpPlainLink::sendSome(const char* data, qint64 size, const char* more, qint64 moreSize)
{
    const qint64 total = size + (more ? moreSize : 0);
    qint64 taken = 0;
    while (taken < total) {
        ssize_t done = -1;
        if (more && moreSize > 0 && taken < size) {
            // One system call for both pieces, as one segment when they fit.
            iovec pieces[2] = {{const_cast<char*>(data + taken), size_t(size - taken)},
                               {const_cast<char*>(more), size_t(moreSize)}};
            msghdr message{};
            message.msg_iov = pieces;
            message.msg_iovlen = 2;
            done = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
        } else if (taken < size) {
            done = ::send(m_fd, data + taken, size_t(size - taken), MSG_NOSIGNAL);
        } else {
            done = ::send(m_fd, more + (taken - size), size_t(total - taken), MSG_NOSIGNAL);
        }
        if (done > 0) {
            taken += done;
            continue;
        }
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        m_lastError = done < 0 ? errno : EPIPE;
        return -1;
    }
    return taken;
}

bool OrvHttpPlainLink::sendQueued()
{
    const qint64 taken = sendSome(m_out.constData() + m_outPos, m_out.size() - m_outPos);
    if (taken < 0)
        return false;
    m_outPos += taken;
    if (m_outPos == m_out.size()) {
        m_out.clear();
        m_outPos = 0;
    }
    return true;
}

void OrvHttpPlainLink::write(const char* data, qint64 size)
{
    if (size <= 0 || m_writeFailed)
        return;
    if (m_state != State::Connected) {
        m_out.append(data, int(size));
        return;
    }
    const qint64 taken = bytesToWrite() == 0 ? sendSome(data, size) : 0;
    if (taken < 0) {
        m_writeFailed = true;
        // Told from the event loop, never from within the caller's write.
        QMetaObject::invokeMethod(this, [this] { onWriteFailed(); }, Qt::QueuedConnection);
        return;
    }
    if (taken == size)
        return;
    m_out.append(data + taken, int(size - taken));
    m_writable->setEnabled(true);
}

void OrvHttpPlainLink::write(const char* data, qint64 size, const char* more, qint64 moreSize)
{
    if (moreSize <= 0 || !more) {
        write(data, size);
        return;
    }
    if (size <= 0 || m_writeFailed || m_state != State::Connected || bytesToWrite() > 0) {
        write(data, size);
        write(more, moreSize);
        return;
    }
    const qint64 taken = sendSome(data, size, more, moreSize);
    if (taken < 0) {
        m_writeFailed = true;
        // Told from the event loop, never from within the caller's write.
        QMetaObject::invokeMethod(this, [this] { onWriteFailed(); }, Qt::QueuedConnection);
        return;
    }
    if (taken < size)
        m_out.append(data + taken, int(size - taken));
    const qint64 fromMore = std::max<qint64>(0, taken - size);
    if (fromMore < moreSize)
        m_out.append(more + fromMore, int(moreSize - fromMore));
    if (bytesToWrite() > 0)
        m_writable->setEnabled(true);
}

void OrvHttpPlainLink::reportWritable()
{
    if (m_state != State::Connected)
        return;
    // Writable at once when nothing is queued: the next turn of the loop reports it, with no
    // wake-up of its own.
    m_reportWritable = true;
    m_writable->setEnabled(true);
}

void OrvHttpPlainLink::onWriteFailed()
{
    if (m_state != State::Connected)
        return;
    m_writeFailed = true;
    m_out.clear();
    m_outPos = 0;
    m_writable->setEnabled(false);
    // As Qt's socket: what the host answered before it went is read first.
    const QPointer<OrvHttpPlainLink> self(this);
    const ReadEnd end = readSome();
    Listener* l = listener();
    if (l && !m_input.isEmpty()) {
        l->linkReadable();
        if (!self || listener() != l || m_state != State::Connected)
            return;
    }
    fail(end == ReadEnd::Eof || m_lastError == EPIPE || m_lastError == ECONNRESET
             ? QAbstractSocket::RemoteHostClosedError
             : errorFor(m_lastError),
         m_lastError);
}

OrvHttpPlainLink::ReadEnd OrvHttpPlainLink::readSome()
{
    int read = 0;
    while (read < MAX_READ_PER_WAKE) {
        const int size = m_input.size();
        // Doubled as it fills: a large answer is not copied to a slightly larger buffer per read.
        if (m_input.capacity() - size < READ_BLOCK / 4)
            m_input.reserve(std::max(READ_BLOCK, 2 * size));
        const int room = m_input.capacity() - size;
        m_input.resize(size + room);
        ssize_t got = -1;
        do
            got = ::read(m_fd, m_input.data() + size, size_t(room));
        while (got < 0 && errno == EINTR);
        m_input.resize(size + int(std::max<ssize_t>(got, 0)));
        if (got > 0) {
            read += int(got);
            // Less than there was room for: the system holds no more now.
            if (got < room)
                return ReadEnd::Drained;
            continue;
        }
        if (got == 0)
            return ReadEnd::Eof;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return ReadEnd::Drained;
        m_lastError = errno;
        return ReadEnd::Failed;
    }
    return ReadEnd::More;
}

void OrvHttpPlainLink::onReadable()
{
    if (m_state != State::Connected)
        return;
    const int before = m_input.size();
    const ReadEnd end = readSome();
    Listener* l = listener();
    if (!l) {
        // Idle: the host closed it or spoke unasked; either way it carries no further request.
        if (end != ReadEnd::Drained || m_input.size() > before) {
            closeSocket();
            m_state = State::Closed;
            emit idleEnded();
        }
        return;
    }
    const QPointer<OrvHttpPlainLink> self(this);
    if (m_input.size() > before) {
        l->linkReadable();
        if (!self || listener() != l || m_state != State::Connected)
            return;
    }
    if (end == ReadEnd::Eof) {
        m_readable->setEnabled(false);
        m_state = State::Closed;
        l->linkClosed();
    } else if (end == ReadEnd::Failed) {
        fail(m_lastError == ECONNRESET || m_lastError == EPIPE ? QAbstractSocket::RemoteHostClosedError
                                                               : errorFor(m_lastError),
             m_lastError);
    }
}

void OrvHttpPlainLink::takeInput(QByteArray& in, bool readNow)
{
    if (readNow && m_state == State::Connected)
        readSome();
    if (m_input.isEmpty())
        return;
    if (in.isEmpty() && m_input.size() >= READ_BLOCK / 2) {
        // A large piece changes hands instead of being copied; the next read gets a new buffer.
        in.swap(m_input);
        m_input.clear();
        return;
    }
    // Copied: appended whole to an empty array it would be shared, and the next read would
    // find its buffer taken.
    in.append(m_input.constData(), m_input.size());
    m_input.resize(0);
}

void OrvHttpPlainLink::fail(QAbstractSocket::SocketError error, int code)
{
    m_lastError = code;
    closeSocket();
    m_state = State::Closed;
    if (Listener* l = listener())
        l->linkFailed(error);
    else
        emit idleEnded();
}

void OrvHttpPlainLink::abort()
{
    closeSocket();
    m_state = State::Closed;
    m_out.clear();
    m_outPos = 0;
    m_input.clear();
}

void OrvHttpPlainLink::closeSocket()
{
    // The notifiers go quiet before their socket closes; they may be the ones calling.
    if (m_readable)
        m_readable->setEnabled(false);
    if (m_writable)
        m_writable->setEnabled(false);
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

QString OrvHttpPlainLink::errorString() const
{
    if (m_hostNotFound)
        return tr("Host not found");
    if (m_lastError == 0)
        return QString();
    return QString::fromLocal8Bit(std::strerror(m_lastError));
}

QAbstractSocket::SocketError OrvHttpPlainLink::errorFor(int code)
{
    switch (code) {
    case ECONNREFUSED: return QAbstractSocket::ConnectionRefusedError;
    case ECONNRESET:
    case EPIPE: return QAbstractSocket::RemoteHostClosedError;
    case ETIMEDOUT: return QAbstractSocket::SocketTimeoutError;
    case ENETUNREACH:
    case EHOSTUNREACH: return QAbstractSocket::NetworkError;
    default: return QAbstractSocket::UnknownSocketError;
    }
}
