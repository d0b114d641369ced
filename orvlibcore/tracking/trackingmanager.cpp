/*
 * Moves usage hits from the log calls to the drivers, and the drivers' requests to the network.
 * Each log call emits a queued signal, whose slot runs later in the manager's event loop and
 * offers the hit to the drivers whose level admits it. A driver answers with getUrl or postUrl;
 * sendRequest() ties the driver's pointer to the request, and onFinished() uses it to return the
 * reply. finalize() starts the closing phase, which ends with readyToClose once no driver waits
 * for replies or the exit timer runs out.
 */
#include "tracking/trackingmanager.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QUrl>

#include "device/deviceinfo.h"
#include "tracking/trackingdriver.h"
#include "trackingdrivers/googleanalytdriver.h"

namespace {
const QNetworkRequest::Attribute REQ_ID_ATTRIBUTE = static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 1);
const QNetworkRequest::Attribute URL_ATTRIBUTE = static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 2);
const QNetworkRequest::Attribute LISTENER_ATTRIBUTE = static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 3);
}

TrackingManager::TrackingManager(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<TrackingDriver*>("TrackingDriver*");
    m_userAgent = DeviceInfo::getUserAgent().toLocal8Bit();
    // Ends in an underscore because logError() puts the action straight after it.
    m_osText = QStringLiteral("%1_%2_%3_").arg(QSysInfo::productType(), QSysInfo::productVersion(),
                                                QSysInfo::kernelVersion());

    connect(&m_networkManager, &QNetworkAccessManager::finished, this, &TrackingManager::onFinished);
    // Queued even when the caller is on the manager's own thread: the log call returns before any
    // driver runs, and hits reach the drivers on this thread only.
    connect(this, &TrackingManager::logScreenQueued, this, &TrackingManager::onLogScreenQueued, Qt::QueuedConnection);
    connect(this, &TrackingManager::logEventQueued, this, &TrackingManager::onLogEventQueued, Qt::QueuedConnection);
    connect(this, &TrackingManager::logTimeQueued, this, &TrackingManager::onLogTimeQueued, Qt::QueuedConnection);
    connect(this, &TrackingManager::logErrorQueued, this, &TrackingManager::onLogErrorQueued, Qt::QueuedConnection);

    m_exitTimer.setSingleShot(true);
    connect(&m_exitTimer, &QTimer::timeout, this, &TrackingManager::readyToClose);
}

TrackingManager::~TrackingManager()
{
    // Replies still in flight are abandoned; they must not reach deleted drivers.
    disconnect(&m_networkManager, nullptr, this, nullptr);
    qDeleteAll(m_drivers);
    m_drivers.clear();
}

void TrackingManager::appendDriver(TrackingDriver* driver)
{
    // The list owns its drivers, as the destructor deletes them; a pointer held twice would be
    // deleted twice.
    if (driver && !m_drivers.contains(driver))
        m_drivers.append(driver);
}

void TrackingManager::initialize(const QString& appVersion, const QString& clientId)
{
    m_clientId = clientId;
    appendDriver(new GoogleAnalytDriver(nullptr));
    for (TrackingDriver* driver : qAsConst(m_drivers)) {
        // Connected before the driver's initialize() runs, so a request emitted from there is not
        // lost.
        connect(driver, &TrackingDriver::getUrl, this, &TrackingManager::onGetUrl, Qt::UniqueConnection);
        connect(driver, &TrackingDriver::postUrl, this, &TrackingManager::onPostUrl, Qt::UniqueConnection);
        driver->initialize(appVersion, clientId);
    }
}

void TrackingManager::setClientId(const QString& clientId)
{
    if (clientId == m_clientId)
        return;
    m_clientId = clientId;
    for (TrackingDriver* driver : qAsConst(m_drivers))
        driver->setClientId(clientId);
}

void TrackingManager::logScreen(const QString& scrName)
{
    emit logScreenQueued(scrName);
}

void TrackingManager::logEvent(int logLevel, const QString& category, const QString& action, const QString& label)
{
    emit logEventQueued(logLevel, category, action, label);
}

void TrackingManager::logTime(const QString& tCategory, const QString& tVarName, int tTime, const QString& tLabel)
{
    emit logTimeQueued(tCategory, tVarName, tTime, tLabel);
}

void TrackingManager::logError(const QString& category, const QString& action, const QString& label)
{
    emit logErrorQueued(category, m_osText + action, label);
}

