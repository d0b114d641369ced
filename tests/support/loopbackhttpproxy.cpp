/*
 * Registers one handler for GET, POST and PUT, which httplib calls on its own threads. The handler
 * checks the login, notes the target, repeats the request to the host named in it and copies the
 * answer back. m_mutex guards the target list and the refusal count, because a test may read them
 * while the server runs.
 */
#include "loopbackhttpproxy.h"

#include <httplib.h>

#include <QUrl>

LoopbackHttpProxy::LoopbackHttpProxy() : LoopbackHttpProxy(QByteArray(), QByteArray()) {}

LoopbackHttpProxy::LoopbackHttpProxy(const QByteArray& username, const QByteArray& password)
    : m_server(std::make_unique<httplib::Server>())
{
    // "u" and "p" give "Basic dTpw". With both empty the expected login stays empty and no request
    // is refused for it.
    if (!username.isEmpty() || !password.isEmpty())
        m_expectedLogin = "Basic " + (username + ':' + password).toBase64();
    m_server->set_keep_alive_timeout(1);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        const QByteArray target = QByteArray::fromStdString(req.target);
        {
            // The lock ends before the request is forwarded, so a slow target host holds up
            // neither other requests nor the getters.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_expectedLogin.isEmpty()
                && QByteArray::fromStdString(req.get_header_value("Proxy-Authorization")) != m_expectedLogin) {
                ++m_refusedLogins;
                res.status = 407;
                res.set_header("Proxy-Authenticate", "Basic realm=\"test proxy\"");
                return;
            }
            m_targets.append(target);
        }
        const QUrl url(QString::fromLatin1(target));
        if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty()) {
            res.status = 400;
            return;
        }
        httplib::Client client(url.host().toStdString(), url.port(80));
        httplib::Headers headers;
        for (const auto& header : req.headers) {
            const QByteArray name = QByteArray::fromStdString(header.first).toLower();
            // These concern the client's link to the proxy or are left to the new request, so the
            // proxy login does not reach the target host.
            if (name.startsWith("proxy-") || name == "connection" || name == "host" || name == "content-length"
                || name == "accept-encoding")
                continue;
            headers.emplace(header.first, header.second);
        }
        const std::string pathAndQuery = url.path(QUrl::FullyEncoded).toStdString()
            + (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toStdString() : std::string());
        const std::string contentType = req.get_header_value("Content-Type");
        auto forward = [&]() {
            if (req.method == "POST")
                return client.Post(pathAndQuery.c_str(), headers, req.body, contentType.c_str());
            if (req.method == "PUT")
                return client.Put(pathAndQuery.c_str(), headers, req.body, contentType.c_str());
            return client.Get(pathAndQuery.c_str(), headers);
        };
        httplib::Result result = forward();
        if (!result) {
            res.status = 502;
            return;
        }
        res.status = result->status;
        for (const auto& header : result->headers) {
            const QByteArray name = QByteArray::fromStdString(header.first).toLower();
            // Length and framing are worked out again for the relayed body, and set_content()
            // below supplies the content type.
            if (name == "content-length" || name == "transfer-encoding" || name == "connection"
                || name == "keep-alive" || name == "content-type")
                continue;
            res.set_header(header.first, header.second);
        }
        res.set_content(result->body, result->get_header_value("Content-Type").c_str());
    };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_server->Put(".*", handler);
}

LoopbackHttpProxy::~LoopbackHttpProxy()
{
    // The handler uses the mutex, the target list and the login, which are declared after m_runner
    // and so destroyed before it. The server thread must be joined while they still exist.
    stop();
}

bool LoopbackHttpProxy::start()
{
    return m_runner.start();
}

void LoopbackHttpProxy::stop()
{
    m_runner.stop();
}

QList<QByteArray> LoopbackHttpProxy::forwardedTargets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_targets;
}

int LoopbackHttpProxy::refusedLogins() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refusedLogins;
}
