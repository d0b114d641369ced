/*
 * Drives the support window through its widgets while a real service process talks to a local
 * back-end double, and checks what the pages, the ticket list and the unread indicators show.
 * Start-up brings up the double, then the service pointed at the double's port, then the IPC
 * client, and last the window rig that uses this client. The first scenario creates tickets and
 * leaves one ticket id in a member; the second one takes that id through answers, read marks,
 * replies and closing. Back-end events and failures are injected by HTTP knobs on the double, and
 * results are observed by signal spies and polled conditions.
 */
#include <QApplication>
#include <QListView>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "doubleinstance.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/dashboardbutton/dashboardbutton.h"
#include "gui/orvwidgets/maxchartextedit.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/views/support/myticketsmodel.h"
#include "gui/views/support/myticketsproxy.h"
#include "gui/views/support/pagehelpdesk.h"
#include "gui/views/support/pagemytickets.h"
#include "gui/views/support/pagesendingfailed.h"
#include "gui/views/support/pagesubmitticket.h"
#include "gui/views/support/pageticketdetails.h"
#include "gui/views/support/pageticketreceived.h"
#include "gui/views/support/ticketdetailsdelegate.h"
#include "gui/views/support/ticketdetailsmodel.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "logcapture.h"
#include "servicelauncher.h"
#include "startup/pageid.h"
#include "states/statecondition.h"
#include "decisionstates/decisionstatemachine.h"
#include "supportservicekit.h"
#include "supportwindowrig.h"

#ifndef ORVSERVICE_PATH
#error ORVSERVICE_PATH must name the orvservice binary
#endif

using namespace double_test;
using namespace gui_test;

namespace {
// Milliseconds, so two minutes. It is an upper limit and not a delay: the waits return as soon as
// their condition holds.
constexpr int kWait = 120000;
} // namespace

// The help-desk window through the real orvservice against the back-end double's help desk,
// with the desktop core's support manager, database and pool in-process: one road from a new
// ticket to a retried reply. The functions run in order on the double's tickets.
class TestSupportWindowService : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test recognises this name and the next one, and runs them before the first and after the
    // last test function.
    void initTestCase();
    void cleanupTestCase();
    // Must stay declared ahead of conversationRoad(), since Qt Test runs the slots in declaration
    // order and this one sets m_ticketId.
    void createFailRetryAndList();
    void conversationRoad();

private:
    bool knob(const QString& pathAndQuery);
    // Waits until the view shows this page.
    bool waitPage(int pageId);
    // Row of the ticket list holding this ticket, -1 when none.
    int listRow(quint32 ticketId) const;

    // The rig is asked anew on every call, so no page pointer is kept here. The conversation page
    // belongs to the same view as the ticket list.
    PageSubmitTicket* form() const { return m_rig.page<PageSubmitTicket>(ViewId::SubmitTicket, PageId::SubmitTicket); }
    PageMyTickets* list() const { return m_rig.page<PageMyTickets>(ViewId::MyTickets, PageId::MyTickets); }
    PageTicketDetails* details() const
    {
        return m_rig.page<PageTicketDetails>(ViewId::MyTickets, PageId::TicketDetails);
    }

    // Members are destroyed in reverse order: the rig goes before the communicator it was handed
    // as a raw pointer, and the temporary directory with the IPC path goes last.
    QTemporaryDir m_home;
    LogCapture m_log;
    GuiTestLook m_look;
    DoubleInstance m_double;
    QProcess m_service;
    std::unique_ptr<IpcCommunicator> m_ipc;
    SupportWindowRig m_rig;
    // Zero means no ticket yet; conversationRoad() refuses to start with it.
    quint32 m_ticketId = 0;
};

bool TestSupportWindowService::knob(const QString& pathAndQuery)
{
    // An answer that contains "status" counts as a refusal by the double; callers wrap this in
    // QVERIFY so that a scenario does not go on without its injected event.
    return !support_test::knob(m_double.port(), pathAndQuery).contains(QStringLiteral("status"));
}

bool TestSupportWindowService::waitPage(int pageId)
{
    // qWaitFor keeps processing events between checks, which lets the service's answers reach the
    // window meanwhile.
    return QTest::qWaitFor([&] { return m_rig.currentPage() == pageId; }, kWait);
}

