/*
 * Builds the page shown when creating a ticket has failed, with two buttons and a row of three
 * phone numbers. "Try Again" calls submitTicket() on the form page, which decides by itself what
 * is shown next, while "Cancel" asks the support window for the form. Number labels and captions
 * are matched by position, so the order Ireland, USA, USA toll free has to agree between the
 * constructor and setNumbers(). The numbers are read from the settings when the page is built and
 * again at each show.
 */
#include "gui/views/support/pagesendingfailed.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/support/pagesubmitticket.h"
#include "gui/views/support/submissionpagelook.h"
#include "gui/views/support/supportwindow.h"
#include "startup/pageid.h"
#include "settings/supportphones.h"

PageSendingFailed::PageSendingFailed(QWidget* parent) : IPage(parent)
{
    setObjectName(QStringLiteral("PageSendingFailedClass"));
    const SubmissionPageLook::Header header = SubmissionPageLook::build(this, QMargins(0, 55, 0, 18));
    m_mainLayout = header.layout;
    m_lblTitle = header.title;
    m_lblSubtitle = header.subtitle;
    m_lblErrorIcon = new QLabel(this);
    m_lblErrorIcon->setFixedSize(GuiUtils::scaled(128), GuiUtils::scaled(128));
    m_lblErrorIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/support/ticket_error_128_128.svg"),
                                                    m_lblErrorIcon->size()));
    SubmissionPageLook::addCentred(m_mainLayout, m_lblErrorIcon, 20);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(GuiUtils::scaled(5));
    buttons->addStretch(1);
    m_btnRetry = new OrvButton(this);
    m_btnCancel = new OrvButton(this);
    for (OrvButton* button : {m_btnRetry, m_btnCancel}) {
        button->setFixedHeight(GuiUtils::scaled(30));
        button->setButtonType(1);
        buttons->addWidget(button);
    }
    m_btnRetry->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/retry_white_15_15.svg"));
    m_btnCancel->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/cancel_15_15.svg"));
    buttons->addStretch(1);
    m_mainLayout->addSpacerItem(new QSpacerItem(20, GuiUtils::scaled(20), QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_mainLayout->addLayout(buttons);
    m_mainLayout->addStretch(1);

    auto* phones = new QGridLayout;
    phones->setHorizontalSpacing(GuiUtils::scaled(18));
    phones->setVerticalSpacing(GuiUtils::scaled(3));
    // Expanding spacers in the outer columns 0 and 6 share the spare width and keep the phone
    // block centred.
    phones->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    phones->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 6);
    m_lblIreland = new QLabel(this);
    m_lblUSA = new QLabel(this);
    m_lblTollFree = new QLabel(this);
    QLabel* captions[] = {m_lblIreland, m_lblUSA, m_lblTollFree};
    const QPixmap callUs = GuiUtils::svgToPixmap(QStringLiteral(":/support/call_us_24_24.svg"),
                                                 QSize(GuiUtils::scaled(16), GuiUtils::scaled(17)));
    for (int i = 0; i < 3; ++i) {
        // Phones take the odd columns: i = 0, 1, 2 gives 1, 3, 5. Columns 2 and 4 stay free for
        // the separator lines.
        const int column = 1 + 2 * i;
        auto* icon = new QLabel(this);
        icon->setPixmap(callUs);
        phones->addWidget(icon, 0, column, Qt::AlignHCenter);
        captions[i]->setFont(GuiUtils::createFont(11, false, false));
        phones->addWidget(captions[i], 1, column, Qt::AlignHCenter);
        auto* number = new QLabel(this);
        // The number comes from the settings, and plain text keeps the label from reading any of
        // it as markup.
        number->setTextFormat(Qt::PlainText);
        number->setFont(GuiUtils::createFont(12, true, false));
        phones->addWidget(number, 2, column, Qt::AlignHCenter);
        // Appended in the order of captions[], which setNumbers() relies on when it fills the
        // labels by index.
        m_numbers << number;
    }
    for (int column : {2, 4}) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedWidth(1);
        line->setMinimumHeight(GuiUtils::scaled(17));
        // Starts at row 1 and spans two rows, so the line runs beside caption and number but not
        // beside the icon in row 0.
        phones->addWidget(line, 1, column, 2, 1);
        m_separators << line;
    }
    m_mainLayout->addLayout(phones);
    setNumbers();

    // Styling and texts reach into the labels, buttons, numbers and separators, so both calls have
    // to wait until all of these exist.
    adjustStyle();
    retranslate();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageSendingFailed::adjustStyle);
    connect(m_btnRetry, &OrvButton::clicked, this, &PageSendingFailed::onBtnRetryClicked);
    connect(m_btnCancel, &OrvButton::clicked, this, &PageSendingFailed::onBtnCancelClicked);
}

