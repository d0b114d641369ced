/*
 * Passes the Signature kind to RdiffJob; nothing else happens here.
 */
#include "rdiff/rdiffsignaturejob_refactor.h"

namespace service_refactor {

RdiffSignatureJob::RdiffSignatureJob() : RdiffJob(Signature) {}

RdiffSignatureJob::~RdiffSignatureJob() = default;

} // namespace service_refactor
