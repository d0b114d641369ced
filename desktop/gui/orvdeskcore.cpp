/*
 * Builds the application's managers and windows, wires them together and takes them down again.
 * initialize() creates the objects, passes them to one another, connects the signals and only then
 * starts the sign-in sequence. While running, the IPC signals lead to a retry box, a repeated
 * sign-in or a return to the log-in page. Shutdown has two phases: closeApp() hides and stops
 * things, and onReadyToClose() later deletes them from the event loop. The flag m_closing and the
 * guarded dialog pointers keep the handlers from overlapping, since a modal box lets further
 * signals in while it is open.
 */
#include "gui/orvdeskcore.h"

#include "gui/notifications/notificationpresenter.h"
#include "states/notificationstatescontroller.h"

#include <QApplication>
#include <QDebug>

#include "account/useraccount.h"
#include "databasemodule/databasemanager.h"
#include "filesystem/excludeitemsmanager.h"
#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/deskjobsui.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/dialogs/update/updatedialogshost.h"
#include "gui/mainwindow.h"
#include "gui/models/coinvitationsmodel.h"
#include "gui/models/jobsmodelfactory.h"
#include "gui/notifications/notificationpresenter.h"
#include "gui/orvwidgets/orvdlgcontainer.h"
#include "gui/settings/settingswindow.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/spritecache.h"
#include "gui/skin/uiscale.h"
#include "gui/startupui.h"
#include "gui/states/guistatesmanagers.h"
#include "gui/tray/orvtray.h"
#include "gui/views/support/supportwindow.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "gui/wizards/wizardinitial.h"
#include "ipc/ipccommunicator.h"
#include "orvjobs/backupgroupsmanager.h"
#include "orvjobs/orvjobsmanager.h"
#include "pathtags/tagmanager.h"
#include "platform/linux/icongrabber.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resfileversionsrunner.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"
#include "startup/startupmanager.h"
#include "states/notificationstatescontroller.h"
#include "states/statesmanagersholder.h"
#include "support/supportmanager.h"
#include "tracking/trackingmanager.h"
#include "update/updatemanager.h"
#include "version/orvversionmanager.h"

namespace {

OrvDeskCore* s_instance = nullptr;

// Taking the pointer by reference sets the member itself to null, so accessors and null checks
// that run later in the teardown do not see a dangling address. Deleting null does nothing, which
// covers an object that was never created.
template <typename T>
void deleteAndClear(T*& object)
{
    delete object;
    object = nullptr;
}

} // namespace

// Creates only the bare object; the accessors return null until initialize() has run. The two
// steps must stay apart: objects built by initialize() may call instance() themselves, and they
// get this core because s_instance is already set. Creating them in the constructor would make
// such a call construct a second core.
OrvDeskCore* OrvDeskCore::instance()
{
    if (!s_instance)
        s_instance = new OrvDeskCore;
    return s_instance;
}

OrvDeskCore::OrvDeskCore() : QObject(nullptr), m_startTime(time(nullptr)) {}

OrvDeskCore::~OrvDeskCore()
{
    if (s_instance == this)
        s_instance = nullptr;
}

