#include "scriptedhttpserver.h"

#include <httplib.h>

ScriptedReply scriptedReply(int status, const QByteArray& body,
                            const QList<QPair<QByteArray, QByteArray>>& headers, ScriptedReply::Mode mode)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers = headers;
    reply.mode = mode;
    return reply;
}

ScriptedHttpServer::ScriptedHttpServer() : m_server(std::make_unique<httplib::Server>())
{
    m_server->set_keep_alive_timeout(1);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest recorded;
        recorded.method = QByteArray::fromStdString(req.method);
        recorded.path = QByteArray::fromStdString(req.path);
        recorded.target = QByteArray::fromStdString(req.target);
        const int mark = recorded.target.indexOf('?');
        if (mark >= 0)
            recorded.query = recorded.target.mid(mark + 1);
        for (const auto& header : req.headers)
            recorded.headers.insert(QByteArray::fromStdString(header.first).toLower(),
                                    QByteArray::fromStdString(header.second));
        recorded.body = QByteArray::fromStdString(req.body);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.append(recorded);
        }

        const ScriptedReply reply = replyFor(recorded.path);
        if (reply.mode == ScriptedReply::Hold) {
            std::unique_lock<std::mutex> lock(m_mutex);
            const int releases = m_releases;
            m_released.wait(lock, [this, releases] { return m_stopping || m_releases != releases; });
            if (m_stopping) {
                res.status = 503;
                return;
            }
        }
        res.status = reply.status;
        for (const auto& header : reply.headers)
            res.set_header(header.first.toStdString(), header.second.toStdString());
        if (reply.mode == ScriptedReply::DropMidBody) {
            const std::string part = reply.body.left(reply.body.size() / 2).toStdString();
            res.set_content_provider(static_cast<size_t>(reply.body.size()), "application/octet-stream",
                                     [part](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0)
                                             sink.write(part.data(), part.size());
                                         return offset == 0;
                                     });
            return;
        }
        res.set_content(reply.body.toStdString(), "application/octet-stream");
    };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_server->Put(".*", handler);
    m_server->Delete(".*", handler);
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    stop();
}

bool ScriptedHttpServer::start()
{
    return m_runner.start();
}

void ScriptedHttpServer::releaseHeld()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_releases;
    }
    m_released.notify_all();
}

void ScriptedHttpServer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_released.notify_all();
    m_runner.stop();
}

QString ScriptedHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_runner.port());
}

void ScriptedHttpServer::script(const QByteArray& path, const ScriptedReply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts.insert(path, reply);
}

void ScriptedHttpServer::setDefaultReply(const ScriptedReply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_defaultReply = reply;
}

QList<RecordedRequest> ScriptedHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

int ScriptedHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

void ScriptedHttpServer::scriptOnce(const QByteArray& path, const ScriptedReply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onceScripts[path].append(reply);
}

ScriptedReply ScriptedHttpServer::replyFor(const QByteArray& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto once = m_onceScripts.find(path);
    if (once != m_onceScripts.end() && !once->isEmpty())
        return once->takeFirst();
    return m_scripts.value(path, m_defaultReply);
}
