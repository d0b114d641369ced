/*
 * Measures the size of a device's last snapshot and the download speed side by side while an
 * animation runs. activate() starts a work unit and a speed tester; each result is stored in the
 * wizard, and the one that arrives second emits navigateToNextPage(). During an estimate a null
 * m_netSpeedTester means the speed is done, and m_cloudSpaceReceived means the size is done.
 * Leaving the page or destroying it cancels both, and m_sizeUnitTicket and m_estimateSerial tell
 * current results and dialog answers from outdated ones.
 */
#include "gui/wizards/pageestimatingrecovery.h"

#include <QDebug>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include "device/deviceinfo.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvtrstring.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/spritecache.h"
#include "gui/skin/uiscale.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "gui/wizards/wizardtitle.h"
#include "netutils/netspeedtester.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resdevicelastsnapshotsizeunit.h"
#include "processingunits/resfileversionsrunner.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"

namespace {
// Must stay equal to the context spelled out in the QT_TRANSLATE_NOOP calls below, which need a
// literal for text extraction.
const char* const CONTEXT = "PageEstimatingRecovery";
constexpr int ESTIMATING_SPRITE = 0;
constexpr int ESTIMATING_FRAMES = 30;
const QSize ANIMATION_SIZE(415, 125);

OrvTrString pageText(const char* text)
{
    return OrvTrString(text, CONTEXT);
}

// Looked up at each use and not stored, because the wizard can be gone by the time a result
// arrives; callers check for null.
WizardDisasterRecovery* wizard()
{
    return OrvDeskCore::instance()->getWizardDisasterRecovery();
}
} // namespace

PageEstimatingRecovery::PageEstimatingRecovery(QWidget* parent) : IPage(parent)
{
    setObjectName(QStringLiteral("PageEstimatingRecoveryClass"));
    // The default factory fetches the communicator and tag manager when a unit is made, not when
    // the page is built.
    m_sizeUnitFactory = [](const QString& deviceId) {
        OrvDeskCore* core = OrvDeskCore::instance();
        return new ResDeviceLastSnapshotSizeUnit(deviceId, core->getIpcCommunicator(), core->getTagManager());
    };

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    // The long title fits the wizard's width on one line.
    m_wTitle->setTitleFont(GuiUtils::createFont(24, false, false));
    m_vlContent->addWidget(m_wTitle);

    m_vlAnimation = new QVBoxLayout();
    m_vlAnimation->setObjectName(QStringLiteral("m_vlAnimation"));
    m_vlAnimation->setSpacing(65);
    m_vlAnimation->setContentsMargins(40, 40, style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0);
    m_lblPleaseWait = new QLabel(this);
    m_lblPleaseWait->setObjectName(QStringLiteral("m_lblPleaseWait"));
    m_lblPleaseWait->setFont(GuiUtils::createFont(12, true, false));
    m_vlAnimation->addWidget(m_lblPleaseWait);
    m_wAnimation = new OrvAnimation(this);
    m_wAnimation->setObjectName(QStringLiteral("m_wAnimation"));
    m_wAnimation->setFixedSize(ANIMATION_SIZE);
    m_wAnimation->setLoop(true);
    m_vlAnimation->addWidget(m_wAnimation, 0, Qt::AlignHCenter);
    m_vlContent->addLayout(m_vlAnimation);
    m_vlContent->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    OrvDeskCore* core = OrvDeskCore::instance();
    if (const SpriteCache* sprites = core->getSpriteCache())
        m_wAnimation->setSprite(sprites->getSprite(ESTIMATING_SPRITE), ESTIMATING_FRAMES);
    applyColorScheme();
    // Runs after the plain pixel sizes, margins and spacing are set, since it scales the values
    // already in place.
    if (const UiScale* scale = core->getUiScale()) {
        scale->scaleSize(m_wAnimation);
        scale->scaleMargins(m_vlAnimation);
        scale->scaleSpacing(m_vlAnimation);
    }
    retranslate();
    if (SkinManager* skin = core->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageEstimatingRecovery::applyColorScheme);
}

PageEstimatingRecovery::~PageEstimatingRecovery()
{
    // The tester has no parent, so Qt's child cleanup would not delete it with the page.
    stopEstimate();
}

