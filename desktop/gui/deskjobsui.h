/*
 * Implements the jobs' window interface with the desktop dialogs and the tray.
 */
#pragma once

#include "orvjobs/iorvjobsui.h"

class OrvDeskCore;

// The jobs' windows as the desk core shows them, over the main window.
class DeskJobsUi : public IOrvJobsUi
{
public:
    explicit DeskJobsUi(OrvDeskCore* core);

    void execNothingToBackup() override;
    void showNotEnoughSpaceBackup(quint64 availableSpace, quint64 requiredSpace) override;
    void showBackupStarted(uint filesCount, quint64 totalSize) override;
    void autoSpawnTray() override;
    // Returns the selected option and replaces files with the dialog's list, or returns -1 and
    // leaves files alone if the dialog was destroyed while open.
    int execConflictingFiles(bool preserveFileStructure, RestoreFileDataList& files) override;
    bool execNotEnoughSpaceRestore(quint64 availableSpace, quint64 requiredSpace) override;
    void showRestoreStarted(uint filesCount, quint64 totalSize) override;

private:
    // Not owned; each call dereferences it.
    OrvDeskCore* m_core;
};