// prepareExit() comes first, so that a hit it emits is already pending when checkShouldWait()
// asks. With nothing pending, readyToClose is emitted before this call returns, so connect to it
// beforehand.
void TrackingManager::finalize()
{
    for (TrackingDriver* driver : qAsConst(m_drivers)) {
        if (driver->m_logLevel != 0)
            driver->prepareExit();
    }
    // Must be set before the check below, which answers true while this is false; an exit with
    // nothing pending would then sit out the whole timer.
    m_closing = true;
    if (checkShouldWait())
        m_exitTimer.start(EXIT_WAIT_MS);
    else
        emit readyToClose();
}

bool TrackingManager::checkShouldWait() const
{
    if (!m_closing)
        return true;
    for (const TrackingDriver* driver : m_drivers) {
        if (driver->shouldWait())
            return true;
    }
    return false;
}

void TrackingManager::onLogScreenQueued(QString scrName)
{
    for (TrackingDriver* driver : qAsConst(m_drivers)) {
        if (driver->m_logLevel > 0)
            driver->logScreen(scrName);
    }
}

void TrackingManager::onLogEventQueued(int level, QString category, QString action, QString label)
{
    for (TrackingDriver* driver : qAsConst(m_drivers)) {
        // An event passes at the driver's level or below: a driver at 3 takes an event of level 3
        // and drops one of level 4.
        if (driver->m_logLevel >= level)
            driver->logEvent(category, action, label);
    }
}

void TrackingManager::onLogTimeQueued(QString tCategory, QString tVarName, int tTime, QString tLabel)
{
    for (TrackingDriver* driver : qAsConst(m_drivers)) {
        // Timings need 4 while errors pass from 3, so a driver at level 3 still gets errors but no
        // timings.
        if (driver->m_logLevel >= 4)
            driver->logTime(tCategory, tVarName, tTime, tLabel);
    }
}

void TrackingManager::onLogErrorQueued(QString category, QString action, QString label)
{
    for (TrackingDriver* driver : qAsConst(m_drivers)) {
        if (driver->m_logLevel >= 3)
            driver->logEvent(category, action, label);
    }
}

void TrackingManager::onGetUrl(int reqId, QByteArray url, QByteArray postData, TrackingDriver* listener)
{
    QByteArray fullUrl = url;
    // "u" with the data "t=event" becomes "u?t=event"; empty data leaves "u" without a trailing
    // question mark.
    if (!postData.isEmpty())
        fullUrl += '?' + postData;
    sendRequest(false, reqId, fullUrl, QByteArray(), listener);
}

void TrackingManager::onPostUrl(int reqId, QByteArray url, QByteArray postData, TrackingDriver* listener)
{
    sendRequest(true, reqId, url, postData, listener);
}

void TrackingManager::sendRequest(bool post, int reqId, const QByteArray& url, const QByteArray& postData,
                                  TrackingDriver* listener)
{
    QNetworkRequest request(QUrl(QString::fromLatin1(url.constData()), QUrl::TolerantMode));
    // The id and the driver travel with the request itself, so several can be in flight without a
    // separate table to match replies.
    request.setAttribute(REQ_ID_ATTRIBUTE, reqId);
    request.setAttribute(URL_ATTRIBUTE, url);
    request.setAttribute(LISTENER_ATTRIBUTE, QVariant::fromValue(listener));
    request.setRawHeader("User-Agent", m_userAgent);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    if (post)
        m_networkManager.post(request, postData);
    else
        m_networkManager.get(request);
}

void TrackingManager::onFinished(QNetworkReply* reply)
{
    const QNetworkRequest request = reply->request();
    TrackingDriver* listener = request.attribute(LISTENER_ATTRIBUTE).value<TrackingDriver*>();
    const int reqId = request.attribute(REQ_ID_ATTRIBUTE).toInt();
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    // The pointer is only compared with the list until it is found there; one that is not in the
    // list is never dereferenced.
    if (listener && m_drivers.contains(listener)) {
        // When no HTTP answer came, as with an unknown host, the attribute is unset and the status
        // becomes 0.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        listener->trackingResponseReady(reply->error(), status, reqId, body);
    }
    // Asked after the driver has had its reply, since that is where it lowers its pending count;
    // asked earlier, the last reply would still count as open.
    if (m_closing && !checkShouldWait())
        emit readyToClose();
    // Deleted later because the network manager is still emitting finished for this reply.
    reply->deleteLater();
}
