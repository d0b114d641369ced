/*
 * Declares the ticket list page with its widgets, its model chain and the state it carries between
 * being hidden and shown. The private slots are the receiving end of the support manager's signals
 * and of the page's own widgets. The accessors lend out members the page keeps and deletes itself
 * or through its widget tree.
 */
#pragma once

#include <QModelIndex>
#include <QSet>

#include "databasemodule/ticketdata.h"
#include "databasemodule/tickettypedata.h"
#include "gui/views/ipage.h"
#include "support/unsentticketmessage.h"

class MyTicketsDelegate;
class MyTicketsModel;
class MyTicketsProxy;
class OrvButton;
class OrvComboBox;
class OrvLoadingScreen;
class QHBoxLayout;
class QListView;
class QVBoxLayout;

// The user's tickets from the local database, newest change first, narrowed by problem type.
// A click hands the ticket to the conversation page. While hidden the page only notes what
// changed and catches up when shown.
class PageMyTickets : public IPage
{
    Q_OBJECT
public:
    explicit PageMyTickets(QWidget* parent = nullptr);
    ~PageMyTickets() override;

    int pageId() const override;
    QString trackingName() const override { return QStringLiteral("PageMyTickets"); }
    bool isNavigable() const override { return false; }
    void retranslate() override;
    void resetOnLogout() override;
    void initOnLogin() override;

    QListView* ticketsView() const { return m_lvTickets; }
    OrvComboBox* filterCombo() const { return m_cbTicketsFilter; }
    OrvButton* newTicketButton() const { return m_btnNewTicket; }
    MyTicketsModel* model() const { return m_model; }
    MyTicketsProxy* proxy() const { return m_proxy; }
    OrvLoadingScreen* loadingScreen() const { return m_loadingScreen; }

signals:
    // Carries the pointer that the model's ticketAt() returned, not a copy, so a receiver depends
    // on the model's data.
    void ticketSelected(TicketData* ticket);

protected:
    // Watches the list's viewport to change the cursor; events are passed on to the base class in
    // all cases.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void applyColorScheme();
    void onNewTicketsBtnClicked();
    void onTicketsComboBoxIndexChanged(int idx);
    void onTicketsListViewClicked(QModelIndex idx);
    void onMarkAsReadDone(uint errorCode, QSet<qint32> messageIds);
    void onTicketsUpdateFinished(bool updated);
    void onTicketsDeleted(QSet<quint32> ticketIds);
    void onMessagesDeleted(QSet<qint32> messageIds);
    void onTicketTypesUpdated();
    void onTicketTypesRetrieved(TicketTypeDataList ticketTypes);
    void onTicketsDataRetrieved(bool success, TicketDataList tickets);
    void onReplyToTicketDone(uint error, UnsentTicketMessage message);

private:
    void setTexts();
    void requestTickets();

    QVBoxLayout* m_vlMain = nullptr;
    QHBoxLayout* m_hlTop = nullptr;
    OrvComboBox* m_cbTicketsFilter = nullptr;
    OrvButton* m_btnNewTicket = nullptr;
    QListView* m_lvTickets = nullptr;
    MyTicketsModel* m_model = nullptr;
    MyTicketsProxy* m_proxy = nullptr;
    MyTicketsDelegate* m_delegate = nullptr;
    OrvLoadingScreen* m_loadingScreen = nullptr;
    // Kept as a member because the row showing it is rebuilt whenever ticket types arrive, long
    // after setTexts() ran.
    QString m_allTicketsText;
    // Both flags start true so that the first show loads everything.
    bool m_reloadTickets = true;
    bool m_reloadTypes = true;
    // Ids deleted while the page was hidden, emptied by showEvent() and at logout. Ticket ids are
    // unsigned and message ids signed, so the two sets are not interchangeable.
    QSet<quint32> m_deletedTicketIds;
    QSet<qint32> m_deletedMessageIds;
};
