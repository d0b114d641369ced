/*
 * Shows one support ticket as a chat list, with a reply box below it or, for a closed ticket, a
 * notice and a new-ticket button. The model keeps a copy of the ticket; user actions become
 * requests to the support manager, whose signals return to slots here that change the model or
 * have the ticket read again. An update of the tickets or their types that arrives while the page
 * is hidden only sets a reload flag, which showEvent() acts on. initOnLogin() has to run before
 * any answer can arrive, and resetOnLogout() cuts the connections and empties the page.
 */
#include "gui/views/support/pageticketdetails.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/maxchartextedit.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"
#include "gui/views/support/supportwindow.h"
#include "gui/views/support/ticketdetailsdelegate.h"
#include "gui/views/support/ticketdetailsmodel.h"
#include "startup/pageid.h"
#include "support/supportmanager.h"
#include "settings/supportphones.h"
#include "support/ticketcsvexport.h"

namespace {
// Normal look of the reply box. The empty-reply warning appends to this list, and the hiding of
// its tooltip puts this value back.
const QString kReplyClass = QStringLiteral("orv_text orv_border orv_text_edit");

// One chooser shared by all instances of the page, created empty at first use. It is returned by
// reference so that setFileNameChooser() can assign to it.
PageTicketDetails::FileNameChooser& fileNameChooser()
{
    static PageTicketDetails::FileNameChooser chooser;
    return chooser;
}

// Callers treat null as a possible result and then leave out the request.
SupportManager* supportManager()
{
    return OrvDeskCore::instance()->getSupportManager();
}

SupportWindow* supportWindow()
{
    return OrvDeskCore::instance()->getSupportWindow();
}

// This context has no "Class" suffix, unlike the one given to QCoreApplication::translate() below.
// It has to equal the context in the QT_TRANSLATE_NOOP around the text, which only marks the
// string for extraction.
OrvTrString pageText(const char* text)
{
    return OrvTrString(text, "PageTicketDetails");
}

void fixScaledHeight(QWidget* widget, int height)
{
    widget->setFixedHeight(GuiUtils::scaled(height));
}
} // namespace