// Must run once, as a second call would overwrite the pointers without deleting the old objects.
// The order follows the constructor arguments: an object passed by pointer has to exist before the
// line that passes it, or null would be handed over.
void OrvDeskCore::initialize()
{
    qInfo() << "Orvane Backup is starting up...";

    m_languageManager = new LanguageManager;
    m_languageManager->initialize();
    // Invitations, support and the settings window join here, in their places, with their
    // classes.
    m_uiScale = new UiScale(1.0f);
    m_uiScale->initialize(-1);
    QApplication::setFont(GuiUtils::createFont(11, false, false));
    m_skinManager = new SkinManager(m_uiScale, nullptr);
    m_skinManager->applyColorScheme(QStringLiteral("default"));
    IconGrabber::init();
    m_spriteCache = new SpriteCache;
    m_spriteCache->loadSprites();
    m_ipcCommunicator = new IpcCommunicator;
    m_settingsManager = new SettingsManager;
    m_databaseManager = new DatabaseManager;
    m_jobsManager = new OrvJobsManager;
    m_jobsManager->setModelFactory(std::make_unique<JobsModelFactory>());
    // The jobs manager gets its partners in two stages: the connection and the database here, the
    // rest through setContext() further down, once the processing and tag managers exist.
    m_jobsManager->init(m_ipcCommunicator, m_databaseManager);
    m_trackingManager = new TrackingManager;
    m_excludeItemsManager = new ExcludeItemsManager(m_settingsManager);
    m_statesManagersHolder = new StatesManagersHolder;
    gui_states::installManagers(m_statesManagersHolder, m_settingsManager);
    m_delegateIconCache = new DelegateIconCache;
    // The main-window bar's panel fills the model, so the model comes first.
    m_coInvitationsModel = new CoInvitationsModel(nullptr);
    m_invitationManager = new InvitationManager(nullptr);
    m_userAccount = new UserAccount(m_ipcCommunicator, m_settingsManager, m_databaseManager);
    m_mainWindow = new MainWindow;
    UpdateDialogsHost::Hooks hooks;
    // The hooks capture the core and read its members when they are called. That is why they can
    // name m_tray, which is created only after the update manager; a hook that uses the tray must
    // not run before then.
    hooks.requestReadyToUpdate = [this] { m_jobsManager->requestReadyToUpdate(); };
    hooks.resumeJobs = [this] { m_jobsManager->resumeJobs(); };
    hooks.closeApp = [this] { closeApp(); };
    hooks.showWindows = [this] {
        m_mainWindow->showWindow(false);
        m_tray->showTrayIcon();
    };
    hooks.hideTray = [this] { m_tray->hideTray(); };
    m_updateHost = new UpdateDialogsHost(hooks, m_mainWindow);
    m_updateManager = new UpdateManager(m_updateHost, m_settingsManager);
    m_updateManager->attachJobsManager(m_jobsManager);
    m_updateManager->attachIpcClient(m_ipcCommunicator);
    m_tray = new OrvTray;
    m_wizardDisasterRecovery = new WizardDisasterRecovery;
    m_wizardInitial = new WizardInitial;

    m_startUpUi = new DeskStartUpUi(this);
    // The context holds plain pointers copied at this moment. Its backupGroups, processing and
    // tags entries are filled in later, because those managers are created further down.
    StartUpManager::Context context;
    context.ipc = m_ipcCommunicator;
    context.settings = m_settingsManager;
    context.account = m_userAccount;
    context.jobs = m_jobsManager;
    context.states = m_statesManagersHolder;
    context.tracking = m_trackingManager;
    context.updates = m_updateManager;
    context.ui = m_startUpUi;
    m_startUpManager = new StartUpManager(context);
    // The processing manager does not exist yet, so support receives a function that reads the
    // member on demand. Passing the pointer itself would fix it at null for good.
    m_supportManager = new SupportManager({m_databaseManager, m_settingsManager, m_startUpManager, m_userAccount,
                                           m_statesManagersHolder, m_ipcCommunicator,
                                           [this] { return m_processingManager; }});
    m_supportWindow = new SupportWindow;
    // "View Message" of the new-message pop-up opens the tickets.
    if (NotificationStatesController* notifications = m_statesManagersHolder->notificationController()) {
        // The signal belongs to the concrete presenter class and not to INotificationPresenter,
        // hence the cast. With a different presenter, or none, the connection is left out.
        if (auto* presenter = dynamic_cast<NotificationPresenter*>(notifications->presenter()))
            connect(presenter, &NotificationPresenter::supportViewRequested, m_supportWindow,
                    qOverload<int, int>(&SupportWindow::showView));
    }
    m_backupGroupsManager = new BackupGroupsManager(m_ipcCommunicator, m_settingsManager, m_trackingManager,
                                                    m_uiScale ? m_uiScale->scale(42, 42) : QSize(),
                                                    m_uiScale ? m_uiScale->scale(18, 18) : QSize());
    m_settingsWindow = new SettingsWindow(nullptr, 0);
    m_processingManager = new ProcessingManager;
    m_tagManager = new TagManager;
    m_fileVersionsRunner = new ResFileVersionsRunner(m_processingManager);
    // The start-up manager was constructed with a context that lacked these three, so the
    // completed one is handed over again. This has to happen before start().
    context.backupGroups = m_backupGroupsManager;
    context.processing = m_processingManager;
    context.tags = m_tagManager;
    m_startUpManager->setContext(context);
    m_jobsUi = new DeskJobsUi(this);
    m_jobsManager->setContext({m_ipcCommunicator, m_databaseManager, m_userAccount, m_settingsManager,
                               m_processingManager, m_statesManagersHolder, m_tagManager, m_jobsUi,
                               m_excludeItemsManager, /* free space of the mounted volumes */ {}});

    // The slot deletes the tracking manager, which is the sender of this signal. The queued
    // connection delays the slot until control is back in the event loop; a direct call would
    // destroy the sender while it is still emitting.
    connect(m_trackingManager, &TrackingManager::readyToClose, this, &OrvDeskCore::onReadyToClose,
            Qt::QueuedConnection);
    connect(m_ipcCommunicator, &IpcCommunicator::disconnected, this, &OrvDeskCore::onIpcDisconnected);
    connect(m_ipcCommunicator, &IpcCommunicator::error, this, &OrvDeskCore::onIpcError);
    connect(m_ipcCommunicator, &IpcCommunicator::authenticationError, this, &OrvDeskCore::onAuthenticationError);
    connect(m_ipcCommunicator, &IpcCommunicator::noConnection, this, &OrvDeskCore::onNoConnection);

    // The calls from here on come after the connections above, so a signal raised while they run
    // already finds its handler.
    m_trackingManager->initialize(OrvVersionManager::s_appVersion, SettingsManager::getDeviceId());
    m_statesManagersHolder->initialize();
    m_wizardInitial->initialize();
    m_mainWindow->setupWindow();

    // The time counts from the construction of the core and leaves out whatever start() does. If
    // the core was created at second 1000 and this line runs at second 1004, the event carries "4
    // sec".
    const double seconds = difftime(time(nullptr), m_startTime);
    m_trackingManager->logEvent(5, QStringLiteral("General"), QStringLiteral("Application_Launched"),
                                QString::number(seconds, 'f', 0) + QStringLiteral(" sec"));
    m_startUpManager->start();
}

