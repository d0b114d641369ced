/*
 * Lets a request arm a counted fault for a path, which take() then turns into replies until the
 * count is used up. The handler validates the whole query before it touches m_faults, so a refused
 * request leaves an earlier fault in place. Both sides hold m_mutex for the map.
 */
#include "orvdoublefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

namespace {

// Only ever clears ok, so one flag collects the result of several calls; the caller sets it
// beforehand. An absent parameter gives the fallback and leaves ok alone.
int intParam(const httplib::Request& req, const char* name, int fallback, bool& ok)
{
    if (!req.has_param(name))
        return fallback;
    bool parsed = false;
    const int value = QString::fromStdString(req.get_param_value(name)).toInt(&parsed);
    ok = ok && parsed;
    return value;
}

} // namespace

void OrvDoubleFaults::install(httplib::Server& server)
{
    server.Get("/_double/fail_next", [this](const httplib::Request& req, httplib::Response& res) {
        const QString path = QString::fromStdString(req.get_param_value("path"));
        bool ok = path.startsWith(QLatin1Char('/'));
        Fault fault;
        fault.count = intParam(req, "count", 1, ok);
        fault.status = intParam(req, "status", fault.status, ok);
        fault.code = intParam(req, "code", fault.code, ok);
        fault.message = req.has_param("message") ? QString::fromStdString(req.get_param_value("message"))
                                                 : QStringLiteral("fault armed by /_double/fail_next");
        // Kept apart from the bytes so that an empty body parameter still replaces the envelope.
        fault.raw = req.has_param("body");
        if (fault.raw)
            fault.body = QByteArray::fromStdString(req.get_param_value("body"));
        if (!ok || fault.count < 0 || fault.status < 100 || fault.status > 599) {
            res.status = 400;
            res.set_content("path=/..., count>=0, status 100..599 and code are expected\n", "text/plain");
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (fault.count == 0)
                m_faults.remove(path);
            else
                m_faults.insert(path, fault);
        }
        res.status = 200;
        res.set_content(QJsonDocument(QJsonObject{{QStringLiteral("armed"), path}}).toJson(QJsonDocument::Compact).toStdString(),
                        "application/json");
    });
}

// Each call uses one count: armed with count=2, the first leaves 1 and the second reaches 0 and
// removes the entry. The reply is filled before that, as erasing invalidates the iterator.
bool OrvDoubleFaults::take(const QString& path, OrvDoubleReply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_faults.find(path);
    if (it == m_faults.end())
        return false;
    reply = OrvDoubleBackend::error(it->status, it->code, it->message);
    if (it->raw)
        reply.body = it->body;
    if (--it->count <= 0)
        m_faults.erase(it);
    return true;
}
