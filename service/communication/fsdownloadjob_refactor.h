#pragma once

#include <QFile>

#include "communication/fsjob_refactor.h"

namespace service_refactor {

// GET of a storage address streamed into m_filePath; a failed download leaves no file.
class FSDownloadJob : public FSJob
{
    Q_OBJECT
public:
    explicit FSDownloadJob(const QString& filePath);
    ~FSDownloadJob() override;

    QFile m_file;

signals:
    void downloaded(FSJobPtr job, int byteCount);
};

} // namespace service_refactor
