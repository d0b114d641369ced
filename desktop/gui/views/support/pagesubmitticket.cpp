/*
 * Lets the user pick a problem type, describe the issue and send it as a ticket. A click checks
 * the text and calls submitTicket(), which PageSendingFailed also calls to try again. If the
 * support manager accepts the ticket, the progress page is shown and onCreateTicketDone() later
 * leads to the success or failure page; if it declines, a dialog asks the user to wait.
 * m_submitting is set in between and makes showEvent() send the user back to the progress page.
 * The problem types arrive by signal, once initOnLogin() has made the connections.
 */
#include "gui/views/support/pagesubmitticket.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvwidgets/maxchartextedit.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"
#include "gui/views/support/supportwindow.h"
#include "orvconstants.h"
#include "startup/pageid.h"
#include "support/supportmanager.h"
#include "tracking/trackingmanager.h"

namespace {
// The normal look of the details box. It is shared so that eventFilter() restores exactly what
// setCssStyles() set, without the error class.
const QString kDetailsClass = QStringLiteral("orv_border orv_text orv_text_edit");

SupportManager* supportManager()
{
    return OrvDeskCore::instance()->getSupportManager();
}

void showSubmitPage(int pageId)
{
    if (SupportWindow* window = OrvDeskCore::instance()->getSupportWindow())
        window->showView(ViewId::SubmitTicket, pageId, true);
}
} // namespace

PageSubmitTicket::PageSubmitTicket(QWidget* parent) : IPage(parent)
{
    setObjectName(QStringLiteral("PageSubmitTicketClass"));
    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setSpacing(0);
    m_vlMain->setContentsMargins(0, 0, 0, 0);
    m_lblTellUs = new QLabel(this);
    m_lblTellUs->setFixedHeight(GuiUtils::scaled(40));
    m_vlMain->addWidget(m_lblTellUs);
    m_glForm = new QGridLayout;
    m_vlMain->addLayout(m_glForm);
    m_lblProblem = new QLabel(this);
    m_lblProblem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_glForm->addWidget(m_lblProblem, 0, 0);
    m_cbTicketType = new OrvComboBox(this);
    m_cbTicketType->setFixedSize(GuiUtils::scaled(228), GuiUtils::scaled(30));
    m_glForm->addWidget(m_cbTicketType, 0, 1);
    m_glForm->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1, 1, 2);
    m_lblIcon = new QLabel(this);
    m_glForm->addWidget(m_lblIcon, 2, 0, Qt::AlignRight | Qt::AlignTop);
    m_teDetails = new MaxCharTextEdit(this);
    m_glForm->addWidget(m_teDetails, 2, 1, 1, 2);
    // Fills columns 0 and 1 of the last row and pushes the submit button to the right edge, under
    // the details box that spans columns 1 and 2.
    m_glForm->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0, 1, 2);
    m_btnSubmit = new OrvButton(this);
    m_btnSubmit->setFixedHeight(GuiUtils::scaled(30));
    m_glForm->addWidget(m_btnSubmit, 3, 2);
    m_glForm->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(20), GuiUtils::scaled(20), GuiUtils::scaled(20));
    m_glForm->setHorizontalSpacing(GuiUtils::scaled(12));
    m_glForm->setVerticalSpacing(GuiUtils::scaled(10));
    setTabOrder(m_cbTicketType, m_teDetails);
    setTabOrder(m_teDetails, m_btnSubmit);

    m_cbTicketType->setComboType(2);
    m_cbTicketType->setTrackingName(QStringLiteral("Ticket type"));
    m_lblIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/support/user_blue_21_21.svg")));
    m_btnSubmit->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/check_white_15_15.svg"));
    m_btnSubmit->setButtonType(1);

    // Created without a parent, like the wait dialog below, so the destructor deletes both.
    m_tooltipMessage = new TooltipMessage;
    m_tooltipMessage->setType(1);
    m_tooltip = new TooltipContainer(m_teDetails);
    m_tooltip->setContentWidget(m_tooltipMessage);
    m_tooltip->setTooltipType(0);
    m_tooltip->setPlaceBelow(false);
    // Lets eventFilter() notice when the tooltip is hidden and take the error look off the details
    // box.
    m_tooltip->installEventFilter(this);

    m_waitDialog = new DlgGeneralError;
    // QT_TRANSLATE_NOOP marks the text for extraction but leaves it untranslated. The dialog is
    // handed source text and context together, and the context has to be the same in both places.
    m_waitDialog->setTitle(OrvTrString(QT_TRANSLATE_NOOP("PageSubmitTicket", "You have just submitted a ticket!"),
                                       "PageSubmitTicket"));
    m_waitDialog->setDescription(OrvTrString(
        QT_TRANSLATE_NOOP("PageSubmitTicket", "Please wait for at least 30 seconds before submitting another ticket."),
        "PageSubmitTicket"));
    m_waitDialog->setAcceptButtonText(OrvTrString(QT_TRANSLATE_NOOP("PageSubmitTicket", "Ok"), "PageSubmitTicket"));

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageSubmitTicket::setCssStyles);
    connect(m_btnSubmit, &OrvButton::clicked, this, &PageSubmitTicket::onSubmitTicketBtnClicked);

    // Calls setTexts() and not retranslate(), so building the page does not yet request ticket
    // types.
    setTexts();
    const QFont font = GuiUtils::createFont(12, false, false);
    m_teDetails->setFont(font);
    m_cbTicketType->setFont(font);
    m_lblTellUs->setFont(font);
    m_lblProblem->setFont(font);
    setCssStyles();
    m_arrowOffset = GuiUtils::scaled(20);
}

