/*
 * Puts a title above the backup browser and ties that browser to the rest of the application. Its
 * selection and loading signals are passed on, while file-type operations go through two slots
 * that also keep a running flag. Volume events from the main window are turned into source
 * changes, but only while a root is held. The methods that take items hand them to the browser,
 * which does the real work.
 */
#include "gui/filebrowser/addmorefileswidget.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/filebrowser/backupsplitterwithheader.h"
#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvsizegrip.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

AddMoreFilesWidget::AddMoreFilesWidget(QWidget* parent)
    : QFrame(parent)
{
    // Comes before all connections below, because they need the browser it creates.
    setupUi();
    applyColorScheme();

    OrvDeskCore* core = OrvDeskCore::instance();
    if (SkinManager* skin = core->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &AddMoreFilesWidget::applyColorScheme);
    BackupSplitterWithHeader* browser = m_ui.m_wBackupSplitterWithHeader;
    connect(browser, &BackupSplitterWithHeader::loadingScreenNeeded, this, &AddMoreFilesWidget::loadingScreenNeeded);
    connect(browser, &BackupSplitterWithHeader::loadingScreenNotNeeded, this,
            &AddMoreFilesWidget::loadingScreenNotNeeded);
    connect(browser, &BackupSplitterWithHeader::itemSelectionChanged, this, &AddMoreFilesWidget::itemSelectionChanged);
    connect(browser, &BackupSplitterWithHeader::itemsSelectionChanged, this,
            &AddMoreFilesWidget::itemsSelectionChanged);
    connect(browser, &BackupSplitterWithHeader::itemsChanged, this, &AddMoreFilesWidget::itemsChanged);
    // These two go through slots and not straight to the loading signals, so that the running flag
    // changes along with them.
    connect(browser, &BackupSplitterWithHeader::fileTypesOperationStarted, this,
            &AddMoreFilesWidget::onFileTypesOperationStarted);
    connect(browser, &BackupSplitterWithHeader::fileTypesOperationFinished, this,
            &AddMoreFilesWidget::onFileTypesOperationFinished);
    // Without a main window the panel still works, but it hears of no added or removed volumes.
    if (MainWindow* window = core->getMainWindow()) {
        connect(window, &IMainWindowBase::volumeAdded, this, &AddMoreFilesWidget::onFlashDriveAdded);
        connect(window, &IMainWindowBase::volumeRemoved, this, &AddMoreFilesWidget::onFlashDriveRemoved);
    }
}

AddMoreFilesWidget::~AddMoreFilesWidget() = default;

void AddMoreFilesWidget::setupUi()
{
    setObjectName(QStringLiteral("AddMoreFilesWidgetClass"));
    const UiScale* scale = OrvDeskCore::instance()->getUiScale();
    // With no scale object the sizes are used as they are. The result is both the starting and the
    // smallest size, so the panel can grow but not shrink below it.
    const QSize size = scale ? scale->scale(670, 500) : QSize(670, 500);
    resize(size);
    setMinimumSize(size);

    m_ui.m_vlContent = new QVBoxLayout(this);
    m_ui.m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_ui.m_vlContent->setSpacing(20);
    // Margins and spacing are given unscaled here and scaled together further down, once the
    // layout holds them; scaling these numbers here as well would apply the factor twice.
    m_ui.m_vlContent->setContentsMargins(30, 20, 30, 30);

    m_ui.m_lblTitle = new QLabel(this);
    m_ui.m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_ui.m_lblTitle->setFont(GuiUtils::createFont(14, true, false));
    m_ui.m_vlContent->addWidget(m_ui.m_lblTitle);

    m_ui.m_wBackupSplitterWithHeader = new BackupSplitterWithHeader(this);
    m_ui.m_wBackupSplitterWithHeader->setObjectName(QStringLiteral("m_wBackupSplitterWithHeader"));
    m_ui.m_wBackupSplitterWithHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Mode 1 takes away the header's own left and top margins, which this layout supplies, and
    // hides the Launch Wizard button.
    m_ui.m_wBackupSplitterWithHeader->setHeaderMode(1);
    m_ui.m_wBackupSplitterWithHeader->setTrackingName(QStringLiteral("AddMoreFilesWidget"));
    m_ui.m_vlContent->addWidget(m_ui.m_wBackupSplitterWithHeader);

    if (scale) {
        scale->scaleMargins(m_ui.m_vlContent);
        scale->scaleSpacing(m_ui.m_vlContent);
    }
    // Made last so that its picture lies above the browser in the corner.
    m_sizeGrip = new OrvSizeGrip(this);
    retranslateUi();
}

void AddMoreFilesWidget::retranslateUi()
{
    m_ui.m_lblTitle->setText(tr("Customize Your Backup Selections"));
}

void AddMoreFilesWidget::changeEvent(QEvent* event)
{
    // Qt sends this event to widgets when a translator is installed or removed, so the title
    // follows a language change while the panel is open.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QFrame::changeEvent(event);
}

void AddMoreFilesWidget::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("page_content"));
    GuiUtils::setCssClass(m_ui.m_lblTitle, QStringLiteral("orv_lighter_text"));
}

void AddMoreFilesWidget::setRootItem(OrvFsItem* root)
{
    // The old tree stays in place after a null; dropping it takes reset().
    if (!root)
        return;
    m_rootItem = root;
    m_ui.m_wBackupSplitterWithHeader->setRootItem(root);
}

void AddMoreFilesWidget::setSelectedItems(const QSet<OrvFsItem*>& items)
{
    m_ui.m_wBackupSplitterWithHeader->setSelectedItems(items);
}

void AddMoreFilesWidget::updateViews()
{
    m_ui.m_wBackupSplitterWithHeader->updateViews();
}

void AddMoreFilesWidget::reset()
{
    // A file-type operation still running is cancelled in here, and its finished signal clears the
    // running flag through onFileTypesOperationFinished().
    m_ui.m_wBackupSplitterWithHeader->reset();
    m_rootItem = nullptr;
}

void AddMoreFilesWidget::onFileTypesOperationStarted()
{
    // The flag is set before the signal, so a listener that reads it while handling the signal
    // sees the operation as running.
    m_fileTypesOperationRunning = true;
    emit loadingScreenNeeded();
}

void AddMoreFilesWidget::onFileTypesOperationFinished()
{
    // Cleared first for the same reason: whoever hides its loading screen on this signal must
    // already read false.
    m_fileTypesOperationRunning = false;
    emit loadingScreenNotNeeded();
}

void AddMoreFilesWidget::onFlashDriveAdded(QString flashDrivePath)
{
    // The browser adds a volume below a given root, so with no tree there is nothing to attach it
    // to.
    if (m_rootItem)
        m_ui.m_wBackupSplitterWithHeader->addSourcePath(flashDrivePath, m_rootItem);
}

void AddMoreFilesWidget::onFlashDriveRemoved(QString flashDrivePath)
{
    if (m_rootItem)
        m_ui.m_wBackupSplitterWithHeader->removeSourcePath(flashDrivePath, m_rootItem);
}
