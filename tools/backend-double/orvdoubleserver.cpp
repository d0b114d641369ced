#include "orvdoubleserver.h"

#include <QFile>

#include <httplib.h>

#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "orvdoubleconnection.h"
#include "orvdoublehttpserver.h"
#include "orvdoublepartfile.h"
#include "orvdoublerequestcheck.h"
#include "orvdoublerequestheaders.h"
#include "orvdoubleworkers.h"
#include "orvhttpconstants.h"

using namespace orv_http;

namespace {

constexpr int kBadRequest = 100001;
// A session the double does not know (or no longer): logged out, as a real back end answers.
constexpr int kSessionInvalid = 502002;
constexpr size_t kStreamBlock = 256 * 1024;
constexpr size_t kMaxFormBody = 64 * 1024 * 1024;

std::string std8(const QString& s)
{
    return s.toStdString();
}

// The names of the headers looked up per request, converted once.
struct HeaderNames
{
    const std::string contentType = std8(HEAD_CONTENT_TYPE);
    const std::string storageKey = OrvDoubleBackend::STORAGE_KEY_HEADER.toStdString();
    const std::string etag = HEAD_ETAG.toStdString();
    const std::string putMediaType = PUT_MEDIA_TYPE.toStdString();
};

const HeaderNames& names()
{
    static const HeaderNames n;
    return n;
}

// The handed-out storage key, compared without copies.
bool sameKey(const OrvDoubleRequestHeaders& headers, const QByteArray& key)
{
    const std::string* sent = headers.storageKey();
    return sent && sent->size() == size_t(key.size()) && std::memcmp(sent->data(), key.constData(), sent->size()) == 0;
}

// Qt's HTTP client writes a request's head and body in several sends without TCP_NODELAY, so each
// short last segment waits until everything before it is acknowledged, which Linux delays by up to
// 40 ms: every request would take that long. While a body is read its connection acknowledges at
// once.
void acknowledgeNow(int fd)
{
    const int on = 1;
    if (fd >= 0)
        ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof(on));
}

// Where a request body goes: space(room) is room for the next bytes read from the socket,
// put(data, length, inPlace) takes each piece (in place: it lies in that room), false to stop
// reading; beforeWait() runs when more of the body is to be waited for. Called as they are, not
// through std::function: their captures would cost an allocation each per request.
template <class Space, class Put, class Wait>
struct BodySink
{
    Space& space;
    Put& put;
    Wait& beforeWait;
};

template <class Space, class Put, class Wait>
BodySink<Space, Put, Wait> bodySink(Space& space, Put& put, Wait& beforeWait)
{
    return BodySink<Space, Put, Wait>{space, put, beforeWait};
}

// A plain body of a known length is read here from the connection, straight into the sink's
// room; the library reads 4 KiB at a time through a buffer of its own, and decodes chunked or
// compressed bodies itself.
bool plainBody(const OrvDoubleRequestHeaders& headers, const OrvDoubleConnection* connection)
{
    return connection && headers.plainBody();
}

// Before a body is read its connection acknowledges at once, unless some of the body came
// already (the rest is read here, acknowledged before its first wait). The acknowledgement is a
// segment of its own, sent and taken in by both ends.
void acknowledgeBeforeBody(const OrvDoubleRequestHeaders& headers, OrvDoubleConnection* connection)
{
    if (!connection)
        return;
    int waiting = 0;
    if (plainBody(headers, connection)
        && (connection->buffered() > 0 || (::ioctl(connection->socket(), FIONREAD, &waiting) == 0 && waiting > 0)))
        return;
    acknowledgeNow(connection->socket());
}

// Reads the body into sink; true when every byte the request announced came.
template <class Sink>
bool receiveBody(const OrvDoubleRequestHeaders& headers, const httplib::ContentReader& reader,
                 OrvDoubleConnection* connection, const Sink& sink)
{
    if (!plainBody(headers, connection)) {
        bool stopped = false;
        const bool whole = reader([&](const char* data, size_t length) {
            stopped = !sink.put(data, length, false);
            return !stopped;
        });
        return whole && !stopped;
    }
    const size_t declared = headers.declaredLength();
    const std::function<void()> beforeWait = std::ref(sink.beforeWait);
    size_t got = 0;
    while (got < declared) {
        size_t room = 0;
        char* to = sink.space(room);
        const ssize_t n = connection->receive(to, std::min(room, declared - got), beforeWait);
        if (n <= 0)
            return false; // the client went away, or nothing came in time
        got += size_t(n);
        if (!sink.put(to, size_t(n), true))
            return false;
    }
    return true;
}

