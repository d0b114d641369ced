#pragma once

#include <QMap>
#include <QMutex>
#include <QSharedPointer>
#include <QString>

#include "device/orvvolumeinfo.h"
#include "filesystem/ifsscanner.h"
#include "selection/backupgroupdata.h"

class ExcludeItemsManager;
class OrvScannerResults;

// The setup wizard's look at the whole computer before the first backup: walks every mounted
// volume on its own thread into one tree under an unnamed root, sorts each file into its backup
// category and checks it unless it falls to Others. The wizard polls getProgress() and takes the
// results once the percentage reads 100.
//
// startScan(), stop(), getProgress() and takeResults() belong to the thread the scanner lives on.
class OrvScanner : public IFsScanner
{
    Q_OBJECT
public:
    // While the walk runs the published percentage stays below this: file sizes may add up to
    // more than the space they use, and 100 is kept for "results ready".
    static constexpr double RUNNING_PROGRESS_CAP = 99.9;

    // The exclusions manager (not owned) gives each scan its filter; without one the filter
    // installed on the scanner stays (by default nothing is excluded).
    explicit OrvScanner(QObject* parent = nullptr, const ExcludeItemsManager* exclusions = nullptr);
    ~OrvScanner() override;

    // The volumes to walk in place of the mounted ones; read by the first scan otherwise.
    void setVolumes(const OrvVolumeInfoList& volumes) { m_volumes = volumes; }

    // Ignored while a scan runs.
    void startScan(const QMap<quint8, BackupGroupData>& categories);
    // Ends a running scan (waiting at most the stop timeout) and drops its results.
    void stop();
    void getProgress(QString& path, double& percent) const;
    // Null while the scan runs and after the results were taken once.
    QSharedPointer<OrvScannerResults> takeResults();

    bool processItem(OrvFsItem* item, const QString& path) override;
    void onItemAdded(OrvFsItem* item) override;

protected:
    void run() override;

private:
    QSharedPointer<OrvScannerResults> m_results;
    QString m_currentPath;
    double m_progress = 0.0;
    mutable QMutex m_progressMutex;
    OrvVolumeInfoList m_volumes;
    quint64 m_totalBytes = 0;
    quint64 m_processedBytes = 0;
    const ExcludeItemsManager* m_exclusions = nullptr;
    // The scan was stopped: whatever it left is not handed out.
    bool m_discarded = false;
};
