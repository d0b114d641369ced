#pragma once

#include <QMap>
#include <QString>

#include "pathtags/tagmanager.h"
#include "processingunits/ipcreplywaitunit.h"
#include "processingunits/listingpager.h"

// Measures a device's latest snapshot: reads its whole folder structure page by page and sums
// the sizes per backed-up root (the leading path tag, expanded into the local path it stands
// for) and the files over all folders. The structure reply carries no id: no other structure
// listing (the restore browser's) may run meanwhile.
class ResDeviceLastSnapshotSizeUnit : public IpcReplyWaitUnit
{
    Q_OBJECT
public:
    static constexpr quint32 PAGE_SIZE = 1000;

    // Without tags, a tag manager of its own reads this machine's folders.
    ResDeviceLastSnapshotSizeUnit(const QString& deviceId, IpcCommunicator* ipc, const TagManager* tags = nullptr);

    void process() override;

signals:
    // Once, also after an error (then with what was summed before it); not after a stop.
    void done(uint errorCode, QMap<QString, quint64> cloudSpace, int totalFilesCount);

protected:
    void linkLost(quint32 errorCode) override;

private slots:
    void onBackupDirStructResult(uint errorCode, QString response);

private:
    void requestPage();
    void finish(uint errorCode);
    QMap<QString, quint64> expandedSizes() const;

    QString m_deviceId;
    ListingPager m_pager;
    // Bytes per leading tag and files over all folders seen so far.
    QMap<QString, quint64> m_sizes;
    int m_totalFilesCount = 0;
    TagManager m_tags;
};
