/*
 * Lists one folder on a worker thread while scan() handles the caller's events until run() clears
 * the running flag.
 */
#include "filesystem/basicfsscanner.h"

#include <QCoreApplication>

BasicFsScanner::BasicFsScanner(QObject* parent)
    : IFsScanner(parent)
{
}

BasicFsScanner::~BasicFsScanner()
{
    stopAndWait();
}

bool BasicFsScanner::scan(OrvFsItem* folder)
{
    if (!folder || runningFlag())
        return false;
    // The previous run may still be returning; start() would be ignored until it has.
    wait();
    // Set before start(), or the loop below could find it false and return before the thread has
    // listed anything.
    setRunningFlag(true);
    m_mode = ModeListFolder;
    m_result = false;
    m_items = OrvFsItemList{folder};
    start(QThread::InheritPriority);
    while (runningFlag()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return m_result;
}

void BasicFsScanner::run()
{
    if (m_mode != ModeListFolder || m_items.isEmpty())
        return;
    OrvFsItem* folder = m_items.first();
    // Stored before the flag is cleared, because scan() returns m_result once it sees the flag
    // down.
    m_result = scanDir(folder, folder->getPath());
    setRunningFlag(false);
}
