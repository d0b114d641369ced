#include "filestorage/fsuploadjob.h"

#include <QDebug>
#include <QUrl>

QDebug operator<<(QDebug debug, const FSUploadJob* job)
{
    QDebugStateSaver saver(debug);
    debug.nospace();
    if (!job)
        return debug << "FSUploadJob(null)";
    const QString url = QUrl(job->url, QUrl::TolerantMode).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    debug << " File Name: " << job->fileName << " ID: " << job->id << " Error Code: " << job->errorCode
          << " Status Code: " << job->statusCode << " IsSign: " << (job->isSign ? "true" : "false")
          << " Part Size: " << job->partSize << " Part: " << job->part << " Url: " << url
          << " Etag: " << job->etag << "\r\n";
    return debug;
}
