#pragma once

#include <QByteArray>

#include "rdiff/rdiffjob_refactor.h"

namespace service_refactor {

// The delta of m_fileName (the new file) against an earlier signature.
class RdiffDeltaJob : public RdiffJob
{
public:
    RdiffDeltaJob();
    ~RdiffDeltaJob() override;

    QString m_signatureFileName; // input
    qint64 m_deltaSize = 0;
    QString m_deltaFileName;
    QByteArray m_deltaMd5;
    QByteArray m_deltaSha256;
};

} // namespace service_refactor
