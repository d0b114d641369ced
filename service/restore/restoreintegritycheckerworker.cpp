#include "restore/restoreintegritycheckerworker.h"

#include <QCryptographicHash>

#include "restore/restoreresultcode.h"
#include "utils/utils.h"

void RestoreIntegrityCheckerWorker::addJob(RestoreJob* job)
{
    const QString file = job->versions.size() < 2 && !job->versions.isEmpty() ? job->versions.first().deltaName
                                                                               : job->targetFileName;
    QByteArray digest;
    const bool read = Utils::calcFileChecksum(file, digest, QCryptographicHash::Sha256);
    // Digests are hex text; the desktop's may come in either case.
    if (!read || job->sha256.isEmpty() || QString::fromLatin1(digest).compare(job->sha256, Qt::CaseInsensitive) != 0)
        job->error = RestoreResultCode::IntegrityFailed;
    emit jobProcessed(job);
}