PageSendingFailed::~PageSendingFailed() = default;

int PageSendingFailed::pageId() const
{
    return PageId::SendingFailed;
}

void PageSendingFailed::retranslate()
{
    // This text is looked up in the context "PageSendingFailedClass", while tr() below uses the
    // class name. Translations are found by context and source text together, so changing either
    // one here loses the translation.
    m_lblSubtitle->setText(QCoreApplication::translate(
        "PageSendingFailedClass", "Please try again. If the problem persists, please try contacting customer support "
                                  "at the phone number below."));
    m_lblTitle->setText(tr("Ticket Submission Failure"));
    m_btnRetry->setText(tr("Try Again"));
    m_btnCancel->setText(tr("Cancel"));
    m_lblIreland->setText(tr("International (Ireland)#:"));
    m_lblUSA->setText(tr("International (USA)#:"));
    m_lblTollFree->setText(tr("USA Toll Free#:"));
}

// Runs at construction and again on each skin change; the number labels and lines have no members
// of their own and are reached through the two lists.
void PageSendingFailed::adjustStyle()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_red_text"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnRetry, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_btnCancel, QStringLiteral("unaccented_btn"));
    for (QLabel* caption : {m_lblIreland, m_lblUSA, m_lblTollFree})
        GuiUtils::setCssClass(caption, QStringLiteral("orv_text"));
    for (QLabel* number : m_numbers)
        GuiUtils::setCssClass(number, QStringLiteral("orv_blue_text"));
    for (QWidget* line : m_separators)
        GuiUtils::setCssClass(line, QStringLiteral("orv_border"));
}

// Sends what the form holds at this moment. The text is still there because PageSubmitTicket
// clears it after a success but not after a failure. This slot changes no page: submitTicket()
// moves on to the progress page or opens the dialog asking the user to wait.
void PageSendingFailed::onBtnRetryClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Try again button clicked"));
    SupportWindow* window = OrvDeskCore::instance()->getSupportWindow();
    if (!window)
        return;
    // The cast gives null when the window returns no page or one of another type, and the click
    // then has no further effect.
    if (auto* form = qobject_cast<PageSubmitTicket*>(window->getPage(ViewId::SubmitTicket, PageId::SubmitTicket)))
        form->submitTicket();
}

void PageSendingFailed::onBtnCancelClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Cancel button clicked"));
    if (SupportWindow* window = OrvDeskCore::instance()->getSupportWindow())
        window->showView(ViewId::SubmitTicket, PageId::SubmitTicket, true);
}

void PageSendingFailed::showEvent(QShowEvent* event)
{
    // Refreshed before the base class handles the event, so the page appears with the current
    // numbers.
    setNumbers();
    IPage::showEvent(event);
}

void PageSendingFailed::setNumbers()
{
    const SupportPhones configured = SupportPhones::read(OrvDeskCore::instance()->getSettingsManager());
    const QString numbers[] = {configured.ireland, configured.usa, configured.usaTollFree};
    // Bounded by both the label list and the three entries of numbers[], so neither is read past
    // its end. A number left empty in the settings gives a blank label.
    for (int i = 0; i < m_numbers.size() && i < 3; ++i)
        m_numbers.at(i)->setText(numbers[i]);
}
