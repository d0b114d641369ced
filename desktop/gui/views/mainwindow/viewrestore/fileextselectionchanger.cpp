/*
 * Runs a bulk tick or untick as one or two searches on the model's pool. changeSelection starts
 * the first phase that has extensions; result pages come back queued to onPageProcessed, which
 * puts a clone of each hit into the tree and updates the chosen-files list, and the last page of
 * the select phase starts the deselect phase or ends the change. m_state is both the busy flag and
 * the direction applied to arriving pages, so it is set before a unit is queued.
 */
#include "gui/views/mainwindow/viewrestore/fileextselectionchanger.h"

#include <QDebug>

#include "gui/models/restore/restoremodel.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "processingunits/processingmanager.h"

FileExtSelectionChanger::FileExtSelectionChanger(RestoreModel* restoreModel,
                                                 SelectedFilesRestoreModel* selectedFilesModel, QObject* parent)
    : QObject(parent)
    , m_restoreModel(restoreModel)
    , m_selectedFilesModel(selectedFilesModel)
{
    RestoreSearch::registerMetaTypes();
}

FileExtSelectionChanger::~FileExtSelectionChanger()
{
    // A search still running is stopped through the model's pool, so the model has to outlive this
    // object for that to happen.
    if (m_searchTicket != 0 && m_restoreModel && m_restoreModel->pool())
        m_restoreModel->pool()->stopUnit(m_searchTicket);
}

void FileExtSelectionChanger::setDeviceId(const QString& deviceId)
{
    m_deviceId = deviceId;
}

void FileExtSelectionChanger::changeSelection(const QStringList& extensionsToSelect,
                                              const QStringList& extensionsToDeselect)
{
    if (m_state != Idle || (extensionsToSelect.isEmpty() && extensionsToDeselect.isEmpty()))
        return;
    // Emitted before a phase is tried, so that the finish() below has its matching start even when
    // no phase can run.
    emit started();
    m_toSelect = extensionsToSelect;
    m_toDeselect = extensionsToDeselect;
    // With only "pdf" to deselect, the first call returns false at once and the second starts the
    // search.
    if (!startPhase(Selecting) && !startPhase(Deselecting))
        finish();
}

bool FileExtSelectionChanger::startPhase(State state)
{
    const QStringList& extensions = state == Selecting ? m_toSelect : m_toDeselect;
    if (extensions.isEmpty())
        return false;
    ProcessingManager* pool = m_restoreModel ? m_restoreModel->pool() : nullptr;
    if (!pool) {
        qWarning() << "File type selection: no work-unit pool";
        return false;
    }
    m_state = state;
    auto* unit = new RestoreSearch(m_deviceId, extensions, QStringList(), m_restoreModel->ipc());
    connect(unit, &RestoreSearch::pageProcessed, this, &FileExtSelectionChanger::onPageProcessed,
            Qt::QueuedConnection);
    // Read before addUnit hands the unit to the pool.
    m_searchTicket = unit->ticket();
    pool->addUnit(unit);
    return true;
}

void FileExtSelectionChanger::finish()
{
    m_state = Idle;
    m_searchTicket = 0;
    emit finished();
}

void FileExtSelectionChanger::onPageProcessed(uint error, bool isLastPage, RestoreSearchPage items)
{
    // Pages already queued can still arrive after an error has ended the change.
    if (m_state == Idle)
        return;
    if (error != 0) {
        qWarning() << "TODO: No error handling" << error;
        finish();
        return;
    }
    const bool selecting = m_state == Selecting;
    for (auto it = items.constBegin(); it != items.constEnd() && m_restoreModel; ++it) {
        RestoreItemData* clone = it.value()->clone();
        clone->setCheckState(selecting ? Qt::Checked : Qt::Unchecked);
        RestoreItemData* node = m_restoreModel->insertItem(it.key(), clone, true);
        if (selecting) {
            if (m_selectedFilesModel)
                m_selectedFilesModel->addItem(node);
            continue;
        }
        if (m_selectedFilesModel)
            m_selectedFilesModel->removeItem(node);
        // A folder ticked as a whole before its files were listed: its other files stay ticked
        // only once they are in the tree.
        const RestoreItemData* folder = node->getParent();
        if (folder && folder->isOwnSelected())
            m_restoreModel->processFilesParentDirByPath(folder->getPath());
    }
    if (!isLastPage)
        return;
    m_searchTicket = 0;
    // Only the select phase has a successor; with nothing to deselect startPhase returns false and
    // the change ends here.
    if (!selecting || !startPhase(Deselecting))
        finish();
}
