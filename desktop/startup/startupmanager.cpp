#include "startup/startupmanager.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

#include "account/useraccount.h"
#include "coresettings.h"
#include "ipc/ipccommunicator.h"
#include "netutils/totaltrackerhitter.h"
#include "netutils/weblink.h"
#include "orvconstants.h"
#include "orvjobs/backupgroupsmanager.h"
#include "orvjobs/orvjobsmanager.h"
#include "pathtags/tagmanager.h"
#include "processingunits/processingmanager.h"
#include "processingunits/unihasbackupcheck.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "startup/pageid.h"
#include "startup/istartupui.h"
#include "states/statesmanagersholder.h"
#include "tracking/trackingmanager.h"
#include "update/updatemanager.h"
#include "utils/jsonprocessor.h"

const QString StartUpManager::THANK_YOU_URL_SETTING = QStringLiteral("startup/thank_you_url");
const QString StartUpManager::DEFAULT_THANK_YOU_URL = QStringLiteral("https://www.orvane.invalid/thank-you-for-installing");
const QString StartUpManager::INSTALL_PID_SETTING = QStringLiteral("tracker/install_pid");
const QString StartUpManager::DEFAULT_INSTALL_PID = QStringLiteral("3007");

namespace {

constexpr quint32 CATEGORY_MASK = 0xFF000000;
constexpr quint32 SIGNED_OUT_CATEGORY = 0x02000000;

const QList<QPair<BackendLink, QString>>& linkKeys()
{
    static const QList<QPair<BackendLink, QString>> keys = {
        {BackendLink::ForgotPasswordPage, QStringLiteral("forgot_password_page_url")},
        {BackendLink::EulaLink, QStringLiteral("eula_link_url")},
        {BackendLink::PrivacyPolicyLink, QStringLiteral("privacy_policy_link_url")},
        {BackendLink::LicenceLink, QStringLiteral("licence_link_url")},
        {BackendLink::HelpLink, QStringLiteral("help_link_url")},
        {BackendLink::SupportLink, QStringLiteral("support_link_url")},
        {BackendLink::OrvaneComPage, QStringLiteral("orvane_com_url")},
        {BackendLink::SpecialDiscountTerms, QStringLiteral("special_discount_terms_url")},
        {BackendLink::SupportPhoneIreland, settings::SUPPORT_PHONE_IRELAND_PARAM},
        {BackendLink::SupportPhoneUsa, settings::SUPPORT_PHONE_USA_PARAM},
        {BackendLink::SupportPhoneUsaTollFree, settings::SUPPORT_PHONE_USA_TOLL_FREE_PARAM},
    };
    return keys;
}

} // namespace

StartUpManager::StartUpManager(const Context& context, QObject* parent) : QObject(parent), m_ctx(context)
{
    connect(m_ctx.account, &UserAccount::loginCompleted, this, &StartUpManager::onLoginCompleted);
}

StartUpManager::~StartUpManager()
{
    if (m_ctx.ui)
        m_ctx.ui->deleteSplash();
    delete m_trackerHitter;
}

void StartUpManager::setContext(const Context& context)
{
    if (context.account != m_ctx.account) {
        disconnect(m_ctx.account, nullptr, this, nullptr);
        connect(context.account, &UserAccount::loginCompleted, this, &StartUpManager::onLoginCompleted);
    }
    m_ctx = context;
}

void StartUpManager::start()
{
    connect(m_ctx.ipc, &IpcCommunicator::connected, this, &StartUpManager::onIpcConnected, Qt::UniqueConnection);
    connect(m_ctx.ipc, &IpcCommunicator::error, this, &StartUpManager::onIpcError, Qt::UniqueConnection);
    m_running = true;
    m_ctx.ipc->connect();
}

void StartUpManager::onIpcError(uchar error)
{
    // The IPC client keeps retrying; a service that stays away is the core's business.
    if (error != 0)
        showSplash(QStringLiteral("Starting up..."));
}

void StartUpManager::onIpcConnected()
{
    disconnect(m_ctx.ipc, nullptr, this, nullptr);
    const QString deviceId = SettingsManager::getDeviceId();
    m_ctx.ipc->sendClientInfo(deviceId);
    if (SettingsManager::isProxyEnabled())
        m_ctx.ipc->proxySettings(SettingsManager::getProxySettings());
    else
        m_ctx.ipc->resetProxySettings();
    requestBackendSettings();
}

void StartUpManager::requestBackendSettings()
{
    connect(m_ctx.ipc, &IpcCommunicator::backendSettingsResult, this, &StartUpManager::onBackendSettingsResult,
            Qt::UniqueConnection);
    m_ctx.ipc->backendSettings();
}

