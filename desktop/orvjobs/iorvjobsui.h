#pragma once

#include <QtGlobal>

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
};
