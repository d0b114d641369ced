#include "orvjobs/iorvjobsui.h"

IOrvJobsUi::~IOrvJobsUi() = default;

void IOrvJobsUi::execNothingToBackup() {}

void IOrvJobsUi::showNotEnoughSpaceBackup(quint64, quint64) {}

void IOrvJobsUi::showBackupStarted(uint, quint64) {}

void IOrvJobsUi::autoSpawnTray() {}