void StartUpManager::onBackendSettingsResult(uint errorCode, QString response)
{
    disconnect(m_ctx.ipc, &IpcCommunicator::backendSettingsResult, this, &StartUpManager::onBackendSettingsResult);
    if (errorCode != 0) {
        qWarning() << "Handle backend settings error:" << errorCode;
        handleError(errorCode);
        return;
    }
    const QVariantMap reply = JsonProcessor::parseData(response.toUtf8()).toMap();
    QMap<int, QString> links;
    for (const auto& key : linkKeys())
        links.insert(int(key.first), reply.value(key.second).toString());
    if (m_ctx.settings)
        m_ctx.settings->setBackendLinks(links);
    handleFreshInstallation();
    signIn();
}

void StartUpManager::handleFreshInstallation()
{
    if (!SettingsManager::isFreshInstallation())
        return;
    if (m_ctx.tracking)
        m_ctx.tracking->logEvent(5, QStringLiteral("Fresh Install"), QStringLiteral("Linux"), QString());
    WebLink::open(CoreSettings::value(THANK_YOU_URL_SETTING, DEFAULT_THANK_YOU_URL).toString());
    delete m_trackerHitter;
    m_trackerHitter = new TotalTrackerHitter(
        CoreSettings::value(TotalTrackerHitter::SID_SETTING, TotalTrackerHitter::DEFAULT_SID).toString(),
        CoreSettings::value(INSTALL_PID_SETTING, DEFAULT_INSTALL_PID).toString(), SettingsManager::getDeviceId());
    m_trackerHitter->hit(QStringLiteral("success_install"));
    // Counted once, whatever became of the page and the hit.
    SettingsManager::setFreshInstallation(false);
}

void StartUpManager::signIn()
{
    const QString token = SettingsManager::getAuthToken();
    if (!token.isEmpty()) {
        if (!SettingsManager::getHideSplashScreen())
            showSplash(tr("Signing in..."));
        m_ctx.account->login(token);
        return;
    }
    m_ctx.ui->showWizardPage(SettingsManager::getUsername().isEmpty() ? PageId::CreateAccount : PageId::Login);
    finish(0);
}

void StartUpManager::onLoginCompleted(uint errCode)
{
    if (errCode != 0) {
        handleError(errCode);
        return;
    }
    requestBackupGroups();
}

void StartUpManager::requestBackupGroups()
{
    connect(m_ctx.backupGroups, &BackupGroupsManager::backupGroupsUpdated, this,
            &StartUpManager::onBackupGroupsUpdated, Qt::UniqueConnection);
    m_ctx.backupGroups->update();
}

void StartUpManager::onBackupGroupsUpdated(uint errCode)
{
    disconnect(m_ctx.backupGroups, &BackupGroupsManager::backupGroupsUpdated, this,
               &StartUpManager::onBackupGroupsUpdated);
    if (errCode != 0) {
        handleError(errCode);
        return;
    }
    requestUserSpace();
}

void StartUpManager::requestUserSpace()
{
    connect(m_ctx.account, &UserAccount::userSpaceUpdated, this, &StartUpManager::onUserSpaceUpdated,
            Qt::UniqueConnection);
    m_ctx.account->updateUserSpace();
}

void StartUpManager::onUserSpaceUpdated(uint errCode)
{
    disconnect(m_ctx.account, &UserAccount::userSpaceUpdated, this, &StartUpManager::onUserSpaceUpdated);
    if (errCode != 0) {
        handleError(errCode);
        return;
    }
    addDefaultShortcuts();
}

BackupShortcutDataList StartUpManager::standardFolderShortcuts(const TagManager& tags)
{
    static const QList<QStandardPaths::StandardLocation> locations = {
        QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation,
        QStandardPaths::MusicLocation, QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation};
    BackupShortcutDataList list;
    for (QStandardPaths::StandardLocation location : locations) {
        QString path = QStandardPaths::writableLocation(location);
        tags.collapseToTag(path);
        BackupShortcutData shortcut;
        shortcut.insert(0, tags.getSpecialDirTag(location));
        shortcut.insert(1, path);
        list.append(shortcut);
    }
    return list;
}

BackupShortcutDataList StartUpManager::defaultBackupShortcuts(const TagManager& tags)
{
    BackupShortcutDataList list = standardFolderShortcuts(tags);
    BackupShortcutData home;
    home.insert(0, tags.getSpecialDirTag(QStandardPaths::HomeLocation));
    home.insert(1, QDir(QDir::homePath()).dirName());
    list.append(home);
    return list;
}

void StartUpManager::addDefaultShortcuts()
{
    connect(m_ctx.ipc, &IpcCommunicator::backupAddShortcutsResult, this, &StartUpManager::onBackupAddShortcutsResult,
            Qt::UniqueConnection);
    const TagManager fallback;
    m_ctx.ipc->backupAddShortcuts(SettingsManager::getDeviceId(),
                                  defaultBackupShortcuts(m_ctx.tags ? *m_ctx.tags : fallback));
}

