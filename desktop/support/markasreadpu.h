#pragma once

#include <QSet>

#include "support/supportrequestunit.h"

// Tells the back end that the user has read these support messages (IPC 40). Success is the
// answer's status alone; the ids come back with every result.
class MarkAsReadPU : public SupportRequestUnit
{
    Q_OBJECT
public:
    MarkAsReadPU(const QSet<qint32>& messageIds, IpcCommunicator* ipc);

signals:
    void done(uint errorCode, QSet<qint32> messageIds);

protected:
    void sendRequest() override;
    void reportResult(uint errorCode) override;

private slots:
    void onSupportMarkAsReadResult(uint errorCode, QString response);

private:
    QSet<qint32> m_messageIds;
};
