#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include "restore/restorefileversion.h"

class QDebug;

// One file of a restore. Made and deleted by the restore working state; between those it
// travels as a plain pointer through queued calls and only its current holder touches it.
class RestoreJob
{
public:
    quint8 action = 0;
    quint32 error = 0;
    quint32 snapshotDate = 0;
    QString fileName;       // path as backed up; sent to the back end as the item name
    QString targetFileName; // full local path the file is restored to
    QString targetRoot;     // existing folder above it below which no link is followed; empty: its own folder
    QString oldFileName;    // where a file that stood at the target was moved; empty otherwise
    quint64 size = 0;
    QString sha256;
    QList<RestoreFileVersion> versions; // base first, then the deltas in order of application
};

using RestoreJobList = QList<RestoreJob*>;

Q_DECLARE_METATYPE(RestoreJob*)

// Log form of a job; storage addresses appear without their query and headers without values,
// since both carry pre-signed credentials.
QDebug operator<<(QDebug debug, const RestoreJob* job);
