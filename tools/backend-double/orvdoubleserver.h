#pragma once

#include <QRegularExpression>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "orvdoublebackend.h"
#include "orvdoublefaults.h"
#include "orvdoubleoptions.h"
#include "orvdoublesupport.h"
#include "orvdoubleupdateroutes.h"

class OrvDoubleRequestHeaders;

namespace httplib {
class Server;
struct Request;
struct Response;
}

// HTTP face of the double: the REST operations under /v1/, analytics hits at /collect, the linked web pages under /pages/, the test counters at
// /_double/state and the test knobs under /_double/ (support agent, fail_next, confirm). Checks what every client
// request must carry before the back end sees it, and injects the configured faults. Storage
// PUT/GET under /storage/ are served on a listener of their own (its own port), as a storage host
// apart from the back end would be.
class OrvDoubleServer
{
public:
    explicit OrvDoubleServer(const OrvDoubleOptions& options);
    ~OrvDoubleServer();

    // Loads the state and binds both listeners; the chosen ports are known afterwards.
    bool start(QString& error);
    int port() const { return m_port; }
    // Where the storage addresses lead: the double's own host, or the S3 gateway's endpoint.
    const QString& storageUrl() const { return m_storageUrl; }
    // Serves until stop() (from another thread or a signal handler thread), which may come at any
    // time, even before the listeners run.
    void run();
    void stop();

private:
    void handleRest(const httplib::Request& req, httplib::Response& res, const OrvDoubleRequestHeaders& headers,
                    const std::string& body);
    void reject(const httplib::Request& req, httplib::Response& res, int status, const QString& message);
    void send(const httplib::Request& req, httplib::Response& res, const OrvDoubleReply& reply);
    void delay(const std::string& path);
    void installStorage(httplib::Server& srv);

    OrvDoubleOptions m_options;
    OrvDoubleBackend m_backend;
    std::unique_ptr<httplib::Server> m_server;
    std::unique_ptr<httplib::Server> m_storage;
    // Between run() and its listeners; stop() only asks, run() does the stopping.
    std::mutex m_runLock;
    std::condition_variable m_runChanged;
    bool m_stopWanted = false;
    int m_listening = 0;
    QRegularExpression m_slowPath;
    // Set by /_double/release_slow: slowed answers waiting now go out, later ones are not slowed.
    std::mutex m_slowLock;
    std::condition_variable m_slowReleased;
    bool m_slowEnded = false;
    int m_slowedAnswers = 0; // held by --slow-ms before the release
    QRegularExpression m_failDownload;
    OrvDoubleUpdateRoutes m_updateRoutes;
    OrvDoubleSupport m_support;
    OrvDoubleFaults m_faults;
    int m_port = 0;
    int m_storagePort = 0;
    int m_blobFolder = -1; // the storage host's downloads are opened in it
    QString m_storageUrl;
};