// The order matters: applyColorScheme() uses the delegate and setTexts() fills both tooltips, so
// those objects must exist before either call.
PageTicketDetails::PageTicketDetails(QWidget* parent) : IPage(parent)
{
    setObjectName(QStringLiteral("PageTicketDetailsClass"));
    resize(759, 463);
    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);

    m_hlTopButtons = new QHBoxLayout;
    m_btnBack = new OrvElidedButton(this);
    m_btnBack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_hlTopButtons->addWidget(m_btnBack);
    m_hlTopButtons->addStretch(1);
    m_btnCheckMessages = new OrvAnimatedButton(this);
    m_hlTopButtons->addWidget(m_btnCheckMessages);
    m_btnExport = new OrvElidedButton(this);
    m_btnExport->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_hlTopButtons->addWidget(m_btnExport);
    m_vlContent->addLayout(m_hlTopButtons);

    m_lvChat = new QListView(this);
    m_lvChat->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_vlContent->addWidget(m_lvChat);

    // The reply row and the closed notice each have a container of their own, so that
    // updateClosedState() can swap them as a whole.
    m_wReplyContainer = new QWidget(this);
    m_hlReplyContainer = new QHBoxLayout(m_wReplyContainer);
    m_teReply = new MaxCharTextEdit(m_wReplyContainer);
    m_teReply->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_hlReplyContainer->addWidget(m_teReply);
    m_btnReply = new OrvButton(m_wReplyContainer);
    m_hlReplyContainer->addWidget(m_btnReply);
    m_vlContent->addWidget(m_wReplyContainer);

    m_wClosedContainer = new QWidget(this);
    m_wClosedContainer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_hlClosedContainer = new QHBoxLayout(m_wClosedContainer);
    m_hlClosedContainer->addStretch(1);
    m_lblTicketClosed = new QLabel(m_wClosedContainer);
    m_hlClosedContainer->addWidget(m_lblTicketClosed);
    m_btnNewTicket = new OrvButton(m_wClosedContainer);
    m_hlClosedContainer->addWidget(m_btnNewTicket);
    m_hlClosedContainer->addStretch(1);
    m_vlContent->addWidget(m_wClosedContainer);
    m_btnReply->setText(QCoreApplication::translate("PageTicketDetailsClass", "Reply"));
    m_teReply->setPlaceholderText(QCoreApplication::translate("PageTicketDetailsClass", "Type your response here..."));
    m_lblTicketClosed->setText(QCoreApplication::translate(
        "PageTicketDetailsClass",
        "This ticket is closed. If you have any further issues, please open a new ticket."));

    // Set-up.
    m_btnBack->setIcon(QStringLiteral(":/common/navigate_left_16_16.svg"));
    m_btnBack->setLayoutMargins(0, 0, 0, 0);
    m_btnExport->setLayoutMargins(0, 0, 0, 0);
    m_btnReply->setButtonType(2);
    m_btnNewTicket->setButtonType(1);
    m_btnNewTicket->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/plus_white_15_15_1.svg"));
    // Without tracking, Qt reports mouse moves only while a button is held, and hovering over an
    // icon in a row would go unnoticed.
    m_lvChat->viewport()->setMouseTracking(true);
    m_model = new TicketDetailsModel(this);
    m_lvChat->setModel(m_model);
    m_delegate = new TicketDetailsDelegate(m_lvChat->viewport(), this);
    m_lvChat->setItemDelegate(m_delegate);
    m_lvChat->installEventFilter(this);

    m_emptyReplyMessage = new TooltipMessage;
    m_emptyReplyMessage->setType(1);
    m_emptyReplyTooltip = new TooltipContainer(m_teReply);
    m_emptyReplyTooltip->setTooltipType(0);
    m_emptyReplyTooltip->setContentWidget(m_emptyReplyMessage);
    // Lets eventFilter() see the tooltip hide, which is the moment the reply box loses its error
    // look.
    m_emptyReplyTooltip->installEventFilter(this);
    m_teReply->setFont(GuiUtils::createFont(12, false, false));
    m_lblTicketClosed->setFont(GuiUtils::createFont(12, false, false));

    m_failedInfoLabel = new QLabel;
    m_failedInfoLabel->setFont(GuiUtils::createFont(11, false, false));
    m_failedInfoLabel->setWordWrap(true);
    m_failedInfoTooltip = new TooltipContainer(m_lvChat);
    // Qt::ToolTip makes this a window of its own despite its parent, so the list's edges do not
    // clip it.
    m_failedInfoTooltip->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_failedInfoTooltip->setTooltipType(0);
    m_failedInfoTooltip->setContentWidget(m_failedInfoLabel);
    // Until a ticket is selected the page has the layout of an open one.
    m_wClosedContainer->hide();

    // Runs out by itself after one interval. While it is active, a click on the check button sends
    // no request.
    m_checkCooldown.setSingleShot(true);
    m_checkCooldown.setInterval(CHECK_COOLDOWN_MS);
    m_btnCheckMessages->setButtonType(1);
    m_btnCheckMessages->setIcon(OrvButton::IconLeft, QStringLiteral(":/statuses/sync_15_15.svg"));
    m_btnCheckMessages->setHoverDimmed(true);

    // Both dialogs are created without a parent, so the destructor has to delete them.
    m_replyLimitDialog = new DlgGeneralError;
    m_replyLimitDialog->setTitle(pageText(QT_TRANSLATE_NOOP("PageTicketDetails", "You have just replied to a ticket!")));
    m_replyLimitDialog->setDescription(
        pageText(QT_TRANSLATE_NOOP("PageTicketDetails", "Please wait for at least 30 seconds to add another reply.")));
    m_replyLimitDialog->setAcceptButtonText(pageText(QT_TRANSLATE_NOOP("PageTicketDetails", "Ok")));
    m_exportErrorDialog = new DlgGeneralError;
    m_exportErrorDialog->setTitle(pageText(QT_TRANSLATE_NOOP("PageTicketDetails", "Export Failed")));
    m_exportErrorDialog->setDescription(pageText(QT_TRANSLATE_NOOP(
        "PageTicketDetails", "The conversation could not be saved to the chosen file. Please choose another one.")));
    m_exportErrorDialog->setAcceptButtonText(pageText(QT_TRANSLATE_NOOP("PageTicketDetails", "Ok")));

    applyColorScheme();

    // The reply button gets 70, the height of the reply box beside it; Back and Export get 35, the
    // height of the check button in their row.
    for (QWidget* widget : {static_cast<QWidget*>(m_btnReply), static_cast<QWidget*>(m_btnBack),
                            static_cast<QWidget*>(m_btnExport)})
        fixScaledHeight(widget, widget == m_btnReply ? 70 : 35);
    fixScaledHeight(m_wClosedContainer, 95);
    fixScaledHeight(m_btnNewTicket, 30);
    fixScaledHeight(m_teReply, 70);
    fixScaledHeight(m_btnCheckMessages, 35);
    // The layout's own top margin is read before it is overwritten and serves for both top and
    // bottom; only the side margins are scaled.
    const int defaultMargin = m_hlTopButtons->contentsMargins().top();
    m_hlTopButtons->setContentsMargins(GuiUtils::scaled(20), defaultMargin, GuiUtils::scaled(20), defaultMargin);
    m_hlClosedContainer->setContentsMargins(GuiUtils::scaled(20), 0, GuiUtils::scaled(20), 0);
    m_hlClosedContainer->setSpacing(GuiUtils::scaled(20));
    m_hlReplyContainer->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(10), GuiUtils::scaled(20),
                                           GuiUtils::scaled(15));
    m_hlReplyContainer->setSpacing(GuiUtils::scaled(10));
    m_emptyReplyMessage->setFixedWidth(GuiUtils::scaled(120));
    m_failedInfoLabel->setFixedWidth(GuiUtils::scaled(220));
    m_btnCheckMessages->load(QStringLiteral(":/common/loader_15_15.svg"), QSize(GuiUtils::scaled(15), GuiUtils::scaled(15)));

    connect(m_btnBack, &OrvElidedButton::pressed, this, &PageTicketDetails::onBtnBackPressed);
    connect(m_btnExport, &OrvElidedButton::pressed, this, &PageTicketDetails::onBtnExportPressed);
    connect(m_btnReply, &OrvButton::clicked, this, &PageTicketDetails::onBtnReplyClicked);
    connect(m_btnNewTicket, &OrvButton::clicked, this, &PageTicketDetails::onBtnNewTicketClicked);
    connect(m_btnCheckMessages, &OrvButton::clicked, this, &PageTicketDetails::onBtnCheckMessagesClicked);
    connect(m_delegate, &TicketDetailsDelegate::btnRetryClicked, this, &PageTicketDetails::onBtnRetryClicked);
    connect(m_delegate, &TicketDetailsDelegate::failedInfoIconEntered, this,
            &PageTicketDetails::onFailedInfoIconEntered);
    connect(m_delegate, &TicketDetailsDelegate::failedInfoIconLeft, m_failedInfoTooltip, &QWidget::hide);
    // The tooltip is placed once, at the icon's position. Scrolling moves the icon away from it,
    // so the tooltip goes too.
    connect(m_lvChat->verticalScrollBar(), &QScrollBar::valueChanged, m_failedInfoTooltip, &QWidget::hide);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageTicketDetails::applyColorScheme);

    setTexts();
}

