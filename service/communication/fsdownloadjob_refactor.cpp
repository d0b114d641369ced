#include "communication/fsdownloadjob_refactor.h"

namespace service_refactor {

FSDownloadJob::FSDownloadJob(const QString& filePath) : FSJob(FSJobType::Download, filePath), m_file(filePath) {}

FSDownloadJob::~FSDownloadJob() = default;

} // namespace service_refactor
