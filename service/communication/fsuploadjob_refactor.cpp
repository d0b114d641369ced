#include "communication/fsuploadjob_refactor.h"

namespace service_refactor {

FSUploadJob::FSUploadJob(const QString& filePath, quint32 partNumber, quint32 partSize)
    : FSJob(FSJobType::Upload, filePath), m_partNumber(partNumber), m_partSize(partSize),
      m_requestedPartSize(partSize)
{
}

FSUploadJob::~FSUploadJob() = default;

} // namespace service_refactor
