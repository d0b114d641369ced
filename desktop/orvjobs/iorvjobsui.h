#pragma once

#include <QtGlobal>

#include "ipc/ipcmessagetypes.h"

// The windows a job opens (its dialogs, the tray window), which the desk core provides; the
// entries come with the job classes that use them. Each does nothing unless provided.
class IOrvJobsUi
{
public:
    virtual ~IOrvJobsUi();

    // "Your Backup Selection is Empty", modal; returns once it is closed.
    virtual void execNothingToBackup();
    // "Not Enough Space" with both sizes in bytes, modal, deleting itself on close; returns at once.
    virtual void showNotEnoughSpaceBackup(quint64 availableSpace, quint64 requiredSpace);
    // The backup-started notice, modal, deleting itself on close; returns at once. Its
    // acceptance pops up the tray window.
    virtual void showBackupStarted(uint filesCount, quint64 totalSize);
    // Pops up the tray window.
    virtual void autoSpawnTray();

    // The conflicting-files dialog over files (the flat variant when the folder structure is not
    // kept), modal, without its close button; returns once it is closed, with its RestoreOptions
    // value, and files then hold the per-file actions. Unprovided: CustomRestore, files as given.
    virtual int execConflictingFiles(bool preserveFileStructure, RestoreFileDataList& files);
    // "Not enough space" of a restore with both sizes in bytes, modal; true for "Try Again".
    virtual bool execNotEnoughSpaceRestore(quint64 availableSpace, quint64 requiredSpace);
    // The restore-started notice, modal, deleting itself on close; returns at once. Its
    // acceptance pops up the tray window.
    virtual void showRestoreStarted(uint filesCount, quint64 totalSize);
};
