/*
 * Fixes the type as Delta, by which the manager picks processDeltaJob().
 */
#include "rdiff/rdiffdeltajob_refactor.h"

namespace service_refactor {

RdiffDeltaJob::RdiffDeltaJob() : RdiffJob(Delta) {}

RdiffDeltaJob::~RdiffDeltaJob() = default;

} // namespace service_refactor
