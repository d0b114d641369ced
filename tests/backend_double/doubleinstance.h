/*
 * Launches the double as a child process, learns its two ports from its standard output and keeps
 * one HTTP client for each. A test calls start(), then usually login(), whose session token call()
 * adds to later REST requests. get() and put() take full addresses or bare paths and pick the
 * client by port, so an address taken from a REST reply with address() can be used as it stands.
 * The free functions build form bodies, hashes, repeatable test data and librsync signatures,
 * deltas and patches to compare with what the double stores or returns.
 */
#pragma once

// Test side of orvbackend-double: starts one on loopback with a data folder of its own and talks
// to it with a plain HTTP client.

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <httplib.h>
#include <librsync.h>

#include <cstdio>

#include <memory>

#include "orvconstants.h"
#include "orvhttpconstants.h"

namespace double_test {

inline const QString kEmail = QStringLiteral("demo@orvane.test");
// The space, '&' and '=' would split or alter a form body if sent raw; form() turns this into
// pa%20ss%26word%3D1.
inline const QString kPassword = QStringLiteral("pa ss&word=1");
inline const QString kDevice = QStringLiteral("device-0001");

using Pairs = QList<QPair<QString, QString>>;

inline QByteArray form(const Pairs& pairs)
{
    QByteArray body;
    for (const auto& p : pairs) {
        if (!body.isEmpty())
            body += '&';
        // Name and value are escaped separately, so the '&' and '=' added here are the only bare
        // ones in the body.
        body += QUrl::toPercentEncoding(p.first) + '=' + QUrl::toPercentEncoding(p.second);
    }
    return body;
}

inline QByteArray hex(const QByteArray& data, QCryptographicHash::Algorithm algorithm)
{
    return QCryptographicHash::hash(data, algorithm).toHex();
}

struct Reply
{
    int status = -1; // -1: no HTTP reply (connection dropped)
    QByteArray body;
    httplib::Headers headers;

    // A body that is not a JSON object, or no reply at all, gives an empty object rather than an
    // error.
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
    // 0 also stands for a missing error object or an unreadable body, so check status as well
    // before taking it as success.
    int errorCode() const { return object().value(PARAM_ERROR).toObject().value(PARAM_CODE).toInt(); }
    QString header(const QString& name) const
    {
        // httplib compares header names without regard to case; an absent header gives a null
        // string.
        const auto it = headers.find(name.toStdString());
        return it == headers.end() ? QString() : QString::fromStdString(it->second);
    }
};

// One running orvbackend-double on loopback with a data folder of its own.
class DoubleInstance
{
public:
    // Runs before the members are destroyed, so the process has been ended by the time m_tmp
    // removes its folder.
    ~DoubleInstance() { stop(); }

    // Passing dataDir runs the double on an existing folder, for example that of an earlier
    // instance; otherwise the temporary one is used. After false the process may still be running,
    // until stop() or the destructor ends it.
    bool start(const QStringList& extra = {}, const QString& dataDir = QString())
    {
        m_dataDir = dataDir.isEmpty() ? m_tmp.path() : dataDir;
        QStringList args = {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"), m_dataDir,
                            QStringLiteral("--user"), kEmail + QLatin1Char(':') + kPassword};
        args += extra;
        // Keeps error output out of the lines parsed below; stderrText() collects it instead.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        // The path of the executable comes from the environment; when the variable is unset the
        // program is empty and start() returns false.
        m_process.setProgram(qEnvironmentVariable("ORV_BACKEND_DOUBLE"));
        m_process.setArguments(args);
        m_process.start();
        if (!m_process.waitForStarted(30000))
            return false;
        // Two lines: the REST address, then the storage host's.
        QByteArray out;
        // Output may arrive in pieces, so reading goes on until both line ends are in. The
        // minute's limit applies to each wait, not to the whole loop.
        while (out.count('\n') < 2) {
            if (!m_process.waitForReadyRead(60000))
                return false;
            out += m_process.readAllStandardOutput();
        }
        const QList<QByteArray> lines = out.split('\n');
        // Two line ends give at least three elements, so at(0) and at(1) exist.
        if (!lines.at(0).startsWith("listening on http://127.0.0.1:") || !lines.at(1).startsWith("storage on http://127.0.0.1:"))
            return false;
        m_port = lines.at(0).mid(lines.at(0).lastIndexOf(':') + 1).toInt();
        m_storagePort = lines.at(1).mid(lines.at(1).lastIndexOf(':') + 1).toInt();
        m_client = makeClient(m_port);
        m_storageClient = makeClient(m_storagePort);
        // The ports must differ because clientFor() tells the two hosts apart by port alone.
        return m_port > 0 && m_storagePort > 0 && m_port != m_storagePort;
    }