// The list view is a child widget and outlives this body, until the base class deletes its
// children. It is therefore detached from the delegate and the model before they are deleted.
PageTicketDetails::~PageTicketDetails()
{
    m_lvChat->setItemDelegate(nullptr);
    m_lvChat->setModel(nullptr);
    delete m_delegate;
    delete m_model;
    // The containers own their contents.
    delete m_emptyReplyTooltip;
    // Deleting a child object early takes it out of its parent's list, so the parent does not
    // delete it a second time.
    delete m_failedInfoTooltip;
    delete m_replyLimitDialog;
    delete m_exportErrorDialog;
}

int PageTicketDetails::pageId() const
{
    return PageId::TicketDetails;
}

// Replaces the save dialog of the export for all instances of the page. An empty chooser brings
// Qt's own dialog back.
void PageTicketDetails::setFileNameChooser(FileNameChooser chooser)
{
    fileNameChooser() = std::move(chooser);
}

// Also called at each show, not only on a language change, so it must stay repeatable. The texts
// with the "Class" context are set in the constructor and in retranslate() instead.
void PageTicketDetails::setTexts()
{
    m_btnBack->setText(tr("Back"));
    m_btnExport->setText(tr("Export"));
    m_btnNewTicket->setText(tr("New Ticket"));
    m_btnCheckMessages->setText(tr("Check For New Messages"));
    m_emptyReplyMessage->setErrorText(tr("Message Empty"));
    m_emptyReplyMessage->setErrorDesc(tr("You must enter text to submit a response."));
    // Configured per installation; shown in rich text, so escaped.
    const SupportPhones phones = SupportPhones::read(OrvDeskCore::instance()->getSettingsManager());
    // The single arg() call with three values fills all the markers in one pass. With chained
    // calls, a percent sign and digit inside a configured number would be taken for a marker.
    const QString contact = tr("Please try again. If the problem persists, please try contacting customer support at "
                               "<br> International (Ireland)#: %1 <br> International (USA)#: %2 <br> USA Toll Free#: %3")
                                .arg(phones.ireland.toHtmlEscaped(), phones.usa.toHtmlEscaped(),
                                     phones.usaTollFree.toHtmlEscaped());
    m_failedInfoLabel->setText(GuiUtils::withLineHeight(contact, 125));
    // The sizes depend on the texts, so they are worked out after the texts are set.
    m_emptyReplyTooltip->adjustContentSize();
    m_failedInfoTooltip->adjustContentSize();
}

