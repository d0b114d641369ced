#pragma once

#include <QRegularExpression>
#include <QString>

#include <memory>
#include <string>

#include "orvdoublebackend.h"
#include "orvdoublefaults.h"
#include "orvdoubleoptions.h"
#include "orvdoublesupport.h"
#include "orvdoubleupdateroutes.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}

// HTTP face of the double: the REST operations under /v1/, storage PUT/GET under /storage/,
// analytics hits at /collect, the linked web pages under /pages/, the test counters at
// /_double/state and the test knobs under /_double/ (support agent, fail_next, confirm). Checks what every client
// request must carry before the back end sees it, and injects the configured faults.
class OrvDoubleServer
{
public:
    explicit OrvDoubleServer(const OrvDoubleOptions& options);
    ~OrvDoubleServer();

    // Loads the state and binds; the chosen port is known afterwards.
    bool start(QString& error);
    int port() const { return m_port; }
    // Serves until stop() (from another thread or a signal handler thread).
    void run();
    void stop();

private:
    void handleRest(const httplib::Request& req, httplib::Response& res, const std::string& body);
    void reject(const httplib::Request& req, httplib::Response& res, int status, const QString& message);
    void send(const httplib::Request& req, httplib::Response& res, const OrvDoubleReply& reply);
    void delay(const std::string& path);

    OrvDoubleOptions m_options;
    OrvDoubleBackend m_backend;
    std::unique_ptr<httplib::Server> m_server;
    QRegularExpression m_slowPath;
    QRegularExpression m_failDownload;
    OrvDoubleUpdateRoutes m_updateRoutes;
    OrvDoubleSupport m_support;
    OrvDoubleFaults m_faults;
    int m_port = 0;
};
