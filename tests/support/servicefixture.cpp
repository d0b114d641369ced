#include "servicefixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include "servicelauncher.h"

namespace {
const int kStartMs = 60000;

void terminate(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kStartMs)) {
        process.kill();
        process.waitForFinished(10000);
    }
}
} // namespace

ServiceFixture::ServiceFixture(const QString& home, const QString& ipcName, const Programs& programs)
    : m_home(home), m_ipcName(ipcName), m_programs(programs)
{
}

ServiceFixture::~ServiceFixture()
{
    stop();
}

bool ServiceFixture::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool ServiceFixture::startDouble(const QString& email, const QString& password)
{
    const QString data = doubleDataDir();
    QDir().mkpath(data);
    m_email = email;
    m_password = password;
    m_double.setProgram(m_programs.backendDouble);
    // A restart keeps the port the service knows.
    QStringList arguments{QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--data-dir"), data,
                          QStringLiteral("--user"), email + QLatin1Char(':') + password};
    m_double.setArguments(arguments + m_doubleArguments);
    m_double.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_double.start();
    if (!m_double.waitForStarted(kStartMs))
        return fail(QStringLiteral("the back-end double did not start"));
    QByteArray out;
    while (!out.contains('\n')) {
        if (!m_double.waitForReadyRead(kStartMs))
            return fail(QStringLiteral("the back-end double did not say where it listens"));
        out += m_double.readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n'));
    m_port = line.mid(line.lastIndexOf(':') + 1).toInt();
    return m_port > 0 || fail(QStringLiteral("the back-end double printed no port: ") + QString::fromUtf8(line));
}

QString ServiceFixture::doubleDataDir() const
{
    return m_doubleDataDir.isEmpty() ? QDir(m_home).filePath(QStringLiteral("double")) : m_doubleDataDir;
}

bool ServiceFixture::startService()
{
    if (!ServiceLauncher::start(m_service, m_programs.service, m_home, m_ipcName, backendUrl()))
        return fail(QStringLiteral("orvservice did not open its socket"));
    return true;
}

bool ServiceFixture::signIn(const QString& email, const QString& password, const QString& deviceName, bool keepToken)
{
    QProcess tool;
    // What the desktop core in this process sees: the token and the device id land in its stores.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORV_IPC_NAME"), m_ipcName);
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(m_programs.signIn,
               keepToken ? QStringList{deviceName} : QStringList{QStringLiteral("--no-token"), deviceName});
    if (!tool.waitForStarted(kStartMs))
        return fail(QStringLiteral("orvdemo-signin did not start"));
    tool.write((email + QLatin1Char('\n') + password + QLatin1Char('\n')).toUtf8());
    tool.closeWriteChannel();
    if (!tool.waitForFinished(3 * kStartMs)) {
        tool.kill();
        tool.waitForFinished(10000);
        return fail(QStringLiteral("orvdemo-signin did not finish"));
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return fail(QStringLiteral("orvdemo-signin failed with status %1").arg(tool.exitCode()));
    return true;
}

bool ServiceFixture::start(const QString& email, const QString& password, const QString& deviceName)
{
    return startDouble(email, password) && startService() && signIn(email, password, deviceName);
}

void ServiceFixture::stopService()
{
    terminate(m_service);
}

void ServiceFixture::stopDouble()
{
    terminate(m_double);
}

bool ServiceFixture::restartDouble()
{
    stopDouble();
    return startDouble(m_email, m_password);
}

void ServiceFixture::stop()
{
    terminate(m_service);
    terminate(m_double);
}

QString ServiceFixture::backendUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

namespace {

// One GET of the double: its HTTP status (-1 without an answer in time) and body.
int getDouble(const QString& url, int waitMs, QByteArray* body)
{
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !done.wait(waitMs)) {
        reply->abort();
        reply->deleteLater();
        return -1;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (body)
        *body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return status;
}

} // namespace

int ServiceFixture::getFromDouble(const QString& pathAndQuery, int waitMs) const
{
    return getDouble(backendUrl() + pathAndQuery, waitMs, nullptr);
}

QJsonObject ServiceFixture::doubleState(int waitMs) const
{
    QByteArray body;
    if (getDouble(backendUrl() + QStringLiteral("/_double/state"), waitMs, &body) != 200)
        return QJsonObject();
    return QJsonDocument::fromJson(body).object();
}

QByteArray ServiceFixture::varyingContent(int size, quint32 seed)
{
    QByteArray data;
    data.reserve(size);
    while (data.size() < size) {
        seed = seed * 1103515245u + 12345u;
        data.append(char(seed >> 24));
    }
    return data;
}
