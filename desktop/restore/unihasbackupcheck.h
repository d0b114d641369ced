#pragma once

#include <QString>

#include "processingunits/iprocessingunit.h"

class IpcCommunicator;

// Work unit: does this device have at least one snapshot? Asks the service for one page of the
// device's snapshot dates and answers with done(error code, found).
class UniHasBackupCheck : public IProcessingUnit
{
    Q_OBJECT
public:
    // The reply waited for before the check gives up with REPLY_TIMEOUT_ERROR.
    static constexpr int REPLY_TIMEOUT_MS = 120000;
    static constexpr quint32 REPLY_TIMEOUT_ERROR = 0x0100001F; // a transport failure without a number

    UniHasBackupCheck(const QString& deviceId, IpcCommunicator* ipc);

    void process() override;
    bool needsEventLoop() const override { return true; }
    void stop() override;

    // True when a snapshot-dates reply lists at least one date.
    static bool hasSnapshots(const QString& response);

signals:
    void done(quint32 errCode, bool hasBackup);

private:
    void finish(quint32 errCode, bool hasBackup);

    QString m_deviceId;
    IpcCommunicator* m_ipc = nullptr;
    bool m_finished = false;
};
