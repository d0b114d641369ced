#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "databasemodule/databasemanagerworker.h"
#include "databasemodule/ticketdata.h"
#include "databasemodule/tickettypedata.h"
#include "orvjobs/jobdata.h"
#include "threading/orvworkerthread.h"

// The local database of the signed-in account (job history, support tickets). Every operation
// is queued to the database thread and answered by the signal of the same name; requests are
// served strictly in the order they were made. Results are emitted on the database thread, so
// receivers on the main thread get them queued.
class DatabaseManager : public QObject
{
    Q_OBJECT
public:
    explicit DatabaseManager(QObject* parent = nullptr);
    ~DatabaseManager() override;

    // Opens (creating or migrating as needed) the file of this account.
    void connect(const QString& username);
    void disconnect();

    void updateFinishedJobData(qint64 jobId, int jobState, int numErrors, const QDateTime& timeFinished);
    void deleteJobDataById(qint64 jobId);
    void addJob(const JobData& jobData);
    void getJobs();

    void insertTicketTypes(const TicketTypeDataList& types);
    void insertTicketsData(const TicketDataList& tickets);
    void markAsRead(const QSet<qint32>& messageIds);
    void deleteTicketsData(const QSet<quint32>& ticketIds);
    void deleteMessages(const QSet<qint32>& messageIds);
    void getTicketTypes();
    void getTicketsData();
    void getTicketData(quint32 ticketId);
    void checkForUnansweredMessages();
    void getNewMessagesCount();
    void clearTicketTypes();

signals:
    void connected(bool success);
    void disconnected(bool success);
    void updateFinishedJobDone(bool success);
    void deleteJobDataByIdDone(bool success);
    void addJobDone(bool success);
    void getJobsDone(bool success, QList<JobData> jobs);
    void insertTicketTypesDone(bool success);
    void insertTicketsDataDone(bool success);
    void markAsReadDone(bool success);
    void deleteTicketsDataDone(bool success, QSet<quint32> ticketIds);
    void deleteMessagesDone(bool success, QSet<qint32> messageIds);
    void getTicketTypesDone(bool success, TicketTypeDataList ticketTypes);
    void getTicketsDataDone(bool success, TicketDataList tickets);
    void getTicketDataDone(bool success, TicketData ticket);
    void checkForUnansweredMessagesDone(bool success, bool result);
    void getNewMessagesCountDone(bool success, int count);
    void clearTicketTypesDone(bool success);

private:
    // Declared in this order so the thread has ended before the worker goes.
    DatabaseManagerWorker m_worker;
    OrvWorkerThread m_thread;
};
