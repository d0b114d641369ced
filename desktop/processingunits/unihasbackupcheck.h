#pragma once

#include <QString>

#include "processingunits/ipcreplywaitunit.h"

// Does this device have at least one snapshot? Asks the service for one snapshot date of the
// device and answers with done(error code, found), exactly once. The snapshot-dates reply
// carries no id: no other snapshot-dates listing may run meanwhile.
class UniHasBackupCheck : public IpcReplyWaitUnit
{
    Q_OBJECT
public:
    // The reply waited for before the check gives up with REPLY_TIMEOUT_ERROR.
    static constexpr int REPLY_TIMEOUT_MS = 120000;
    static constexpr quint32 REPLY_TIMEOUT_ERROR = LINK_LOST_ERROR;

    UniHasBackupCheck(const QString& deviceId, IpcCommunicator* ipc);

    void process() override;
    // Ends the wait at once, also with the request out; the answer is not reported.
    void stop() override;

    // A snapshot-dates page says there is a backup unless it is the last and lists no date, so a
    // reply of another form counts as having one.
    static bool hasBackup(const QString& response);

signals:
    void done(uint errCode, bool hasBackup);

protected:
    void linkLost(quint32 errorCode) override;

private slots:
    void onBackupGetSnapshotDatesResult(uint errorCode, QString response);

private:
    void finish(quint32 errCode, bool found);

    QString m_deviceId;
};
