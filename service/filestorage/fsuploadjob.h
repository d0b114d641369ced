#pragma once

#include "filestorage/fsjob.h"

class QDebug;

// PUT of one part of a file (bytes [(part-1)*partSize, part*partSize)), or of the whole file
// when partSize is 0; of the same range of data when the body is held in memory.
class FSUploadJob : public FSJob
{
public:
    explicit FSUploadJob(const QString& id) : FSJob(FSJobType::Upload, id) {}
    ~FSUploadJob() override = default;

    bool isSign = false;
    QString fileName;
    QByteArray data; // the body itself when held in memory (not null): sent instead of reading fileName
    quint32 part = 0;
    quint32 partSize = 0;
    qint64 sentSize = -1; // the body's bytes in the last attempt of a part, -1 for a whole file
    QString etag;
};

// The address is written without its query: pre-signed storage addresses carry credentials there.
QDebug operator<<(QDebug debug, const FSUploadJob* job);