PageSubmitTicket::~PageSubmitTicket()
{
    delete m_waitDialog;
    delete m_tooltipMessage;
}

int PageSubmitTicket::pageId() const
{
    return PageId::SubmitTicket;
}

void PageSubmitTicket::setTexts()
{
    m_lblProblem->setText(QCoreApplication::translate("PageSubmitTicketClass", "Problem Type:"));
    m_lblTellUs->setText(tr("Please Fill Out the Form Below to Submit a Ticket"));
    m_btnSubmit->setText(tr("New Ticket"));
    m_teDetails->setPlaceholderText(tr("Type your issue here..."));
}

// The type names in the combo box are not touched by setTexts(); they are requested again and
// replaced when the answer arrives.
void PageSubmitTicket::retranslate()
{
    setTexts();
    if (SupportManager* support = supportManager())
        support->getTicketTypesFromDb();
}

void PageSubmitTicket::setCssStyles()
{
    GuiUtils::setCssClass(m_lblTellUs, QStringLiteral("orv_blue_text orv_submit_ticket_title"));
    GuiUtils::setCssClass(m_lblProblem, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_teDetails, kDetailsClass);
    GuiUtils::setCssClass(m_teDetails->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    GuiUtils::setCssClass(m_btnSubmit, QStringLiteral("accented_btn"));
}

// Text of nothing but blanks trims to an empty string and is refused. Clearing the box then
// removes the blanks, so the placeholder shows again.
void PageSubmitTicket::onSubmitTicketBtnClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Submit button clicked"));
    const QString text = m_teDetails->toPlainText().trimmed();
    if (verifyInput(text))
        submitTicket();
    else
        m_teDetails->clear();
}

// More than a test: an empty text is also logged as an error and brings up the tooltip. The caller
// is expected to have trimmed the text.
bool PageSubmitTicket::verifyInput(const QString& text)
{
    if (!text.isEmpty())
        return true;
    if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
        tracking->logError(trackingName(), QStringLiteral("verifyInput()"), QStringLiteral("Invalid Details text."));
    showErrorTooltip(m_teDetails);
    return false;
}

void PageSubmitTicket::showErrorTooltip(QWidget* widget)
{
    // Adds to the present classes, giving "orv_border orv_text orv_text_edit error_box" for the
    // details box in its normal look.
    GuiUtils::setCssClass(widget, widget->property("class").toString() + QStringLiteral(" error_box"));
    m_tooltipMessage->setErrorText(tr("Message Empty"));
    m_tooltipMessage->setErrorDesc(
        tr("You must enter a description of the issue that you are experiencing to submit a ticket."));
    // The size depends on the two texts, so it is adjusted after they are set and before the
    // tooltip is placed.
    m_tooltip->adjustContentSize();
    // Moves the tooltip up by its own top margin so that its content lines up with the box: a box
    // at y = 300 and a margin of 10 give 290.
    const int top = m_teDetails->mapToGlobal(QPoint(0, 0)).y() - m_tooltip->contentMargins().top();
    m_tooltip->showTooltip(0, top, m_arrowOffset, QRect(mapToGlobal(QPoint(0, 0)), size()));
}