void PageTicketDetails::retranslate()
{
    m_btnReply->setText(QCoreApplication::translate("PageTicketDetailsClass", "Reply"));
    m_teReply->setPlaceholderText(QCoreApplication::translate("PageTicketDetailsClass", "Type your response here..."));
    m_lblTicketClosed->setText(QCoreApplication::translate(
        "PageTicketDetailsClass",
        "This ticket is closed. If you have any further issues, please open a new ticket."));
    setTexts();
    m_model->retranslate();
    m_delegate->retranslate();
    m_lvChat->viewport()->update();
    // The ticket types are requested again too; the answer comes through onTicketTypesRetrieved(),
    // which passes them to the model.
    if (SupportManager* support = supportManager())
        support->getTicketTypesFromDb();
}

void PageTicketDetails::applyColorScheme()
{
    m_btnBack->setTextCssClass(QStringLiteral("orv_blue_text"));
    m_btnExport->setTextCssClass(QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_btnCheckMessages, QStringLiteral("orv_btn orv_blue_text"));
    GuiUtils::setCssClass(m_lvChat, QStringLiteral("orv_view_border"));
    GuiUtils::setCssClass(m_lvChat->verticalScrollBar(), QStringLiteral("orv_scroll"));
    // This sets the plain look, so a skin change while the empty-reply warning is up also removes
    // the error look.
    GuiUtils::setCssClass(m_teReply, kReplyClass);
    GuiUtils::setCssClass(m_teReply->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    GuiUtils::setCssClass(m_btnReply, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_wClosedContainer, QStringLiteral("page_content"));
    GuiUtils::setCssClass(m_lblTicketClosed, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_btnNewTicket, QStringLiteral("accented_btn"));
    m_delegate->applyColorScheme();
    m_lvChat->viewport()->update();
}

// Connects the answers of the support manager to the page. Qt::UniqueConnection keeps a second
// call from making every slot run twice; it works only for member functions, so a lambda could not
// be added here in the same way.
void PageTicketDetails::initOnLogin()
{
    SupportManager* support = supportManager();
    if (!support)
        return;
    using S = SupportManager;
    using P = PageTicketDetails;
    connect(support, &S::ticketTypesUpdated, this, &P::onTicketTypesUpdated, Qt::UniqueConnection);
    connect(support, &S::ticketsDeleted, this, &P::onTicketsDeleted, Qt::UniqueConnection);
    connect(support, &S::messagesDeleted, this, &P::onMessagesDeleted, Qt::UniqueConnection);
    connect(support, &S::markAsReadDone, this, &P::onMarkAsReadDone, Qt::UniqueConnection);
    connect(support, &S::getTicketTypesFromDbDone, this, &P::onTicketTypesRetrieved, Qt::UniqueConnection);
    connect(support, &S::replyToTicketDone, this, &P::onReplyToTicketDone, Qt::UniqueConnection);
    connect(support, &S::updateStatusInitiated, this, &P::onUpdateStatusInitiated, Qt::UniqueConnection);
    connect(support, &S::ticketsUpdateFinished, this, &P::onTicketsUpdateFinished, Qt::UniqueConnection);
    connect(support, &S::getTicketDataFromDbDone, this, &P::onTicketDataRetrieved, Qt::UniqueConnection);
}

// Disconnects first, so that signals emitted from here on no longer fill the page that is being
// emptied.
void PageTicketDetails::resetOnLogout()
{
    if (SupportManager* support = supportManager())
        disconnect(support, nullptr, this, nullptr);
    m_delegate->resetCache();
    m_model->clear();
    m_teReply->clear();
    m_markReadRequested.clear();
    // With the ticket gone there is nothing to reload, but the ticket types are to be requested at
    // the next show.
    m_reloadTicketOnShow = false;
    m_markOnReload = false;
    m_reloadTypesOnShow = true;
    // Lets the first check after the next login go out at once.
    m_checkCooldown.stop();
}

// Not the same as isVisible(): the page can be the current one of the tickets view while it is
// hidden, and onTicketsUpdateFinished() treats the two cases differently.
bool PageTicketDetails::isCurrentPage() const
{
    const SupportWindow* window = supportWindow();
    return window && window->getCurrentPage(ViewId::MyTickets) == this;
}

// Returns 0 when there is no ticket. The slots that compare ids test hasTicket() first, since an
// id of 0 in an answer would otherwise match.
quint32 PageTicketDetails::shownTicketId() const
{
    const TicketData* ticket = m_model->ticket();
    return ticket ? ticket->getTicketId() : 0;
}

// Has to run after each change of the ticket in the model, as a reload can bring a new status.
// Without a ticket the page counts as open. A closed ticket also loses the check button.
void PageTicketDetails::updateClosedState()
{
    const TicketData* ticket = m_model->ticket();
    const bool closed = ticket && ticket->isClosed();
    m_wClosedContainer->setVisible(closed);
    m_wReplyContainer->setVisible(!closed);
    m_btnCheckMessages->setVisible(!closed);
}

void PageTicketDetails::onTicketSelected(TicketData* ticket)
{
    if (!ticket)
        return;
    // Cleared before the model changes, so that nothing cached for the old rows is used for the
    // new ones.
    m_delegate->resetCache();
    // A pending mark belongs to the ticket shown before.
    m_markOnReload = false;
    // The pointer lives only during this call.
    m_model->setTicket(TicketData(*ticket));
    updateClosedState();
}

void PageTicketDetails::showEvent(QShowEvent* event)
{
    setTexts(); // the support numbers may have come with the back end's settings reply since
    IPage::showEvent(event);
    m_lvChat->scrollToBottom();
    m_teReply->setFocus(Qt::OtherFocusReason);
    SupportManager* support = supportManager();
    if (!support)
        return;
    if (m_reloadTicketOnShow) {
        if (m_model->hasTicket()) {
            support->getTicketDataFromDb(shownTicketId());
            // What this reading brings is what the user sees now: marked as shown, not at the
            // next show.
            m_markOnReload = true;
        }
        // Cleared even without a ticket, since there is then nothing to reload.
        m_reloadTicketOnShow = false;
    }
    if (m_reloadTypesOnShow) {
        support->getTicketTypesFromDb();
        m_reloadTypesOnShow = false;
    }
    // Covers the messages already in the model. Those a reload brings are marked when they arrive,
    // in onTicketDataRetrieved().
    markShownAsRead();
}

// Sends only the unread ids that are not already waiting for an answer, so showing the page twice
// in a row does not repeat a request. With 4, 5 and 6 unread and 4 and 5 waiting, only 6 is sent,
// and all three are waiting afterwards.
void PageTicketDetails::markShownAsRead()
{
    SupportManager* support = supportManager();
    if (!support)
        return;
    const QSet<qint32> unread = m_model->unreadMessageIds() - m_markReadRequested;
    if (!unread.isEmpty()) {
        // Recorded before the call, so that an answer arriving during it finds the ids to remove.
        m_markReadRequested.unite(unread);
        support->markAsRead(unread);
    }
}

// Only watches: every event still goes on to the base class. The failure tooltip is a window of
// its own and would stay on the screen when the mouse leaves the list or the list is hidden, so it
// is hidden here.
bool PageTicketDetails::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_emptyReplyTooltip && event->type() == QEvent::Hide)
        GuiUtils::setCssClass(m_teReply, kReplyClass);
    else if (watched == m_lvChat && (event->type() == QEvent::Leave || event->type() == QEvent::Hide))
        m_failedInfoTooltip->hide();
    return IPage::eventFilter(watched, event);
}

