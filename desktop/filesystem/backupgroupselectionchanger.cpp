/*
 * Walks down from the items whose check state changed and tells the category results about the
 * changed files, on the job thread. start() stores the items and results through startJob(), and
 * run() works on its own copy of the list until that is empty or keepRunning() turns false.
 */
#include "filesystem/backupgroupselectionchanger.h"

#include "orvjobs/orvscannerresults.h"

BackupGroupSelectionChanger::BackupGroupSelectionChanger(QObject* parent)
    : OneJobThread(parent)
{
}

BackupGroupSelectionChanger::~BackupGroupSelectionChanger()
{
    stopJobAndEnd(STOP_TIMEOUT_MS, "Category selection");
}

bool BackupGroupSelectionChanger::start(OrvFsItem* item, QSharedPointer<OrvScannerResults> results)
{
    return start(OrvFsItemList{item}, results);
}

bool BackupGroupSelectionChanger::start(const OrvFsItemList& items, QSharedPointer<OrvScannerResults> results)
{
    if (items.isEmpty())
        return false;
    return startJob([&] {
        m_items = items;
        m_results = results;
    });
}

void BackupGroupSelectionChanger::stop()
{
    if (isBusy())
        stopJob(STOP_TIMEOUT_MS);
}

void BackupGroupSelectionChanger::run()
{
    OrvFsItemList work = m_items;
    OrvScannerResults* results = m_results.data();
    while (!work.isEmpty() && keepRunning()) {
        // Taking from the front and appending children makes the walk breadth first, so siblings
        // are handled before any of their children.
        OrvFsItem* item = work.takeFirst();
        // An item whose state did not change carries its whole subtree unchanged.
        if (!item || item->getCheckState() == item->getPrevCheckState())
            continue;
        if (item->isFolder())
            work.append(item->getChildren());
        else if (results)
            results->onItemCheckChanged(item);
    }
    jobDone();
}
