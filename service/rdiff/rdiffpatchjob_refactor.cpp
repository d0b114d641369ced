/*
 * Passes the Patch kind to RdiffJob; nothing else happens here.
 */
#include "rdiff/rdiffpatchjob_refactor.h"

namespace service_refactor {

RdiffPatchJob::RdiffPatchJob() : RdiffJob(Patch) {}

RdiffPatchJob::~RdiffPatchJob() = default;

} // namespace service_refactor
