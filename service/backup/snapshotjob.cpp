/*
 * Prints a job's fields for the log, leaving out file contents, signature bytes and headers.
 */
#include "backup/snapshotjob.h"

#include <QDebug>

QDebug operator<<(QDebug debug, const SnapshotJob* job)
{
    // Restores the stream's spacing on return, so nospace() does not leak into the caller's
    // output.
    QDebugStateSaver saver(debug);
    debug.nospace();
    if (!job)
        return debug << "SnapshotJob(nullptr)";
    // Keeps what precedes the first '?' and then the first '#': "host/key?sig=1#a" is logged as
    // "host/key". An address with neither is printed whole.
    const QString signUrl = job->signUrl.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    debug << " ID: " << job->jobId
          << " File Name: " << job->fileName
          << " Actual Size: " << job->actualSize
          << " Delta Size: " << job->deltaSize
          << " Delta Name: " << job->deltaName
          << " Part Size: " << job->partSize
          << " Parts : " << job->parts
          << " Parts Etags: " << job->partEtags
          << " Sign Parts Size: " << job->signPartSize
          << " Sign Parts" << job->signParts
          << " Sign Parts Etags: " << job->signPartEtags
          << " Is mutlipart" << (job->isMultipart ? "true" : "false")
          << " Ignore delta" << (job->ignoreDelta ? "true" : "false")
          << " Error Code: " << job->errorCode
          << " Mode: " << (job->mode == SnapshotMode::Delta ? "delta" : "complete")
          << " SingatureUrl: " << signUrl
          << "\r\n";
    return debug;
}