    // Stops with SIGTERM; returns the exit code (sanitizer reports make it non-zero).
    int stop()
    {
        // Reached on a repeated call, such as the destructor's after a test's own stop(); the exit
        // code is still held by m_process.
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitCode();
        // The clients go before the process does. No request may be made after this until start()
        // has succeeded again.
        m_client.reset();
        m_storageClient.reset();
        m_process.terminate();
        if (!m_process.waitForFinished(60000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
            return -1;
        }
        // A crash has no meaningful exit code and is reported as -1, like a forced kill.
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QString dataDir() const { return m_dataDir; }
    QString token() const { return m_token; }
    qint64 pid() const { return m_process.processId(); }
    int port() const { return m_port; }
    int storagePort() const { return m_storagePort; }
    QString storageUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_storagePort); }
    QByteArray stderrText()
    {
        // Reading drains the channel, so the text is gathered in m_stderr and each call returns
        // everything written so far.
        m_stderr += m_process.readAllStandardError();
        return m_stderr;
    }

    Reply post(const QString& path, const QByteArray& body, httplib::Headers headers, const char* contentType)
    {
        Reply r;
        auto res = m_client->Post(path.toStdString().c_str(), headers, body.toStdString(), contentType);
        // The result is false when no response came, which leaves status at -1.
        if (res) {
            r.status = res->status;
            r.body = QByteArray::fromStdString(res->body);
            r.headers = res->headers;
        }
        return r;
    }

    // A REST call as the service makes it.
    Reply call(const QString& path, const QByteArray& body = QByteArray(), const QString& token = QString())
    {
        httplib::Headers h = {{"Accessid", kDevice.toStdString()}, {"User-Agent", "Orvane Backup App 1.0.1.31 mac"}};
        // An empty argument means the login's token, so a request without any token needs m_token
        // to be empty.
        const QString t = token.isEmpty() ? m_token : token;
        if (!t.isEmpty())
            h.emplace("Accesstoken", t.toStdString());
        return post(path, body, h, body.isEmpty() ? "" : orv_http::POST_MEDIA_TYPE.constData());
    }

    bool login()
    {
        const Reply r = call(orv_http::API_USER_LOGIN_URL, form({{orv_http::POST_EMAIL, kEmail}, {orv_http::POST_PASSWORD, kPassword}}));
        // Overwritten whatever the outcome: a refused login whose reply lacks the header leaves
        // later calls without a token.
        m_token = r.header(orv_http::HEAD_SESSION_ID);
        m_jwt = r.object().value(login::VALUE_JWT_TOKEN).toString();
        return r.status == 200 && !m_token.isEmpty();
    }

    Reply get(const QString& url, const httplib::Headers& headers = {})
    {
        Reply r;
        const QUrl u(url);
        // Fully encoded, so the escapes in path and query reach the server as they were given and
        // are not decoded on the way.
        QString target = u.path(QUrl::FullyEncoded);
        if (u.hasQuery())
            target += QLatin1Char('?') + u.query(QUrl::FullyEncoded);
        auto res = clientFor(u).Get(target.toStdString().c_str(), headers);
        if (res) {
            r.status = res->status;
            r.body = QByteArray::fromStdString(res->body);
            r.headers = res->headers;
        }
        return r;
    }

    Reply put(const QString& url, const QByteArray& data, httplib::Headers headers, const char* type = "binary/octet-stream")
    {
        Reply r;
        // With its query: a presigned address carries its signature there.
        const QUrl u(url);
        QString target = u.path(QUrl::FullyEncoded);
        if (u.hasQuery())
            target += QLatin1Char('?') + u.query(QUrl::FullyEncoded);
        auto res = clientFor(u).Put(target.toStdString().c_str(), headers, data.toStdString(), type);
        if (res) {
            r.status = res->status;
            r.body = QByteArray::fromStdString(res->body);
            r.headers = res->headers;
        }
        return r;
    }

    QJsonObject state() { return QJsonDocument::fromJson(get(QStringLiteral("/_double/state")).body).object(); }

    QString m_token;
    QString m_jwt;

private:
    static std::unique_ptr<httplib::Client> makeClient(int port)
    {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
        // Seconds and microseconds: a reply may take up to two minutes.
        client->set_read_timeout(120, 0);
        return client;
    }

    // A full address goes to the port it names; a bare path to the REST port.
    httplib::Client& clientFor(const QUrl& url)
    {
        // A bare path has port -1 and so goes to the REST client. The host name is not looked at.
        return url.port() == m_storagePort ? *m_storageClient : *m_client;
    }

