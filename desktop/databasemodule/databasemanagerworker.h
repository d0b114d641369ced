#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "databasemodule/ticketdata.h"
#include "databasemodule/tickettypedata.h"
#include "platform/linux/keychainaesstore.h"
#include "orvjobs/jobdata.h"

class QSqlError;
class QSqlQuery;

// Lives on the database thread and owns the connection to the signed-in account's encrypted
// file: opens, keys, checks and migrates it, and runs the job-history and ticket statements.
// Every slot answers with its signal; success is false when nothing is open or a statement
// failed. Slots are reached through queued calls by name (DatabaseManager).
class DatabaseManagerWorker : public QObject
{
    Q_OBJECT
public:
    // Setting holding the 3-byte mask of the database passphrase, as 6 hex digits.
    static const QString KEY_MASK_SETTING;
    static const QString DEFAULT_KEY_MASK;

    DatabaseManagerWorker();
    ~DatabaseManagerWorker() override;

    // Labels of the account's database key in the local key store.
    static KeychainKeyLabels keyLabels(const QString& username);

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

private slots:
    void connect(QString username);
    void disconnect();
    void updateFinishedJobData(qlonglong jobId, int jobState, int numErrors, QDateTime timeFinished);
    void deleteJobDataById(qlonglong jobId);
    void addJob(JobData jobData);
    void getJobs();
    void insertTicketTypes(TicketTypeDataList types);
    void insertTicketsData(TicketDataList tickets);
    void markAsRead(QSet<qint32> messageIds);
    void deleteTicketsData(QSet<quint32> ticketIds);
    void deleteMessages(QSet<qint32> messageIds);
    void getTicketTypes();
    void getTicketsData();
    void getTicketData(uint ticketId);
    void checkForUnansweredMessages();
    void getNewMessagesCount();
    void clearTicketTypes();

    // Wired to the database thread's started()/finished(): the connection is made and dropped
    // on the thread that uses it.
    void onThreadStarted();
    void onThreadFinished();

private:
    bool isOpen() const;
    void closeConnection();

    // Connection
    // The account's own random key from the local key store (made on first use) as 64 hex
    // digits; empty when the store cannot be used.
    static QString accountKey(const QString& username);
    // The passphrase databases were keyed with before: derived from the e-mail and the mask.
    static QString createDatabaseKey(const QString& username);
    bool initDatabase(const QString& passphrase, const QString& rekeyTo = QString());
    bool setDatabaseKey(const QString& passphrase);
    void rekeyDatabase(const QString& passphrase);
    bool fileNotAtFault() const;
    int getDbVersion();
    bool migrateDb(int version);
    bool executeTransaction(QSqlQuery& query, const QStringList& statements);
    bool deleteDatabaseFile();
    void removeNewDatabaseFile();
    void noteFailure(const QSqlError& error);
    bool endTransaction(bool ok, const char* what);

    // Jobs
    bool deleteJobFilesById(qint64 jobId);
    bool deleteRestoreJobDataById(qint64 jobId);
    bool deleteJobById(qint64 jobId);
    bool updateFinishedJob(qint64 jobId, int jobState, int numErrors, const QDateTime& timeFinished);
    bool runJobStatement(const QString& sql, qint64 jobId, const char* message);

    // Tickets
    class PreparedUpsert;
    bool insertTicketType(PreparedUpsert& upsert, const QString& name, quint32 typeId);
    bool insertTicket(PreparedUpsert& upsert, const TicketData& ticket);
    bool insertTicketMessage(PreparedUpsert& upsert, quint32 ticketId, const TicketMessageData& message);
    bool deleteTicket(quint32 ticketId);
    bool deleteTicketMessages(quint32 ticketId);
    bool deleteMessage(qint32 messageId);
    bool isLastMessageFromUser(quint32 ticketId);
    TicketMessageDataList getTicketMessages(quint32 ticketId) const;
    TicketData ticketFromRow(const QSqlQuery& query, quint32 ticketId) const;

    QString m_pathPattern;
    QString m_connectionName;
    QSqlDatabase m_db;
    int m_lastSqliteCode = 0; // primary SQLite code of the last failure while connecting
};
