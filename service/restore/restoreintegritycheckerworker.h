#pragma once

#include <QObject>

#include "restore/restorejob.h"

// Computes the SHA-256 of a restored file on the checker's thread, or takes the one its download
// computed as it wrote it.
class RestoreIntegrityCheckerWorker : public QObject
{
    Q_OBJECT
public:
    RestoreIntegrityCheckerWorker() : QObject(nullptr) {}

    // The check of a file of one part from the digest its download took, on the caller's thread:
    // false when there is none (the file must be read).
    static bool checkDownloaded(RestoreJob* job);

public slots:
    // One part: the downloaded ".tmp" file, before it is put in place; several: the patched
    // result at the target. An unreadable file, a different or a missing digest set error 2.
    void addJob(RestoreJob* job);

signals:
    void jobProcessed(RestoreJob* job);

private:
    static void judge(RestoreJob* job, bool read, const QString& digest);
};
