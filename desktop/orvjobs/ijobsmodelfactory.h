#pragma once

#include <QList>

class IBackupJobRows;
class IOrvJob;
class ISyncJobRows;

// Makes the jobs manager's two list models; the desk core installs the one of the widgets,
// tests their own. The manager owns what it gets.
class IJobsModelFactory
{
public:
    virtual ~IJobsModelFactory();

    // Rows over the manager's list, which the model reads and changes but does not own.
    virtual IBackupJobRows* createBackupJobsModel(QList<IOrvJob*>* jobs) = 0;
    virtual ISyncJobRows* createSyncJobsModel() = 0;
};
