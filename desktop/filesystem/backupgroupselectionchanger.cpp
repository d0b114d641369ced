#include "filesystem/backupgroupselectionchanger.h"

#include <QDebug>

#include "orvjobs/orvscannerresults.h"

BackupGroupSelectionChanger::BackupGroupSelectionChanger(QObject* parent)
    : QThread(parent)
{
}

BackupGroupSelectionChanger::~BackupGroupSelectionChanger()
{
    m_running = false;
    // Destroying a thread that still runs aborts the process: wait on past the timeout.
    if (!wait(STOP_TIMEOUT_MS)) {
        qWarning() << "Category selection thread did not stop within" << STOP_TIMEOUT_MS << "ms; waiting for it";
        wait();
    }
}

bool BackupGroupSelectionChanger::start(OrvFsItem* item, QSharedPointer<OrvScannerResults> results)
{
    return start(OrvFsItemList{item}, results);
}

bool BackupGroupSelectionChanger::start(const OrvFsItemList& items, QSharedPointer<OrvScannerResults> results)
{
    if (m_running || items.isEmpty())
        return false;
    // The previous job may still be returning from run(); QThread::start() would be ignored.
    wait();
    m_running = true;
    m_items = items;
    m_results = results;
    QThread::start(QThread::InheritPriority);
    return true;
}

void BackupGroupSelectionChanger::stop()
{
    if (!m_running)
        return;
    m_running = false;
    wait(STOP_TIMEOUT_MS);
}

void BackupGroupSelectionChanger::run()
{
    OrvFsItemList work = m_items;
    OrvScannerResults* results = m_results.data();
    while (!work.isEmpty() && m_running) {
        OrvFsItem* item = work.takeFirst();
        // An item whose state did not change carries its whole subtree unchanged.
        if (!item || item->getCheckState() == item->getPrevCheckState())
            continue;
        if (item->isFolder())
            work.append(item->getChildren());
        else if (results)
            results->onItemCheckChanged(item);
    }
    m_running = false;
}