void PageTicketDetails::onBtnBackPressed()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Back button pressed"));
    if (SupportWindow* window = supportWindow())
        window->showView(ViewId::MyTickets, PageId::MyTickets, true);
}

void PageTicketDetails::onBtnExportPressed()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Export button pressed"));
    const QString filter = QStringLiteral("Comma-separated values files (*.csv)");
    const FileNameChooser& chooser = fileNameChooser();
    const QString path = chooser ? chooser(this, QDir::homePath(), filter)
                                 : QFileDialog::getSaveFileName(this, QString(), QDir::homePath(), filter);
    // An empty path means the user cancelled, so nothing is written and no error is shown.
    if (path.isEmpty())
        return;
    QList<TicketCsvExport::Row> rows;
    // Title, subtitle and text are taken through the model's roles rather than from the raw
    // message, while the time is the message's own timestamp.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        const TicketMessageData message = index.data(TicketMessageRole::MessageRole).value<TicketMessageData>();
        rows.append({index.data(TicketMessageRole::TitleRole).toString(),
                     index.data(TicketMessageRole::SubtitleRole).toString(), message.getTimestamp(),
                     index.data(TicketMessageRole::TextRole).toString()});
    }
    QString error;
    if (!TicketCsvExport::write(path, rows, &error)) {
        // The detailed reason goes to the log only; the dialog has a fixed text.
        qWarning() << "Export of the ticket conversation failed:" << error;
        m_exportErrorDialog->setModal(true);
        m_exportErrorDialog->show();
    }
}

