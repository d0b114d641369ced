#pragma once

#include <QSharedPointer>

#include "filesystem/onejobthread.h"
#include "filesystem/orvfsitem.h"

class OrvScannerResults;

// Follows a check change down the scanned tree on its own thread and reports every file whose
// state changed to the category results, so the setup wizard's category totals stay right.
// Emits nothing of its own: the owner reads the totals once finished() has come.
class BackupGroupSelectionChanger : public OneJobThread
{
    Q_OBJECT
public:
    static constexpr unsigned long STOP_TIMEOUT_MS = 5000;

    explicit BackupGroupSelectionChanger(QObject* parent = nullptr);
    ~BackupGroupSelectionChanger() override;

    bool start(OrvFsItem* item, QSharedPointer<OrvScannerResults> results);
    // False while a job runs or for an empty list. The items are not owned.
    bool start(const OrvFsItemList& items, QSharedPointer<OrvScannerResults> results);
    // Ends a running job before its next item; waits for the thread at most STOP_TIMEOUT_MS.
    void stop();

protected:
    void run() override;

private:
    OrvFsItemList m_items;
    QSharedPointer<OrvScannerResults> m_results;
};
