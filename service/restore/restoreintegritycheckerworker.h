#pragma once

#include <QObject>

#include "restore/restorejob.h"

// Computes the SHA-256 of a restored file on the checker's thread.
class RestoreIntegrityCheckerWorker : public QObject
{
    Q_OBJECT
public:
    RestoreIntegrityCheckerWorker() : QObject(nullptr) {}

public slots:
    // One part: the downloaded ".tmp" file, before it is put in place; several: the patched
    // result at the target. An unreadable file, a different or a missing digest set error 2.
    void addJob(RestoreJob* job);

signals:
    void jobProcessed(RestoreJob* job);
};
