#include "gui/jobsview/pagebackuprestore.h"

#include "gui/delegates/backuprestorejobdelegate.h"
#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/models/backupjobsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/skin/skinmanager.h"
#include "orvjobs/orvjobsmanager.h"

namespace {
void openMainView(int viewId, int pageId)
{
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->openView(viewId, pageId);
}
} // namespace

PageBackupRestore::PageBackupRestore(QWidget* parent)
    : IJobsPage(parent), m_btnMyBackups(new OrvElidedButton(m_buttonsBar)), m_btnNewBackup(new OrvElidedButton(m_buttonsBar))
{
    m_btnMyBackups->setObjectName(QStringLiteral("m_btnMyBackups"));
    m_btnNewBackup->setObjectName(QStringLiteral("m_btnNewBackup"));
    addBarButtons(m_btnMyBackups, m_btnNewBackup);

    if (OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager()) {
        if (auto* model = qobject_cast<BackupJobsModel*>(jobs->backupJobsModel())) {
            setModel(model);
            connect(model, &BackupJobsModel::backupJobUpdated, this, &PageBackupRestore::backupJobUpdated);
        }
    }
    m_btnMyBackups->setIcon(QStringLiteral(":/common/restore_15_15.svg"));
    m_btnNewBackup->setIcon(QStringLiteral(":/common/backup_blue_15_15.svg"));
    setDelegate(new BackupRestoreJobDelegate(this));

    connect(m_btnMyBackups, &OrvElidedButton::pressed, this, &PageBackupRestore::onBtnRestorePressed);
    connect(m_btnNewBackup, &OrvElidedButton::pressed, this, &PageBackupRestore::onBtnSelectFilesPressed);
    if (const SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageBackupRestore::onSkinChanged);
    PageBackupRestore::retranslate();
}

PageBackupRestore::~PageBackupRestore() = default;

void PageBackupRestore::retranslate()
{
    m_btnMyBackups->setText(tr("My Backups"));
    m_btnNewBackup->setText(tr("New Backup"));
    IJobsPage::retranslate();
}

void PageBackupRestore::setConnectionAvailable(bool available)
{
    m_btnMyBackups->setButtonEnabled(available);
    m_btnNewBackup->setButtonEnabled(available);
}

void PageBackupRestore::onSkinChanged()
{
    applyBarButtonClasses();
    applyColorScheme();
}

void PageBackupRestore::onBtnRestorePressed()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Btn Restore Files Clicked"));
    openMainView(13, 21);
}

void PageBackupRestore::onBtnSelectFilesPressed()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Btn Select Files To Backup Clicked"));
    openMainView(12, 11);
}
