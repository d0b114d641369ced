/*
 * Checks for a newer version, offers it and hands the verified package to an opener program. A
 * check fetches the version JSON, then the change log; an automatic check then asks the host to
 * hold the job queue, and the host's answer leads to the offer. Accepting it hides the windows and
 * starts the download, after which the signature is fetched and tested before the package is
 * opened and the application closed. Failures after the offer meet in showUpdateError(), which
 * either starts the download again or ends in cancelUpdate(), where windows and job queue are
 * given back. The three reply pointers mark the requests under way, and the flags tell late or
 * repeated events what still applies.
 */
#include "updatemanager.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "coresettings.h"
#include "settings/settingsmanager.h"
#include "update/iupdatehost.h"
#include "update/packageverifier.h"
#include "utils/jsonprocessor.h"
#include "version/orvversionmanager.h"

const QString UpdateManager::BASE_URL_SETTING = QStringLiteral("update/base_url");
const QString UpdateManager::DEFAULT_BASE_URL = QStringLiteral("https://updates.invalid");
const QString UpdateManager::PUBLIC_KEY_SETTING = QStringLiteral("update/publisher_key");
const QString UpdateManager::OPENER_SETTING = QStringLiteral("update/opener");
const QString UpdateManager::DEFAULT_OPENER = QStringLiteral("xdg-open");
const QString UpdateManager::PLATFORM = QStringLiteral("linux");
const QString UpdateManager::PACKAGE_FILE_NAME = QStringLiteral("OrvUpdater.deb");

namespace {
const QString KEY_APP_VERSION = QStringLiteral("app-version");
const QString KEY_URL = QStringLiteral("url");
const QString KEY_CHANGELOG = QStringLiteral("changelog");
}

UpdateManager::UpdateManager(IUpdateHost* host, SettingsManager* settings, QObject* parent)
    : QObject(parent), m_host(host), m_settings(settings)
{
    // Single shot: onVersionReply() starts it again, so the interval counts from the answer and
    // not from the request.
    m_checkTimer.setSingleShot(true);
    m_checkTimer.setInterval(DEFAULT_INTERVAL_MS);

    QString base = CoreSettings::value(BASE_URL_SETTING, DEFAULT_BASE_URL).toString().trimmed();
    // Cuts every trailing slash, so a base ending in "/" or "//" does not put a double slash
    // before "v1".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    m_checkUrl = QUrl(base + QStringLiteral("/v1/update/check"), QUrl::TolerantMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("app"), QStringLiteral("orvane-backup"));
    query.addQueryItem(QStringLiteral("os"), PLATFORM);
    m_checkUrl.setQuery(query);

    connect(&m_networkManager, &QNetworkAccessManager::sslErrors, this, &UpdateManager::onSslErrors);
    connect(&m_checkTimer, &QTimer::timeout, this, &UpdateManager::getUpdateInformation);
}

UpdateManager::~UpdateManager()
{
    // The replies are children of m_networkManager; stop them reaching our slots while it goes.
    m_networkManager.disconnect(this);
    for (QNetworkReply* reply : m_networkManager.findChildren<QNetworkReply*>())
        reply->disconnect(this);
}

void UpdateManager::attachJobsManager(QObject* jobsManager)
{
    // Connected by signal name, so any QObject with this signal fits; a wrong name or signature
    // shows up only as a warning at run time.
    connect(jobsManager, SIGNAL(readyToUpdate(bool)), this, SLOT(onReadyToUpdate(bool)));
}

void UpdateManager::attachIpcClient(QObject* ipcClient)
{
    connect(ipcClient, SIGNAL(startUpdaterResult(bool)), this, SLOT(onStartUpdaterResult(bool)));
}

void UpdateManager::startUpCheck()
{
    if (m_settings) {
        const QVariant stored = m_settings->value(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates);
        // A setting that was never stored leaves the member's current value alone.
        if (stored.isValid())
            m_automaticUpdates = stored.toBool();
    }
    if (!m_automaticUpdates) {
        emit versionChecked(false);
        return;
    }
    getUpdateInformation();
}

