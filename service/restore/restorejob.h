#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include "restore/restorefileversion.h"

// One file of a restore. Owned by the restore pipeline; while the rdiff worker patches it,
// only that worker touches it.
class RestoreJob
{
public:
    quint8 action = 0;
    quint32 error = 0;
    quint32 snapshotDate = 0;
    QString fileName;
    QString targetFileName;
    QString oldFileName;
    quint64 size = 0;
    QString sha256;
    QList<RestoreFileVersion> versions; // base first, then the deltas in order of application
};

using RestoreJobList = QList<RestoreJob*>;

Q_DECLARE_METATYPE(RestoreJob*)
