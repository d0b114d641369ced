/*
 * Builds the tray window, places it by the status-bar icon and routes clicks in it to the side
 * panel or the application core. initialize() creates the widgets that showing, toggling and the
 * event handlers use, so it comes before them. m_shown decides whether the next toggleAt() shows
 * or hides, and the hide event can change it too. The side panel holds either job details or
 * invitations, and m_shownJobId picks the job whose updates reach the details. m_infoContainer
 * stays null unless a subclass sets it, and the steps that need it are then skipped.
 */
#include "gui/tray/orvtraywindowbase.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>

#include "gui/collaborationinvitations/coinvitationsbar.h"
#include "gui/collaborationinvitations/coinvitationswidget.h"
#include "gui/collaborationinvitations/coinvitationswindowtype.h"
#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/guiutils.h"
#include "gui/jobsview/jobsview.h"
#include "gui/jobsview/moreinfocontent.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/skin/skinmanager.h"
#include "gui/states/infostatehandlerregistry.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmenu.h"
#include "gui/tray/orvtrayarrow.h"
#include "gui/wizards/traypopupposition.h"
#include "orvjobs/jobdata.h"
#include "settings/settingsmanager.h"
#include "states/statesmanagersholder.h"

namespace {
constexpr int kHeaderWidth = 325;
constexpr int kHeaderHeight = 33;
constexpr int kJobsHeight = 262;
constexpr int kDetailsWidth = 320;
constexpr int kInvitationsWidth = 580;

InfoStateHandlerRegistry* stateRegistry()
{
    // The result is null without a states holder, so each caller tests it before use.
    StatesManagersHolder* holder = OrvDeskCore::instance()->getStatesManagersHolder();
    return holder ? holder->infoStateHandlerRegistry() : nullptr;
}
} // namespace

OrvTrayWindowBase::OrvTrayWindowBase(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvTrayWindowBaseClass"));
    // The views get m_content as their parent and the arrow is placed by its corners, so it has to
    // be set before initialize().
    m_content = this;
}

OrvTrayWindowBase::~OrvTrayWindowBase()
{
    // The pop-up and the arrow are windows of their own.
    delete m_trayArrow;
}