// Sends the trimmed text, so a reply of blanks counts as empty. The message joins the list only
// once the manager has accepted it; after a refusal the text stays in the box for another try.
void PageTicketDetails::onBtnReplyClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Reply button clicked"));
    const QString text = m_teReply->toPlainText().trimmed();
    if (text.isEmpty()) {
        showEmptyReplyWarning();
        return;
    }
    SupportManager* support = supportManager();
    if (!support || !m_model->hasTicket())
        return;
    // The same message goes to the manager and the model, so that onReplyToTicketDone() can match
    // the outcome to its row.
    const TicketMessageData message(text);
    m_lvChat->scrollToBottom();
    if (!support->replyToTicket(UnsentTicketMessage(shownTicketId(), message))) {
        showReplyLimitDialog();
        return;
    }
    m_model->addMessage(message);
    // The list has just grown by a row, so it is scrolled again to bring the new message into
    // view.
    m_lvChat->scrollToBottom();
    // Locked until onReplyToTicketDone(), which clears the box. Text typed in between would be
    // lost there.
    m_btnReply->setEnabled(false);
    m_teReply->setEnabled(false);
}

void PageTicketDetails::showEmptyReplyWarning()
{
    // Appends to the current list instead of replacing it, so the box keeps its font and border
    // classes and gains error_box.
    GuiUtils::setCssClass(m_teReply, m_teReply->property("class").toString() + QStringLiteral(" error_box"));
    m_emptyReplyTooltip->adjustContentSize();
    // Positions are given in screen coordinates. For a page of 759 by 463 whose corner is at 100,
    // 50 on the screen, the last argument is the rectangle at 100, 50 with that same size.
    m_emptyReplyTooltip->showTooltip(0, m_teReply->mapToGlobal(QPoint(0, 0)).x(), m_emptyReplyTooltip->width() / 2,
                                     QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void PageTicketDetails::showReplyLimitDialog()
{
    m_replyLimitDialog->setModal(true);
    m_replyLimitDialog->show();
}

// Sends a failed message again from its existing row, so no second copy appears in the list. A
// refusal, or a missing manager, puts the row back to failed so that it can be retried.
void PageTicketDetails::onBtnRetryClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    // Set before the message is read from the model, so that the copy sent is taken after the
    // change of state.
    m_model->setData(index, int(TicketMessageData::SEND_STATE_SENDING), TicketMessageRole::SendStateRole);
    const TicketMessageData message = index.data(TicketMessageRole::MessageRole).value<TicketMessageData>();
    SupportManager* support = supportManager();
    if (!support || !support->replyToTicket(UnsentTicketMessage(shownTicketId(), message))) {
        m_model->setData(index, int(TicketMessageData::SEND_STATE_FAILED), TicketMessageRole::SendStateRole);
        showReplyLimitDialog();
    }
}

void PageTicketDetails::onBtnNewTicketClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("New ticket button clicked"));
    if (SupportWindow* window = supportWindow())
        window->showView(ViewId::SubmitTicket, 0, true);
}

// Spinning and being disabled go together, so the button takes no clicks while it is turning.
void PageTicketDetails::setCheckSpinning(bool spinning)
{
    m_btnCheckMessages->setAnimated(spinning);
    m_btnCheckMessages->setEnabled(!spinning);
}

