#pragma once

#include "communication/fsjob_refactor.h"

namespace service_refactor {

// PUT of a whole file (part size 0) or of one part of it at a storage address.
class FSUploadJob : public FSJob
{
    Q_OBJECT
public:
    FSUploadJob(const QString& filePath, quint32 partNumber = 0, quint32 partSize = 0);
    ~FSUploadJob() override;

    quint32 m_partNumber; // 1-based
    quint32 m_partSize;   // 0: the whole file; after reading, the bytes read
    QString m_eTag;       // without its double quotes

    // The part size asked for: a retry reads the part from the same offset even after
    // m_partSize was cut to a short last part.
    quint32 requestedPartSize() const { return m_requestedPartSize; }

signals:
    void uploaded(FSJobPtr job, qlonglong byteCount);

private:
    quint32 m_requestedPartSize;
};

} // namespace service_refactor