// The last REST call this thread answered: a large form (a begin_upload's is some 900 strings)
// is freed once its answer is out, not before it is written.
thread_local OrvDoubleCall t_answeredCall;

// Runs once an answer was written: it goes out (the connection gathered it) before the library
// tears the request down, then the work a part upload left for the workers goes.
void answerWritten(const httplib::Request&, const httplib::Response&)
{
    OrvDoubleConnection* connection = OrvDoubleConnection::current();
    if (connection)
        connection->flush();
    t_answeredCall = OrvDoubleCall();
    OrvDoubleWorkers::postHeld();
}

// Each task is one connection, from its first request to its close. On the storage host, what a
// connection's requests held back for the part workers goes to them once it ends too, should an
// answer have failed before the logger ran.
class ConnectionPool : public httplib::TaskQueue
{
public:
    explicit ConnectionPool(size_t threads)
        : m_pool(threads)
    {
    }
    void enqueue(std::function<void()> fn) override
    {
        m_pool.enqueue([fn = std::move(fn)] {
            fn();
            OrvDoubleWorkers::postHeld();
        });
    }
    void shutdown() override { m_pool.shutdown(); }

private:
    httplib::ThreadPool m_pool;
};

} // namespace

OrvDoubleServer::OrvDoubleServer(const OrvDoubleOptions& options)
    : m_options(options)
    , m_backend(options)
    , m_server(std::make_unique<OrvDoubleHttpServer>())
    , m_storage(std::make_unique<OrvDoubleHttpServer>())
    , m_slowPath(options.slowPathRegex)
    , m_failDownload(options.failDownloadRegex)
{
}

OrvDoubleServer::~OrvDoubleServer()
{
    if (m_blobFolder >= 0)
        ::close(m_blobFolder);
}

void OrvDoubleServer::delay(const std::string& path)
{
    if (m_options.slowMs <= 0)
        return;
    if (!m_options.slowPathRegex.isEmpty() && !m_slowPath.match(QString::fromStdString(path)).hasMatch())
        return;
    std::unique_lock<std::mutex> lock(m_slowLock);
    if (!m_slowEnded)
        ++m_slowedAnswers;
    m_slowReleased.wait_for(lock, std::chrono::milliseconds(m_options.slowMs), [this] { return m_slowEnded; });
}

void OrvDoubleServer::reject(const httplib::Request& req, httplib::Response& res, int status, const QString& message)
{
    std::fprintf(stderr, "orvbackend-double: %d %s %s: %s\n", status, req.method.c_str(), req.path.c_str(),
                 message.toUtf8().constData());
    std::fflush(stderr);
    send(req, res, OrvDoubleBackend::error(status, status == 401 ? kSessionInvalid : kBadRequest, message));
}

void OrvDoubleServer::send(const httplib::Request& req, httplib::Response& res, const OrvDoubleReply& reply)
{
    delay(req.path);
    res.status = reply.status;
    for (const auto& h : reply.headers)
        res.set_header(h.first.toStdString(), h.second.toStdString());
    if (reply.body.isEmpty())
        return res.set_content(std::string(), "application/json");
    // A body of known length through a provider goes out as it is: set_content would have the
    // library gzip it for every client that accepts gzip, a compressor set up and torn down per
    // reply for a few hundred bytes on loopback.
    const QByteArray body = reply.body;
    res.set_content_provider(size_t(body.size()), "application/json",
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 return sink.write(body.constData() + offset, length);
                             });
}

