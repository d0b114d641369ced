/*
 * Shows the stored tickets in a list view fed by a model, a filter proxy and a delegate, and keeps
 * the model in step with the support manager. Results of requests come back through the manager's
 * signals, so initOnLogin() has to connect the slots before the first show asks for data. Reloads
 * and deletions that arrive while the page is hidden are held in two flags and two id sets, which
 * showEvent() works off. The combo box drives the proxy's type filter. A click is mapped back
 * through the proxy to the model's ticket, which is announced before the window changes page.
 */
#include "gui/views/support/pagemytickets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/support/myticketsdelegate.h"
#include "gui/views/support/myticketsmodel.h"
#include "gui/views/support/myticketsproxy.h"
#include "gui/views/support/supportwindow.h"
#include "startup/pageid.h"
#include "support/supportmanager.h"

namespace {
SupportManager* supportManager()
{
    return OrvDeskCore::instance()->getSupportManager();
}
} // namespace

PageMyTickets::PageMyTickets(QWidget* parent) : IPage(parent)
{
    setObjectName(QStringLiteral("PageMyTicketsClass"));
    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setSpacing(0);
    m_vlMain->setContentsMargins(0, 0, 0, 0);
    m_hlTop = new QHBoxLayout;
    m_hlTop->setSpacing(0);
    m_vlMain->addLayout(m_hlTop);
    m_cbTicketsFilter = new OrvComboBox(this);
    m_hlTop->addWidget(m_cbTicketsFilter, 0, Qt::AlignLeft);
    m_hlTop->addStretch(1);
    m_btnNewTicket = new OrvButton(this);
    m_hlTop->addWidget(m_btnNewTicket, 0, Qt::AlignRight);
    m_lvTickets = new QListView(this);
    m_vlMain->addWidget(m_lvTickets);

    m_cbTicketsFilter->setComboType(1);
    m_cbTicketsFilter->setTrackingName(QStringLiteral("Ticket type"));
    m_btnNewTicket->setButtonType(1);
    m_btnNewTicket->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/plus_white_15_15_1.svg"));

    m_delegate = new MyTicketsDelegate(this);
    m_model = new MyTicketsModel(this);
    m_proxy = new MyTicketsProxy(this);
    m_proxy->setSourceModel(m_model);
    m_loadingScreen = new OrvLoadingScreen(m_lvTickets);
    m_loadingScreen->hide();
    m_lvTickets->setModel(m_proxy);
    m_lvTickets->setItemDelegate(m_delegate);
    // Without tracking, mouse moves are reported only while a button is down, and eventFilter()
    // could not switch the cursor on hover. The scroll area passes the setting on to its viewport,
    // which is where the filter sits.
    m_lvTickets->setMouseTracking(true);
    m_lvTickets->viewport()->installEventFilter(this);
    m_lvTickets->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    m_hlTop->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(15), GuiUtils::scaled(20), GuiUtils::scaled(15));
    m_btnNewTicket->setFixedHeight(GuiUtils::scaled(30));
    m_cbTicketsFilter->setFixedSize(GuiUtils::scaled(207), GuiUtils::scaled(30));
    // Has to follow the creation of m_delegate, because applyColorScheme() also calls the
    // delegate.
    applyColorScheme();
    setTexts();

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageMyTickets::applyColorScheme);
    connect(m_btnNewTicket, &OrvButton::clicked, this, &PageMyTickets::onNewTicketsBtnClicked);
    connect(m_cbTicketsFilter, &OrvComboBox::currentIndexChanged, this, &PageMyTickets::onTicketsComboBoxIndexChanged);
    connect(m_lvTickets, &QListView::clicked, this, &PageMyTickets::onTicketsListViewClicked);
}

PageMyTickets::~PageMyTickets()
{
    // The list view keeps pointers to all three until it goes with the page.
    m_lvTickets->setItemDelegate(nullptr);
    m_lvTickets->setModel(nullptr);
    delete m_delegate;
    // The proxy goes before the model it reads from, so it is not left with a destroyed source.
    delete m_proxy;
    delete m_model;
    delete m_loadingScreen;
}

int PageMyTickets::pageId() const
{
    return PageId::MyTickets;
}

void PageMyTickets::setTexts()
{
    m_btnNewTicket->setText(tr("New Ticket"));
    m_allTicketsText = tr("All Support Tickets");
}

