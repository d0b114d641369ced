#pragma once

#include <QMap>
#include <QStringList>

#include "ipc/ipcmessagetypes.h"
#include "processingunits/ipcreplywaitunit.h"
#include "processingunits/listingpager.h"
#include "selection/restoreitemdata.h"

// Found items of one page, keyed by full path ("folder/name"); whoever receives a page owns it.
using RestoreSearchPage = QMap<QString, RestoreItemDataSPtr>;

// Searches one device's backup through the service, 100 rows a page, and hands on each page as
// detached items keyed by full path. All pages of one run carry one request id (its start time
// in ms), so replies of other searches are told apart.
class RestoreSearch : public IpcReplyWaitUnit
{
    Q_OBJECT
public:
    static constexpr int PAGE_SIZE = 100;

    // By name, size and modification time (0 = no limit).
    RestoreSearch(const QString& deviceId, const QString& text, qulonglong minSize, qulonglong maxSize, uint dateFrom,
                  uint dateTo, IpcCommunicator* ipc);
    // By extension, over the device's whole backup.
    RestoreSearch(const QString& deviceId, const QStringList& extensions, const QStringList& fileTypes,
                  IpcCommunicator* ipc);

    void process() override;

    // "QMap< QString, RestoreItemDataSPtr >" for queued connections; safe to call more than once.
    static void registerMetaTypes();

signals:
    // One page; an error or a stop ends the run with isLastPage true and no items.
    void pageProcessed(uint error, bool isLastPage, RestoreSearchPage items);

protected:
    void linkLost(quint32 errorCode) override;

private slots:
    void onSearchInBackupAndDriveResult(uint errorCode, QString response, qlonglong id);

private:
    void requestPage();
    void finish(uint errorCode);

    QString m_deviceId;
    QString m_text;
    qulonglong m_minSize = 0;
    qulonglong m_maxSize = 0;
    uint m_dateFrom = 0;
    uint m_dateTo = 0;
    QStringList m_extensions;
    QStringList m_fileTypes;
    ListingPager m_pager;
    qint64 m_requestId = -1;
};
