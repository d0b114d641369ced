#include "communication/fsjob_refactor.h"

namespace service_refactor {

FSJob::FSJob(quint8 type, const QString& filePath) : QObject(nullptr), m_type(type), m_filePath(filePath) {}

FSJob::~FSJob() = default;

} // namespace service_refactor
