#include "gui/restore/resdeletemanager.h"

#include <QWidget>

ResDeleteManager::ResDeleteManager(PageRestore* page, RestoreModel* model, QWidget* coveredWidget)
    : QObject(nullptr), m_page(page), m_model(model), m_coveredWidget(coveredWidget)
{
}

ResDeleteManager::~ResDeleteManager()
{
    reset();
}

bool ResDeleteManager::deleteCheckedItems(const RestoreItemDataSPtr& root)
{
    Q_UNUSED(root)
    return false;
}

void ResDeleteManager::onPageShown() {}

void ResDeleteManager::reset()
{
    qDeleteAll(m_files);
    m_files.clear();
    m_busy = false;
    m_listReady = false;
    m_state = State::Idle;
}

int ResDeleteManager::confirmSingleFile(FileVersionsTreeData*)
{
    return 0;
}

int ResDeleteManager::confirmMultipleFiles(const FileVersionsTreeDataList&, const QString&, quint64&, uint&)
{
    return 0;
}

void ResDeleteManager::showBackupRunningMessage() {}
void ResDeleteManager::showDeleteFailedMessage() {}
void ResDeleteManager::onPrepareDeleteFilesDone(uint, FileVersionsTreeDataList files)
{
    qDeleteAll(files);
}
void ResDeleteManager::onDeleteFilesDone(uint) {}
void ResDeleteManager::onBackupSnapshotComplete(uint, QString) {}
void ResDeleteManager::onGetSnapshotDatesDone(uint, QList<quint64>) {}
void ResDeleteManager::confirmAndStart() {}
void ResDeleteManager::startDeleteUnit(quint32, quint32) {}
void ResDeleteManager::reloadSnapshotDates() {}
void ResDeleteManager::fail() {}
bool ResDeleteManager::unitRunning() const
{
    return false;
}
void ResDeleteManager::stopUnits() {}
