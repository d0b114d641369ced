#include "gui/views/dashboard/pagedashboard.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/jobsview/jobsview.h"
#include "gui/jobsview/moreinfocontent.h"
#include "gui/language/languagemanager.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dashboardbutton/buttonstate.h"
#include "gui/orvwidgets/dashboardbutton/dashboardbutton.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/skin/skinmanager.h"
#include "gui/states/dashboardstateswidget.h"
#include "gui/states/infostatehandlerregistry.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/orvjobsmanager.h"
#include "startup/pageid.h"
#include "states/statesmanagersholder.h"
#include "gui/views/support/supportwindow.h"
#include "support/supportmanager.h"

namespace {
// Button states of the dashboard buttons.
enum ButtonStateId { StateBackup = 0, StateBackupRed = 1, StateRestore = 2, StateSync = 3, StateMessage = 4 };
constexpr int kNoConnectionState = 43;
constexpr int kPanelWidth = 750;
} // namespace

PageDashboard::PageDashboard(QWidget* parent) : IPage(parent)
{
    setObjectName(QStringLiteral("PageDashboardClass"));
    m_vlPage = new QVBoxLayout(this);
    m_vlPage->setSpacing(0);
    m_topSpacer = new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlPage->addItem(m_topSpacer);
    m_wStatesContainer = new QWidget(this);
    m_wStatesContainer->setObjectName(QStringLiteral("m_wStatesContainer"));
    m_vlPage->addWidget(m_wStatesContainer, 0, Qt::AlignHCenter);
    auto* statesLayout = new QVBoxLayout(m_wStatesContainer);
    statesLayout->setContentsMargins(0, 0, 0, 0);
    m_statesWidget = new DashboardStatesWidget(m_wStatesContainer);
    statesLayout->addWidget(m_statesWidget);
    m_wHorizontalLine = new QFrame(this);
    m_wHorizontalLine->setFrameShape(QFrame::HLine);
    m_vlPage->addWidget(m_wHorizontalLine, 0, Qt::AlignHCenter);
    m_vlPage->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_vlPage->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_buttonsLayout = new QHBoxLayout;
    m_buttonsLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_backupButton = new DashboardButton(this);
    m_driveButton = new DashboardButton(this);
    m_restoreButton = new DashboardButton(this);
    m_newMessageButton = new DashboardButton(this);
    for (DashboardButton* button : {m_backupButton, m_driveButton, m_restoreButton, m_newMessageButton})
        m_buttonsLayout->addWidget(button);
    m_buttonsLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlPage->addLayout(m_buttonsLayout);

    m_jobsView = new JobsView(JobsView::MainWindowType, QStringLiteral("JobsViewDashboard"), this);
    m_jobsView->setObjectName(QStringLiteral("JobsViewDashboard"));
    m_jobsView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_vlPage->insertWidget(4, m_jobsView, 1, Qt::AlignHCenter);

    m_backupButton->addState(StateBackupRed);
    m_backupButton->addState(StateBackup);
    m_restoreButton->addState(StateRestore);
    m_driveButton->addState(StateSync);
    m_newMessageButton->addState(StateMessage);

    m_moreInfoTooltip = new TooltipContainer(this);
    m_moreInfoTooltip->setContentMargins(QMargins());
    m_moreInfoContainer = new InfoContainer(false, m_moreInfoTooltip, true);
    m_moreInfoContent = new MoreInfoContent(0, m_moreInfoContainer);
    m_moreInfoContent->setFixedSize(GuiUtils::scaled(320), GuiUtils::scaled(262));
    m_moreInfoContainer->setContentWidget(m_moreInfoContent);
    m_moreInfoTooltip->setContentWidget(m_moreInfoContainer);
    m_moreInfoTooltip->installEventFilter(this);

    m_wStatesContainer->setFixedSize(GuiUtils::scaled(kPanelWidth), GuiUtils::scaled(220));
    m_wHorizontalLine->setFixedSize(GuiUtils::scaled(kPanelWidth), GuiUtils::scaled(1));
    m_vlPage->setContentsMargins(0, 0, 0, GuiUtils::scaled(50));
    m_buttonsLayout->setSpacing(GuiUtils::scaled(30));
    m_topSpacer->changeSize(GuiUtils::scaled(20), GuiUtils::scaled(15), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_jobsView->setFixedWidth(m_wStatesContainer->width());
    m_minHeightForJobs = GuiUtils::scaled(590);

    applyColorScheme();
    retranslate();

    connect(m_backupButton, &DashboardButton::clicked, this, &PageDashboard::onBackupBtnClicked);
    connect(m_restoreButton, &DashboardButton::clicked, this, &PageDashboard::onRestoreBtnClicked);
    connect(m_driveButton, &DashboardButton::clicked, this, &PageDashboard::onDriveBtnClicked);
    connect(m_newMessageButton, &DashboardButton::clicked, this, &PageDashboard::onNewMessageBtnClicked);
    OrvDeskCore* core = OrvDeskCore::instance();
    if (SkinManager* skin = core->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageDashboard::applyColorScheme);
    if (OrvJobsManager* jobs = core->getJobsManager())
        connect(jobs, &OrvJobsManager::jobsViewDataChanged, this, &PageDashboard::updateJobsViewHeight);
    if (SupportManager* support = core->getSupportManager())
        connect(support, &SupportManager::newMessages, this, &PageDashboard::onSupportNewMessages);
    connect(m_statesWidget, &DashboardStatesWidget::currentStateChanged, this, &PageDashboard::onCurrentStateChanged);
    if (StatesManagersHolder* states = core->getStatesManagersHolder()) {
        if (InfoStateHandlerRegistry* registry = states->infoStateHandlerRegistry())
            registry->addStatesWidget(m_statesWidget);
    }
    connect(m_jobsView, &JobsView::moreInfoClicked, this, &PageDashboard::onMoreInfoClicked);
    if (UserAccount* account = core->getUserAccount())
        connect(account, &UserAccount::hasBackupChanged, this, &PageDashboard::updateButtonStates);

    updateButtonStates();
    // There is no drive view: the button never shows.
    m_driveButton->hide();
}

PageDashboard::~PageDashboard() = default;

int PageDashboard::pageId() const
{
    return PageId::Dashboard;
}

QString PageDashboard::trackingName() const
{
    return QStringLiteral("PageDashboard");
}

void PageDashboard::retranslate()
{
    m_backupButton->setStateText(StateBackup, tr("New Backup"));
    m_backupButton->setStateText(StateBackupRed, tr("New Backup"));
    m_restoreButton->setStateText(StateRestore, tr("My Backups"));
    m_driveButton->setStateText(StateSync, tr("Add Files to Drive"));
    updateNewMessageButton();
    m_backupDetailsTitle = tr("Backup Details");
    m_restoreDetailsTitle = tr("Restore Details");
}

void PageDashboard::applyColorScheme()
{
    GuiUtils::setCssClass(m_wHorizontalLine, QStringLiteral("orv_border"));
}

void PageDashboard::logClick(const QString& action) const
{
    GuiUtils::logUsageEvent(trackingName(), action);
}

void PageDashboard::onBackupBtnClicked()
{
    logClick(QStringLiteral("Backup Files button clicked."));
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->showView(ViewId::Backup, PageId::Backup, true);
}

void PageDashboard::onRestoreBtnClicked()
{
    logClick(QStringLiteral("My Backups button clicked."));
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->showView(ViewId::Restore, PageId::Restore, true);
}

void PageDashboard::onDriveBtnClicked()
{
    logClick(QStringLiteral("Add Files to Drive button clicked."));
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->showView(ViewId::Drive, PageId::Drive, true);
}

void PageDashboard::onNewMessageBtnClicked()
{
    logClick(QStringLiteral("View New Message button clicked."));
    if (SupportWindow* support = OrvDeskCore::instance()->getSupportWindow())
        support->showView(43, 181);
}

void PageDashboard::updateJobsViewHeight()
{
    m_jobsView->setMaximumSize(m_jobsView->sizeHint());
}

void PageDashboard::onCurrentStateChanged(int stateId)
{
    const bool connected = stateId != kNoConnectionState;
    for (DashboardButton* button : {m_backupButton, m_driveButton, m_restoreButton, m_newMessageButton})
        button->setEnabled(connected);
    if (connected)
        updateButtonStates();
}

void PageDashboard::updateButtonStates()
{
    const UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    const bool hasBackup = account && account->hasBackup();
    m_restoreButton->setEnabled(hasBackup);
    m_backupButton->setCurrentState(hasBackup ? StateBackup : StateBackupRed);
}

void PageDashboard::onSupportNewMessages(int count)
{
    m_newMessagesCount = count;
    updateNewMessageButton();
}

void PageDashboard::updateNewMessageButton()
{
    m_newMessageButton->setVisible(m_newMessagesCount != 0);
    const QString text = tr("%1 New {/%1/Messages|Message/}");
    const QStringList args{GuiUtils::toEnglishString(quint64(qMax(0, m_newMessagesCount)))};
    LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    m_newMessageButton->setStateText(StateMessage, language ? language->parsePluralStr(text, args) : text);
}

void PageDashboard::onMoreInfoClicked(QVariant data, QRect rect)
{
    const JobData job = data.value<JobData>();
    const bool restore = job.value(JobDataField::JobType, 0).toInt() != 0;
    m_moreInfoJobId = job.value(JobDataField::JobId, 0).toLongLong();
    m_moreInfoContainer->setTitle(restore ? m_restoreDetailsTitle : m_backupDetailsTitle);
    m_moreInfoContainer->setIcon(restore ? QStringLiteral(":/common/restore_15_15.svg")
                                         : QStringLiteral(":/common/backup_blue_15_15.svg"));
    m_moreInfoContent->setJobData(job);
    m_moreInfoTooltip->adjustContentSize();
    m_moreInfoTooltip->adjustSize();
    m_moreInfoTooltip->showTooltip(rect, QRect());
    if (!m_jobUpdates)
        m_jobUpdates = connect(m_jobsView, &JobsView::backupJobUpdated, this, &PageDashboard::onBackupJobUpdated);
}

void PageDashboard::onBackupJobUpdated(QVariant data)
{
    if (!m_moreInfoTooltip->isVisible())
        return;
    const JobData job = data.value<JobData>();
    if (job.value(JobDataField::JobId, 0).toLongLong() == m_moreInfoJobId)
        m_moreInfoContent->setJobData(job);
}

void PageDashboard::resizeEvent(QResizeEvent* event)
{
    const bool tall = event->size().height() >= m_minHeightForJobs;
    m_jobsView->setVisible(tall);
    m_wHorizontalLine->setVisible(tall);
    IPage::resizeEvent(event);
}

bool PageDashboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_moreInfoTooltip && event->type() == QEvent::Hide) {
        disconnect(m_jobUpdates);
        m_moreInfoJobId = -1;
    }
    return IPage::eventFilter(watched, event);
}
