/*
 * Adds to a signature job the fields for its outcome: where the signature lies, its size and its
 * two digests.
 */
#pragma once

#include <QByteArray>

#include "rdiff/rdiffjob_refactor.h"

namespace service_refactor {

// The signature of m_fileName.
class RdiffSignatureJob : public RdiffJob
{
public:
    RdiffSignatureJob();
    ~RdiffSignatureJob() override;

    qint64 m_signatureSize = 0;
    QString m_signatureFileName;
    QByteArray m_signatureMd5;
    QByteArray m_signatureSha256;
};

} // namespace service_refactor
