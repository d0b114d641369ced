#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>

#include "databasemodule/ticketdata.h"
#include "databasemodule/tickettypedata.h"
#include "support/unsentticketmessage.h"

class CreateTicketPU;
class DatabaseManager;
class GetTicketProblemTypesPU;
class GetTicketsPU;
class IpcCommunicator;
class IProcessingUnit;
class MarkAsReadPU;
class ProcessingManager;
class ReplyToTicketPU;
class SettingsManager;
class StartUpManager;
class StatesManagersHolder;
class UserAccount;

// The desktop's client for support tickets: sends every ticket request through the support
// work units, keeps the local ticket cache in step with the back end (a round after start-up,
// then on a 6-hour or 5-minute timer, on demand and after each successful create or reply),
// limits creates and replies to a budget of two refilled every 30 s, keeps failed replies in
// memory and drives the new-message condition. Main thread only.
class SupportManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int STATUS_INTERVAL_MS = 21600000;     // 6 hours
    static constexpr int AWAITING_INTERVAL_MS = 300000;     // 5 minutes, while support owes an answer
    static constexpr int PERMIT_REFILL_MS = 30000;
    static constexpr int MAX_PERMITTED_REQUESTS = 2;

    struct Context
    {
        DatabaseManager* database = nullptr;
        SettingsManager* settings = nullptr;
        StartUpManager* startUp = nullptr;
        UserAccount* account = nullptr;
        StatesManagersHolder* states = nullptr;
        IpcCommunicator* ipc = nullptr;
        // Looked up only when a unit runs: the pool may be created after the manager.
        std::function<ProcessingManager*()> processing;
    };

    explicit SupportManager(const Context& context, QObject* parent = nullptr);
    ~SupportManager() override;

    // False, sending nothing, when the request budget is empty.
    bool createTicket(quint32 problemTypeId, const QString& subject, const QString& message, const QString& status);
    bool replyToTicket(const UnsentTicketMessage& message);
    void markAsRead(const QSet<qint32>& messageIds);

    void getTicketTypesFromDb();
    void getTicketsDataFromDb();
    void getTicketDataFromDb(quint32 ticketId);

    // Stops running units, drops waiting ones and the unsent replies, stops the status timer.
    // Budget and unread counters stay.
    void reset();

public slots:
    void updateStatus();

signals:
    void markAsReadDone(uint errorCode, QSet<qint32> messageIds);
    void ticketsUpdateFinished(bool updated);
    void ticketsDeleted(QSet<quint32> ticketIds);
    void messagesDeleted(QSet<qint32> messageIds);
    void ticketTypesUpdated();
    void createTicketDone(uint errorCode);
    void replyToTicketDone(uint errorCode, UnsentTicketMessage message);
    void newMessages(int count);
    void updateStatusInitiated();
    void getTicketTypesFromDbDone(TicketTypeDataList ticketTypes);
    void getTicketsDataFromDbDone(bool success, TicketDataList tickets);
    void getTicketDataFromDbDone(bool success, TicketData ticket);

private slots:
    void onCreateTicketDone(uint errorCode);
    void onGetTicketProblemTypesDone(uint errorCode, TicketTypeDataList types);
    void onGetTicketsDone(uint errorCode, uint lastUpdate, TicketDataList tickets, QSet<quint32> deletedTicketIds,
                          QSet<qint32> deletedMessageIds);
    void onMarkAsReadDone(uint errorCode, QSet<qint32> messageIds);
    void onReplyToTicketDone(uint errorCode, UnsentTicketMessage message);
    void onStartupFinished(uint errCode);
    void onInsertTicketTypesIntoDb(bool success);
    void onInsertTicketsIntoDb(bool success);
    void onDeleteTicketsDataFromDb(bool success, QSet<quint32> ticketIds);
    void onDeleteMessagesFromDb(bool success, QSet<qint32> messageIds);
    void onGetTicketTypesFromDb(bool success, TicketTypeDataList ticketTypes);
    void onGetTicketsDataFromDb(bool success, TicketDataList tickets);
    void onGetTicketDataFromDb(bool success, TicketData ticket);
    void onGetNewMessagesCountFromDb(bool success, int count);
    void onCheckForUnansweredMessagesDone(bool success, bool result);
    void incrementPermittedRequestsCount();

private:
    // One database write of a tickets round, in the order the database answers them. The
    // round's date is stored only after its last write, and only when all of them succeeded.
    struct TicketsWrite
    {
        quint32 lastUpdate = 0;
        bool lastOfRound = false;
    };

    // A unit handed to the pool, which deletes it on a pool thread: the guard tells whether it
    // still exists without a cast of an object that may be going at that moment; stopping goes
    // through the pool by ticket, checked under the pool thread's lock.
    struct RunningUnit
    {
        QPointer<QObject> guard;
        quint64 ticket = 0;

        explicit operator bool() const { return !guard.isNull(); }
        // One read of the guard: the pool may delete the unit between two.
        bool isNot(const QObject* object) const
        {
            const QObject* current = guard.data();
            return current && current != object;
        }
        void set(IProcessingUnit* u);
        void clear();
        void stop(ProcessingManager* pool) const;
    };

    void getTickets(quint32 lastUpdate);
    void getTicketProblemTypes();
    void setHasNewMessages(bool hasNewMessages);
    bool takePermit();
    ProcessingManager* pool() const;
    void startUnit(IProcessingUnit* unit);
    void ticketsWriteDone(bool success);

    template <typename Unit>
    void runQueued(Unit* unit, RunningUnit& running, QList<Unit*>& waiting);
    template <typename Unit>
    void moveOnQueued(RunningUnit& running, QList<Unit*>& waiting);
    template <typename Unit>
    void runLatest(Unit* unit, RunningUnit& running, Unit*& waiting);
    // False when a newer request overtook the result that just arrived.
    template <typename Unit>
    bool moveOnLatest(RunningUnit& running, Unit*& waiting);
    template <typename Unit>
    void stopQueued(RunningUnit& running, QList<Unit*>& waiting);

    Context m_ctx;
    QTimer m_statusTimer;
    bool m_hasNewMessages = false;
    int m_newMessagesCount = 0;
    bool m_announceNewMessages = false;
    int m_permittedRequestsCount = MAX_PERMITTED_REQUESTS;
    QTimer m_permittedRequestsTimer;
    RunningUnit m_createTicketUnit;
    QList<CreateTicketPU*> m_pendingCreateTicketUnits;
    RunningUnit m_replyUnit;
    QList<ReplyToTicketPU*> m_pendingReplyUnits;
    RunningUnit m_markAsReadUnit;
    QList<MarkAsReadPU*> m_pendingMarkAsReadUnits;
    RunningUnit m_ticketTypesUnit;
    GetTicketProblemTypesPU* m_pendingTicketTypesUnit = nullptr;
    RunningUnit m_ticketsUnit;
    GetTicketsPU* m_pendingTicketsUnit = nullptr;
    QList<UnsentTicketMessage> m_unsentMessages;
    QList<TicketsWrite> m_ticketsWrites;
    bool m_ticketsRoundOk = true;
};
