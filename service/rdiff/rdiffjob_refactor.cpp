/*
 * Stores the type and sets no QObject parent, as RdiffJobPtr owns jobs.
 */
#include "rdiff/rdiffjob_refactor.h"

namespace service_refactor {

RdiffJob::RdiffJob(quint8 type) : QObject(nullptr), m_type(type) {}

RdiffJob::~RdiffJob() = default;

} // namespace service_refactor
