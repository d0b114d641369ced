#include "httpmodule/direct/orvhttpdirectreply.h"

#include <QLocale>
#include <QMetaObject>
#include <QVarLengthArray>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include "httpmodule/direct/orvhttpconnections.h"
#include "httpmodule/direct/orvhttpfilerange.h"
#include "httpmodule/direct/orvhttpinflater.h"
#include "httpmodule/direct/orvsigpipeguard.h"

namespace {

QNetworkAccessManager::Operation operationOf(const QByteArray& method)
{
    if (method == "GET")
        return QNetworkAccessManager::GetOperation;
    if (method == "POST")
        return QNetworkAccessManager::PostOperation;
    if (method == "PUT")
        return QNetworkAccessManager::PutOperation;
    if (method == "DELETE")
        return QNetworkAccessManager::DeleteOperation;
    if (method == "HEAD")
        return QNetworkAccessManager::HeadOperation;
    return QNetworkAccessManager::CustomOperation;
}

// White space as isspace() has it in the C locale, without a call per byte.
inline bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Moves begin and end inside the white space around the bytes between them.
void trimSpace(const char*& begin, const char*& end)
{
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
}

// A byte lowered as qstricmp() lowers it (ASCII and Latin-1 capitals).
inline unsigned char lowered(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7) ? static_cast<unsigned char>(c | 0x20) : c;
}

