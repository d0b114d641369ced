#include "restore/restorefileplacer.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "restore/restorejob.h"
#include "restore/restoreresultcode.h"
#include "utils/utils.h"

namespace {

bool moveFile(const QString& from, const QString& to)
{
    if (QFile::rename(from, to))
        return true;
    qWarning() << "Could not move" << from << "to" << to;
    return false;
}

// rename(2): the target is replaced in one step, so it is never missing in between.
bool replaceFile(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    qWarning() << "Could not move" << from << "over" << to << ":" << std::strerror(errno);
    return false;
}

void removeIfThere(const QString& path)
{
    if (RestoreFilePlacer::pathTaken(path) && !QFile::remove(path))
        qWarning() << "Could not remove" << path;
}

} // namespace

bool RestoreFilePlacer::pathTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool RestoreFilePlacer::moveAside(RestoreJob* job)
{
    const QString& target = job->targetFileName;
    if (!pathTaken(target))
        return true;
    const QString aside = Utils::genUniqueFileName(target);
    if (aside.isEmpty() || !moveFile(target, aside))
        return false;
    job->oldFileName = aside;
    return true;
}

quint32 RestoreFilePlacer::finish(RestoreJob* job, bool afterPatch)
{
    const QString& target = job->targetFileName;
    const int n = job->versions.size();
    quint32 code = job->error;
    if (code == 0 && n == 0) {
        qWarning() << "RestoreJob does not have versions when there is no error. This should not have happened!!!";
        code = RestoreResultCode::NoVersions;
    } else if (code == 0 && n == 1) {
        const QString base = job->versions.first().deltaName;
        if (job->action == 0 && pathTaken(target)) {
            const QString kept = Utils::genUniqueFileName(target);
            if (kept.isEmpty() || !moveFile(target, kept)) {
                code = RestoreResultCode::MoveFailed;
            } else if (!moveFile(base, target)) {
                code = RestoreResultCode::MoveFailed;
                if (!moveFile(kept, target))
                    qWarning() << "The existing file stays at" << kept;
            }
        } else if (!replaceFile(base, target)) {
            code = RestoreResultCode::MoveFailed;
        }
    } else if (code == 0) {
        if (job->action == 1 && !job->oldFileName.isEmpty())
            removeIfThere(job->oldFileName);
    } else if (afterPatch) {
        // The target holds the unfinished or rejected result; what stood there comes back.
        removeIfThere(target);
        if (!job->oldFileName.isEmpty() && pathTaken(job->oldFileName) && !moveFile(job->oldFileName, target))
            qWarning() << "The existing file stays at" << job->oldFileName;
    }
    for (const RestoreFileVersion& version : qAsConst(job->versions))
        removeIfThere(version.deltaName);
    return code;
}
