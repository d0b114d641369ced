#pragma once

#include <QMutex>
#include <QStringList>

#include "filesystem/ifsscanner.h"
#include "filesystem/orvfsitem.h"

class ExcludeItemsManager;
class SearchFilterCondition;

// Walks root folders depth first on its own thread, with the user's exclusions applied, and
// collects a detached copy of every file or folder that matches a filter chain. The findings
// are taken by polling takeResults(); nothing is signalled per item.
//
// startSearch(), takeResults() and stopSearch() belong to the thread the searcher lives on.
class OrvFileSearcher : public IFsScanner
{
    Q_OBJECT
public:
    // The exclusions manager (not owned) gives each walk its filter; without one the filter
    // last installed on the scanner stays.
    explicit OrvFileSearcher(QObject* parent = nullptr, const ExcludeItemsManager* exclusions = nullptr);
    // Stops a walk and deletes the filter, the tree and the findings not taken.
    ~OrvFileSearcher() override;

    // Takes the filter in every case; false (filter deleted) for a null filter, a walk still
    // running or no roots. Roots equal to an excluded path (case-sensitive) are left out; false
    // when none remains.
    bool startSearch(const QStringList& rootPaths, SearchFilterCondition* filter,
                     const QStringList& extraExcludedPaths);
    // The copies found since the last call, owned by the caller. Once the walk has ended
    // the searcher lets go of its filter and tree.
    OrvFsItemList takeResults();
    // Stops a running walk, waits for it and drops what it held.
    void stopSearch();

    bool processItem(OrvFsItem* item, const QString& path) override;

signals:
    // Emitted from the searcher's thread, only for a walk that was not stopped.
    void searchCompleted();

protected:
    void run() override;

private:
    bool isBusy() const { return runningFlag() || isRunning(); }
    // Only while no walk runs.
    void reset();

    OrvFsItemList m_results;
    QMutex m_resultsMutex;
    QStringList m_rootPaths;
    SearchFilterCondition* m_filter = nullptr;
    // Unnamed folder with one folder per walked root below it; it never holds files.
    OrvFsItem* m_rootItem = nullptr;
    const ExcludeItemsManager* m_exclusions = nullptr;
};