// The text for the "all" row is only stored by setTexts(). It reaches the combo box when the types
// requested here come back and onTicketTypesRetrieved() rebuilds the rows.
void PageMyTickets::retranslate()
{
    setTexts();
    if (SupportManager* support = supportManager())
        support->getTicketTypesFromDb();
}

void PageMyTickets::applyColorScheme()
{
    GuiUtils::setCssClass(m_lvTickets, QStringLiteral("orv_view_border"));
    GuiUtils::setCssClass(m_lvTickets->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    GuiUtils::setCssClass(m_btnNewTicket, QStringLiteral("accented_btn"));
    m_delegate->applyColorScheme();
}

// Unique connections make a repeated call harmless: a slot still runs once per signal.
// resetOnLogout() removes them all, so this has to run again for the next login.
void PageMyTickets::initOnLogin()
{
    SupportManager* support = supportManager();
    if (!support)
        return;
    using S = SupportManager;
    using P = PageMyTickets;
    connect(support, &S::markAsReadDone, this, &P::onMarkAsReadDone, Qt::UniqueConnection);
    connect(support, &S::ticketsUpdateFinished, this, &P::onTicketsUpdateFinished, Qt::UniqueConnection);
    connect(support, &S::ticketsDeleted, this, &P::onTicketsDeleted, Qt::UniqueConnection);
    connect(support, &S::messagesDeleted, this, &P::onMessagesDeleted, Qt::UniqueConnection);
    connect(support, &S::ticketTypesUpdated, this, &P::onTicketTypesUpdated, Qt::UniqueConnection);
    connect(support, &S::getTicketTypesFromDbDone, this, &P::onTicketTypesRetrieved, Qt::UniqueConnection);
    connect(support, &S::getTicketsDataFromDbDone, this, &P::onTicketsDataRetrieved, Qt::UniqueConnection);
    connect(support, &S::replyToTicketDone, this, &P::onReplyToTicketDone, Qt::UniqueConnection);
}

void PageMyTickets::resetOnLogout()
{
    // Cuts every connection from the manager to this page in one call, whichever signals
    // initOnLogin() has hooked up.
    if (SupportManager* support = supportManager())
        disconnect(support, nullptr, this, nullptr);
    m_model->clear();
    m_cbTicketsFilter->clear();
    // With both flags set again, the next show loads tickets and types afresh for whoever logs in.
    m_reloadTickets = true;
    m_reloadTypes = true;
    m_deletedTicketIds.clear();
    m_deletedMessageIds.clear();
    // The answer that would hide the screen is no longer connected, so a request still running at
    // logout must not leave it up.
    m_loadingScreen->hide();
}

// The screen is raised after the request, which relies on the answer arriving once this call has
// returned; onTicketsDataRetrieved() takes it down again.
void PageMyTickets::requestTickets()
{
    if (SupportManager* support = supportManager()) {
        support->getTicketsDataFromDb();
        m_loadingScreen->show();
    }
}

// Show events can also come from the window system, for instance when a minimized window is
// restored. The flags and sets are emptied once handled, so such a show does not load again
// without need.
void PageMyTickets::showEvent(QShowEvent* event)
{
    IPage::showEvent(event);
    if (m_reloadTickets) {
        requestTickets();
        m_reloadTickets = false;
    }
    if (m_reloadTypes) {
        if (SupportManager* support = supportManager())
            support->getTicketTypesFromDb();
        m_reloadTypes = false;
    }
    // Removes the noted rows from the present model at once, without waiting for a reload that may
    // just have been requested.
    if (!m_deletedTicketIds.isEmpty()) {
        m_model->removeTickets(m_deletedTicketIds);
        m_deletedTicketIds.clear();
    }
    if (!m_deletedMessageIds.isEmpty()) {
        m_model->removeMessages(m_deletedMessageIds);
        m_deletedMessageIds.clear();
    }
}

bool PageMyTickets::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lvTickets->viewport()) {
        if (event->type() == QEvent::Leave) {
            setCursor(Qt::ArrowCursor);
        } else if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
            // The cursor is set on the page and the viewport inherits it. Over empty space below
            // the last row indexAt() gives an invalid index, and the arrow returns.
            setCursor(m_lvTickets->indexAt(pos).isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }
    return IPage::eventFilter(watched, event);
}