void StartUpManager::onBackupAddShortcutsResult(uint error, QString)
{
    disconnect(m_ctx.ipc, &IpcCommunicator::backupAddShortcutsResult, this,
               &StartUpManager::onBackupAddShortcutsResult);
    if (error != 0) {
        handleError(error);
        return;
    }
    requestUserDevices();
}

void StartUpManager::requestUserDevices()
{
    connect(m_ctx.account, &UserAccount::userDevicesUpdated, this, &StartUpManager::onUserDevicesUpdated,
            Qt::UniqueConnection);
    m_ctx.account->updateUserDevices();
}

void StartUpManager::onUserDevicesUpdated(uint errCode)
{
    disconnect(m_ctx.account, &UserAccount::userDevicesUpdated, this, &StartUpManager::onUserDevicesUpdated);
    if (errCode != 0) {
        handleError(errCode);
        return;
    }
    if (!m_ctx.account->loadUserData()) {
        handleError(UserAccount::NO_USER_EMAIL_ERROR);
        return;
    }
    const QString deviceId = SettingsManager::getDeviceId();
    for (const UserAccount::Device& device : m_ctx.account->getDevices()) {
        if (device.first == deviceId) {
            m_ctx.account->setDeviceName(device.second);
            checkHasBackup();
            return;
        }
    }
    // This computer is not registered with the account: the wizard names it.
    m_ctx.account->setHasBackup(false);
    m_ctx.account->setLoggedIn(true);
    setCondition(quint8(StateCondition::NoBackup));
    m_ctx.ui->showWizardPage(PageId::NameYourPc);
    finish(0);
}

void StartUpManager::checkHasBackup()
{
    auto* unit = new UniHasBackupCheck(SettingsManager::getDeviceId(), m_ctx.ipc);
    connect(unit, &UniHasBackupCheck::done, this, &StartUpManager::onHasBackupCheckDone, Qt::QueuedConnection);
    m_ctx.processing->addUnit(unit);
}

void StartUpManager::onHasBackupCheckDone(uint errCode, bool hasBackup)
{
    if (errCode != 0) {
        handleError(errCode);
        return;
    }
    m_ctx.account->setHasBackup(hasBackup);
    setCondition(quint8(hasBackup ? StateCondition::BackupCompleted : StateCondition::NoBackup));
    finishStartup();
}

void StartUpManager::finishStartup()
{
    m_ctx.account->setLoggedIn(true);
    m_running = false;
    m_ctx.ui->deleteSplash();
    emit finished(0);

    if (!m_ctx.ui->isWizardVisible()) {
        m_ctx.ui->showMainWindow();
        m_ctx.ui->showTrayIcon();
    } else {
        // Its hide handler shows the main window and the tray.
        m_ctx.ui->hideWizard();
    }
    m_ctx.ui->setWizardStartupCompleted(1);
    requestJobs();
}

void StartUpManager::requestJobs()
{
    connect(m_ctx.jobs, &OrvJobsManager::jobsRetrieved, this, &StartUpManager::onJobsRetrieved, Qt::UniqueConnection);
    m_ctx.jobs->getJobs();
}

void StartUpManager::onJobsRetrieved()
{
    disconnect(m_ctx.jobs, &OrvJobsManager::jobsRetrieved, this, &StartUpManager::onJobsRetrieved);
    if (!m_ctx.updates) {
        m_ctx.jobs->resumeJobs();
        return;
    }
    // Stays connected: every later check that finds nothing resumes the jobs again.
    connect(m_ctx.updates, &UpdateManager::versionChecked, this, &StartUpManager::onVersionChecked,
            Qt::UniqueConnection);
    m_ctx.updates->startUpCheck();
}

void StartUpManager::onVersionChecked(bool hasUpdate)
{
    if (!hasUpdate)
        m_ctx.jobs->resumeJobs();
}

void StartUpManager::finish(uint errCode)
{
    m_running = false;
    m_ctx.ui->deleteSplash();
    emit finished(errCode);
}

void StartUpManager::handleError(uint errCode)
{
    if (!m_running) {
        finish(errCode);
        return;
    }
    if (m_errorDlgOpen)
        return;
    if ((errCode & CATEGORY_MASK) == SIGNED_OUT_CATEGORY) {
        m_ctx.ui->resetApp();
        m_ctx.ipc->logout();
        signIn();
        return;
    }
    m_errorDlgOpen = true;
    // A close while the box is open tears everything down, this manager included.
    QPointer<StartUpManager> alive(this);
    const int choice = m_ctx.ui->execErrorDialog();
    if (!alive)
        return;
    m_errorDlgOpen = false;
    if (choice == IStartUpUi::Close)
        m_ctx.ui->closeApp();
    else if (choice == IStartUpUi::Retry)
        requestBackendSettings();
}

void StartUpManager::showSplash(const QString& text)
{
    m_ctx.ui->showSplash(text);
}

void StartUpManager::setCondition(quint8 condition)
{
    if (m_ctx.states)
        m_ctx.states->setConditionQuietly(StateCondition(condition), true);
}