void UpdateManager::checkForUpdates()
{
    getUpdateInformation();
    // Must follow the call, which sets the flag to true. If a check was already running, no new
    // one starts, but clearing the flag turns the running one into a manual check that does not
    // hold the job queue.
    m_automaticCheck = false;
}

void UpdateManager::setAutomaticUpdatesEnabled(bool enabled)
{
    // Switching on does not check at once: the first check comes after a full interval. Switching
    // off leaves a running request alone, but its answer no longer leads to an offer.
    m_automaticUpdates = enabled;
    if (enabled)
        m_checkTimer.start();
    else
        m_checkTimer.stop();
}

void UpdateManager::reset()
{
    m_checkTimer.stop();
    // A declined offer may have left POSTPONED_INTERVAL_MS here, and nothing else puts the default
    // back.
    m_checkTimer.setInterval(DEFAULT_INTERVAL_MS);
    m_postponed = false;
    m_holdingJobs = false;
    // Forgotten, not aborted; their late answers are dropped by the reply slots.
    m_versionReply = nullptr;
    m_changeLogReply = nullptr;
}

void UpdateManager::getUpdateInformation()
{
    // One version request at a time; the refused caller still gets a versionChecked answer.
    if (m_versionReply) {
        emit versionChecked(false);
        return;
    }
    m_versionReply = m_networkManager.get(QNetworkRequest(m_checkUrl));
    connect(m_versionReply, &QNetworkReply::finished, this, &UpdateManager::onVersionReply);
    // A new check lifts an earlier refusal, so the same version can be offered again.
    m_postponed = false;
    m_automaticCheck = true;
}

void UpdateManager::onVersionReply()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    // An answer to a request that reset() has forgotten. It reports false only when no newer
    // request is pending, because that one will give its own result.
    if (reply && reply != m_versionReply) {
        reply->deleteLater();
        if (!m_versionReply)
            emit versionChecked(false);
        return;
    }
    if (!m_versionReply) {
        emit versionChecked(false);
        return;
    }

    if (m_versionReply->error() != QNetworkReply::NoError) {
        emit versionChecked(false);
        qWarning().noquote() << "Update check error: " + m_versionReply->errorString();
    } else {
        const QVariantMap map = JsonProcessor::parseData(m_versionReply->readAll()).toMap();
        m_latestVersion = map.value(KEY_APP_VERSION).toString();
        if (!OrvVersionManager::hasAppUpdate(m_latestVersion)) {
            emit versionChecked(false);
        } else {
            m_downloadUrl = QUrl(map.value(KEY_URL).toString(), QUrl::TolerantMode);
            // Created when the first update is found and kept for later checks. If it cannot be
            // created, the package path is empty and removePackage() does nothing.
            if (!m_packageDir || !m_packageDir->isValid())
                m_packageDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvupdate-XXXXXX"));
            m_packagePath = m_packageDir->isValid()
                                ? QDir::toNativeSeparators(m_packageDir->filePath(PACKAGE_FILE_NAME))
                                : QString();
            // No result is emitted here for a found update; the change log step reports it.
            getChangeLog(QUrl(map.value(KEY_CHANGELOG).toString(), QUrl::TolerantMode));
        }
    }

    // Also after a failed check, so a network error only delays the next attempt by one interval.
    if (m_automaticUpdates)
        m_checkTimer.start();
    if (m_versionReply) {
        m_versionReply->deleteLater();
        m_versionReply = nullptr;
    }
}

void UpdateManager::getChangeLog(const QUrl& url)
{
    // Without a change log address the check ends as if there were no update.
    if (m_changeLogReply || url.isEmpty()) {
        emit versionChecked(false);
        return;
    }
    m_changeLogReply = m_networkManager.get(QNetworkRequest(url));
    connect(m_changeLogReply, &QNetworkReply::finished, this, &UpdateManager::onChangeLogReply);
}

