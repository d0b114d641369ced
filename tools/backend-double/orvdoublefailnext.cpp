/*
 * Keeps one ready-made error reply per path: the HTTP handler checks the query and stores the
 * reply, and take() hands it out once. Both may run on different threads, so m_mutex guards the
 * map.
 */
#include "orvdoublefailnext.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

// Finding and removing happen under one lock, so two simultaneous calls of a path cannot both get
// the same envelope. When nothing is armed, out is left untouched.
bool OrvDoubleFailNext::take(const QString& path, OrvDoubleReply& out)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_armed.find(path);
    if (it == m_armed.end())
        return false;
    out = it.value();
    m_armed.erase(it);
    return true;
}

void OrvDoubleFailNext::install(httplib::Server& server)
{
    server.Get("/_double/fail_next", [this](const httplib::Request& req, httplib::Response& res) {
        const QString path = QString::fromStdString(req.get_param_value("path"));
        bool codeOk = false;
        const int code = QString::fromStdString(req.get_param_value("code")).toInt(&codeOk);
        bool statusOk = true;
        const int status = req.has_param("status") ? QString::fromStdString(req.get_param_value("status")).toInt(&statusOk) : 400;
        // A missing code is refused, because an empty string does not parse as a number; a missing
        // status falls back to 400.
        if (!path.startsWith(QLatin1String("/v1/")) || !codeOk || !statusOk || status < 200 || status > 599) {
            res.status = 400;
            res.set_content(R"({"error":"fail_next needs path=/v1/..., a numeric code and a status in 200..599"})",
                            "application/json");
            return;
        }
        const QString message = req.has_param("message") ? QString::fromStdString(req.get_param_value("message"))
                                                         : QStringLiteral("failure injected for a test");
        std::lock_guard<std::mutex> guard(m_mutex);
        // The reply is built while arming, so take() only has to copy it.
        m_armed.insert(path, OrvDoubleBackend::error(status, code, message));
        res.status = 200;
        res.set_content(QJsonDocument(QJsonObject{{QStringLiteral("armed"), path}}).toJson(QJsonDocument::Compact).toStdString(),
                        "application/json");
    });
}
