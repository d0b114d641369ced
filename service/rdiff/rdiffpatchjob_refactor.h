#pragma once

#include "rdiff/rdiffjob_refactor.h"

namespace service_refactor {

// Applies m_deltaFileName to m_fileName (the base); the result replaces the base.
class RdiffPatchJob : public RdiffJob
{
public:
    RdiffPatchJob();
    ~RdiffPatchJob() override;

    QString m_deltaFileName;
    QString m_outputFileName;
};

} // namespace service_refactor