void UpdateManager::onChangeLogReply()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    if (reply && reply != m_changeLogReply) {
        reply->deleteLater();
        if (!m_changeLogReply)
            emit versionChecked(false);
        return;
    }
    if (!m_changeLogReply) {
        emit versionChecked(false);
        return;
    }
    // Detached first: a nested dialog opened below must not see this reply as pending.
    reply = m_changeLogReply;
    m_changeLogReply = nullptr;
    reply->deleteLater();

    bool result = false;
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "Retrieve change log error: " + reply->errorString();
    } else {
        QByteArray body = reply->readAll();
        // The text ends at the first zero byte: 8 bytes with a zero at index 5 give the first 5.
        const int nul = body.indexOf('\0');
        if (nul >= 0)
            body.truncate(nul);
        m_changeLog = QString::fromUtf8(body);
        // True even for an empty body, but then both onReadyToUpdate() and showUpdateDialog()
        // refuse to make an offer.
        result = true;
        if (m_automaticCheck && m_automaticUpdates && m_host) {
            // Set before the request, so an answer given from inside the call already finds it.
            m_holdingJobs = true;
            m_host->requestReadyToUpdate();
        }
    }
    emit versionChecked(result);
}

void UpdateManager::onReadyToUpdate(bool ready)
{
    emit updateAvailable(ready);
    if (!ready)
        return;
    const bool holding = m_holdingJobs;
    // Cleared before the modal offer opens; from there on cancelUpdate() is what releases the
    // queue.
    m_holdingJobs = false;
    if (!m_postponed && m_automaticCheck && m_automaticUpdates && !m_changeLog.isEmpty()) {
        showUpdateDialog(m_host ? m_host->mainWindow() : nullptr);
        return;
    }
    // No offer follows (postponed meanwhile, automatic updates turned off, a manual check since,
    // nothing to show): the queue held for it goes on. An offer or download already open
    // releases it with its own answer.
    if (holding && !m_updateInProgress && m_host)
        m_host->resumeJobs();
}

void UpdateManager::showUpdateDialog(QWidget* parent)
{
    if (m_updateInProgress || m_changeLog.isEmpty() || !m_host)
        return;
    // Set before the modal dialog, whose event loop lets timers and replies run; a second offer
    // arriving meanwhile is turned away by the test above.
    m_updateInProgress = true;
    if (m_host->execUpdateOffer(parent, m_latestVersion, m_changeLog)) {
        // A positive answer without a package address cannot be downloaded: end it like a
        // failed download instead of leaving the update marked as running.
        if (!startUpdate())
            showUpdateError();
    } else {
        cancelUpdate();
        // setInterval() alone would not count a full postponed interval from the refusal, so a
        // running timer is started again. A stopped one stays stopped and uses the new interval at
        // its next start.
        const bool running = m_checkTimer.isActive();
        m_checkTimer.setInterval(POSTPONED_INTERVAL_MS);
        if (running)
            m_checkTimer.start();
    }
}

bool UpdateManager::startUpdate()
{
    if (m_downloadUrl.isEmpty() || !m_host)
        return false;
    m_host->hideWindows();
    m_windowsHidden = true;
    // Clears away the file of an earlier attempt before the next download writes to the same path.
    removePackage();
    m_host->showDownload(m_downloadUrl, m_packagePath, this, SLOT(onDlgUpdateAccepted()),
                         SLOT(onDlgUpdateRejected()));
    // An error from onStartUpdaterResult() can lead here without an offer; cancelUpdate() would do
    // nothing if the flag were not set.
    m_updateInProgress = true;
    return true;
}