void OrvDoubleServer::handleRest(const httplib::Request& req, httplib::Response& res, const OrvDoubleRequestHeaders& headers,
                                 const std::string& body)
{
    OrvDoubleCall call;
    call.path = QString::fromStdString(req.path);
    OrvDoubleReply fault;
    if (m_faults.take(call.path, fault))
        return send(req, res, fault);
    // Each header's value not copied before it is converted.
    const auto text = [](const std::string* v) { return v ? QString::fromStdString(*v) : QString(); };
    const std::string* accessId = headers.accessId();
    call.accessId = text(accessId);
    if (!accessId || call.accessId.isEmpty())
        return reject(req, res, 400, QStringLiteral("missing \"Accessid\" header"));
    const std::string* userAgent = headers.userAgent();
    if (!userAgent || userAgent->empty())
        return reject(req, res, 400, QStringLiteral("missing \"User-Agent\" header"));

    call.authorization = text(headers.authorization());
    const bool tokenLogin = call.path == API_USER_LOGIN_URL && !call.authorization.isEmpty();
    if (!body.empty() || tokenLogin) {
        const std::string* contentType = headers.contentType();
        static const std::string mediaType = POST_MEDIA_TYPE.toStdString();
        if (!contentType || *contentType != mediaType) {
            const QString type = text(contentType);
            if (type.isEmpty())
                return reject(req, res, 400, QStringLiteral("form body without \"Content-Type\""));
            if (type.section(QLatin1Char(';'), 0, 0).trimmed() != QString::fromLatin1(POST_MEDIA_TYPE))
                return reject(req, res, 400, QStringLiteral("\"Content-Type\" is %1, not %2").arg(type, QString::fromLatin1(POST_MEDIA_TYPE)));
        }
    }
    QString formError;
    // The form is read in place: its pairs are copies of their own.
    if (!call.form.parse(QByteArray::fromRawData(body.data(), int(body.size())), formError))
        return reject(req, res, 400, formError);
    const QString problem = OrvDoubleRequestCheck::problem(req, call.form);
    if (!problem.isEmpty())
        return reject(req, res, 400, problem);

    const bool open = call.path == API_USER_SIGNUP_URL || call.path == API_USER_LOGIN_URL
        || call.path == API_BACKEND_SETTINGS_URL;
    if (!open) {
        const std::string* sessionId = headers.sessionId();
        if (!sessionId)
            return reject(req, res, 400, QStringLiteral("missing \"Accesstoken\" header"));
        call.sessionToken = text(sessionId);
        call.email = m_backend.sessionEmail(call.sessionToken);
        if (call.email.isEmpty())
            return reject(req, res, 401, QStringLiteral("session unknown or expired"));
    }
    const OrvDoubleReply reply = call.path.startsWith(QLatin1String("/v1/support/")) ? m_support.handle(call)
                                                                                    : m_backend.handle(call);
    if (reply.status == 400)
        std::fprintf(stderr, "orvbackend-double: 400 %s: %s\n", req.path.c_str(), reply.body.constData());
    send(req, res, reply);
    t_answeredCall = std::move(call);
}

