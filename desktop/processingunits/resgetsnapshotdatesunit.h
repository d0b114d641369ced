#pragma once

#include <QList>
#include <QString>

#include "processingunits/ipcreplywaitunit.h"
#include "processingunits/listingpager.h"

// Every snapshot date of one device (seconds since 1970, in the order the back end sends them),
// read page by page. The snapshot-dates reply carries no id: no other snapshot-dates listing
// (the start-up's has-backup check) may run meanwhile.
class ResGetSnapshotDatesUnit : public IpcReplyWaitUnit
{
    Q_OBJECT
public:
    static constexpr quint32 PAGE_SIZE = 100;

    ResGetSnapshotDatesUnit(const QString& deviceId, IpcCommunicator* ipc);

    void process() override;

signals:
    // Once: 0 with every date, or the error with an empty list; nothing after a stop.
    // ListingPager::BAD_PAGE_ERROR for a reply that is not a page or one that cannot lead on.
    void done(uint error, QList<quint64> snapshotDates);

protected:
    void linkLost(quint32 errorCode) override;

private slots:
    void onBackupGetSnapshotDatesResult(uint errorCode, QString response);

private:
    void requestPage();
    void finish(uint errorCode);

    QString m_deviceId;
    ListingPager m_pager;
    QList<quint64> m_snapshotDates;
};
