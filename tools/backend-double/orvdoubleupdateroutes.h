#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

namespace httplib {
class Server;
}

// Update service, page-hit tracker and speed-test host of the double:
//   GET /v1/update/check?app=orvane-backup&os=linux|mac   offers version 9.9.9
//   GET /update/9.9.9/changelog.html, /update/9.9.9/OrvUpdater.(deb|pkg)[.sig]
//   GET /tampered/v1/update/check                          the same offer of an altered package
//       (/update/tampered/OrvUpdater.deb) that keeps the original signature
//   GET /_double/update_key                                base64 of the raw Ed25519 public key
//   GET /analytics_all/callback_functions/tt_callback.php  page hits, seen at /_double/page_hits
//   GET /speedtest/5MB.bin                                 5 242 880 bytes
// Packages are signed with a key made at start-up.
class OrvDoubleUpdateRoutes
{
public:
    static constexpr const char* OFFERED_VERSION = "9.9.9";
    static constexpr int TEST_FILE_SIZE = 5242880;

    OrvDoubleUpdateRoutes();
    ~OrvDoubleUpdateRoutes();
    OrvDoubleUpdateRoutes(const OrvDoubleUpdateRoutes&) = delete;
    OrvDoubleUpdateRoutes& operator=(const OrvDoubleUpdateRoutes&) = delete;

    // baseUrl gives the double's own address once it listens.
    void install(httplib::Server& server, std::function<QString()> baseUrl);

private:
    QByteArray m_package;
    QByteArray m_signature;
    QByteArray m_publicKey; // raw 32 bytes
    std::atomic<int> m_pageHits{0};
    std::mutex m_mutex;
    QByteArray m_lastHitQuery;
};
