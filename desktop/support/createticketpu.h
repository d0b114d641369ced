/*
 * Declares a work unit that keeps its own copy of the ticket's fields from construction until
 * sendRequest passes them on. The answer enters through the private slot, and the outcome leaves
 * through done.
 */
#pragma once

#include <QString>

#include "support/supportrequestunit.h"

// Opens a support ticket (IPC 37). Success is the answer's status alone.
class CreateTicketPU : public SupportRequestUnit
{
    Q_OBJECT
public:
    CreateTicketPU(quint32 problemTypeId, const QString& subject, const QString& message, const QString& status,
                   IpcCommunicator* ipc);

signals:
    void done(uint errorCode);

protected:
    void sendRequest() override;
    void reportResult(uint errorCode) override;

private slots:
    void onSupportCreateTicketResult(uint errorCode, QString response);

private:
    quint32 m_problemTypeId = 0;
    QString m_subject;
    QString m_message;
    QString m_status;
};