QRect OrvDeskCore::getMainWindowGeometry() const
{
    return m_mainWindow ? m_mainWindow->geometry() : QRect();
}

void OrvDeskCore::retranslate()
{
    if (!m_languageManager)
        return;
    if (m_jobsManager)
        m_jobsManager->retranslate();
    if (m_coInvitationsModel)
        m_coInvitationsModel->retranslate();
}

// Clears state but deletes none of the objects, so pointers handed out earlier stay valid. The
// null checks let it run even when some of the objects do not exist.
void OrvDeskCore::reset()
{
    if (m_supportManager)
        m_supportManager->reset();
    if (m_statesManagersHolder)
        m_statesManagersHolder->reset();
    if (m_mainWindow)
        m_mainWindow->reset();
    if (m_supportWindow)
        m_supportWindow->resetViews();
    if (m_settingsWindow)
        m_settingsWindow->resetViews();
    if (m_updateManager)
        m_updateManager->reset();
    if (m_databaseManager)
        m_databaseManager->disconnect();
    if (m_jobsManager)
        m_jobsManager->reset();
    if (m_backupGroupsManager)
        m_backupGroupsManager->clear();
    if (m_userAccount)
        m_userAccount->reset();
}

// The counterpart of onAuthenticationError() for a sign-out the user asked for: here the service
// is told to log out before the GUI is reset.
void OrvDeskCore::signOut()
{
    if (m_ipcCommunicator)
        m_ipcCommunicator->logout();
    reset();
    if (m_wizardInitial) {
        m_wizardInitial->m_startupDone = 0;
        m_wizardInitial->showPage(PageId::Login);
    }
}

// First phase of the shutdown: windows disappear, the connection is dropped and running work is
// stopped, but nothing is deleted. The caller may be one of the owned objects, such as the update
// dialogs through their closeApp hook, and it must still exist when this method returns.
void OrvDeskCore::closeApp()
{
    // A close under way absorbs further requests ("-terminate" during a close).
    if (m_closing)
        return;
    // Set before the connection is dropped below, so that a disconnected signal caused by the
    // shutdown itself does not open the "Service Problem" box.
    m_closing = true;
    if (m_trackingManager)
        m_trackingManager->logEvent(5, QStringLiteral("General"), QStringLiteral("Application_Closed"), QString());
    if (m_mainWindow)
        m_mainWindow->hideWindow();
    if (m_wizardInitial)
        m_wizardInitial->hide();
    if (m_wizardDisasterRecovery)
        m_wizardDisasterRecovery->hide();
    if (m_ipcCommunicator)
        m_ipcCommunicator->disconnect();
    if (m_processingManager)
        m_processingManager->stopAll();
    if (m_tray)
        m_tray->hideTray();
    if (m_jobsManager)
        m_jobsManager->cleanUp();
    // The tracking manager answers with readyToClose when it has finished, and that leads to
    // onReadyToClose(). Without one the slot is queued directly, so on both paths the deletion
    // happens after closeApp() has returned.
    if (m_trackingManager)
        m_trackingManager->finalize();
    else
        QMetaObject::invokeMethod(this, &OrvDeskCore::onReadyToClose, Qt::QueuedConnection);
}

