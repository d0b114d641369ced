#pragma once

#include <QMutex>
#include <QStringList>

#include "filesystem/onejobthread.h"
#include "filesystem/orvfsitem.h"

class BasicFsScanner;

// Unchecks, on its own thread, every file below a root whose extension is in a list (ignoring
// case), visiting only folders that are not unchecked and listing those not populated yet. The
// owner polls takeResults() for the files it unchecked and refreshes its views once finished()
// has come; the thread emits no model signals.
class DeselectItemsByExtension : public OneJobThread
{
    Q_OBJECT
public:
    static constexpr unsigned long STOP_TIMEOUT_MS = 60000;

    explicit DeselectItemsByExtension(QObject* parent = nullptr);
    ~DeselectItemsByExtension() override;

    // Extensions without the dot. False while a job runs, for a null root or an empty list.
    bool start(OrvFsItem* root, const QStringList& extensions);
    // The files unchecked since the last call (tree nodes, not owned); each is handed over once.
    OrvFsItemList takeResults();
    // Ends the job before its next item and drops what was not taken (the tree keeps its states).
    void stop();

protected:
    void run() override;

private:
    // Claims a not-populated folder for listing; false when another lister has it or it is done.
    static bool claimForListing(OrvFsItem* folder);
    static quint32 populationState(OrvFsItem* folder);
    static void setPopulationState(OrvFsItem* folder, quint32 state);

    QMutex m_resultMutex;
    OrvFsItemList m_uncheckedFiles;
    OrvFsItem* m_root = nullptr;
    QStringList m_extensions;
    BasicFsScanner* m_folderLister = nullptr;
};
