/*
 * Supplies default bodies for the job windows, so an implementer overrides only those it offers.
 */
#include "orvjobs/iorvjobsui.h"

#include "orvjobs/restoreoptions.h"

IOrvJobsUi::~IOrvJobsUi() = default;

void IOrvJobsUi::execNothingToBackup() {}

void IOrvJobsUi::showNotEnoughSpaceBackup(quint64, quint64) {}

void IOrvJobsUi::showBackupStarted(uint, quint64) {}

void IOrvJobsUi::autoSpawnTray() {}

int IOrvJobsUi::execConflictingFiles(bool, RestoreFileDataList&)
{
    return CustomRestore;
}

bool IOrvJobsUi::execNotEnoughSpaceRestore(quint64, quint64)
{
    // Answers as if "Try Again" had not been chosen, so no retry is requested.
    return false;
}

void IOrvJobsUi::showRestoreStarted(uint, quint64) {}
