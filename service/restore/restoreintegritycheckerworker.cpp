#include "restore/restoreintegritycheckerworker.h"

#include <QCryptographicHash>

#include "restore/restoreresultcode.h"
#include "utils/utils.h"

void RestoreIntegrityCheckerWorker::addJob(RestoreJob* job)
{
    if (!checkDownloaded(job)) {
        const QString file = job->versions.size() < 2 && !job->versions.isEmpty() ? job->versions.first().deltaName
                                                                                   : job->targetFileName;
        QByteArray digest;
        const bool read = Utils::calcFileChecksum(file, digest, QCryptographicHash::Sha256);
        judge(job, read, QString::fromLatin1(digest));
    }
    emit jobProcessed(job);
}

bool RestoreIntegrityCheckerWorker::checkDownloaded(RestoreJob* job)
{
    if (job->versions.size() != 1 || job->versions.first().downloadedSha256.isEmpty())
        return false;
    // The file placer holds the file to the size written when it moves it into place.
    judge(job, true, job->versions.first().downloadedSha256);
    return true;
}

void RestoreIntegrityCheckerWorker::judge(RestoreJob* job, bool read, const QString& digest)
{
    // Digests are hex text; the desktop's may come in either case.
    if (!read || job->sha256.isEmpty() || digest.compare(job->sha256, Qt::CaseInsensitive) != 0)
        job->error = RestoreResultCode::IntegrityFailed;
}