    QTemporaryDir m_tmp;
    QString m_dataDir;
    QProcess m_process;
    QByteArray m_stderr;
    int m_port = 0;
    int m_storagePort = 0;
    std::unique_ptr<httplib::Client> m_client;
    std::unique_ptr<httplib::Client> m_storageClient;
};

// A storage address in either form: text, or {"uri"|"url", "headers": {name: [values]}}.
inline QString address(const QJsonValue& value, httplib::Headers& headers)
{
    if (value.isString())
        return value.toString();
    const QJsonObject o = value.toObject();
    const QJsonObject h = o.value(orv_http::POST_JOB_HEADERS).toObject();
    for (auto it = h.constBegin(); it != h.constEnd(); ++it) {
        QStringList values;
        for (const QJsonValue& v : it.value().toArray())
            values.append(v.toString());
        // Several values become one header, ["a","b"] giving "a,b". It is added to what the
        // caller's headers already hold.
        headers.emplace(it.key().toStdString(), values.join(QLatin1Char(',')).toStdString());
    }
    // "uri" wins when both keys are present; with neither, the result is a null string.
    return o.contains(orv_http::POST_JOB_URI) ? o.value(orv_http::POST_JOB_URI).toString() : o.value(orv_http::POST_JOB_URL).toString();
}

// Repeatable xorshift bytes: the same salt gives the same sequence, so a shorter result is a
// prefix of a longer one. The start value must not be zero, since every byte would then be zero.
inline QByteArray patternBytes(int size, int salt)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 2463534242u + quint32(salt);
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = char(x & 0xff);
    }
    return data;
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that cannot be opened gives the same empty result as an empty file.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// librsync, as the service uses it: BLAKE2 signatures with 2048-byte blocks.
inline QByteArray rsSignature(const QString& dir, const QByteArray& content)
{
    // Fixed names, overwritten by each call: calls running at the same time need different
    // folders.
    const QString in = dir + QStringLiteral("/sig-in"), out = dir + QStringLiteral("/sig-out");
    writeFile(in, content);
    FILE* a = std::fopen(QFile::encodeName(in).constData(), "rb");
    FILE* b = std::fopen(QFile::encodeName(out).constData(), "wb");
    rs_stats_t stats;
    // Content of 5000 bytes gives three block sums, for 2048, 2048 and 904 bytes. The 0 leaves the
    // strong sum's length to librsync.
    const rs_result r = rs_sig_file(a, b, 2048, 0, RS_BLAKE2_SIG_MAGIC, &stats);
    std::fclose(a);
    // Closing flushes the buffered output, so it must come before readFile().
    std::fclose(b);
    return r == RS_DONE ? readFile(out) : QByteArray();
}

// Takes the signature of the old content and the new content itself. A valid delta has at least
// its header, so an empty result means failure.
inline QByteArray rsDelta(const QString& dir, const QByteArray& signature, const QByteArray& content)
{
    const QString sig = dir + QStringLiteral("/d-sig"), in = dir + QStringLiteral("/d-in"), out = dir + QStringLiteral("/d-out");
    writeFile(sig, signature);
    writeFile(in, content);
    FILE* s = std::fopen(QFile::encodeName(sig).constData(), "rb");
    FILE* n = std::fopen(QFile::encodeName(in).constData(), "rb");
    FILE* d = std::fopen(QFile::encodeName(out).constData(), "wb");
    rs_signature_t* sumset = nullptr;
    rs_result r = rs_loadsig_file(s, &sumset, nullptr);
    // The delta search looks blocks up in this table, so it is built after loading and before
    // rs_delta_file(). Each step runs only if the one before succeeded, and r keeps the first
    // error.
    if (r == RS_DONE)
        r = rs_build_hash_table(sumset);
    if (r == RS_DONE)
        r = rs_delta_file(sumset, n, d, nullptr);
    // Freed on failure too, as loading may have allocated it before a later step failed.
    if (sumset)
        rs_free_sumset(sumset);
    std::fclose(s);
    std::fclose(n);
    std::fclose(d);
    return r == RS_DONE ? readFile(out) : QByteArray();
}

// Undoes rsDelta(): the old content plus the delta gives the new content. Here an empty result may
// also be a correct one, when the new content is itself empty.
inline QByteArray rsPatch(const QString& dir, const QByteArray& base, const QByteArray& delta)
{
    const QString b = dir + QStringLiteral("/p-base"), d = dir + QStringLiteral("/p-delta"), o = dir + QStringLiteral("/p-out");
    writeFile(b, base);
    writeFile(d, delta);
    FILE* fb = std::fopen(QFile::encodeName(b).constData(), "rb");
    FILE* fd = std::fopen(QFile::encodeName(d).constData(), "rb");
    FILE* fo = std::fopen(QFile::encodeName(o).constData(), "wb");
    const rs_result r = rs_patch_file(fb, fd, fo, nullptr);
    std::fclose(fb);
    std::fclose(fd);
    std::fclose(fo);
    return r == RS_DONE ? readFile(o) : QByteArray();
}

} // namespace double_test