void OrvTrayWindowBase::initialize()
{
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_wHeader = new QWidget(this);
    m_wHeader->setObjectName(QStringLiteral("m_wHeader"));
    m_wHeader->setFixedSize(kHeaderWidth, kHeaderHeight);
    m_hlHeader = new QHBoxLayout(m_wHeader);
    m_hlHeader->setSpacing(0);
    m_hlHeader->setContentsMargins(0, 0, 10, 0);
    m_btnGear = new QPushButton(m_wHeader);
    m_btnGear->setObjectName(QStringLiteral("m_btnGear"));
    m_btnGear->setFixedSize(30, 15);
    m_hlHeader->addWidget(m_btnGear, 0, Qt::AlignRight);
    m_gridLayout->addWidget(m_wHeader, 0, 0);

    m_statesContainer = new QWidget(this);
    m_statesLayout = new QStackedLayout(m_statesContainer);
    // StackAll keeps all the pages visible with the current one on top, where the default mode
    // shows one page at a time.
    m_statesLayout->setStackingMode(QStackedLayout::StackAll);

    m_jobsView = new JobsView(JobsView::TrayWindow, QStringLiteral("JobsViewTray"), m_content);
    m_jobsView->setObjectName(QStringLiteral("JobsViewTray"));
    m_gridLayout->addWidget(m_jobsView, 1, 0);

    // Both contents of the side panel are made once and start hidden; a click later hands one of
    // them to the info container. closeInfoContainer() tells which one is in use by whether the
    // details are hidden.
    m_coInvitationsWidget = new CoInvitationsWidget(m_content);
    m_coInvitationsWidget->setFixedSize(GuiUtils::scaled(kInvitationsWidth), GuiUtils::scaled(kJobsHeight));
    m_coInvitationsWidget->setWindowType(co_invitations::TrayWindow);
    m_coInvitationsWidget->hide();
    m_moreInfoContent = new MoreInfoContent(0, m_content);
    m_moreInfoContent->setFixedSize(GuiUtils::scaled(kDetailsWidth), GuiUtils::scaled(kJobsHeight));
    m_moreInfoContent->hide();

    m_gearPopup = new TooltipContainer(m_btnGear);
    m_gearMenu = new TooltipMenu(GuiUtils::scaled(100));
    m_gearMenu->setButtonFont(GuiUtils::createFont(12, false, false));
    m_gearMenu->setButtonAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_gearMenu->setButtonHeight(GuiUtils::scaled(25));
    // The ids 0 and 1 are the ones onGearMenuBtnClicked() tests for.
    m_gearMenu->addButton(0, OrvTrString(QT_TRANSLATE_NOOP("OrvTrayWindowBase", "Sign Out"), "OrvTrayWindowBase"));
    m_gearMenu->addButton(1, OrvTrString(QT_TRANSLATE_NOOP("OrvTrayWindowBase", "Exit Orvane"), "OrvTrayWindowBase"));
    m_gearPopup->setContentWidget(m_gearMenu);
    m_gearPopup->setTooltipType(2);
    m_gearPopup->setKeepInsideBounds(false);
    // scaleSizes() works out the menu's offsets from the pop-up's width, so the pop-up needs its
    // size, entries included, before that call.
    m_gearPopup->adjustSize();

    // The states container is in no layout and gets its place and size only from the header's
    // events, so the filter must be in place before the header is laid out and shown.
    m_gearMenu->installEventFilter(this);
    m_gearPopup->installEventFilter(this);
    m_wHeader->installEventFilter(this);

    m_trayArrow = new OrvTrayArrow;

    if (InfoStateHandlerRegistry* registry = stateRegistry())
        registry->addHandler(InfoStateHandlerRegistry::TrayWindow, m_statesLayout);

    // The list height stays unscaled: the rows scale themselves.
    m_jobsView->setFixedSize(m_wHeader->width(), kJobsHeight);

    // The widgets a subclass builds on exist by now. An info container it creates here is in time
    // for the scaling hooks and for the collapsePressed connection below, which is skipped if
    // there is none.
    setupPlatform();
    scaleSizes();
    retranslate();
    applyColorScheme();

    connect(m_btnGear, &QPushButton::clicked, this, &OrvTrayWindowBase::onBtnGearClicked);
    connect(m_jobsView, &JobsView::navBtnClicked, this, &OrvTrayWindowBase::onNavBtnClicked);
    connect(m_jobsView, &JobsView::moreInfoClicked, this, &OrvTrayWindowBase::onMoreInfoClicked);
    connect(m_jobsView, &JobsView::driveTabHoverBtnClicked, this, &OrvTrayWindowBase::onDriveHoverBtnClicked);
    connect(m_jobsView, &JobsView::coInvBarClicked, this, &OrvTrayWindowBase::onCoInvBarClicked);
    connect(m_gearMenu, &TooltipMenu::btnClicked, this, &OrvTrayWindowBase::onGearMenuBtnClicked);
    if (m_infoContainer)
        connect(m_infoContainer, &InfoContainer::collapsePressed, this, &OrvTrayWindowBase::closeInfoContainer);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvTrayWindowBase::applyColorScheme);
    GuiUtils::setCssClass(m_btnGear, QStringLiteral("tray_window gear_btn"));
    if (InfoStateHandlerRegistry* registry = stateRegistry())
        registry->setContext(InfoStateHandlerRegistry::TrayWindow, 0);
    // Placement needs the real size before the first show.
    m_gridLayout->activate();
    adjustSize();
}

// Sizes are computed from the unscaled constants, not from the current sizes, so a second call
// does not scale twice. The header comes first because the job list takes its width.
void OrvTrayWindowBase::scaleSizes()
{
    m_wHeader->setFixedSize(GuiUtils::scaled(kHeaderWidth), GuiUtils::scaled(kHeaderHeight));
    m_btnGear->setFixedSize(GuiUtils::scaled(30), GuiUtils::scaled(15));
    m_jobsView->setFixedSize(m_wHeader->width(), kJobsHeight);
    m_hlHeader->setContentsMargins(0, 0, GuiUtils::scaled(10), 0);
    // With a pop-up 120 wide at scale 1 these give 116 and 104. onBtnGearClicked() takes the first
    // off the x of the window's right edge and passes the second on as the arrow position.
    m_gearMenuOffset = m_gearPopup->width() - GuiUtils::scaled(4);
    m_gearMenuArrowPos = m_gearPopup->width() - GuiUtils::scaled(16);
    m_popupMargin = GuiUtils::scaled(10);
    m_gridLayout->invalidate();
    afterScaling();
    afterScalingLate();
}

void OrvTrayWindowBase::retranslate()
{
    m_collaborationTitle = tr("Collaboration Invites");
    m_backupDetailsTitle = tr("Backup - Details");
    m_restoreDetailsTitle = tr("Restore - Details");
}

void OrvTrayWindowBase::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("bg_white"));
    GuiUtils::setCssClass(m_wHeader, QStringLiteral("tray_window header"));
}

