/*
 * Builds one pseudo-random package in memory, signs it with a fresh Ed25519 key, and answers an
 * updater's requests from the resulting byte arrays. The constructor fills these arrays and no
 * handler changes them, so they are read without a lock; the mutex guards just the last hit's
 * query, and the hit count is atomic. A client starts at the check route, whose JSON names the
 * package URL that the other routes serve. The remaining handlers record page hits and stream a
 * file of fixed size.
 */
#include "orvdoubleupdateroutes.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>
#include <openssl/evp.h>

namespace {
// The fixed seed gives the same 262144 bytes at every start, whereas the key and signature are new
// each time.
QByteArray makePackage()
{
    // These eight bytes are the magic of an ar archive, the container of a .deb, and count towards
    // the size.
    QByteArray package("!<arch>\n");
    package.reserve(256 * 1024);
    // An xorshift state of zero would stay zero for good, so the seed must be nonzero.
    quint32 x = 2463534242u;
    while (package.size() < 256 * 1024) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        package.append(char(x & 0xff));
    }
    return package;
}

void sendJson(httplib::Response& res, int status, const QJsonObject& object)
{
    res.status = status;
    res.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

void sendBytes(httplib::Response& res, const QByteArray& bytes, const char* type)
{
    res.status = 200;
    res.set_content(bytes.constData(), size_t(bytes.size()), type);
}
}

OrvDoubleUpdateRoutes::OrvDoubleUpdateRoutes() : m_package(makePackage())
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t keySize = 32, sigSize = 64;
    m_publicKey.resize(32);
    m_signature.resize(64);
    // Ed25519 hashes the message itself, so no digest is named and the whole package is signed in
    // one call.
    if (!key || !ctx
        || EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(m_publicKey.data()), &keySize) != 1
        || EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) != 1
        || EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(m_signature.data()), &sigSize,
                          reinterpret_cast<const unsigned char*>(m_package.constData()), size_t(m_package.size()))
               != 1) {
        // Without a key nothing verifies, which the client treats as a bad package.
        m_publicKey.clear();
        m_signature.clear();
    }
    // Both calls accept null, so the failure path needs no branch here.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
}

OrvDoubleUpdateRoutes::~OrvDoubleUpdateRoutes() = default;

// Handlers keep this, so the object must outlive their use by the server. They call baseUrl anew
// for each check, so installing comes before the address is known.
void OrvDoubleUpdateRoutes::install(httplib::Server& srv, std::function<QString()> baseUrl)
{
    // Under "/tampered" the same offer points at the altered package.
    srv.Get(R"((/tampered)?/v1/update/check)", [baseUrl](const httplib::Request& req, httplib::Response& res) {
        const std::string os = req.get_param_value("os");
        if (req.get_param_value("app") != "orvane-backup" || (os != "linux" && os != "mac"))
            return sendJson(res, 400, {{QStringLiteral("error"), QStringLiteral("unknown app or os")}});
        // The optional group has length zero when the prefix is absent. For os=linux the URL path
        // is /update/tampered/OrvUpdater.deb with the prefix and /update/9.9.9/OrvUpdater.deb
        // without it.
        const bool tampered = req.matches[1].length() > 0;
        const QString base = baseUrl() + QStringLiteral("/update/")
                             + (tampered ? QStringLiteral("tampered") : QString::fromLatin1(OFFERED_VERSION));
        const QString package = os == "mac" ? QStringLiteral("/OrvUpdater.pkg") : QStringLiteral("/OrvUpdater.deb");
        sendJson(res, 200,
                 {{QStringLiteral("app-version"), QLatin1String(OFFERED_VERSION)},
                  {QStringLiteral("url"), base + package},
                  {QStringLiteral("changelog"),
                   baseUrl() + QStringLiteral("/update/") + QLatin1String(OFFERED_VERSION) + QStringLiteral("/changelog.html")},
                  {QStringLiteral("eula-version"), QStringLiteral("1.0")}});
    });
    srv.Get("/update/9.9.9/changelog.html", [](const httplib::Request&, httplib::Response& res) {
        sendBytes(res, "<h3>Orvane Backup 9.9.9</h3><ul><li>Faster restores</li><li>Fixes</li></ul>", "text/html");
    });
    srv.Get(R"(/update/9\.9\.9/OrvUpdater\.(deb|pkg))", [this](const httplib::Request&, httplib::Response& res) {
        sendBytes(res, m_package, "application/octet-stream");
    });
    srv.Get(R"(/update/(9\.9\.9|tampered)/OrvUpdater\.(deb|pkg)\.sig)",
            [this](const httplib::Request&, httplib::Response& res) {
                sendBytes(res, m_signature, "application/octet-stream");
            });
    srv.Get("/update/tampered/OrvUpdater.deb", [this](const httplib::Request&, httplib::Response& res) {
        // Writing through [] detaches this copy from the shared data, so m_package keeps its
        // bytes. One bit of byte 131072 flips: the length stays the same and the signature no
        // longer matches.
        QByteArray altered = m_package;
        altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 0x01);
        sendBytes(res, altered, "application/octet-stream");
    });
    // A 32-byte key gives 44 characters; the body is empty if signing failed in the constructor.
    srv.Get("/_double/update_key", [this](const httplib::Request&, httplib::Response& res) {
        sendBytes(res, m_publicKey.toBase64(), "text/plain");
    });
    srv.Get("/analytics_all/callback_functions/tt_callback.php",
            [this](const httplib::Request& req, httplib::Response& res) {
                // The raw target keeps the query as sent, escapes included: "/p?x=%20" stores
                // "x=%20". A hit without '?' clears the query stored before.
                const std::string target = req.target;
                const size_t mark = target.find('?');
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_lastHitQuery = mark == std::string::npos ? QByteArray()
                                                               : QByteArray::fromStdString(target.substr(mark + 1));
                }
                ++m_pageHits;
                sendBytes(res, "", "text/plain");
            });
    srv.Get("/_double/page_hits", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(m_mutex);
        sendJson(res, 200,
                 {{QStringLiteral("count"), m_pageHits.load()},
                  {QStringLiteral("last_query"), QString::fromLatin1(m_lastHitQuery)}});
    });
    srv.Get("/speedtest/5MB.bin", [](const httplib::Request&, httplib::Response& res) {
        res.status = 200;
        // The provider is called again from the advanced offset until the whole length is written,
        // so one call may send just a part: 80 blocks of 65536 bytes make the full file.
        res.set_content_provider(size_t(TEST_FILE_SIZE), "application/octet-stream",
                                 [](size_t offset, size_t length, httplib::DataSink& sink) {
                                     static const std::string block(64 * 1024, 's');
                                     const size_t n = std::min({length, block.size(), size_t(TEST_FILE_SIZE) - offset});
                                     return sink.write(block.data(), n);
                                 });
    });
}