void OrvDoubleServer::installStorage(httplib::Server& srv)
{
    // Five part transfers, five downloads and five signature downloads at a time, each on a kept
    // connection. No segment cap here: the service writes part bodies in large blocks, and the
    // cap would cut them into 16 KiB segments.
    srv.new_task_queue = [] { return new ConnectionPool(32); };
    srv.set_keep_alive_max_count(1000);
    srv.set_keep_alive_timeout(5);
    srv.set_tcp_nodelay(true);
    srv.set_logger(answerWritten);

    srv.Put(R"(/storage/([0-9a-f]+))", [this](const httplib::Request& req, httplib::Response& res,
                                              const httplib::ContentReader& reader) {
        OrvDoubleWorkers::postHeld(); // left by an earlier answer that failed, if any
        auto drain = [&]() { reader([](const char*, size_t) { return true; }); };
        OrvStorageTicket ticket;
        // The address is hex (the route says so): Latin-1 reads it as UTF-8 would, for less.
        const std::ssub_match& address = req.matches[1];
        if (!m_backend.ticket(QString::fromLatin1(address.length() ? &*address.first : "", int(address.length())), ticket) || !ticket.isPut) {
            drain();
            return reject(req, res, 404, QStringLiteral("no upload address like this"));
        }
        const OrvDoubleRequestHeaders headers(req, names().storageKey);
        static const std::string none;
        if ((headers.contentType() ? *headers.contentType() : none) != names().putMediaType) {
            drain();
            return reject(req, res, 400, QStringLiteral("part upload without \"Content-Type: %1\"").arg(QString::fromLatin1(PUT_MEDIA_TYPE)));
        }
        const std::string& keyName = names().storageKey;
        if (!ticket.requiredKey.isEmpty() && !sameKey(headers, ticket.requiredKey)) {
            drain();
            return reject(req, res, 400, QStringLiteral("part upload without the handed-out \"%1\" header").arg(QString::fromStdString(keyName)));
        }
        if (m_backend.chooseFault(QStringLiteral("fail"), ticket, m_options.failPartsPct)) {
            drain();
            m_backend.countFault(QStringLiteral("fail_parts"));
            delay(req.path);
            res.status = 500;
            res.set_content("{}", "application/json");
            return;
        }
        const bool truncate = m_backend.chooseFault(QStringLiteral("truncate"), ticket, m_options.truncatePartsPct);
        const size_t declared = headers.declaredLength();
        const size_t stopAt = truncate ? declared / 2 : size_t(-1);

        // Gathered in blocks and written to a file of its own by a worker once answered: a part is
        // at most one negotiated part size, and the service has at most five on the way.
        const std::shared_ptr<OrvDoublePartFile> file = m_backend.newPartFile(ticket.wholeFile);
        if (!file->ok()) {
            drain();
            return reject(req, res, 500, QStringLiteral("cannot store the part"));
        }
        file->expect(qint64(std::min(declared, size_t(ticket.maxBytes))));
        // Once per body is enough here: the connection leaves its delayed-acknowledgement mode
        // and stays out of it while nothing is sent back, that is until the answer.
        OrvDoubleConnection* connection = OrvDoubleConnection::current();
        acknowledgeBeforeBody(headers, connection);
        // Only the MD5 is taken here, for the ETag; a whole file's SHA-256 is taken in the background.
        OrvDoubleFiles::Stream digests(false);
        size_t received = 0;
        bool tooLarge = false;
        const auto space = [&](size_t& room) {
            qint64 free = 0;
            char* to = file->space(free);
            room = size_t(free);
            return to;
        };
        const auto put = [&](const char* data, size_t length, bool inPlace) {
            if (received + length > size_t(ticket.maxBytes)) {
                tooLarge = true;
                return false;
            }
            const size_t take = std::min(length, stopAt - received);
            digests.add(data, qint64(take));
            if (inPlace)
                file->commit(qint64(take));
            else
                file->write(data, qint64(take));
            received += take;
            return received < stopAt;
        };
        bool acknowledged = false;
        const auto beforeWait = [&] {
            if (!acknowledged && connection)
                acknowledgeNow(connection->socket());
            acknowledged = true;
        };
        const bool whole = receiveBody(headers, reader, connection, bodySink(space, put, beforeWait));

        if (truncate) {
            m_backend.countFault(QStringLiteral("truncate_parts"));
            // Headers go out, then the connection drops half-way through the reply.
            res.status = 200;
            res.set_content_provider(1024, "application/octet-stream",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        // A client gone mid-body: what came is no part, and nobody waits for the answer.
        if (!whole && !tooLarge) {
            res.set_header("Connection", "close");
            return reject(req, res, 400, QStringLiteral("part body cut short (%1 of %2 bytes)").arg(received).arg(declared));
        }
        if (tooLarge) {
            res.set_header("Connection", "close");
            return reject(req, res, 413, QStringLiteral("part larger than negotiated (%1 bytes at most)").arg(ticket.maxBytes));
        }
        const OrvDoubleFiles::Digests body = digests.finish();
        if (!body.ok)
            return reject(req, res, 500, QStringLiteral("cannot store the part"));
        const QByteArray hex = body.md5;
        // A part of a job being completed is left alone: the completion may be reading it. The
        // workers write it (and digest a whole file) meanwhile; a completion waits for them.
        OrvDoubleWorkers::holdPosts();
        if (!m_backend.partStored(ticket, file, body.md5, body.size, file->store(m_backend.workers())))
            return reject(req, res, 404, QStringLiteral("the upload job is gone"));
        delay(req.path);
        res.status = 200;
        std::string etag;
        etag.reserve(size_t(hex.size()) + 2);
        etag.append(1, '"').append(hex.constData(), size_t(hex.size())).append(1, '"');
        res.set_header(names().etag, etag);
    });

    srv.Get(R"(/storage/([0-9a-f]+))", [this](const httplib::Request& req, httplib::Response& res) {
        OrvStorageTicket ticket;
        if (!m_backend.ticket(QString::fromStdString(req.matches[1]), ticket) || ticket.isPut)
            return reject(req, res, 404, QStringLiteral("no download address like this"));
        const std::string& keyName = names().storageKey;
        if (!ticket.requiredKey.isEmpty() && !sameKey(OrvDoubleRequestHeaders(req, keyName), ticket.requiredKey))
            return reject(req, res, 400, QStringLiteral("download without the handed-out \"%1\" header").arg(QString::fromStdString(keyName)));
        if (!m_options.failDownloadRegex.isEmpty() && m_failDownload.match(ticket.path).hasMatch()) {
            m_backend.countFault(QStringLiteral("fail_download"));
            return reject(req, res, 500, QStringLiteral("download of %1 fails (--fail-download)").arg(ticket.path));
        }
        // Read with the system's calls: a QFile costs a buffer, a path conversion and a second
        // stat per download, for a read of a few KiB.
        // Opened in the blob folder held open: no walk of the data folder's path per download.
        const QByteArray blob = ticket.blobId.toLatin1();
        const int fd = blob.isEmpty() || blob.contains('/') ? -1 : ::openat(m_blobFolder, blob.constData(), O_RDONLY | O_CLOEXEC);
        struct stat info{};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            return reject(req, res, 404, QStringLiteral("stored file is missing"));
        }
        delay(req.path);
        res.status = 200;
        // A small part is read whole and answered as a body: the library then builds no stream
        // for a provider and the same head and bytes go out. Ranges, HEAD, an empty file and a
        // larger part keep to the provider, as does a read that comes back short.
        if (req.method == "GET" && req.ranges.empty() && info.st_size > 0 && size_t(info.st_size) <= kStreamBlock) {
            res.body.resize(size_t(info.st_size));
            ssize_t n = -1;
            do
                n = ::pread(fd, &res.body[0], res.body.size(), 0);
            while (n < 0 && errno == EINTR);
            if (n == ssize_t(res.body.size())) {
                ::close(fd);
                res.set_header("Content-Type", "binary/octet-stream");
                return;
            }
            res.body.clear();
        }
        const std::shared_ptr<int> file(new int(fd), [](int* f) {
            ::close(*f);
            delete f;
        });
        res.set_content_provider(size_t(info.st_size), "binary/octet-stream",
                                 [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // One block per pool thread, not one allocation per block sent.
                                     thread_local std::unique_ptr<char[]> block(new char[kStreamBlock]);
                                     ssize_t n = -1;
                                     do
                                         n = ::pread(*file, block.get(), std::min(length, kStreamBlock), off_t(offset));
                                     while (n < 0 && errno == EINTR);
                                     return n > 0 && sink.write(block.get(), size_t(n));
                                 });
    });
}

bool OrvDoubleServer::start(QString& error)
{
    if (!m_backend.open(error))
        return false;
    httplib::Server& srv = *m_server;
    // The service and the desktop keep several REST connections open.
    srv.new_task_queue = [] { return new ConnectionPool(32); };
    srv.set_keep_alive_max_count(1000);
    srv.set_keep_alive_timeout(5); // also bounds how long stop() waits for idle connections
    // Replies go out in several writes; without this each small reply waits for the peer's
    // delayed acknowledgement (about 40 ms), which would pace the whole client.
    srv.set_tcp_nodelay(true);
    srv.set_logger(answerWritten);
    // Loopback's 64 KiB segments make each 16 KiB write of Qt's HTTP client a short segment that
    // waits for the previous one's acknowledgement; segments of that size let a body flow as it
    // would over a real network.
    srv.set_socket_options([](socket_t sock) {
        httplib::default_socket_options(sock);
        const int segment = 16384;
        ::setsockopt(sock, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof(segment));
    });

    // Read through a content reader: the library's own form parsing refuses bodies over 8 KiB,
    // and a begin_upload of a full batch is far larger.
    srv.Post(R"(/v1/.*)", [this](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
        const OrvDoubleRequestHeaders headers(req, std::string());
        // As the library's is_multipart_form_data(), from the headers already found: no second
        // look-up by name.
        const std::string* type = headers.contentType();
        if (type && type->rfind("multipart/form-data", 0) == 0) {
            res.set_header("Connection", "close");
            return reject(req, res, 400, QStringLiteral("\"Content-Type\" is %1, not %2")
                                             .arg(QString::fromStdString(*type), QString::fromLatin1(POST_MEDIA_TYPE)));
        }
        // Acknowledged before the body is read and again whenever more of it is awaited.
        OrvDoubleConnection* connection = OrvDoubleConnection::current();
        acknowledgeBeforeBody(headers, connection);
        // A plain body of an allowed length is read straight into its place, which grows as it
        // fills (a short one is made once at its size, an announced length alone reserves
        // nothing large); any other is gathered as it comes, up to the limit.
        const size_t declared = headers.declaredLength();
        const bool inPlace = plainBody(headers, connection) && declared <= kMaxFormBody;
        std::string body;
        size_t filled = 0;
        bool tooLarge = false;
        thread_local std::unique_ptr<char[]> block(new char[kStreamBlock]);
        const auto space = [&](size_t& room) {
            if (inPlace) {
                if (filled == body.size())
                    body.resize(std::min(declared, filled + std::max(kStreamBlock, filled)));
                room = body.size() - filled;
                return &body[filled];
            }
            room = kStreamBlock;
            return block.get();
        };
        const auto put = [&](const char* data, size_t length, bool) {
            if (filled + length > kMaxFormBody) {
                tooLarge = true;
                return false;
            }
            if (!inPlace)
                body.append(data, length);
            filled += length;
            return true;
        };
        const auto beforeWait = [connection] {
            if (connection)
                acknowledgeNow(connection->socket());
        };
        // Without a length or a chunked body a request has none; the library would wait for the
        // connection to end.
        const bool announced = headers.contentLength() || headers.transferEncoding();
        const bool whole = !announced || receiveBody(headers, reader, connection, bodySink(space, put, beforeWait));
        body.resize(filled);
        if (tooLarge) {
            res.set_header("Connection", "close");
            return reject(req, res, 413, QStringLiteral("form body larger than %1 bytes").arg(kMaxFormBody));
        }
        // A client gone mid-body: what came is no request.
        if (!whole) {
            res.set_header("Connection", "close");
            return reject(req, res, 400, QStringLiteral("request body cut short (%1 bytes came)").arg(body.size()));
        }
        handleRest(req, res, headers, body);
    });

    auto collect = [this](const httplib::Request&, httplib::Response& res) {
        m_backend.countTrackingHit();
        res.status = 200;
        res.set_content("", "text/plain");
    };
    srv.Post("/collect", collect);
    srv.Get("/collect", collect);

    m_faults.install(srv);
    m_updateRoutes.install(srv, [this] { return QStringLiteral("http://%1:%2").arg(m_options.bind).arg(m_port); });

    m_support.install(srv);

    // Ends the slowing of --slow-ms: a test holds a flow at a slowed answer until it has seen what
    // it needs. Says how many answers were slowed.
    srv.Get("/_double/release_slow", [this](const httplib::Request&, httplib::Response& res) {
        int slowed = 0;
        {
            const std::lock_guard<std::mutex> lock(m_slowLock);
            m_slowEnded = true;
            slowed = m_slowedAnswers;
        }
        m_slowReleased.notify_all();
        res.set_content("{\"released\":true,\"slowed\":" + std::to_string(slowed) + "}", "application/json");
    });

    // Ends --hold-assembly.
    srv.Get("/_double/release_assembly", [this](const httplib::Request&, httplib::Response& res) {
        m_backend.releaseAssembly();
        res.set_content("{\"released\":true}", "application/json");
    });

    srv.Get("/_double/state", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(m_backend.stateJson().toStdString(), "application/json");
    });

    // The link of the confirmation mail, followed by a test.
    srv.Get("/_double/confirm", [this](const httplib::Request& req, httplib::Response& res) {
        const QString email = QString::fromStdString(req.get_param_value("email"));
        if (!m_backend.confirmAccount(email)) {
            res.status = 404;
            res.set_content("no account with this e-mail\n", "text/plain");
            return;
        }
        res.set_content("{\"confirmed\":true}", "application/json");
    });

    // The pages the settings reply links to (forgotten password, terms, privacy...).
    srv.Get(R"(/pages/([A-Za-z0-9_-]*))", [](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1].str().empty() ? std::string("home") : req.matches[1].str();
        res.set_content("<!DOCTYPE html>\n<html><head><title>" + name + "</title></head><body><h1>" + name +
                            "</h1><p>A page of the local back-end double.</p></body></html>\n",
                        "text/html");
    });

    installStorage(*m_storage);

    auto bind = [this](httplib::Server& server, int wanted) {
        return wanted == 0 ? server.bind_to_any_port(std8(m_options.bind))
                           : (server.bind_to_port(std8(m_options.bind), wanted) ? wanted : -1);
    };
    m_port = bind(srv, m_options.port);
    if (m_port <= 0) {
        error = QStringLiteral("cannot listen on %1:%2").arg(m_options.bind).arg(m_options.port);
        return false;
    }
    const QString baseUrl = QStringLiteral("http://%1:%2").arg(m_options.bind).arg(m_port);
    if (!m_backend.s3Endpoint().isEmpty()) {
        // Storage is the gateway's: the double's own host does not listen.
        m_storageUrl = m_backend.s3Endpoint();
        m_backend.setBaseUrl(baseUrl, m_storageUrl);
        return true;
    }
    m_blobFolder = ::open(QFile::encodeName(m_backend.blobPath(QString())).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_blobFolder < 0) {
        error = QStringLiteral("cannot open the blob folder under %1").arg(m_options.dataDir);
        return false;
    }
    m_storagePort = bind(*m_storage, m_options.storagePort);
    if (m_storagePort <= 0) {
        error = QStringLiteral("cannot listen on %1:%2").arg(m_options.bind).arg(m_options.storagePort);
        return false;
    }
    m_storageUrl = QStringLiteral("http://%1:%2").arg(m_options.bind).arg(m_storagePort);
    m_backend.setBaseUrl(baseUrl, m_storageUrl);
    return true;
}

