#pragma once

#include <QList>
#include <QObject>

#include "restore/restorejob.h"

class RdiffManager;

// Hands jobs with deltas to the rdiff worker, all those of one tick together, and reports each
// back in the restore thread when the worker is done with it. Owns none of the jobs.
class RestoreVersionPatcher : public QObject
{
    Q_OBJECT
public:
    explicit RestoreVersionPatcher(RdiffManager* rdiffManager);

    void addJob(RestoreJob* job);
    void update();

signals:
    void jobProcessed(RestoreJob* job);

private:
    RdiffManager* m_rdiffManager;
    QList<RestoreJob*> m_pending;
};