void OrvDeskCore::onReadyToClose()
{
    // A repeated readyToClose, or one that arrives while the deletes below are running, ends here.
    if (m_tornDown)
        return;
    m_tornDown = true;
    // The order matters where one object holds a pointer to another. The file-versions runner goes
    // before the processing manager it was given, the start-up manager before its windows, the
    // skin manager before the scale, and the jobs manager before m_jobsUi. Swapping such a pair
    // would leave the survivor with a dangling pointer.
    deleteAndClear(m_fileVersionsRunner);
    deleteAndClear(m_processingManager);
    deleteAndClear(m_startUpManager);
    deleteAndClear(m_startUpUi);
    deleteAndClear(m_wizardDisasterRecovery);
    deleteAndClear(m_wizardInitial);
    deleteAndClear(m_supportWindow);
    deleteAndClear(m_supportManager);
    deleteAndClear(m_settingsWindow);
    deleteAndClear(m_tray);
    deleteAndClear(m_coInvitationsModel);
    deleteAndClear(m_invitationManager);
    deleteAndClear(m_mainWindow);
    deleteAndClear(m_userAccount);
    deleteAndClear(m_skinManager);
    deleteAndClear(m_uiScale);
    deleteAndClear(m_languageManager);
    deleteAndClear(m_ipcCommunicator);
    deleteAndClear(m_delegateIconCache);
    deleteAndClear(m_excludeItemsManager);
    deleteAndClear(m_settingsManager);
    deleteAndClear(m_trackingManager);
    deleteAndClear(m_backupGroupsManager);
    deleteAndClear(m_tagManager);
    deleteAndClear(m_jobsManager);
    deleteAndClear(m_jobsUi);
    deleteAndClear(m_statesManagersHolder);
    deleteAndClear(m_databaseManager);
    deleteAndClear(m_updateManager);
    deleteAndClear(m_updateHost);
    deleteAndClear(m_spriteCache);
    // Ends the main event loop. The core itself is not deleted here, so isClosing() can still be
    // asked afterwards.
    QCoreApplication::quit();
}

void OrvDeskCore::setCoInvitationsModelData(CoInvitationDataList data)
{
    if (m_coInvitationsModel)
        m_coInvitationsModel->setModelData(data);
}

// Raises one window at most: a visible setup wizard comes first, then a visible recovery wizard,
// then the main window. Messages other than the two known ones are ignored.
void OrvDeskCore::onMessageReceived(QString msg)
{
    if (msg == QLatin1String("-raise")) {
        if (m_wizardInitial && m_wizardInitial->isVisible()) {
            m_wizardInitial->showWizard();
            return;
        }
        if (m_wizardDisasterRecovery && m_wizardDisasterRecovery->isVisible()) {
            m_wizardDisasterRecovery->showWizard();
            return;
        }
        // A window that was never shown (sign-in still pending) stays hidden.
        if (m_mainWindow && !m_mainWindow->isFirstShow())
            m_mainWindow->showWindow(false);
    } else if (msg == QLatin1String("-terminate")) {
        closeApp();
    }
}

