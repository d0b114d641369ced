/*
 * Signs requests for an S3 endpoint on loopback and sends the double's own. load() has to succeed
 * first, since it fills the address, keys and bucket that the rest signs with. presign() turns a
 * method, object key and query into a full address; send() and read() presign one for themselves,
 * cut it down to its target and pass it to a client made for that one call. The multipart calls
 * build on send(), and tag() picks single values out of XML answers.
 */
#include "orvdoubles3gateway.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace {

constexpr time_t kConnectSec = 10;
// The double's own requests are small or read as they come; a gateway whose store is full
// answers no PUT or POST at all, so none may wait for ever.
constexpr time_t kAnswerSec = 120;

// Gives the raw 32 bytes, not hex, because presign() uses each result as the key of the next step.
// Empty when OpenSSL fails.
QByteArray hmacSha256(const QByteArray& key, const QByteArray& data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), key.size(), reinterpret_cast<const unsigned char*>(data.constData()),
              size_t(data.size()), out, &length))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(out), int(length));
}

QByteArray sha256Hex(const QByteArray& data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), size_t(data.size()), out, &length, EVP_sha256(), nullptr) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex();
}

// A new client for each request, so calls share no connection. The read timeout bounds each wait
// for data, not the whole transfer: a long download may run past it as long as bytes keep coming.
std::unique_ptr<httplib::Client> client(int port)
{
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
    c->set_url_encode(false); // presigned targets are encoded already, and signed as they are
    c->set_keep_alive(false);
    c->set_connection_timeout(kConnectSec, 0);
    c->set_read_timeout(kAnswerSec, 0);
    c->set_write_timeout(kAnswerSec, 0);
    return c;
}

// The request target of a presigned address: path and query.
std::string target(const QString& url)
{
    // The first slash after the scheme's pair starts the path. Scheme, host and port are dropped,
    // as the client already has them.
    const int start = url.indexOf(QLatin1Char('/'), url.indexOf(QLatin1String("//")) + 2);
    return url.mid(start).toStdString();
}

// Length stays -1 without a Content-Length, which keeps "unknown" apart from the 0 of an empty
// object. The ETag loses its quotes so that it can be compared with bare hex.
void take(const httplib::Response& res, OrvDoubleS3Gateway::Answer& answer)
{
    answer.reached = true;
    answer.status = res.status;
    answer.body = QByteArray::fromStdString(res.body);
    answer.etag = QByteArray::fromStdString(res.get_header_value("ETag"));
    answer.etag.replace('"', QByteArray());
    if (res.has_header("Content-Length"))
        answer.length = qint64(std::strtoll(res.get_header_value("Content-Length").c_str(), nullptr, 10));
}

} // namespace

bool OrvDoubleS3Gateway::load(const QString& envFile, QString& error)
{
    QFile file(envFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(envFile);
        return false;
    }
    QMap<QByteArray, QByteArray> values;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        // The first '=' splits the line, so a value may hold more of them: A=b=c gives A the value
        // b=c. A name given twice keeps its last value, and quotes around a value stay part of it.
        const int eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith('#'))
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    for (const char* name : {"S3_ENDPOINT", "S3_ACCESS_KEY", "S3_SECRET_KEY", "S3_BUCKET"}) {
        if (values.value(name).isEmpty()) {
            error = QStringLiteral("%1 has no %2").arg(envFile, QLatin1String(name));
            return false;
        }
    }
    // Loopback only, like the double itself; the Host every request sends is the signed one.
    const QUrl url(QString::fromUtf8(values.value("S3_ENDPOINT")));
    if (url.scheme() != QLatin1String("http") || url.host() != QLatin1String("127.0.0.1") || url.port() <= 0
        || (!url.path().isEmpty() && url.path() != QLatin1String("/"))) {
        error = QStringLiteral("S3_ENDPOINT in %1 must be http://127.0.0.1:PORT").arg(envFile);
        return false;
    }
    // Members are set only after the last check, so a failed load() leaves them as they were.
    m_port = url.port();
    m_hostPort = "127.0.0.1:" + QByteArray::number(m_port);
    m_endpoint = QStringLiteral("http://") + QString::fromLatin1(m_hostPort);
    m_accessKey = values.value("S3_ACCESS_KEY");
    m_secretKey = values.value("S3_SECRET_KEY");
    m_bucket = QString::fromUtf8(values.value("S3_BUCKET"));
    if (!values.value("S3_REGION").isEmpty())
        m_region = values.value("S3_REGION");
    return true;
}