int PageEstimatingRecovery::pageId() const
{
    return PageId::EstimatingRecovery;
}

void PageEstimatingRecovery::retranslate()
{
    m_wTitle->setTitle(tr("Estimating Recovery Details..."));
    m_lblPleaseWait->setText(tr("Please wait..."));
}

void PageEstimatingRecovery::applyColorScheme()
{
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblPleaseWait, QStringLiteral("orv_text"));
}

void PageEstimatingRecovery::showEvent(QShowEvent* event)
{
    IPage::showEvent(event);
    m_wAnimation->startAnimation();
}

void PageEstimatingRecovery::hideEvent(QHideEvent* event)
{
    IPage::hideEvent(event);
    m_wAnimation->stopAnimation();
}

void PageEstimatingRecovery::setSizeUnitFactory(SizeUnitFactory factory)
{
    // Takes effect with the next unit; one already running is left alone.
    m_sizeUnitFactory = std::move(factory);
}

void PageEstimatingRecovery::activate()
{
    // One estimate at a time, even if the view activates twice.
    stopEstimate();
    ++m_estimateSerial;
    // The unit's result comes through a queued connection, so it cannot be handled before the
    // tester below exists. Otherwise the null tester would pass for a finished speed test.
    startGetUsedCloudSpaceUnit();
    m_netSpeedTester = new NetSpeedTester;
    connect(m_netSpeedTester, &NetSpeedTester::downloadSpeedCalced, this, &PageEstimatingRecovery::onDownloadSpeedCalced);
    m_netSpeedTester->startTest();
}

void PageEstimatingRecovery::deactivate()
{
    // Needed beside stopEstimate(): while the error dialog is open the ticket is already 0, and
    // only a changed serial makes its answer outdated.
    ++m_estimateSerial;
    stopEstimate();
}

void PageEstimatingRecovery::stopEstimate()
{
    // A running download goes with its tester.
    delete m_netSpeedTester;
    m_netSpeedTester = nullptr;
    // Ticket 0 stands for no unit in progress.
    if (m_sizeUnitTicket != 0) {
        // Disconnected first: a result must not arrive once the unit is told to stop.
        disconnect(m_sizeUnitConnection);
        OrvDeskCore* core = OrvDeskCore::instance();
        // Follows the same choice as the start: the runner if there is one, else the pool, so that
        // the stop reaches the place the unit was given to.
        if (ResFileVersionsRunner* runner = core->getFileVersionsRunner())
            runner->stop(m_sizeUnitTicket);
        else if (ProcessingManager* pool = core->getProcessingManager())
            pool->stopUnit(m_sizeUnitTicket);
        m_sizeUnitTicket = 0;
    }
}

void PageEstimatingRecovery::startGetUsedCloudSpaceUnit()
{
    // Cleared for a retry too, so that a speed result arriving meanwhile does not move the wizard
    // on without a size.
    m_cloudSpaceReceived = false;
    OrvDeskCore* core = OrvDeskCore::instance();
    ProcessingManager* pool = core->getProcessingManager();
    WizardDisasterRecovery* window = wizard();
    if (!pool || !window) {
        qWarning() << "Disaster recovery: no work-unit pool or wizard to measure the snapshot with";
        return;
    }
    ResDeviceLastSnapshotSizeUnit* unit = m_sizeUnitFactory(window->getDeviceId());
    // Read before the unit is handed over; from then on the page and the lambda work with the
    // number and not with the pointer.
    const quint64 ticket = unit->ticket();
    m_sizeUnitTicket = ticket;
    // Connected before the unit is queued, so an early result is not lost.
    m_sizeUnitConnection = connect(
        unit, &ResDeviceLastSnapshotSizeUnit::done, this,
        [this, ticket](uint error, const QMap<QString, quint64>& cloudSpace, int totalFilesCount) {
            // A result already queued when its estimate was stopped belongs to no estimate.
            if (ticket == m_sizeUnitTicket)
                onGetUsedCloudSpaceUnitDone(error, cloudSpace, totalFilesCount);
        },
        Qt::QueuedConnection);
    // The structure reply carries no id: the restore browser's listing of another snapshot
    // must not run meanwhile, so both take turns in the line of id-less requests.
    if (ResFileVersionsRunner* runner = core->getFileVersionsRunner())
        runner->addExclusive(unit);
    else
        pool->addUnit(unit);
}