void OrvDeskCore::onIpcDisconnected()
{
    // exec() below runs its own event loop, so the signal can arrive again while the box is open;
    // the pointer check prevents a second box.
    if (m_serviceProblemDlg || m_closing)
        return;
    m_serviceProblemDlg = new DlgGeneralError(m_mainWindow);
    m_serviceProblemDlg->setTitle(OrvTrString("Service Problem", "OrvDeskCore"));
    m_serviceProblemDlg->setDescription(OrvTrString(
        "There is problem with the Orvane Service process. Please make sure it is running and press Retry.",
        "OrvDeskCore"));
    m_serviceProblemDlg->setAcceptButtonText(OrvTrString("Retry", "OrvDeskCore"));
    m_serviceProblemDlg->setRejectButtonText(OrvTrString("Quit", "OrvDeskCore"));
    const int result = m_serviceProblemDlg->exec();
    if (!m_serviceProblemDlg)
        return; // deleted with the main window: the application is closing
    // Deleting the box also clears the guarded pointer. This comes before connect(), because a new
    // disconnect would otherwise meet the check at the top and be ignored. A result other than 1
    // closes the application.
    delete m_serviceProblemDlg.data();
    if (result == 1)
        m_ipcCommunicator->connect();
    else
        closeApp();
}

// Errors are only logged here; recovery lies with the handlers for lost connections and refused
// authentication.
void OrvDeskCore::onIpcError(uchar error)
{
    qWarning() << "Ipc Error:" << int(error);
}

// Handles a back end that stops answering during a signed-in session. Unlike reset(), it leaves
// the main window and the account in place and signs in again in the background;
// onStartupFinished() repeats that until it succeeds.
void OrvDeskCore::onNoConnection()
{
    if (!m_userAccount || !m_userAccount->isLoggedIn() || m_closing)
        return;
    m_supportManager->reset();
    m_statesManagersHolder->reset();
    m_statesManagersHolder->setCondition(StateCondition::NoConnection, true);
    m_updateManager->reset();
    m_jobsManager->stopCurrentJob();
    m_databaseManager->disconnect();
    m_userAccount->stopUserSpaceUpdates();
    // Nothing else would tell the user: the setup wizard stays, and says it on its page.
    closeDialogWindows(m_tray && !m_tray->canShowMessages());
    qInfo() << "The back end cannot be reached: signing in again until it answers";
    // This handler can run again before a sign-in has succeeded. Without the unique connection
    // each run would add another one, and a single failure would then schedule several sign-ins.
    // Connecting before relogin() makes sure its result is not missed.
    connect(m_startUpManager, &StartUpManager::finished, this, &OrvDeskCore::onStartupFinished,
            Qt::UniqueConnection);
    m_userAccount->relogin();
}

// A non-zero error schedules the next attempt and keeps the connection, so that attempt reports
// here too. Zero ends the cycle, and the disconnect keeps later start-ups, such as one after a
// sign-out, from landing here.
void OrvDeskCore::onStartupFinished(uint error)
{
    if (error != 0) {
        m_userAccount->scheduleRelogin();
        return;
    }
    qInfo() << "Signed in again: the back end answers";
    m_statesManagersHolder->setConditionQuietly(StateCondition::NoConnection, false);
    disconnect(m_startUpManager, &StartUpManager::finished, this, &OrvDeskCore::onStartupFinished);
}

void OrvDeskCore::onAuthenticationError()
{
    if (!m_userAccount || !m_userAccount->isLoggedIn() || m_authErrorDlg || m_closing)
        return;
    m_authErrorDlg = new DlgGeneralError(m_mainWindow);
    m_authErrorDlg->setTitle(OrvTrString("Authentication Required", "OrvDeskCore"));
    m_authErrorDlg->setDescription(OrvTrString(
        "An unexpected authentication issue has occurred. You will be directed to the login screen to "
        "re-authenticate.",
        "OrvDeskCore"));
    m_authErrorDlg->setAcceptButtonText(OrvTrString("Ok", "OrvDeskCore"));
    m_authErrorDlg->exec();
    // A null pointer means the box was destroyed while it was open because the application is
    // closing. The members used below may already be deleted and null, so nothing more is done.
    if (!m_authErrorDlg)
        return;
    delete m_authErrorDlg.data();
    reset();
    closeDialogWindows();
    m_wizardInitial->m_startupDone = 0;
    m_wizardInitial->showPage(PageId::Login);
}

void OrvDeskCore::closeDialogWindows(bool keepSetupWizard)
{
    // Searching the application's top-level widgets finds dialogs wherever they were opened,
    // without any registration. Hidden ones and widgets not derived from OrvDlgContainer are left
    // alone.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        if (!widget->isVisible() || !qobject_cast<OrvDlgContainer*>(widget))
            continue;
        if (widget == m_wizardInitial) {
            if (!keepSetupWizard)
                m_wizardInitial->hideQuietly();
        } else {
            widget->close();
        }
    }
}