// The first click starts the cooldown and asks for an update; the spinning then begins in
// onUpdateStatusInitiated(). A click during the cooldown just spins the button for CHECK_SPIN_MS,
// sends nothing and does not extend the cooldown.
void PageTicketDetails::onBtnCheckMessagesClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Check messages btn clicked"));
    if (!m_checkCooldown.isActive()) {
        m_checkCooldown.start();
        if (SupportManager* support = supportManager())
            support->updateStatus();
        return;
    }
    setCheckSpinning(true);
    // Passing the page as context makes Qt drop the call if the page is destroyed before the time
    // is up.
    QTimer::singleShot(CHECK_SPIN_MS, this, [this] { setCheckSpinning(false); });
}

void PageTicketDetails::onUpdateStatusInitiated()
{
    setCheckSpinning(true);
}

void PageTicketDetails::onTicketsUpdateFinished(bool updated)
{
    // Comes before the checks, so the button is released even when the update failed or another
    // page is current.
    setCheckSpinning(false);
    if (!updated || !isCurrentPage() || !m_model->hasTicket())
        return;
    if (isVisible()) {
        if (SupportManager* support = supportManager())
            support->getTicketDataFromDb(shownTicketId());
    } else {
        m_reloadTicketOnShow = true;
    }
}

// Unlike the ticket reload, this does not ask whether the page is current, since the types are not
// tied to one ticket.
void PageTicketDetails::onTicketTypesUpdated()
{
    if (!isVisible()) {
        m_reloadTypesOnShow = true;
        return;
    }
    if (SupportManager* support = supportManager())
        support->getTicketTypesFromDb();
}

// Leaves the page when its ticket is among the deleted ones. Visibility is not asked for, so a
// hidden page is replaced as well and the user does not come back to a ticket that is gone.
void PageTicketDetails::onTicketsDeleted(QSet<quint32> ticketIds)
{
    if (!isCurrentPage() || !m_model->hasTicket() || !ticketIds.contains(shownTicketId()))
        return;
    if (SupportWindow* window = supportWindow())
        window->showViewDefaultPage(ViewId::MyTickets);
}

void PageTicketDetails::onMessagesDeleted(QSet<qint32> messageIds)
{
    if (isCurrentPage())
        m_model->removeMessages(messageIds);
}

// The ids stop waiting whether or not the request succeeded. Those that are still unread in the
// model can then be requested again by the next markShownAsRead().
void PageTicketDetails::onMarkAsReadDone(uint errorCode, QSet<qint32> messageIds)
{
    Q_UNUSED(errorCode)
    m_markReadRequested.subtract(messageIds);
}

void PageTicketDetails::onTicketTypesRetrieved(TicketTypeDataList ticketTypes)
{
    m_model->setTicketTypes(ticketTypes);
    // The rows already on the screen are repainted so that they pick up the new types.
    m_lvChat->viewport()->update();
}

// Drops failed readings and answers that come too late: if the user went from ticket 7 to ticket 9
// while 7 was being read, the answer for 7 is ignored.
void PageTicketDetails::onTicketDataRetrieved(bool success, TicketData ticket)
{
    if (!success || !m_model->hasTicket() || ticket.getTicketId() != shownTicketId())
        return;
    m_delegate->resetCache();
    m_model->setTicketData(ticket);
    updateClosedState();
    m_lvChat->scrollToBottom();
    // The flag is set only by a reload from showEvent(). A reload made while the page was already
    // visible does not set it, so its new messages wait for the next show to be marked.
    if (m_markOnReload && isVisible()) {
        m_markOnReload = false;
        markShownAsRead();
    }
}

// The error code is not needed because the message carries its own send state. A failed message
// keeps its text in its row, where it can be retried, so the box is cleared in both cases.
void PageTicketDetails::onReplyToTicketDone(uint error, UnsentTicketMessage message)
{
    Q_UNUSED(error)
    m_model->setMessageSendState(message, message.second.getSendState());
    m_teReply->clear();
    m_btnReply->setEnabled(true);
    m_teReply->setEnabled(true);
}

void PageTicketDetails::onFailedInfoIconEntered(QRect infoIconRect)
{
    // Sized first, since where the tooltip fits beside the icon depends on how large it is.
    m_failedInfoTooltip->adjustContentSize();
    m_failedInfoTooltip->showTooltip(infoIconRect, QRect(mapToGlobal(QPoint(0, 0)), size()));
}