void OrvDoubleServer::run()
{
    std::unique_lock<std::mutex> lock(m_runLock);
    const auto listen = [this](httplib::Server* server) {
        server->listen_after_bind();
        const std::lock_guard<std::mutex> ended(m_runLock);
        --m_listening;
        m_runChanged.notify_all();
    };
    std::vector<std::thread> listeners;
    m_listening = m_storagePort > 0 ? 2 : 1;
    const int all = m_listening;
    listeners.emplace_back(listen, m_server.get());
    if (m_storagePort > 0)
        listeners.emplace_back(listen, m_storage.get());
    m_runChanged.wait(lock, [&] { return m_stopWanted || m_listening < all; });
    // Either listener ending ends both. A listener not running yet would ignore a stop and serve on
    // after it: each is stopped once it runs, looked at again until both have ended.
    httplib::Server* toStop[2] = {m_server.get(), m_storagePort > 0 ? m_storage.get() : nullptr};
    while (m_listening > 0) {
        lock.unlock();
        for (httplib::Server*& server : toStop) {
            if (server && server->is_running()) {
                server->stop();
                server = nullptr;
            }
        }
        lock.lock();
        m_runChanged.wait_for(lock, std::chrono::milliseconds(20), [&] { return m_listening == 0; });
    }
    lock.unlock();
    for (std::thread& listener : listeners)
        listener.join();
}

void OrvDoubleServer::stop()
{
    const std::lock_guard<std::mutex> guard(m_runLock);
    m_stopWanted = true;
    m_runChanged.notify_all();
}
