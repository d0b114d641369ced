#pragma once

#include <QObject>

#include "drive/orvdriveworker.h"
#include "threading/orvworkerthread.h"

// The service's drive component: watches the drive folder on a thread of its own and keeps the
// desktop application informed over IPC. Nothing in the service creates it.
class OrvDrive : public QObject
{
    Q_OBJECT
public:
    // drivePath names the drive folder; trailing separators are dropped ("/" stays).
    explicit OrvDrive(const QString& drivePath);
    ~OrvDrive() override;

    // The worker lives on the drive's thread: reach it only by queued calls.
    OrvDriveWorker* worker() { return &m_worker; }

private:
    OrvDriveWorker m_worker;
    OrvWorkerThread m_thread;
};
