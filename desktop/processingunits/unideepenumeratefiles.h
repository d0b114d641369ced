#pragma once

#include "filesystem/orvfsitem.h"
#include "processingunits/iprocessingunit.h"

class ExcludeItemsManager;
class OrvFileSearcher;
class QTimer;

// Expands a backup selection into one flat list of file items: selected files that still
// exist, in selection order, then every file found below the selected folders, in walk order,
// with the user's exclusions applied. Runs on the work-unit pool with an event loop and polls
// the searcher every 100 ms, reporting the last file found as progress.
//
// The unit copies the selection when it is built, so the job may drop its items meanwhile.
class UniDeepEnumerateFiles : public IProcessingUnit
{
    Q_OBJECT
public:
    static constexpr int POLL_INTERVAL_MS = 100;

    explicit UniDeepEnumerateFiles(const OrvFsItemList& selection,
                                   const ExcludeItemsManager* exclusions = nullptr);
    // Stops the walk (waiting for it) and deletes every copy not handed over.
    ~UniDeepEnumerateFiles() override;

    void process() override;

signals:
    // Emitted once, unless stopped; the receiver takes the items (takeHanded()). Those nobody
    // took, a receiver gone before the delivery, are freed with the holder.
    void fileEnumerationReady(OrvFsItemBatch files);
    void progress(QString absFileName);

protected:
    // The walk's searcher, created at its first use (a seam for tests).
    virtual OrvFileSearcher* createSearcher();

private slots:
    void onSearchCompleted();
    void onSearchResultsTimeout();

private:
    void emitCollected();

    // Own copies of the selected items; a copy moves to m_collected when it is used as a file.
    OrvFsItemList m_selection;
    OrvFsItemList m_collected;
    OrvFileSearcher* m_searcher = nullptr;
    QTimer* m_pollTimer = nullptr;
    bool m_searchCompleted = false;
    const ExcludeItemsManager* m_exclusions = nullptr;
};