QByteArray OrvDoubleS3Gateway::uriEncode(const QByteArray& text, bool keepSlash)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, or a byte above 0x7F could give a negative index into hexDigits. The bytes C3
        // A9 become %C3%A9, a space %20.
        const uchar u = uchar(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'
            || u == '_' || u == '.' || u == '~';
        if (unreserved || (keepSlash && u == '/')) {
            out += c;
        } else {
            out += '%';
            out += hexDigits[u >> 4];
            out += hexDigits[u & 0xf];
        }
    }
    return out;
}

QByteArray OrvDoubleS3Gateway::canonicalPath(const QString& key) const
{
    // Slashes within the key survive: key "a/b c" in bucket x gives /x/a/b%20c.
    return uriEncode('/' + m_bucket.toUtf8() + '/' + key.toUtf8(), true);
}

QString OrvDoubleS3Gateway::presign(const QByteArray& method, const QString& key, const Query& query, int lifetimeSec,
                                    qint64 signedAgoSec) const
{
    // The address ends lifetimeSec after this shifted time: signed 120 seconds ago for 1 second,
    // it ran out 119 seconds ago.
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(-signedAgoSec);
    const QByteArray amzDate = now.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    // Cut from the same string as X-Amz-Date, so the two cannot name different days around
    // midnight.
    const QByteArray day = amzDate.left(8);
    const QByteArray scope = day + '/' + m_region + "/s3/aws4_request";
    QList<QPair<QByteArray, QByteArray>> params;
    const auto add = [&params](const QByteArray& name, const QByteArray& value) { params.append(qMakePair(name, value)); };
    for (const auto& p : query)
        add(uriEncode(p.first.toUtf8(), false), uriEncode(p.second.toUtf8(), false));
    add("X-Amz-Algorithm", "AWS4-HMAC-SHA256");
    add("X-Amz-Credential", uriEncode(m_accessKey + '/' + scope, false));
    add("X-Amz-Date", amzDate);
    add("X-Amz-Expires", QByteArray::number(lifetimeSec));
    add("X-Amz-SignedHeaders", "host");
    // SigV4 sorts by the encoded bytes. Upper case precedes lower case in ASCII, so the X-Amz-
    // names come before partNumber and uploadId. The gateway rebuilds this order to check the
    // signature; another one would not match.
    std::sort(params.begin(), params.end());
    QByteArray canonicalQuery;
    for (const auto& p : qAsConst(params)) {
        if (!canonicalQuery.isEmpty())
            canonicalQuery += '&';
        // The '=' is written even for an empty value, as the canonical form demands:
        // createUpload()'s query becomes "uploads=".
        canonicalQuery += p.first + '=' + p.second;
    }
    const QByteArray path = canonicalPath(key);
    // The empty line closes the header block, before the list of signed header names. The layout
    // is fixed to the byte: any difference gives another hash, and the request is refused.
    const QByteArray request = method + '\n' + path + '\n' + canonicalQuery + "\nhost:" + m_hostPort + "\n\nhost\nUNSIGNED-PAYLOAD";
    const QByteArray toSign = "AWS4-HMAC-SHA256\n" + amzDate + '\n' + scope + '\n' + sha256Hex(request);
    // The signing key is a chain of HMACs, each keyed by the one before: secret, day, region,
    // service, closing word. The order and values must agree with scope.
    QByteArray signingKey = hmacSha256("AWS4" + m_secretKey, day);
    for (const QByteArray& step : {m_region, QByteArray("s3"), QByteArray("aws4_request")})
        signingKey = hmacSha256(signingKey, step);
    const QByteArray signature = hmacSha256(signingKey, toSign).toHex();
    return m_endpoint + QString::fromLatin1(path + '?' + canonicalQuery + "&X-Amz-Signature=" + signature);
}