int TestSupportWindowService::listRow(quint32 ticketId) const
{
    // The row is one of the proxy's, so it fits proxy indexes and the view. Look it up again after
    // an update instead of keeping it, as rows can move.
    const MyTicketsProxy* proxy = list()->proxy();
    for (int row = 0; row < proxy->rowCount(); ++row)
        if (proxy->index(row, 0).data(MyTicketsRole::TicketIdRole).toUInt() == ticketId)
            return row;
    return -1;
}

void TestSupportWindowService::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_log.install();
    registerSupportMetaTypes();
    m_look.installStandardLookWithSkin();
    // Has to run before the service starts, because the double's port is part of the URL the
    // service is given.
    QVERIFY2(m_double.start(), "the back-end double did not start");
    const QString ipcName = m_home.filePath(QStringLiteral("orv-ipc"));
    // The service gets the same name as an argument below, so both ends meet on one IPC endpoint;
    // it is set before the communicator is constructed.
    qputenv("ORV_IPC_NAME", ipcName.toUtf8());
    QVERIFY(ServiceLauncher::start(m_service, QStringLiteral(ORVSERVICE_PATH), m_home.path(), ipcName,
                                   QStringLiteral("http://127.0.0.1:%1").arg(m_double.port())));
    m_ipc = std::make_unique<IpcCommunicator>(nullptr, 200);
    QVERIFY(support_test::connectAndLogin(m_ipc.get(), kWait));
    QVERIFY(m_rig.open(kEmail, m_ipc.get()));

    // Signed in: the pages listen, then the start-up round fills the cache.
    emit m_rig.support.account->loginCompleted(0);
    // A spy records just what is emitted after its construction, so it is made before the start-up
    // signal that sets off the round.
    QSignalSpy finished(m_rig.support.manager.get(), &SupportManager::ticketsUpdateFinished);
    QSignalSpy types(m_rig.support.manager.get(), &SupportManager::getTicketTypesFromDbDone);
    emit m_rig.support.startUp->finished(0);
    QVERIFY(finished.wait(kWait));
    // The end of the round does not prove that the form has its ticket types, so the combo box is
    // polled on its own.
    QVERIFY(QTest::qWaitFor([&] { return form()->ticketTypeCombo()->count() > 0; }, kWait));
}

void TestSupportWindowService::cleanupTestCase()
{
    // The window side closes first because it works with the communicator; the service is stopped
    // once its client is gone.
    m_rig.close();
    m_ipc.reset();
    support_test::stopService(m_service);
}