void UpdateManager::onDlgUpdateAccepted()
{
    if (m_signatureReply)
        return;
    // The detached signature sits beside the package.
    QUrl signatureUrl = m_downloadUrl;
    // Added to the path and not to the whole address, so a query stays behind it: "/a.deb?x=1"
    // becomes "/a.deb.sig?x=1".
    signatureUrl.setPath(signatureUrl.path() + QStringLiteral(".sig"));
    QNetworkRequest request(signatureUrl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_signatureReply = m_networkManager.get(request);
    connect(m_signatureReply, &QNetworkReply::finished, this, &UpdateManager::onSignatureReply);
}

void UpdateManager::onSignatureReply()
{
    QNetworkReply* reply = m_signatureReply;
    // Cleared before the error box below: "Try Again" starts a new download, and
    // onDlgUpdateAccepted() ignores its end while this pointer is set.
    m_signatureReply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "Update signature download error: " + reply->errorString();
        removePackage();
        showUpdateError();
        return;
    }
    // 64 raw bytes or 88 base64 characters fit easily; anything beyond 4096 bytes is not looked
    // at.
    installVerifiedPackage(reply->read(4096));
}

// The order matters: key, signature, then opener, so nothing is opened that verifyFile() has not
// accepted. Each failure deletes the package and goes through the error box.
void UpdateManager::installVerifiedPackage(const QByteArray& signatureFile)
{
    const QByteArray key =
        PackageVerifier::publicKeyFromText(CoreSettings::value(PUBLIC_KEY_SETTING).toString());
    if (key.isEmpty()) {
        qWarning("Update package not opened: no publisher key is configured");
        removePackage();
        showUpdateError();
        return;
    }
    if (!PackageVerifier::verifyFile(m_packagePath, PackageVerifier::signatureFromFile(signatureFile), key)) {
        qWarning("Update package not opened: its signature is not valid");
        removePackage();
        showUpdateError();
        return;
    }
    const QString opener = CoreSettings::value(OPENER_SETTING, DEFAULT_OPENER).toString();
    // Detached, so the opener outlives this application. True means only that it started, not that
    // the installation worked.
    if (!QProcess::startDetached(opener, {m_packagePath})) {
        qWarning().noquote() << "Update package could not be opened with " + opener;
        removePackage();
        showUpdateError();
        return;
    }
    // The installer reads the package after we quit.
    if (m_packageDir)
        m_packageDir->setAutoRemove(false);
    if (m_host)
        m_host->closeApp();
}

void UpdateManager::onDlgUpdateRejected()
{
    removePackage();
    showUpdateError();
}

void UpdateManager::onStartUpdaterResult(bool success)
{
    if (success) {
        if (m_host)
            m_host->closeApp();
    } else {
        showUpdateError();
    }
}

void UpdateManager::showUpdateError()
{
    // When startUpdate() cannot begin, for example with an empty address, "Try Again" ends like a
    // refusal.
    if (m_host && m_host->execUpdateError() && startUpdate())
        return;
    cancelUpdate();
}

void UpdateManager::cancelUpdate()
{
    // Makes a second call harmless: windows and queue are given back once per update.
    if (!m_updateInProgress)
        return;
    // False after a declined offer, where startUpdate() never hid the windows.
    if (m_windowsHidden) {
        if (m_host)
            m_host->showWindows();
        m_windowsHidden = false;
    }
    // Keeps a readiness answer that is still on its way from opening another offer; the next check
    // clears it.
    m_postponed = true;
    m_updateInProgress = false;
    m_holdingJobs = false;
    if (m_host)
        m_host->resumeJobs();
}

void UpdateManager::removePackage()
{
    if (!m_packagePath.isEmpty() && QFile::exists(m_packagePath))
        QFile::remove(m_packagePath);
}

void UpdateManager::onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    Q_UNUSED(reply)
    // Never ignored: the reply fails and takes its error path.
    QStringList texts;
    for (const QSslError& error : errors)
        texts << error.errorString();
    qWarning().noquote() << "Update TLS errors:" << texts.join(QStringLiteral("; "));
}