// Whether two names are the same but for case. Lengths first: most names differ there, and
// qstricmp() walked both per comparison.
bool sameName(const char* a, int aSize, const char* b, int bSize)
{
    if (aSize != bSize)
        return false;
    for (int i = 0; i < aSize; ++i) {
        if (lowered(static_cast<unsigned char>(a[i])) != lowered(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

inline bool sameName(const QByteArray& a, const QByteArray& b)
{
    return sameName(a.constData(), a.size(), b.constData(), b.size());
}

template <int N>
bool sameName(const QByteArray& a, const char (&b)[N])
{
    return sameName(a.constData(), a.size(), b, N - 1);
}

// The bytes from begin to end as an array shared with the last ones that held the same bytes
// on this thread. The names of an answer's head, its reason and most values come again in every
// answer from a host: each was an array made and freed per answer.
QByteArray recentBytes(const char* begin, int size, QByteArray* kept, int count, int& next)
{
    if (size == 0)
        return QByteArray(begin, 0); // empty, not null: a null value would remove its header
    for (int i = 0; i < count; ++i) {
        if (kept[i].size() == size && std::memcmp(kept[i].constData(), begin, size_t(size)) == 0)
            return kept[i];
    }
    QByteArray made(begin, size);
    kept[next] = made;
    next = (next + 1) % count;
    return made;
}

// Names and the reason, which repeat, apart from values, some of which change every time and
// would push the names out.
QByteArray recentName(const char* begin, int size)
{
    constexpr int KEPT = 16;
    thread_local QByteArray kept[KEPT];
    thread_local int next = 0;
    return recentBytes(begin, size, kept, KEPT, next);
}

QByteArray recentValue(const char* begin, int size)
{
    constexpr int KEPT = 8;
    thread_local QByteArray kept[KEPT];
    thread_local int next = 0;
    return recentBytes(begin, size, kept, KEPT, next);
}

// Whether value holds word (lower case ASCII), letters compared without their case: as
// value.toLower().contains(word) without the lowered copy.
bool containsWord(const QByteArray& value, const char* word)
{
    const int length = int(std::strlen(word));
    const char* v = value.constData();
    for (int at = 0; at + length <= value.size(); ++at) {
        int i = 0;
        while (i < length) {
            const char c = v[at + i];
            const char lower = c >= 'A' && c <= 'Z' ? char(c | 0x20) : c;
            if (lower != word[i])
                break;
            ++i;
        }
        if (i == length)
            return true;
    }
    return false;
}

// Where text first holds word, or -1: as QByteArray::indexOf(). From one of the word's first
// byte to the next, which the C library finds fast: a head's few lines hold few of them, and
// memmem() spent more on setting up its search than on the bytes of a short head.
template <int N>
int find(const QByteArray& text, const char (&word)[N])
{
    constexpr size_t length = N - 1;
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    for (const char* at = begin; size_t(end - at) >= length; ++at) {
        at = static_cast<const char*>(std::memchr(at, word[0], size_t(end - at) - length + 1));
        if (!at)
            return -1;
        if (std::memcmp(at + 1, word + 1, length - 1) == 0)
            return int(at - begin);
    }
    return -1;
}

// sendfile(2) takes no MSG_NOSIGNAL: on a connection the host has reset it raises SIGPIPE, which
// would end the process.
ssize_t sendFileQuietly(int socket, int file, off_t* offset, size_t count)
{
    const OrvSigpipeGuard quiet;
    return ::sendfile(socket, file, offset, count);
}

} // namespace

OrvHttpDirectReply::OrvHttpDirectReply(const QByteArray& method, const QNetworkRequest& request, QIODevice* body,
                                       OrvHttpConnections::AnswerBody answerBody, OrvHttpConnections* client)
    : OrvHttpDirectReply(method, request, body, nullptr, answerBody, client)
{
}

OrvHttpDirectReply::OrvHttpDirectReply(const QByteArray& method, const QNetworkRequest& request,
                                       const QByteArray& body, OrvHttpConnections::AnswerBody answerBody,
                                       OrvHttpConnections* client)
    : OrvHttpDirectReply(method, request, nullptr, &body, answerBody, client)
{
}

OrvHttpDirectReply::OrvHttpDirectReply(const QByteArray& method, const QNetworkRequest& request, QIODevice* body,
                                       const QByteArray* bytes, OrvHttpConnections::AnswerBody answerBody,
                                       OrvHttpConnections* client)
    : QNetworkReply(client)
    , m_client(client)
    , m_method(method)
    , m_body(body)
    , m_bytes(bytes ? *bytes : QByteArray())
    , m_hasBytes(bytes != nullptr)
    , m_answerBody(answerBody)
    , m_url(request.url())
{
    setRequest(request);
    setUrl(m_url);
    setOperation(operationOf(method));
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (m_body)
        m_body->setParent(this);
    m_range = qobject_cast<OrvHttpFileRange*>(m_body);
    m_total = m_body ? m_body->size() : m_bytes.size();
    // As Qt's manager: a compressed answer is asked for, and decoded, unless the caller asks itself.
    static const QByteArray acceptEncoding("Accept-Encoding"); // not an array per request
    m_decode = !request.hasRawHeader(acceptEncoding);
    start();
    m_starting = false;
    // Bytes written within send() are reported once the caller can have connected: a body that
    // left whole there was otherwise never reported at all. When sent from within a call of a
    // connection (an answer's handling starts the next requests), as that call ends; else on the
    // connection's next chance to write. Not through a posted event: that cost every request a
    // wake-up of the thread, and waiting for writability a turn of its loop.
    if (m_progressHeld && m_link && !OrvHttpConnections::holdProgress(this))
        m_link->reportWritable();
}

OrvHttpDirectReply::~OrvHttpDirectReply()
{
    for (Alive* alive = m_alive; alive; alive = alive->m_outer)
        alive->m_reply = nullptr;
    OrvHttpConnections::forget(this);
    releaseSocket(false);
}

void OrvHttpDirectReply::reportHeldProgress()
{
    if (m_progressHeld)
        reportProgress();
}

void OrvHttpDirectReply::start()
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
    m_content.clear();
    m_readPos = 0;
    m_redirecting = false;
    m_inflater.reset();
    // Both from one look-up of the origin: the head needs its line again.
    const OrvHttpConnections::Origin& origin = OrvHttpConnections::originOf(m_url);
    m_hostKey = origin.key;
    m_hostLine = origin.hostLine;
    if (m_body && !m_body->seek(0)) {
        failWith(UnknownNetworkError, QStringLiteral("The upload's body cannot be read from its start"));
        return;
    }
    connectTo();
}

void OrvHttpDirectReply::connectTo()
{
    releaseSocket(false);
    // After a dead kept connection, a new one: the host that closed one has often closed all
    // it kept (a restart, its idle time out), and the next idle one would fail the same way.
    m_link = m_client->takeConnection(m_hostKey, m_url, !m_staleRetried, m_reused);
    m_link->setListener(this);
    if (m_reused) {
        sendHead();
        return;
    }
    const quint16 port = quint16(m_url.port(m_url.scheme() == QLatin1String("https") ? 443 : 80));
    m_link->connectToHost(m_url.host(), port);
}

void OrvHttpDirectReply::linkConnected()
{
    const OrvHttpConnections::CallScope scope;
    onConnected();
}

void OrvHttpDirectReply::linkWritten()
{
    const OrvHttpConnections::CallScope scope;
    onWritten();
}

void OrvHttpDirectReply::linkReadable()
{
    const OrvHttpConnections::CallScope scope;
    onReadyRead();
}

void OrvHttpDirectReply::linkClosed()
{
    const OrvHttpConnections::CallScope scope;
    onDisconnected();
}

void OrvHttpDirectReply::linkFailed(QAbstractSocket::SocketError error)
{
    const OrvHttpConnections::CallScope scope;
    onSocketError(error);
}

void OrvHttpDirectReply::onConnected()
{
    if (m_stage != Stage::Connecting || !m_link)
        return;
    sendHead();
}

QByteArray OrvHttpDirectReply::acceptLanguage()
{
    // Once per process: the system locale is read under a lock every thread shares, and every
    // request of the back-end and storage threads would take it.
    static const QByteArray value = [] {
        const QString locale = QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-'));
        if (locale == QLatin1String("C"))
            return QByteArray("en,*");
        if (locale.startsWith(QLatin1String("en-")))
            return locale.toLatin1() + ",*";
        return locale.toLatin1() + ",en,*";
    }();
    return value;
}

QByteArray OrvHttpDirectReply::head(int room) const
{
    // The same head as Qt's manager writes for the request, in its order, so that a host sees
    // the same requests whichever way they go. Its pieces are listed where they lie, then copied
    // into one array of their total size: appended one by one, each of some twenty pieces had
    // the array's room checked and its end written anew, and the address, the length and the
    // header values had arrays of their own.
    const QNetworkRequest req = request();
    const QList<QByteArray> names = req.rawHeaderList();
    bool hasHost = false;
    bool hasLanguage = false;
    bool hasAgent = false;
    bool hasType = false;
    for (const QByteArray& name : names) {
        hasHost = hasHost || sameName(name, "Host");
        hasLanguage = hasLanguage || sameName(name, "Accept-Language");
        hasAgent = hasAgent || sameName(name, "User-Agent");
        hasType = hasType || sameName(name, "Content-Type");
    }
    const QString path = m_url.path(QUrl::FullyEncoded);
    const bool hasQuery = m_url.hasQuery();
    const QString query = hasQuery ? m_url.query(QUrl::FullyEncoded) : QString();

    struct Piece
    {
        const char* bytes;  // or, when null, the text, written as toLatin1() gives it
        const QString* text;
        int size;
    };
    QVarLengthArray<Piece, 48> pieces;
    const auto add = [&pieces](const char* bytes, int size) { pieces.append({bytes, nullptr, size}); };
    const auto addBytes = [&add](const QByteArray& bytes) { add(bytes.constData(), bytes.size()); };
    const auto addText = [&pieces](const QString& text) { pieces.append({nullptr, &text, text.size()}); };
    const auto addLiteral = [&add](const auto& text) { add(text, int(sizeof text) - 1); };
    addBytes(m_method);
    addLiteral(" ");
    if (path.isEmpty())
        addLiteral("/");
    else
        addText(path);
    if (hasQuery) {
        addLiteral("?");
        addText(query);
    }
    addLiteral(" HTTP/1.1\r\n");
    if (!hasHost)
        addBytes(m_hostLine);
    // The values are held here while the pieces point into them.
    QVarLengthArray<QByteArray, 16> values;
    values.reserve(names.size());
    for (const QByteArray& name : names) {
        if (sameName(name, "Content-Length") || sameName(name, "Connection"))
            continue;
        values.append(req.rawHeader(name));
        addBytes(name);
        addLiteral(": ");
        addBytes(values.last());
        addLiteral("\r\n");
    }
    char digits[24];
    if (hasBody()) {
        addLiteral("Content-Length: ");
        char* const digitsEnd = digits + sizeof digits;
        char* at = digitsEnd;
        quint64 rest = m_total < 0 ? 0 - quint64(m_total) : quint64(m_total);
        do {
            *--at = char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (m_total < 0)
            *--at = '-';
        add(at, int(digitsEnd - at));
        addLiteral("\r\n");
    }
    addLiteral("Connection: Keep-Alive\r\n");
    if (m_decode)
        addLiteral("Accept-Encoding: gzip, deflate\r\n");
    const QByteArray language = acceptLanguage();
    if (!hasLanguage) {
        addLiteral("Accept-Language: ");
        addBytes(language);
        addLiteral("\r\n");
    }
    if (!hasAgent)
        addLiteral("User-Agent: Mozilla/5.0\r\n");
    if (m_method == "POST" && !hasType)
        addLiteral("Content-Type: application/x-www-form-urlencoded\r\n");
    addLiteral("\r\n");

    int size = 0;
    for (const Piece& piece : pieces)
        size += piece.size;
    QByteArray head;
    head.reserve(size + room);
    head.resize(size);
    char* out = head.data();
    for (const Piece& piece : pieces) {
        if (piece.bytes) {
            std::memcpy(out, piece.bytes, size_t(piece.size));
        } else {
            const QChar* in = piece.text->constData();
            for (int i = 0; i < piece.size; ++i) {
                const ushort c = in[i].unicode();
                out[i] = c > 0xff ? '?' : char(c);
            }
        }
        out += piece.size;
    }
    return head;
}

void OrvHttpDirectReply::sendHead()
{
    m_stage = Stage::Sending;
    // Encrypted connections take their bytes through the socket object only.
    m_fromFile = m_range && m_total > 0 && m_range->handle() >= 0 && m_link->plainDescriptor() >= 0
                 && m_link->bytesToWrite() == 0;
    if (m_fromFile) {
        sendHeadFromFile();
        return;
    }
    // The head and the body's first block are one piece of the socket's buffer, written at once:
    // a short request leaves in one segment.
    const qint64 first = std::min<qint64>(WRITE_BLOCK, m_total);
    const Alive self(this);
    if (m_hasBytes && first > 0 && m_link->plainDescriptor() >= 0) {
        // The bytes straight from where they are held, beside the head in the same system call:
        // copied behind the head first, each request paid a buffer of the body's size.
        const QByteArray out = head();
        m_sent = first;
        m_link->write(out.constData(), out.size(), m_bytes.constData(), first);
    } else {
        writeHeadAndFirstBlock(first);
    }
    // Written now, not on the next pass of the event loop: a caller starting several requests in
    // a row would otherwise hold every one back until the last had been read and queued. An
    // encrypted connection reports these bytes at once, which feeds the body's next blocks; a
    // plain one has sent them already, and reports only what it had to hold back.
    if (!self || !flushSocket())
        return;
    feedBody();
    if (!self || !flushSocket() || m_link->plainDescriptor() < 0 || m_sent == 0)
        return;
    if (m_starting)
        m_progressHeld = true; // the caller connects once send() returned
    else
        reportProgress();
}

void OrvHttpDirectReply::writeHeadAndFirstBlock(qint64 first)
{
    QByteArray out = head(int(std::max<qint64>(first, 0)));
    if (first > 0) {
        const int headSize = out.size();
        out.resize(headSize + int(first));
        const qint64 got = readBody(out.data() + headSize, first);
        if (got <= 0) {
            failWith(UnknownNetworkError, QStringLiteral("Reading the request's body failed"));
            return;
        }
        out.resize(headSize + int(got));
        m_sent = got;
    }
    m_link->write(out.constData(), out.size());
}

qint64 OrvHttpDirectReply::readBody(char* to, qint64 max)
{
    if (!m_hasBytes)
        return m_body->read(to, max);
    const qint64 count = std::min<qint64>(max, m_total - m_sent);
    memcpy(to, m_bytes.constData() + m_sent, size_t(count));
    return count;
}

bool OrvHttpDirectReply::flushSocket()
{
    // Never from within the socket's bytesWritten(): what the nested write sends is not reported,
    // and the next block would wait for a signal that never comes. sendHead() is not called there.
    if (!m_link || m_stage != Stage::Sending)
        return false;
    const Alive self(this);
    m_link->flush();
    return self && m_link && m_stage == Stage::Sending;
}

void OrvHttpDirectReply::feedBody()
{
    while (m_link && m_link->isConnected() && m_stage == Stage::Sending && m_sent < m_total
           && m_link->bytesToWrite() < MAX_QUEUED) {
        if (m_hasBytes) {
            // Straight from the bytes, no copy into a block of ours first.
            const qint64 count = std::min<qint64>(WRITE_BLOCK, m_total - m_sent);
            m_link->write(m_bytes.constData() + m_sent, count);
            m_sent += count;
            continue;
        }
        m_block.resize(int(std::min<qint64>(WRITE_BLOCK, m_total - m_sent)));
        const qint64 got = readBody(m_block.data(), m_block.size());
        if (got <= 0) {
            failWith(UnknownNetworkError, QStringLiteral("Reading the request's body failed"));
            return;
        }
        m_link->write(m_block.constData(), got);
        m_sent += got;
    }
    // No flush() here: data it writes from within bytesWritten() is not reported again, and the
    // next block would then wait for a signal that never comes.
}

void OrvHttpDirectReply::sendHeadFromFile()
{
    const QByteArray out = head();
    const int socket = m_link->plainDescriptor();
    // MSG_MORE: the head waits for the body's first bytes, so a short request leaves in one segment.
    ssize_t done = -1;
    do
        done = ::send(socket, out.constData(), size_t(out.size()), MSG_NOSIGNAL | MSG_MORE);
    while (done < 0 && errno == EINTR);
    if (done < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        onSendFailed(errno);
        return;
    }
    const qint64 taken = std::max<ssize_t>(done, 0);
    if (taken < out.size()) {
        // The body follows once the socket has written the rest of the head.
        m_link->write(out.constData() + taken, out.size() - taken);
        return;
    }
    const Alive self(this);
    // Within send() only a first piece: a caller starting several requests in a row has every
    // head on the wire at once, not each after the previous body filled its connection. The
    // rest follows on the next turn of the event loop.
    sendFromFile(m_starting ? FILE_PIECE : m_total);
    if (!self || m_stage != Stage::Sending)
        return;
    if (m_starting && m_sent < m_total && m_link->bytesToWrite() == 0)
        QMetaObject::invokeMethod(this, [this] { continueFromFile(); }, Qt::QueuedConnection);
    if (m_sent == 0)
        return;
    if (m_starting)
        m_progressHeld = true; // the caller connects once send() returned
    else
        reportProgress();
}

void OrvHttpDirectReply::continueFromFile()
{
    if (!m_link || m_stage != Stage::Sending || !m_fromFile || m_link->bytesToWrite() > 0)
        return;
    const Alive self(this);
    sendFromFile(m_total);
    if (self)
        reportProgress();
}

void OrvHttpDirectReply::sendFromFile(qint64 upTo)
{
    const int socket = m_link->plainDescriptor();
    const qint64 end = std::min(upTo, m_total);
    while (m_sent < end && m_link->bytesToWrite() == 0) {
        off_t at = off_t(m_range->fileOffset() + quint64(m_sent));
        // Below the most one call sends (2 GiB less a page).
        const size_t count = size_t(std::min<qint64>(end - m_sent, 1 << 30));
        const ssize_t done = sendFileQuietly(socket, m_range->handle(), &at, count);
        if (done > 0) {
            m_sent += done;
            continue;
        }
        if (done == 0) {
            failWith(UnknownNetworkError, QStringLiteral("The upload's file is shorter than its announced length"));
            return;
        }
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            // Sent on at once when the connection took the piece after all.
            if (!queueFilePiece())
                return;
            continue;
        }
        if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
            // A file the system cannot send from: the rest is read and written as any body.
            m_fromFile = false;
            if (!m_body->seek(m_sent)) {
                failWith(UnknownNetworkError, QStringLiteral("Reading the request's body failed"));
                return;
            }
            feedBody();
            return;
        }
        onSendFailed(error);
        return;
    }
}

bool OrvHttpDirectReply::queueFilePiece()
{
    // Waits in the socket's buffer: its write, when the connection takes more, reports back
    // through bytesWritten() and the file is sent from again.
    m_block.resize(int(std::min<qint64>(FILE_PIECE, m_total - m_sent)));
    ssize_t got = -1;
    do
        got = ::pread(m_range->handle(), m_block.data(), size_t(m_block.size()),
                      off_t(m_range->fileOffset() + quint64(m_sent)));
    while (got < 0 && errno == EINTR);
    if (got <= 0) {
        failWith(UnknownNetworkError, got == 0 ? QStringLiteral("The upload's file is shorter than its announced length")
                                               : QStringLiteral("Reading the request's body failed"));
        return false;
    }
    m_link->write(m_block.constData(), got);
    m_sent += got;
    return m_link->isConnected();
}

void OrvHttpDirectReply::onSendFailed(int error)
{
    // As when the socket object finds the connection gone: what the host answered is read first.
    if (error == ECONNRESET || error == EPIPE) {
        onSocketError(QAbstractSocket::RemoteHostClosedError);
        return;
    }
    if (retryOnFreshConnection())
        return;
    failWith(UnknownNetworkError, QString::fromLocal8Bit(std::strerror(error)));
}

void OrvHttpDirectReply::onWritten()
{
    if (!m_link || m_stage != Stage::Sending)
        return;
    const Alive self(this);
    if (m_fromFile && m_link->bytesToWrite() == 0)
        sendFromFile(m_total);
    else if (!m_fromFile)
        feedBody();
    // After the next blocks: a plain connection may have sent them at once, with no report of
    // its own to follow.
    if (!self || !m_link || m_stage != Stage::Sending)
        return;
    if (m_starting)
        m_progressHeld = true; // the caller connects once send() returned
    else
        reportProgress();
}

void OrvHttpDirectReply::reportProgress()
{
    m_progressHeld = false;
    if (!m_link || m_stage != Stage::Sending)
        return;
    const qint64 acked = m_sent - std::min<qint64>(m_sent, std::max<qint64>(0, m_link->bytesToWrite()));
    if (acked <= 0)
        return;
    emit m_client->replyUploadProgress(this, acked, m_total);
    emit uploadProgress(acked, m_total);
}

void OrvHttpDirectReply::onReadyRead(bool readNow)
{
    if (!m_link || m_stage == Stage::Done)
        return;
    // The body's bytes are reported before its answer, even when that came first.
    if (m_progressHeld && !m_starting) {
        const Alive self(this);
        reportProgress();
        if (!self || !m_link || m_stage == Stage::Done)
            return;
    }
    m_link->takeInput(m_in, readNow);
    if (!m_in.isEmpty())
        m_answered = true;
    const bool complete = parseAnswer();
    if (!handOut())
        return;
    if (complete)
        answerComplete();
}

bool OrvHttpDirectReply::handOut()
{
    if (m_answerBody != OrvHttpConnections::AnswerBody::Stream || m_stage == Stage::Done
        || m_content.size() == m_readPos)
        return m_stage != Stage::Done;
    // The reader may abort the request from here, or end it.
    const Alive self(this);
    emit readyRead();
    return self && m_stage != Stage::Done;
}

bool OrvHttpDirectReply::parseAnswer()
{
    if (!m_headDone && !parseHead())
        return false;
    if (m_stage == Stage::Done)
        return false; // failed while parsing
    switch (m_bodyForm) {
    case BodyForm::None:
        return true;
    case BodyForm::Length: {
        if (!takeBody(std::min<qint64>(m_bodyLeft, m_in.size())))
            return false;
        return m_bodyLeft == 0;
    }
    case BodyForm::Chunked:
        return parseChunks();
    case BodyForm::UntilClose:
        takeBody(m_in.size());
        return false;
    }
    return false;
}

bool OrvHttpDirectReply::parseHead()
{
    for (;;) {
        const int end = find(m_in, "\r\n\r\n");
        if (end < 0) {
            // A host that never ends its head would otherwise grow this buffer without bound.
            if (m_in.size() > MAX_HEAD)
                failWith(ProtocolFailure, QStringLiteral("The host's answer has no end of head"));
            return false;
        }
        // Lines are taken where they lie in the head, not split into lists first, nor the head
        // copied out of what arrived: it goes from there once read.
        const char* const headEnd = m_in.constData() + end;
        const auto lineEnd = [headEnd](const char* from) {
            const void* newline = std::memchr(from, '\n', size_t(headEnd - from));
            return newline ? static_cast<const char*>(newline) : headEnd;
        };
        const char* at = m_in.constData();
        const char* eol = lineEnd(at);
        // The status line read where it lies too: the reason is its only part kept.
        const char* lineBegin = at;
        const char* lineStop = eol;
        trimSpace(lineBegin, lineStop);
        const auto lineSize = size_t(lineStop - lineBegin);
        const auto* firstSpace = static_cast<const char*>(std::memchr(lineBegin, ' ', lineSize));
        const auto* secondSpace =
            firstSpace ? static_cast<const char*>(std::memchr(firstSpace + 1, ' ', size_t(lineStop - firstSpace - 1)))
                       : nullptr;
        bool ok = false;
        int status = 0;
        if (firstSpace) {
            const char* code = firstSpace + 1;
            const char* codeEnd = secondSpace ? secondSpace : lineStop;
            const auto digit = [](char c) { return c >= '0' && c <= '9'; };
            if (codeEnd - code == 3 && digit(code[0]) && digit(code[1]) && digit(code[2])) {
                status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
                ok = true;
            } else {
                status = QByteArray(code, int(codeEnd - code)).toInt(&ok);
            }
        }
        const auto startsWith = [lineBegin, lineSize](const char* prefix, size_t size) {
            return lineSize >= size && std::memcmp(lineBegin, prefix, size) == 0;
        };
        if (!startsWith("HTTP/1.", 7) || !ok) {
            failWith(ProtocolFailure, QStringLiteral("The host's answer is not HTTP"));
            return false;
        }
        if (status >= 100 && status < 200) {
            m_in.remove(0, end + 4);
            continue; // an interim answer; the final one follows
        }
        m_status = status;
        m_reason = secondSpace ? recentName(secondSpace + 1, int(lineStop - secondSpace - 1)) : QByteArray();
        m_keepAlive = startsWith("HTTP/1.1", 8);
        bool chunked = false;
        qint64 length = -1;
        bool badLength = false;
        m_headers.reserve(8);
        for (at = eol + 1; at < headEnd; at = eol + 1) {
            eol = lineEnd(at);
            const char* colon = static_cast<const char*>(std::memchr(at, ':', size_t(eol - at)));
            if (!colon)
                continue;
            const char* nameBegin = at;
            const char* nameEnd = colon;
            trimSpace(nameBegin, nameEnd);
            if (nameBegin == nameEnd)
                continue;
            const QByteArray name = recentName(nameBegin, int(nameEnd - nameBegin));
            const char* valueBegin = colon + 1;
            const char* valueEnd = eol;
            trimSpace(valueBegin, valueEnd);
            const int valueSize = int(valueEnd - valueBegin);
            const bool isLength = sameName(name, "Content-Length");
            const bool isConnection = !isLength && sameName(name, "Connection");
            // Only the values that frame answers are kept for the next: others change per answer
            // (an ETag, a date) or should not outlive theirs (a cookie).
            const QByteArray value = isLength || isConnection || sameName(name, "Content-Type")
                                             || sameName(name, "Keep-Alive")
                                         ? recentValue(valueBegin, valueSize)
                                         : QByteArray(valueBegin, valueSize);
            m_headers.append({name, value});
            if (isLength) {
                // A list of equal values is one length; any other value cannot delimit the body
                // (taken as 0, the body was lost and the answer reported whole).
                const auto take = [&length, &badLength](const QByteArray& item) {
                    bool valid = false;
                    const qint64 one = item.toLongLong(&valid);
                    if (!valid || one < 0 || (length >= 0 && one != length))
                        badLength = true;
                    else
                        length = one;
                };
                if (!value.contains(','))
                    take(value);
                else {
                    for (const QByteArray& item : value.split(','))
                        take(item.trimmed());
                }
            } else if (isConnection)
                m_keepAlive = containsWord(value, "keep-alive") || (m_keepAlive && !containsWord(value, "close"));
            else if (sameName(name, "Transfer-Encoding"))
                chunked = containsWord(value, "chunked");
        }
        m_in.remove(0, end + 4);
        m_headDone = true;
        if (m_answerBody == OrvHttpConnections::AnswerBody::Stream) {
            // The body of a redirect that is followed is no part of the answer.
            m_redirecting = isRedirect(status) && !answerHeader("Location").isEmpty() && followsRedirects();
            if (!m_redirecting)
                m_inflater = makeInflater();
        }
        if (status == 204 || status == 304 || m_method == "HEAD") {
            m_bodyForm = BodyForm::None;
        } else if (chunked) {
            m_bodyForm = BodyForm::Chunked;
        } else if (badLength) {
            failWith(ProtocolFailure, QStringLiteral("The host's answer has an invalid length"));
            return false;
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

bool OrvHttpDirectReply::takeLine(QByteArray& line)
{
    const int end = find(m_in, "\r\n");
    if (end < 0) {
        if (m_in.size() > MAX_HEAD)
            failWith(ProtocolFailure, QStringLiteral("The host sent a malformed chunk"));
        return false;
    }
    line = m_in.left(end);
    m_in.remove(0, end + 2);
    return true;
}

bool OrvHttpDirectReply::parseChunks()
{
    for (;;) {
        switch (m_chunkStage) {
        case ChunkStage::Size: {
            QByteArray line;
            if (!takeLine(line))
                return false;
            const int extension = line.indexOf(';');
            if (extension >= 0)
                line.truncate(extension);
            bool ok = false;
            m_bodyLeft = line.trimmed().toLongLong(&ok, 16);
            if (!ok || m_bodyLeft < 0) {
                failWith(ProtocolFailure, QStringLiteral("The host sent a malformed chunk"));
                return false;
            }
            m_chunkStage = m_bodyLeft == 0 ? ChunkStage::Trailer : ChunkStage::Data;
            break;
        }
        case ChunkStage::Data: {
            if (!takeBody(std::min<qint64>(m_bodyLeft, m_in.size())))
                return false;
            if (m_bodyLeft > 0)
                return false;
            m_chunkStage = ChunkStage::DataEnd;
            break;
        }
        case ChunkStage::DataEnd:
            if (m_in.size() < 2)
                return false;
            // Anything else here means the chunk's size was wrong: the body would come out cut.
            if (m_in.at(0) != '\r' || m_in.at(1) != '\n') {
                failWith(ProtocolFailure, QStringLiteral("The host sent a malformed chunk"));
                return false;
            }
            m_in.remove(0, 2);
            m_chunkStage = ChunkStage::Size;
            break;
        case ChunkStage::Trailer: {
            QByteArray line;
            if (!takeLine(line))
                return false;
            if (line.isEmpty())
                return true;
            break;
        }
        }
    }
}

bool OrvHttpDirectReply::takeBody(qint64 count)
{
    if (m_answerBody == OrvHttpConnections::AnswerBody::Keep) {
        if (m_content.size() + count > MAX_KEPT_BODY) {
            failWith(ProtocolFailure, QStringLiteral("The answer's body is too large"));
            return false;
        }
        if (count == m_in.size() && m_content.isEmpty())
            m_content.swap(m_in);
        else
            m_content.append(m_in.constData(), int(count));
    } else if (m_answerBody == OrvHttpConnections::AnswerBody::Stream && !m_redirecting && count > 0) {
        // Handed out as it comes; the reader keeps up (readyRead() goes out for every piece), so
        // what waits here stays about one piece of the socket's.
        if (m_inflater) {
            if (!m_inflater->feed(m_in.constData(), count, m_content, m_readPos + MAX_KEPT_BODY)) {
                failWith(ProtocolFailure, QStringLiteral("The answer's compressed body cannot be decoded"));
                return false;
            }
        } else if (count == m_in.size() && m_content.size() == m_readPos) {
            m_content.swap(m_in);
            m_readPos = 0;
        } else {
            m_content.append(m_in.constData(), int(count));
        }
    }
    if (count == m_in.size())
        m_in.clear();
    else
        m_in.remove(0, int(count));
    m_bodyLeft -= count;
    return true;
}

QByteArray OrvHttpDirectReply::answerHeader(const char* name) const
{
    const int size = int(std::strlen(name));
    QByteArray value;
    for (const auto& header : m_headers) {
        if (sameName(header.first.constData(), header.first.size(), name, size))
            value = header.second;
    }
    return value;
}

std::unique_ptr<OrvHttpInflater> OrvHttpDirectReply::makeInflater() const
{
    if (!m_decode)
        return nullptr;
    const QByteArray encoding = answerHeader("Content-Encoding").trimmed().toLower();
    if (encoding == "gzip" || encoding == "x-gzip")
        return std::make_unique<OrvHttpInflater>(OrvHttpInflater::Format::Gzip);
    if (encoding == "deflate")
        return std::make_unique<OrvHttpInflater>(OrvHttpInflater::Format::Deflate);
    return nullptr;
}

void OrvHttpDirectReply::dropContentLength()
{
    // The length given was the compressed one; Qt's manager drops it too.
    m_headers.erase(std::remove_if(m_headers.begin(), m_headers.end(),
                                   [](const QPair<QByteArray, QByteArray>& header) {
                                       return sameName(header.first, "Content-Length");
                                   }),
                    m_headers.end());
}

bool OrvHttpDirectReply::decodeBody()
{
    if (m_answerBody == OrvHttpConnections::AnswerBody::Stream) {
        if (!m_inflater)
            return true;
        if (!m_inflater->complete())
            return false;
        dropContentLength();
        return true;
    }
    if (m_answerBody != OrvHttpConnections::AnswerBody::Keep || m_content.isEmpty())
        return true;
    const std::unique_ptr<OrvHttpInflater> inflater = makeInflater();
    if (!inflater)
        return true;
    QByteArray plain;
    if (!inflater->feed(m_content.constData(), m_content.size(), plain, MAX_KEPT_BODY) || !inflater->complete())
        return false;
    m_content = plain;
    dropContentLength();
    return true;
}

bool OrvHttpDirectReply::isRedirect(int status)
{
    return status == 301 || status == 302 || status == 307 || status == 308;
}

bool OrvHttpDirectReply::followsRedirects() const
{
    // As Qt's manager in this version: only when the request asks for it.
    const QVariant policy = request().attribute(QNetworkRequest::RedirectPolicyAttribute);
    return policy.isValid() && policy.toInt() != QNetworkRequest::ManualRedirectPolicy;
}

void OrvHttpDirectReply::answerComplete()
{
    // A connection whose request body was cut short by an early answer cannot carry another.
    releaseSocket(m_keepAlive && m_sent == m_total && m_in.isEmpty());
    const bool redirect = isRedirect(m_status);
    const QByteArray location = answerHeader("Location");
    if (redirect && !location.isEmpty() && followsRedirects()) {
        const QUrl next = m_url.resolved(QUrl::fromEncoded(location));
        if (++m_redirects > MAX_REDIRECTS) {
            failWith(TooManyRedirectsError, QStringLiteral("Too many redirects"));
            return;
        }
        const bool sameOrigin = next.scheme() == m_url.scheme() && next.host() == m_url.host()
                                && next.port() == m_url.port();
        const bool sameOriginOnly = request().attribute(QNetworkRequest::RedirectPolicyAttribute).toInt()
                                    == QNetworkRequest::SameOriginRedirectPolicy;
        if ((m_url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))
            || (sameOriginOnly && !sameOrigin)) {
            failWith(InsecureRedirectError, QStringLiteral("Redirect to a less safe address refused"));
            return;
        }
        if (!OrvHttpConnections::canSend(next)) {
            failWith(ProtocolUnknownError, QStringLiteral("Redirect to an address that cannot be reached"));
            return;
        }
        m_url = next;
        setUrl(m_url);
        m_staleRetried = false;
        start();
        return;
    }
    if (!decodeBody()) {
        failWith(ProtocolFailure, QStringLiteral("The answer's compressed body cannot be decoded"));
        return;
    }
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, m_reason);
    if (redirect && !location.isEmpty())
        setAttribute(QNetworkRequest::RedirectionTargetAttribute, QUrl::fromEncoded(location));
    // A header given several times is one value, as Qt's manager makes it: joined with ", "
    // (cookies one per line), a location the last one given, under the last spelling of the
    // name and in the place of its last line. Merged here, each name is set once instead of
    // looked up in the reply's list for every line.
    for (int i = 0; i < m_headers.size(); ++i) {
        const QByteArray& name = m_headers.at(i).first;
        bool later = false;
        for (int j = i + 1; j < m_headers.size() && !later; ++j)
            later = sameName(m_headers.at(j).first, name);
        if (later)
            continue;
        bool earlier = false;
        for (int j = 0; j < i && !earlier; ++j)
            earlier = sameName(m_headers.at(j).first, name);
        if (!earlier) {
            setRawHeader(name, m_headers.at(i).second);
            continue;
        }
        const bool cookie = sameName(name, "Set-Cookie");
        const bool location = sameName(name, "Location");
        QByteArray value;
        for (int j = 0; j <= i; ++j) {
            if (!sameName(m_headers.at(j).first, name))
                continue;
            if (location)
                value.clear();
            if (!value.isEmpty())
                value += cookie ? "\n" : ", ";
            value += m_headers.at(j).second;
        }
        setRawHeader(name, value);
    }
    const NetworkError error = errorForStatus(m_status);
    if (error != NoError)
        setError(error, QString::fromLatin1(m_reason));
    finishReply();
}

void OrvHttpDirectReply::onDisconnected()
{
    if (m_stage == Stage::Done)
        return;
    if (m_headDone && m_bodyForm == BodyForm::UntilClose) {
        if (m_link)
            m_link->takeInput(m_in, true);
        m_keepAlive = false;
        if (takeBody(m_in.size()) && handOut())
            answerComplete();
        return;
    }
    if (retryOnFreshConnection())
        return;
    failWith(RemoteHostClosedError, QStringLiteral("Connection closed"));
}

void OrvHttpDirectReply::onSocketError(QAbstractSocket::SocketError error)
{
    if (m_stage == Stage::Done)
        return;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // Read what arrived before the close; the answer may be complete.
        onReadyRead(true);
        if (m_stage != Stage::Done)
            onDisconnected();
        return;
    }
    if (retryOnFreshConnection())
        return;
    failWith(errorForSocket(error), m_link ? m_link->errorString() : QString());
}

bool OrvHttpDirectReply::retryOnFreshConnection()
{
    if (!m_reused || m_answered || m_staleRetried)
        return false;
    m_staleRetried = true;
    start();
    return true;
}

void OrvHttpDirectReply::failWith(NetworkError error, const QString& text)
{
    if (m_stage == Stage::Done)
        return;
    releaseSocket(false);
    m_content.clear(); // a failed answer hands out no more of its body
    m_readPos = 0;
    if (m_status != 0)
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
    setError(error, text);
    finishReply();
}

void OrvHttpDirectReply::finishReply()
{
    if (m_stage == Stage::Done)
        return;
    m_stage = Stage::Done;
    releaseSocket(false);
    setFinished(true);
    // Never from within the put() call: the caller has not seen the reply yet.
    if (m_starting)
        QMetaObject::invokeMethod(this, [this] { announceFinished(); }, Qt::QueuedConnection);
    else
        announceFinished();
}

void OrvHttpDirectReply::announceFinished()
{
    // The client's notice first: its receivers only release the reply, while one of the reply's
    // own may delete it.
    emit m_client->replyFinished(this);
    emit finished();
}

void OrvHttpDirectReply::releaseSocket(bool reusable)
{
    if (!m_link)
        return;
    OrvHttpLink* link = m_link;
    m_link = nullptr;
    if (reusable)
        m_client->giveBack(m_hostKey, link);
    else
        OrvHttpConnections::discard(link);
}

void OrvHttpDirectReply::abort()
{
    if (m_stage == Stage::Done)
        return;
    failWith(OperationCanceledError, QStringLiteral("Operation canceled"));
}

qint64 OrvHttpDirectReply::bytesAvailable() const
{
    // A kept body is handed out once whole (it may still have to be decoded); a streamed one as
    // it comes.
    const bool ready = isFinished() || m_answerBody == OrvHttpConnections::AnswerBody::Stream;
    return (ready ? m_content.size() - m_readPos : 0) + QNetworkReply::bytesAvailable();
}

bool OrvHttpDirectReply::takeKeptBody(QByteArray& body)
{
    // Bytes in the device's own buffer (put back, or peeked) come first: left to read().
    if (m_answerBody != OrvHttpConnections::AnswerBody::Keep || !isFinished() || m_readPos != 0
        || QNetworkReply::bytesAvailable() > 0)
        return false;
    body = m_content.isEmpty() ? QByteArray() : m_content; // null when empty, as read() gives it
    m_readPos = m_content.size();
    return true;
}

qint64 OrvHttpDirectReply::readData(char* data, qint64 maxSize)
{
    const bool stream = m_answerBody == OrvHttpConnections::AnswerBody::Stream;
    if (!isFinished() && !stream)
        return 0;
    const qint64 count = std::min<qint64>(maxSize, m_content.size() - m_readPos);
    if (count <= 0) {
        if (m_answerBody == OrvHttpConnections::AnswerBody::Keep || (stream && !isFinished()))
            return 0;
        return -1;
    }
    memcpy(data, m_content.constData() + m_readPos, size_t(count));
    m_readPos += count;
    if (stream && m_readPos == m_content.size()) {
        // Read to its end: the buffer takes the next piece from its start.
        m_content.clear();
        m_readPos = 0;
    }
    return count;
}

QNetworkReply::NetworkError OrvHttpDirectReply::errorForStatus(int status)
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

QNetworkReply::NetworkError OrvHttpDirectReply::errorForSocket(QAbstractSocket::SocketError error)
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