void TestSupportWindowService::createFailRetryAndList()
{
    SupportWindow* window = m_rig.window.get();
    window->showView(ViewId::HelpDesk, PageId::HelpDesk);
    window->showView(ViewId::SubmitTicket, PageId::SubmitTicket, true);
    // Lives for the whole function and counts every creation result, accepted or refused.
    QSignalSpy created(m_ipc.get(), &IpcCommunicator::supportCreateTicketResult);
    // The blanks around the text are deliberate: the list is expected further down to show "Backup
    // stops at 40%" without them.
    form()->detailsEdit()->setPlainText(QStringLiteral("  Backup stops at 40%\n"));
    QTest::mouseClick(form()->submitButton(), Qt::LeftButton);
    // Checked without waiting: the click itself must switch the page, before the service has
    // answered.
    QCOMPARE(m_rig.currentPage(), int(PageId::SubmittingTicket));
    QVERIFY(waitPage(PageId::TicketReceived));
    QCOMPARE(created.count(), 1);
    // The first signal argument is the result code, and zero stands for success.
    QCOMPARE(created.first().at(0).toUInt(), 0u);

    // "View My Tickets": the new ticket is listed once the manager's own round has stored it.
    QTest::mouseClick(m_rig.page<PageTicketReceived>(42, 154)->backToTicketsButton(), Qt::LeftButton);
    QCOMPARE(m_rig.currentView(), int(ViewId::MyTickets));
    QCOMPARE(m_rig.currentPage(), int(PageId::MyTickets));
    QVERIFY(QTest::qWaitFor([&] { return list()->proxy()->rowCount() > 0; }, kWait));
    // Row 0 is taken as the ticket just created, since this is the first one submitted. The id is
    // what the second scenario works on.
    m_ticketId = list()->proxy()->index(0, 0).data(MyTicketsRole::TicketIdRole).toUInt();
    QVERIFY(m_ticketId != 0);
    QCOMPARE(list()->proxy()->index(0, 0).data(MyTicketsRole::LastMessageTextRole).toString(),
             QStringLiteral("Backup stops at 40%"));

    // A refused creation: the failure page; "Cancel" back to the form with the text.
    QVERIFY(m_rig.refill());
    // Armed before the click that it should hit. One call covers one request: it is repeated for
    // the second failure, and the later retry passes without any disarming.
    QVERIFY(knob(QStringLiteral("/_double/fail_next?path=/v1/support/create_ticket&status=500")));
    // Page 0 names no particular page; the next check expects the view to land on the form.
    window->showView(ViewId::SubmitTicket, 0, true);
    QCOMPARE(m_rig.currentPage(), int(PageId::SubmitTicket));
    form()->detailsEdit()->setPlainText(QStringLiteral("Second ticket"));
    QTest::mouseClick(form()->submitButton(), Qt::LeftButton);
    QVERIFY(waitPage(PageId::SendingFailed));
    auto* failed = m_rig.page<PageSendingFailed>(ViewId::SubmitTicket, PageId::SendingFailed);
    QTest::mouseClick(failed->cancelButton(), Qt::LeftButton);
    QCOMPARE(m_rig.currentPage(), int(PageId::SubmitTicket));
    // The text has to survive the failure, as the next submit sends it without typing it again.
    QCOMPARE(form()->detailsEdit()->toPlainText(), QStringLiteral("Second ticket"));

    // Failed again, then "Try Again" goes through.
    QVERIFY(m_rig.refill());
    QVERIFY(knob(QStringLiteral("/_double/fail_next?path=/v1/support/create_ticket&status=500")));
    QTest::mouseClick(form()->submitButton(), Qt::LeftButton);
    QVERIFY(waitPage(PageId::SendingFailed));
    QVERIFY(m_rig.refill());
    QTest::mouseClick(failed->retryButton(), Qt::LeftButton);
    QCOMPARE(m_rig.currentPage(), int(PageId::SubmittingTicket));
    QVERIFY(waitPage(PageId::TicketReceived));
    // One accepted, two refused and one accepted on retry make four results.
    QCOMPARE(created.count(), 4);
    QCOMPARE(created.last().at(0).toUInt(), 0u);
    // The form is emptied after success, whereas a refusal left its text in place.
    QVERIFY(form()->detailsEdit()->toPlainText().isEmpty());
    window->showView(ViewId::MyTickets, PageId::MyTickets, true);
    // Four attempts but two rows: the refused creations must not leave tickets in the list.
    QVERIFY(QTest::qWaitFor([&] { return list()->proxy()->rowCount() == 2; }, kWait));
}