void OrvTrayWindowBase::showAt(const QRect& iconRect, bool showArrowHint)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenGeometry = screen ? screen->geometry() : QRect();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // Kept for hideEvent(), which checks whether the cursor is on the icon.
    m_iconRect = iconRect;
    int edge = 0;
    // Frameless: the window's size is its frame's (a window never shown reports a frame 1 px short).
    const QPoint pos = calcTrayPopupPosition(screenGeometry, available, iconRect, size(), m_popupMargin, &edge);
    if (edge != m_edge) {
        if (m_infoContainer)
            m_infoContainer->setCollapseSide(edge == TaskbarEdge::Left ? 0 : 1);
        m_edge = edge;
    }
    move(pos);
    show();
    activateWindow();
    raise();
    // The container lies over the header outside any layout, so it is raised above its siblings to
    // stay visible.
    m_statesContainer->raise();
    // This path sets m_shown itself, as no toggle surrounds it; toggleAt() passes false and sets
    // the flag on its own. The parameter hides the method of the same name, hence the this->
    // below.
    if (showArrowHint) {
        this->showArrowHint();
        m_shown = true;
    }
}

void OrvTrayWindowBase::toggleAt(const QRect& iconRect)
{
    // The hide event may change the flag on its own (cursor off the icon); the toggle decides.
    const bool wasShown = m_shown;
    if (wasShown) {
        m_trayArrow->hideArrow();
        hide();
    } else {
        showAt(iconRect, false);
    }
    m_shown = !wasShown;
}

void OrvTrayWindowBase::setConnectionAvailable(bool available)
{
    m_connectionAvailable = available;
    // The pages decide what needs the connection: the list and its "More Info..." stay usable.
    m_jobsView->setConnectionAvailable(available);
}

void OrvTrayWindowBase::showArrowHint()
{
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    if (!settings)
        return;
    // The setting counts the hints still to be shown: with 3 stored, this call shows the arrow and
    // stores 2. A value that is no number reads as 0 and shows nothing.
    const int left = settings->value(SettingsGroup::General, SettingsKey::NumberTrayArrowShows).toInt();
    if (left <= 0)
        return;
    // Both corners are pixels inside the content, hence the - 1; showArrow() adds it back when it
    // computes the width.
    m_trayArrow->showArrow(m_edge, m_content->mapToGlobal(QPoint(0, 0)),
                           m_content->mapToGlobal(QPoint(m_content->width() - 1, m_content->height() - 1)));
    settings->setValue(SettingsGroup::General, SettingsKey::NumberTrayArrowShows, left - 1);
}

void OrvTrayWindowBase::expandInfoContainer()
{
    // The handle tests true only while the connection exists. Without this check, opening the
    // panel twice would run onBackupJobUpdated() twice for each update.
    if (!m_jobUpdates)
        m_jobUpdates = connect(m_jobsView, &JobsView::backupJobUpdated, this, &OrvTrayWindowBase::onBackupJobUpdated);
}

void OrvTrayWindowBase::collapseInfoContainer()
{
    // Disconnecting an empty handle does nothing, so collapsing a panel that was never opened is
    // harmless. The id -1 differs from 0, which a job without an id reads as.
    disconnect(m_jobUpdates);
    m_shownJobId = -1;
}

void OrvTrayWindowBase::onBtnGearClicked()
{
    const int x = mapToGlobal(QPoint(width(), 0)).x() - m_gearMenuOffset;
    m_gearPopup->showTooltip(0, x, m_gearMenuArrowPos, QRect());
}

void OrvTrayWindowBase::onGearMenuBtnClicked(int id)
{
    if (id == 0)
        OrvDeskCore::instance()->signOut();
    else if (id == 1)
        OrvDeskCore::instance()->closeApp();
}

void OrvTrayWindowBase::onNavBtnClicked(int id)
{
    // Id 51 selects context 0, the one set at start, and id 52 selects context 20. Any other id
    // leaves the context alone and just closes the panel.
    if (id == 51 || id == 52) {
        if (InfoStateHandlerRegistry* registry = stateRegistry())
            registry->setContext(InfoStateHandlerRegistry::TrayWindow, id == 51 ? 0 : 20);
    }
    closeInfoContainer();
}

void OrvTrayWindowBase::onCoInvBarClicked(bool checked)
{
    // Unchecking the bar arrives here as well, which is how uncheckInvitationsBar() can close the
    // panel by way of the bar.
    if (!checked) {
        collapseInfoContainer();
        return;
    }
    if (m_infoContainer) {
        m_infoContainer->setContentWidget(m_coInvitationsWidget);
        m_infoContainer->setTitle(m_collaborationTitle);
        m_infoContainer->setIcon(QStringLiteral(":/common/collaborate_15_15.svg"));
    }
    expandInfoContainer();
}