OrvDoubleS3Gateway::Answer OrvDoubleS3Gateway::send(const QByteArray& method, const QString& key, const Query& query,
                                                    const QByteArray& body, const char* contentType) const
{
    httplib::Request req;
    req.method = method.toStdString();
    req.path = target(presign(method, key, query, OWN_REQUEST_LIFETIME_SEC));
    req.headers.emplace("Host", m_hostPort.toStdString());
    req.body = body.toStdString(); // the library adds its length, 0 for an empty POST or PUT
    if (contentType)
        req.headers.emplace("Content-Type", contentType);
    Answer answer;
    // Without an HTTP answer the default comes back, reached false and status 0, so a caller can
    // tell a silent gateway from a refusal.
    if (const auto result = client(m_port)->send(req))
        take(*result, answer);
    return answer;
}

OrvDoubleS3Gateway::Answer OrvDoubleS3Gateway::read(const QString& key, const std::function<bool(const Answer&)>& head,
                                                    const std::function<bool(const char*, size_t)>& sink) const
{
    Answer answer;
    QByteArray errorBody;
    auto c = client(m_port);
    const auto result = c->Get(
        target(presign("GET", key, {}, OWN_REQUEST_LIFETIME_SEC)).c_str(), {{"Host", m_hostPort.toStdString()}},
        [&](const httplib::Response& res) {
            // Runs once the headers are in, before any of the body. An error answer does not go to
            // head, so its body is still read and kept.
            take(res, answer);
            return answer.status != 200 || head(answer);
        },
        [&](const char* data, size_t length) {
            // Only a 200's bytes are the object's.
            if (answer.status != 200) {
                // Reaching 64 KiB ends the read, which bounds the memory an error body can take.
                errorBody.append(data, int(length));
                return errorBody.size() < 64 * 1024;
            }
            return sink(data, length);
        });
    // A read stopped by head or sink yields no result; the answer then keeps what the header
    // callback noted. The body is set after this because take() overwrites it.
    if (result)
        take(*result, answer);
    answer.body = errorBody;
    return answer;
}

QString OrvDoubleS3Gateway::createUpload(const QString& key, Answer& answer) const
{
    answer = send("POST", key, {{QStringLiteral("uploads"), QString()}});
    return answer.status == 200 ? tag(answer.body, "UploadId") : QString();
}

OrvDoubleS3Gateway::Answer OrvDoubleS3Gateway::completeUpload(const QString& key, const QString& uploadId,
                                                              const QMap<quint32, QByteArray>& etags) const
{
    QByteArray xml = "<CompleteMultipartUpload>";
    // QMap walks its keys upwards, and S3 demands ascending part numbers. The tags are escaped, so
    // a '<' or '&' in one cannot break the XML.
    for (auto it = etags.constBegin(); it != etags.constEnd(); ++it)
        xml += "<Part><PartNumber>" + QByteArray::number(it.key()) + "</PartNumber><ETag>\""
            + QString::fromUtf8(it.value()).toHtmlEscaped().toUtf8() + "\"</ETag></Part>";
    xml += "</CompleteMultipartUpload>";
    return send("POST", key, {{QStringLiteral("uploadId"), uploadId}}, xml, "application/xml");
}

OrvDoubleS3Gateway::Answer OrvDoubleS3Gateway::abortUpload(const QString& key, const QString& uploadId) const
{
    return send("DELETE", key, {{QStringLiteral("uploadId"), uploadId}});
}

// Plain text search, not a parser: a tag with attributes is not found and entities are not
// decoded. In "<Code>NoSuchUpload</Code>" the opening tag takes 6 characters and the closing one
// starts at 18, which leaves 12 for the text.
QString OrvDoubleS3Gateway::tag(const QByteArray& xml, const char* name)
{
    const QByteArray open = QByteArray("<") + name + '>';
    const QByteArray close = QByteArray("</") + name + '>';
    const int start = xml.indexOf(open);
    if (start < 0)
        return QString();
    const int end = xml.indexOf(close, start + open.size());
    return end < 0 ? QString() : QString::fromUtf8(xml.mid(start + open.size(), end - start - open.size()));
}