void PageMyTickets::onNewTicketsBtnClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("New Ticket button clicked"));
    if (SupportWindow* window = OrvDeskCore::instance()->getSupportWindow())
        window->showView(ViewId::SubmitTicket, 0, true);
}

void PageMyTickets::onTicketsComboBoxIndexChanged(int idx)
{
    const QVariant type = m_cbTicketsFilter->itemData(idx, Qt::UserRole);
    // A row without data gives an invalid variant and is treated like the "all" row, which carries
    // -1. A row for type id 7 sets the filter to 7.
    m_proxy->setTypeFilter(type.isValid() ? type.toInt() : -1);
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Tickets combo box index changed to %1").arg(idx));
}

void PageMyTickets::onTicketsListViewClicked(QModelIndex idx)
{
    if (!idx.isValid())
        return;
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Tickets list view clicked on item %1").arg(idx.row()));
    // The clicked index counts rows of the proxy. With a filter on, view row 0 may be row 3 of the
    // model, so ticketAt() must be given the mapped row.
    const QModelIndex source = m_proxy->mapToSource(idx);
    TicketData* ticket = m_model->ticketAt(source.row());
    if (!ticket)
        return;
    // Emitted before the page change, so directly connected receivers have the ticket by the time
    // the details page is shown.
    emit ticketSelected(ticket);
    if (SupportWindow* window = OrvDeskCore::instance()->getSupportWindow())
        window->showView(ViewId::MyTickets, PageId::TicketDetails, true);
}

// Applied to the model even while the page is hidden, unlike deletions; after an error the
// messages keep their state.
void PageMyTickets::onMarkAsReadDone(uint errorCode, QSet<qint32> messageIds)
{
    if (errorCode == 0)
        m_model->markMessagesRead(messageIds);
}

void PageMyTickets::onTicketsUpdateFinished(bool updated)
{
    if (!updated)
        return;
    if (isVisible())
        requestTickets();
    else
        m_reloadTickets = true;
}

// Sets from several signals are merged while hidden: {4, 7} followed by {7, 9} leaves {4, 7, 9}
// for the next show.
void PageMyTickets::onTicketsDeleted(QSet<quint32> ticketIds)
{
    if (isVisible())
        m_model->removeTickets(ticketIds);
    else
        m_deletedTicketIds.unite(ticketIds);
}

void PageMyTickets::onMessagesDeleted(QSet<qint32> messageIds)
{
    if (isVisible())
        m_model->removeMessages(messageIds);
    else
        m_deletedMessageIds.unite(messageIds);
}

// While hidden, any number of updates costs one request at the next show.
void PageMyTickets::onTicketTypesUpdated()
{
    if (!isVisible()) {
        m_reloadTypes = true;
        return;
    }
    if (SupportManager* support = supportManager())
        support->getTicketTypesFromDb();
}

void PageMyTickets::onTicketTypesRetrieved(TicketTypeDataList ticketTypes)
{
    // Rebuilding must not pass through the filter slot for each new row.
    const QSignalBlocker blocker(m_cbTicketsFilter);
    m_cbTicketsFilter->clear();
    m_cbTicketsFilter->addItem(m_allTicketsText, QIcon(), QVariant(-1));
    for (const TicketTypeData& type : ticketTypes)
        m_cbTicketsFilter->addItem(type.getName(), QIcon(), QVariant(type.getId()));
    m_model->setTicketTypes(ticketTypes);
    // The blocked combo box cannot report its new selection, so the filter is put back to all
    // types by hand. A type the user had chosen before the rebuild is not kept.
    m_proxy->setTypeFilter(-1);
    m_lvTickets->viewport()->update();
}

void PageMyTickets::onTicketsDataRetrieved(bool success, TicketDataList tickets)
{
    // Comes before the success check, so that a failed load also uncovers the list, which then
    // keeps its earlier tickets.
    m_loadingScreen->hide();
    if (success)
        m_model->setTickets(tickets);
}

// The message's own send state is passed to the model; on an error the model is left as it is.
void PageMyTickets::onReplyToTicketDone(uint error, UnsentTicketMessage message)
{
    if (error == 0)
        m_model->setMessagePending(message, message.second.getSendState());
}
