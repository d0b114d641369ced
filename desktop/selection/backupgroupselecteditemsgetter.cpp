/*
 * Reduces the checked items to the highest folders that stand for them, working on a background
 * thread. startRetrieval() stores the groups and starts run(), which gathers the results in a set.
 * Both run() and stopRetrieval() clear m_running by an atomic exchange, and only the side that
 * finds it still set acts on it.
 */
#include "selection/backupgroupselecteditemsgetter.h"

namespace {
const int kStopWaitMs = 5000;
const quint32 kFullyChecked = 2;
}

BackupGroupSelectedItemsGetter::BackupGroupSelectedItemsGetter(QObject* parent) : QThread(parent)
{
    qRegisterMetaType<OrvFsItemSet>("OrvFsItemSet");
}

BackupGroupSelectedItemsGetter::~BackupGroupSelectedItemsGetter()
{
    m_running = false;
    // The walk tests the flag per item, so this returns soon; destroying a running thread would
    // abort the process.
    wait();
}

bool BackupGroupSelectedItemsGetter::startRetrieval(const QMap<quint8, BackupGroupData>& groups)
{
    if (groups.isEmpty() || m_running.load())
        return false;
    // A run that has just cleared its flag is still returning from run().
    wait();
    // run() reads this map without a lock, so it may be replaced only after the wait above.
    m_groups = groups;
    m_running = true;
    start(QThread::InheritPriority);
    return true;
}

void BackupGroupSelectedItemsGetter::stopRetrieval()
{
    if (!m_running.exchange(false))
        return;
    wait(kStopWaitMs);
}

void BackupGroupSelectedItemsGetter::run()
{
    OrvFsItemSet result;
    for (auto group = m_groups.cbegin(); group != m_groups.cend(); ++group) {
        if (!m_running.load())
            return;
        if (group->getCheckState() == 0)
            continue;
        const OrvFsItemList& items = group->getItems();
        for (int i = 0; i < items.size() && m_running.load(); ++i) {
            OrvFsItem* item = items.at(i);
            if (!item || item->getCheckState() != kFullyChecked)
                continue;
            // If a.txt and b.txt lie in a fully checked folder whose parent is partly checked,
            // both climb to that folder and the set keeps it once.
            for (OrvFsItem* parent = item->getParent();
                 parent && parent->getCheckState() == kFullyChecked && !parent->getName().isEmpty();
                 parent = parent->getParent())
                item = parent;
            result.insert(item);
        }
    }
    // A stop during the walk leaves the flag cleared, so a partial result is not sent.
    if (m_running.exchange(false))
        emit retrievalFinished(result);
}