void PageEstimatingRecovery::onGetUsedCloudSpaceUnitDone(uint error, QMap<QString, quint64> cloudSpace,
                                                         int totalFilesCount)
{
    // The unit is finished, so stopEstimate() must find nothing to stop, and a retry can store its
    // own ticket.
    m_sizeUnitTicket = 0;
    m_sizeUnitConnection = QMetaObject::Connection();
    WizardDisasterRecovery* window = wizard();
    if (!window)
        return;
    if (error != 0) {
        qWarning().noquote() << "Disaster recovery: the snapshot size failed with error" << Qt::hex << error;
        // The dialog runs a nested event loop in which the page can be deactivated. If it opens at
        // serial 1 and deactivate() raises that to 2, the answer is dropped because 1 differs from
        // 2.
        const quint64 estimate = m_estimateSerial;
        const int answer = showErrorMessage();
        // The wizard may have gone while the dialog was up.
        if (estimate != m_estimateSerial)
            return;
        // A retry repeats only the size measurement; the speed test goes on or keeps its result.
        // Any answer other than 1 closes the wizard.
        if (answer == 1)
            startGetUsedCloudSpaceUnit();
        else
            window->close();
        return;
    }
    m_cloudSpaceReceived = true;
    window->setCloudSpace(cloudSpace, totalFilesCount);
    // This computer's volumes say nothing about another device, so they are compared only if the
    // wizard's device is this one. The keys of the size map serve as volume paths.
    const bool thisDevice = window->getDeviceId() == SettingsManager::getDeviceId();
    window->setOriginalLocationAvailable(thisDevice && areVolumesMounted(cloudSpace.keys()));
    // With the tester still there, the speed is outstanding and onDownloadSpeedCalced() moves on
    // instead.
    if (!m_netSpeedTester)
        emit navigateToNextPage();
}

void PageEstimatingRecovery::onDownloadSpeedCalced(qulonglong bytesPerSec)
{
    if (!m_netSpeedTester)
        return;
    if (WizardDisasterRecovery* window = wizard())
        window->setBytesPerSec(bytesPerSec);
    // Still inside its own signal.
    m_netSpeedTester->deleteLater();
    // Marks the speed as done and keeps stopEstimate() from deleting the same object a second
    // time.
    m_netSpeedTester = nullptr;
    if (m_cloudSpaceReceived)
        emit navigateToNextPage();
}

// Blocks until the user answers and returns the dialog's result code.
int PageEstimatingRecovery::showErrorMessage()
{
    DlgGeneralError dialog;
    dialog.setTitle(pageText(QT_TRANSLATE_NOOP("PageEstimatingRecovery", "Disaster Recovery Error")));
    dialog.setDescription(pageText(QT_TRANSLATE_NOOP(
        "PageEstimatingRecovery", "An unexpected problem occurred during the Disaster Recovery Process. Please try "
                                  "again later. If this issue persists, please contact us via Orvane Backup Support.")));
    dialog.setAcceptButtonText(pageText(QT_TRANSLATE_NOOP("PageEstimatingRecovery", "Try Again")));
    dialog.setRejectButtonText(pageText(QT_TRANSLATE_NOOP("PageEstimatingRecovery", "Cancel")));
    return dialog.exec();
}

bool PageEstimatingRecovery::areVolumesMounted(const QStringList& paths)
{
    // Supplies the volumes mounted now; the overload below does the comparison on whatever list it
    // is given.
    return areVolumesMounted(paths, DeviceInfo::getMountedVolumes());
}

bool PageEstimatingRecovery::areVolumesMounted(const QStringList& paths, const OrvVolumeInfoList& volumes)
{
    for (const QString& path : paths) {
        bool mounted = false;
        for (const OrvVolumeInfo& volume : volumes) {
            if (path.compare(volume.getPath(), Qt::CaseInsensitive) == 0) {
                mounted = true;
                break;
            }
        }
        if (!mounted)
            return false;
    }
    return true;
}