bool PageSubmitTicket::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tooltip && event->type() == QEvent::Hide)
        GuiUtils::setCssClass(m_teDetails, kDetailsClass);
    return IPage::eventFilter(watched, event);
}

// Takes type and text from the widgets instead of arguments, so a retry from the failure page
// sends the present content of the form. It does not run verifyInput(); that is done by the click
// handler.
void PageSubmitTicket::submitTicket()
{
    SupportManager* support = supportManager();
    if (!support)
        return;
    bool ok = false;
    const quint32 problemTypeId = m_cbTicketType->currentData(Qt::UserRole).toUInt(&ok);
    const QString message = m_teDetails->toPlainText().trimmed();
    // Without a usable selection the conversion fails and type 0 is sent.
    if (support->createTicket(ok ? problemTypeId : 0, QString(), message, support::STATUS_OPEN)) {
        m_submitting = true;
        // Connected for this one ticket and removed again in onCreateTicketDone(). It is made
        // after createTicket() has returned, so the result must not be signalled from inside that
        // call.
        connect(support, &SupportManager::createTicketDone, this, &PageSubmitTicket::onCreateTicketDone,
                Qt::UniqueConnection);
        showSubmitPage(PageId::SubmittingTicket);
    } else {
        // Modality takes effect when a window is shown, so it is set first. show() returns at once
        // and does not wait for the dialog to close.
        m_waitDialog->setModal(true);
        m_waitDialog->show();
    }
}

void PageSubmitTicket::onCreateTicketDone(uint errorCode)
{
    // Cleared before any page change; otherwise showing the form again would lead back to the
    // progress page.
    m_submitting = false;
    if (SupportManager* support = supportManager())
        disconnect(support, &SupportManager::createTicketDone, this, &PageSubmitTicket::onCreateTicketDone);
    if (errorCode == 0) {
        m_teDetails->clear();
        showSubmitPage(PageId::TicketReceived);
    } else {
        // The text is kept here, since both "Try Again" and "Cancel" on the failure page need it.
        showSubmitPage(PageId::SendingFailed);
    }
}

void PageSubmitTicket::showEvent(QShowEvent* event)
{
    // Reached when the user leaves and comes back while a ticket is on its way; the form must not
    // offer a second submission meanwhile.
    if (m_submitting) {
        showSubmitPage(PageId::SubmittingTicket);
        return;
    }
    IPage::showEvent(event);
}

// Makes the connections but requests nothing. PageMyTickets listens to the same
// getTicketTypesFromDbDone signal, so a request by either page refills both combo boxes once both
// are connected.
void PageSubmitTicket::initOnLogin()
{
    SupportManager* support = supportManager();
    if (!support)
        return;
    connect(support, &SupportManager::ticketTypesUpdated, this, &PageSubmitTicket::initiateTicketTypesRetrieval,
            Qt::UniqueConnection);
    connect(support, &SupportManager::getTicketTypesFromDbDone, this, &PageSubmitTicket::onTicketTypesRetrieved,
            Qt::UniqueConnection);
}

void PageSubmitTicket::disconnectFromSupport()
{
    if (SupportManager* support = supportManager())
        disconnect(support, nullptr, this, nullptr);
}

// Disconnects first, which also drops a pending createTicketDone. Its slot can then no longer
// reset m_submitting, so that is done here; left set, it would send the next show to the progress
// page with no result to end it.
void PageSubmitTicket::resetOnLogout()
{
    disconnectFromSupport();
    m_teDetails->clear();
    m_cbTicketType->clear();
    m_submitting = false;
}

void PageSubmitTicket::initiateTicketTypesRetrieval()
{
    if (SupportManager* support = supportManager())
        support->getTicketTypesFromDb();
}

void PageSubmitTicket::onTicketTypesRetrieved(TicketTypeDataList ticketTypes)
{
    // Each answer is a full list, so the old rows go first or they would appear twice. The id
    // stored with a row is what submitTicket() reads back: choosing the type with id 12 sends 12.
    // An empty list leaves no selection.
    m_cbTicketType->clear();
    for (const TicketTypeData& type : ticketTypes)
        m_cbTicketType->addItem(type.getName(), QIcon(), QVariant(type.getId()));
}
