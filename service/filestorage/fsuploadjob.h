#pragma once

#include "filestorage/fsjob.h"

class QDebug;

// PUT of one part of a file (bytes [(part-1)*partSize, part*partSize)), or of the whole file
// when partSize is 0.
class FSUploadJob : public FSJob
{
public:
    explicit FSUploadJob(const QString& id) : FSJob(FSJobType::Upload, id) {}
    ~FSUploadJob() override = default;

    bool isSign = false;
    QString fileName;
    quint32 part = 0;
    quint32 partSize = 0;
    QString etag;
};

// The address is written without its query: pre-signed storage addresses carry credentials there.
QDebug operator<<(QDebug debug, const FSUploadJob* job);
