/*
 * Hands each database request from the calling thread to a worker object on a thread of its own,
 * and passes the worker's answers on as signals of this object. The constructor links the signals
 * and starts the thread; after that a request method only posts a queued call and returns at once,
 * so success and failure alike come back by signal. Posted calls run one at a time in posting
 * order, so a request made right after connect() runs when the file is open or the opening has
 * already failed. The destructor ends the thread before the members go.
 */
#include "databasemodule/databasemanager.h"

#include <QDebug>
#include <QMetaObject>

DatabaseManager::DatabaseManager(QObject* parent)
    : QObject(parent)
{
    // The ticket types are registered by the support manager, the only caller of those calls.
    registerJobDataMetaTypes();

    // Attached before start(), so the slot that creates the SQL connection is in place when the
    // thread begins to run.
    m_thread.attach(&m_worker, SLOT(onThreadStarted()), SLOT(onThreadFinished()));

    using W = DatabaseManagerWorker;
    using M = DatabaseManager;
    // QObject::connect is spelled out because this class has a connect() of its own, which hides
    // the inherited one. The direct links re-emit each signal on the thread the worker emits from,
    // so a receiver on another thread gets it queued once, not twice.
    QObject::connect(&m_worker, &W::connected, this, &M::connected, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::disconnected, this, &M::disconnected, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::updateFinishedJobDone, this, &M::updateFinishedJobDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::deleteJobDataByIdDone, this, &M::deleteJobDataByIdDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::addJobDone, this, &M::addJobDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::getJobsDone, this, &M::getJobsDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::insertTicketTypesDone, this, &M::insertTicketTypesDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::insertTicketsDataDone, this, &M::insertTicketsDataDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::markAsReadDone, this, &M::markAsReadDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::deleteTicketsDataDone, this, &M::deleteTicketsDataDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::deleteMessagesDone, this, &M::deleteMessagesDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::getTicketTypesDone, this, &M::getTicketTypesDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::getTicketsDataDone, this, &M::getTicketsDataDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::getTicketDataDone, this, &M::getTicketDataDone, Qt::DirectConnection);
    QObject::connect(&m_worker, &W::checkForUnansweredMessagesDone, this, &M::checkForUnansweredMessagesDone,
                     Qt::DirectConnection);
    QObject::connect(&m_worker, &W::getNewMessagesCountDone, this, &M::getNewMessagesCountDone,
                     Qt::DirectConnection);
    QObject::connect(&m_worker, &W::clearTicketTypesDone, this, &M::clearTicketTypesDone, Qt::DirectConnection);

    // Started last, when all links exist, so no answer of the worker can be missed.
    m_thread.start(QThread::InheritPriority);
}

DatabaseManager::~DatabaseManager()
{
    // Never destroy a running thread: after the usual wait, keep waiting.
    if (!m_thread.stopAndWait()) {
        qWarning("Database thread still busy, waiting for it to end");
        // This wait has no time limit: a long-running statement holds up the destruction until it
        // ends.
        m_thread.wait();
    }
}

void DatabaseManager::connect(const QString& username)
{
    // The slot is looked up by name at run time, so a misspelled name or argument type still
    // compiles and the call then fails with a mere warning. A queued call also copies its
    // arguments, so their types must be registered with Qt's meta-object system.
    QMetaObject::invokeMethod(&m_worker, "connect", Qt::QueuedConnection, Q_ARG(QString, username));
}

void DatabaseManager::disconnect()
{
    QMetaObject::invokeMethod(&m_worker, "disconnect", Qt::QueuedConnection);
}

void DatabaseManager::updateFinishedJobData(qint64 jobId, int jobState, int numErrors, const QDateTime& timeFinished)
{
    // jobId travels as qlonglong, the spelling of the worker's slot, because the lookup goes by
    // type name.
    QMetaObject::invokeMethod(&m_worker, "updateFinishedJobData", Qt::QueuedConnection,
                              Q_ARG(qlonglong, jobId), Q_ARG(int, jobState), Q_ARG(int, numErrors),
                              Q_ARG(QDateTime, timeFinished));
}

void DatabaseManager::deleteJobDataById(qint64 jobId)
{
    QMetaObject::invokeMethod(&m_worker, "deleteJobDataById", Qt::QueuedConnection, Q_ARG(qlonglong, jobId));
}

void DatabaseManager::addJob(const JobData& jobData)
{
    QMetaObject::invokeMethod(&m_worker, "addJob", Qt::QueuedConnection, Q_ARG(JobData, jobData));
}

void DatabaseManager::getJobs()
{
    QMetaObject::invokeMethod(&m_worker, "getJobs", Qt::QueuedConnection);
}

void DatabaseManager::insertTicketTypes(const TicketTypeDataList& types)
{
    QMetaObject::invokeMethod(&m_worker, "insertTicketTypes", Qt::QueuedConnection,
                              Q_ARG(TicketTypeDataList, types));
}

void DatabaseManager::insertTicketsData(const TicketDataList& tickets)
{
    QMetaObject::invokeMethod(&m_worker, "insertTicketsData", Qt::QueuedConnection, Q_ARG(TicketDataList, tickets));
}

void DatabaseManager::markAsRead(const QSet<qint32>& messageIds)
{
    // Message ids are signed and ticket ids unsigned, here as in the worker's slots, so the two
    // set types are not interchangeable in Q_ARG.
    QMetaObject::invokeMethod(&m_worker, "markAsRead", Qt::QueuedConnection, Q_ARG(QSet<qint32>, messageIds));
}

void DatabaseManager::deleteTicketsData(const QSet<quint32>& ticketIds)
{
    QMetaObject::invokeMethod(&m_worker, "deleteTicketsData", Qt::QueuedConnection, Q_ARG(QSet<quint32>, ticketIds));
}

void DatabaseManager::deleteMessages(const QSet<qint32>& messageIds)
{
    QMetaObject::invokeMethod(&m_worker, "deleteMessages", Qt::QueuedConnection, Q_ARG(QSet<qint32>, messageIds));
}

void DatabaseManager::getTicketTypes()
{
    QMetaObject::invokeMethod(&m_worker, "getTicketTypes", Qt::QueuedConnection);
}

void DatabaseManager::getTicketsData()
{
    QMetaObject::invokeMethod(&m_worker, "getTicketsData", Qt::QueuedConnection);
}

void DatabaseManager::getTicketData(quint32 ticketId)
{
    QMetaObject::invokeMethod(&m_worker, "getTicketData", Qt::QueuedConnection, Q_ARG(uint, ticketId));
}

void DatabaseManager::checkForUnansweredMessages()
{
    QMetaObject::invokeMethod(&m_worker, "checkForUnansweredMessages", Qt::QueuedConnection);
}

void DatabaseManager::getNewMessagesCount()
{
    QMetaObject::invokeMethod(&m_worker, "getNewMessagesCount", Qt::QueuedConnection);
}

void DatabaseManager::clearTicketTypes()
{
    QMetaObject::invokeMethod(&m_worker, "clearTicketTypes", Qt::QueuedConnection);
}
