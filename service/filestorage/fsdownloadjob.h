#pragma once

#include <QFile>

#include "filestorage/fsjob.h"

// GET of a storage address into a local file (a previous signature or a restore version).
// The maker sets url, headers and fileName, and names file after fileName.
class FSDownloadJob : public FSJob
{
public:
    FSDownloadJob(quint8 type, const QString& id) : FSJob(type, id) {}
    ~FSDownloadJob() override = default;

    QString fileName;
    QFile file;
};