void TestSupportWindowService::conversationRoad()
{
    QVERIFY(m_ticketId != 0);
    SupportWindow* window = m_rig.window.get();
    SupportManager* manager = m_rig.support.manager.get();
    // Counts ticket fetches answered by the service, which is how the test tells a real check from
    // one that merely spins.
    QSignalSpy rounds(m_ipc.get(), &IpcCommunicator::supportGetTicketsResult);
    QSignalSpy marks(m_ipc.get(), &IpcCommunicator::supportMarkAsReadResult);
    QSignalSpy finished(manager, &SupportManager::ticketsUpdateFinished);

    window->showView(ViewId::MyTickets, PageId::MyTickets, true);
    QVERIFY(knob(QStringLiteral("/_double/support/agent_reply?ticket_id=%1&message=Which%20version%3F").arg(m_ticketId)));
    // The agent's answer arrives through a check of this page.
    auto openTicket = [&] {
        // Looked up at each opening, because rounds and read marks in between may have changed the
        // list.
        const int row = listRow(m_ticketId);
        QVERIFY(row >= 0);
        QListView* view = list()->ticketsView();
        // Item views take mouse events on their viewport, and visualRect() is in viewport
        // coordinates, so the centre needs no mapping.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(list()->proxy()->index(row, 0)).center());
        QCOMPARE(m_rig.currentPage(), int(PageId::TicketDetails));
    };
    openTicket();
    PageTicketDetails* page = details();
    // Taken before the check, so the agent's answer must show up as exactly one more row.
    const int before = page->model()->rowCount();
    QTest::mouseClick(page->checkMessagesButton(), Qt::LeftButton);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(rounds.count(), 1);
    QVERIFY(QTest::qWaitFor([&] { return page->model()->rowCount() == before + 1; }, kWait));
    // A second check within the minute only spins.
    QTest::mouseClick(page->checkMessagesButton(), Qt::LeftButton);
    // The button being enabled again marks the end of the spin; by then a second fetch would have
    // been counted.
    QVERIFY(QTest::qWaitFor([&] { return page->checkMessagesButton()->isEnabled(); }, kWait));
    QCOMPARE(rounds.count(), 1);

    // Shown again: the unread answer is marked once.
    auto* helpDesk = m_rig.page<PageHelpDesk>(ViewId::HelpDesk, PageId::HelpDesk);
    QVERIFY(helpDesk);
    // The help desk's "New Message" count is the one the window's badge shows.
    auto unreadCount = [&] { return helpDesk->newMessagesCount(); };
    // Also false when the ticket is not listed at all. A bare !unreadShown() would therefore pass
    // on an empty list, which is why the checks below first require listRow() >= 0.
    auto unreadShown = [&] {
        const int row = listRow(m_ticketId);
        return row >= 0 && list()->proxy()->index(row, 0).data(MyTicketsRole::StatusRole).toInt() == TicketData::Unread;
    };
    // A condition that was never set has no entry in the map, and the default makes it read as
    // false.
    auto newMessageCondition = [&] {
        return m_rig.support.states->manager(StatesManagersHolder::Info)->getConditions().value(
            quint8(StateCondition::NewMessage), false);
    };
    window->showView(ViewId::MyTickets, PageId::MyTickets, true);
    QVERIFY(QTest::qWaitFor(unreadShown, kWait));
    QVERIFY(QTest::qWaitFor([&] { return unreadCount() == 1; }, kWait));
    // isHidden() looks at the button's own flag. isVisible() would be no use, since the help desk
    // is not the page on show and its children are invisible either way.
    QVERIFY(!helpDesk->newMessagesButton()->isHidden());
    QVERIFY(newMessageCondition());
    openTicket();
    QVERIFY(marks.wait(kWait));
    QCOMPARE(marks.first().at(0).toUInt(), 0u);
    // The spy has run since the start of the function, so one result also proves that receiving
    // the answer on the open page had not marked it as read.
    QCOMPARE(marks.count(), 1);
    // Read: the count, the badge's "You Have a Message" condition and the list's unread mark go,
    // and stay gone after the next round with the back end.
    QVERIFY(QTest::qWaitFor([&] { return unreadCount() == 0; }, kWait));
    QVERIFY(helpDesk->newMessagesButton()->isHidden());
    QVERIFY(!newMessageCondition());
    window->showView(ViewId::MyTickets, PageId::MyTickets, true);
    QVERIFY(QTest::qWaitFor([&] { return listRow(m_ticketId) >= 0 && !unreadShown(); }, kWait));
    finished.clear();
    // A fresh round would bring the unread state back if the mark had been applied locally but not
    // at the back end.
    manager->updateStatus();
    QVERIFY(finished.wait(kWait));
    QVERIFY(QTest::qWaitFor([&] { return listRow(m_ticketId) >= 0; }, kWait));
    QVERIFY(!unreadShown());
    QCOMPARE(unreadCount(), 0);
    QVERIFY(!newMessageCondition());
    openTicket();

    // An answer that comes while the window is closed on this conversation: the window opens on
    // it again, the answer is read there and marked so.
    window->hide();
    QVERIFY(knob(QStringLiteral("/_double/support/agent_reply?ticket_id=%1&message=Fixed%20in%203.3").arg(m_ticketId)));
    // The answer is already at the back end but no round has fetched it, so this is the count
    // without it.
    const int shownRows = page->model()->rowCount();
    finished.clear();
    manager->updateStatus();
    QVERIFY(finished.wait(kWait));
    QVERIFY(QTest::qWaitFor([&] { return unreadCount() == 1; }, kWait));
    // The unread state has to be raised while the window is still hidden, as that is when the
    // badge matters.
    QVERIFY(newMessageCondition());
    marks.clear();
    window->showWindow();
    QCOMPARE(m_rig.currentPage(), int(PageId::TicketDetails));
    QVERIFY(QTest::qWaitFor([&] { return page->model()->rowCount() == shownRows + 1; }, kWait));
    QVERIFY(marks.wait(kWait));
    QCOMPARE(marks.last().at(0).toUInt(), 0u);
    QVERIFY(QTest::qWaitFor([&] { return unreadCount() == 0; }, kWait));
    QVERIFY(!newMessageCondition());

    // An accepted reply.
    QSignalSpy replied(manager, &SupportManager::replyToTicketDone);
    QVERIFY(m_rig.refill());
    page->replyEdit()->setPlainText(QStringLiteral("Version 3.2"));
    QTest::mouseClick(page->replyButton(), Qt::LeftButton);
    // The reply is appended by the click itself, so it is the last row before the service has
    // answered.
    const int replyRow = page->model()->rowCount() - 1;
    // Send states as the checks below trace them: 1 while on its way, 2 after a rejection, 0 once
    // accepted.
    QCOMPARE(page->model()->index(replyRow).data(TicketMessageRole::SendStateRole).toInt(), 1);
    QVERIFY(replied.wait(kWait));
    QCOMPARE(replied.last().at(0).toUInt(), 0u);
    QVERIFY(page->replyEdit()->isEnabled());

    // A rejected reply stays as failed; "Try Again" sends it.
    QVERIFY(m_rig.refill());
    QVERIFY(knob(QStringLiteral("/_double/fail_next?path=/v1/support/reply_to_ticket&status=500")));
    page->replyEdit()->setPlainText(QStringLiteral("Still stuck"));
    QTest::mouseClick(page->replyButton(), Qt::LeftButton);
    QVERIFY(replied.wait(kWait));
    QVERIFY(replied.last().at(0).toUInt() != 0u);
    // Finds the reply by its text on each call, because a model index must not be kept across
    // model changes. Gives an invalid index when no row matches.
    auto failedRow = [&] {
        for (int row = 0; row < page->model()->rowCount(); ++row) {
            const QModelIndex index = page->model()->index(row);
            if (index.data(TicketMessageRole::TextRole).toString() == QLatin1String("Still stuck"))
                return index;
        }
        return QModelIndex();
    };
    QVERIFY(failedRow().isValid());
    QCOMPARE(failedRow().data(TicketMessageRole::SendStateRole).toInt(), 2);
    QVERIFY(m_rig.refill());
    // The delegate's signal is emitted directly, which spares the test from working out where the
    // button lies inside the row.
    emit page->findChild<TicketDetailsDelegate*>()->btnRetryClicked(failedRow());
    // The same row goes from 2 back to 1 at once, before the new result arrives.
    QCOMPARE(failedRow().data(TicketMessageRole::SendStateRole).toInt(), 1);
    QVERIFY(replied.wait(kWait));
    QCOMPARE(replied.last().at(0).toUInt(), 0u);
    // The validity check matters: data() on an invalid index converts to 0, the very value of an
    // accepted reply, so a missing row would otherwise pass.
    QVERIFY(QTest::qWaitFor(
        [&] { return failedRow().isValid() && failedRow().data(TicketMessageRole::SendStateRole).toInt() == 0; },
        kWait));

    // Closed by support: the notice and "New Ticket" take the reply box's place.
    QVERIFY(knob(QStringLiteral("/_double/support/close?ticket_id=%1").arg(m_ticketId)));
    finished.clear();
    manager->updateStatus();
    // isVisible() also needs the parents to be shown, so this relies on the window being open on
    // the conversation, as showWindow() left it.
    QVERIFY(QTest::qWaitFor([&] { return page->closedContainer()->isVisible(); }, kWait));
    QVERIFY(!page->replyContainer()->isVisible());
    QVERIFY(!page->checkMessagesButton()->isVisible());
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the declaration.
ORV_GUI_TEST_MAIN(TestSupportWindowService)
#include "tst_supportwindowservice.moc"
