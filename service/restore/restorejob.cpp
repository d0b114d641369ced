#include "restore/restorejob.h"

#include <QDebug>
#include <QUrl>

namespace {

QString loggableUrl(const QString& url)
{
    return QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

} // namespace

QDebug operator<<(QDebug debug, const RestoreFileVersion& version)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Is Base: " << (version.isBase ? "true" : "false")
                    << "Is Downloading: " << (version.isDownloading ? "true" : "false")
                    << "Is Downloaded: " << (version.isDownloaded ? "true" : "false")
                    << "Url: " << loggableUrl(version.url) << "Headers: " << version.headers.keys()
                    << "Delta Name: " << version.deltaName << "\r\n";
    return debug;
}

QDebug operator<<(QDebug debug, const RestoreJob* job)
{
    if (!job) {
        debug << "RestoreJob(nullptr)";
        return debug;
    }
    debug.nospace() << " File Name: " << job->fileName << " Action: " << int(job->action)
                    << " Error: " << job->error << " Old File Name: " << job->oldFileName
                    << " Versions: " << job->versions << " Size: " << job->size << "\r\n";
    debug.space();
    return debug;
}