void OrvTrayWindowBase::onMoreInfoClicked(QVariant data, QRect)
{
    const JobData job = data.value<JobData>();
    m_shownJobId = job.value(JobDataField::JobId, 0).toLongLong();
    // Job type 0 is a backup, also when the field is missing; any other value counts as a restore
    // and takes its title and icon.
    const bool restore = job.value(JobDataField::JobType, 0).toInt() != 0;
    m_moreInfoContent->setJobData(job);
    if (m_infoContainer) {
        m_infoContainer->setTitle(restore ? m_restoreDetailsTitle : m_backupDetailsTitle);
        m_infoContainer->setContentWidget(m_moreInfoContent);
        m_infoContainer->setIcon(restore ? QStringLiteral(":/common/restore_15_15.svg")
                                         : QStringLiteral(":/common/backup_blue_15_15.svg"));
    }
    expandInfoContainer();
}

void OrvTrayWindowBase::onDriveHoverBtnClicked(QVariant, QRect) {}

void OrvTrayWindowBase::closeInfoContainer()
{
    // isHidden(): while the window itself hides, nothing in it counts as visible.
    if (!m_moreInfoContent->isHidden()) {
        collapseInfoContainer();
        return;
    }
    uncheckInvitationsBar();
}

void OrvTrayWindowBase::uncheckInvitationsBar()
{
    // Unchecking the bar closes the panel through the job lists; a bar no page shows cannot.
    const InvitationManager* manager = OrvDeskCore::instance()->getInvitationManager();
    if (CoInvitationsBar* bar = manager ? manager->getCoInvitationsBar(co_invitations::TrayWindow) : nullptr)
        bar->setChecked(false);
    // If the bar's signal has already closed and hidden the panel, this test fails and the
    // collapse is not repeated.
    if (m_infoContainer && !m_infoContainer->isHidden())
        collapseInfoContainer();
}

void OrvTrayWindowBase::onBackupJobUpdated(QVariant data)
{
    if (!m_infoContainer || m_infoContainer->isHidden())
        return;
    const JobData job = data.value<JobData>();
    // With job 7 in the panel, an update for job 9 is dropped, so the details do not jump to
    // another job.
    if (job.value(JobDataField::JobId, 0).toLongLong() == m_shownJobId)
        m_moreInfoContent->setJobData(job);
}

void OrvTrayWindowBase::showEvent(QShowEvent* event)
{
    GuiUtils::logUsageEvent(QStringLiteral("OrvTrayWindow"), QStringLiteral("Tray Window Shown"));
    QWidget::showEvent(event);
}

void OrvTrayWindowBase::hideEvent(QHideEvent* event)
{
    // A hide with the cursor on the icon may come from the very click whose toggleAt() follows.
    // The flag then stays true, so that toggle takes the hiding branch instead of opening the
    // window again. With the cursor elsewhere the flag is cleared and the next click opens the
    // window.
    if (!m_iconRect.contains(QCursor::pos()))
        m_shown = false;
    // Closing the panel here lets the next show start without it, and ends the job updates while
    // the window is away.
    closeInfoContainer();
    m_trayArrow->hideArrow();
    GuiUtils::logUsageEvent(QStringLiteral("OrvTrayWindow"), QStringLiteral("Tray Window Hidden"));
    QWidget::hideEvent(event);
}

void OrvTrayWindowBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

bool OrvTrayWindowBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_wHeader) {
        // The container follows the header but ends where the gear button starts, so the status
        // pages do not cover the button. Unscaled, the button sits at 325 - 10 - 30 = 285, which
        // becomes the container's width.
        if (event->type() == QEvent::Move)
            m_statesContainer->move(m_wHeader->pos());
        else if (event->type() == QEvent::Resize)
            m_statesContainer->resize(m_btnGear->x(), m_wHeader->height());
    } else if (watched == m_gearMenu && event->type() == QEvent::Resize) {
        // The menu can change size on its own, after a language change for example, and the pop-up
        // around it has to follow.
        m_gearPopup->adjustContentSize();
    } else if (watched == m_gearPopup && event->type() == QEvent::Hide) {
        // The button may not get its leave event while the pop-up is open and would then stay
        // drawn as hovered. The mark is removed unless the cursor really is on the button.
        if (!m_btnGear->rect().contains(m_btnGear->mapFromGlobal(QCursor::pos()))) {
            m_btnGear->setAttribute(Qt::WA_UnderMouse, false);
            m_btnGear->update();
        }
    }
    // The events are only watched: the base class returns false, so each still reaches its widget.
    return QWidget::eventFilter(watched, event);
}
