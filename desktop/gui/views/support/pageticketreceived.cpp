/*
 * Lays out a thank-you title and subtitle, a picture, and a button with a back arrow, below the
 * header that SubmissionPageLook::build() makes. The constructor creates the widgets once and
 * without texts; retranslate() then fills in the texts and adjustStyle() the style classes, so
 * either can run again without rebuilding the page. A click on the button is logged and then moves
 * the support window to the ticket list.
 */
#include "gui/views/support/pageticketreceived.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/support/submissionpagelook.h"
#include "gui/views/support/supportwindow.h"
#include "startup/pageid.h"

PageTicketReceived::PageTicketReceived(QWidget* parent) : IPage(parent)
{
    setObjectName(QStringLiteral("PageTicketReceivedClass"));
    // These margins are unscaled, because build() scales them itself; scaling them here too would
    // apply the factor twice.
    const SubmissionPageLook::Header header = SubmissionPageLook::build(this, QMargins(0, 55, 0, 18));
    m_mainLayout = header.layout;
    m_lblTitle = header.title;
    m_lblSubtitle = header.subtitle;
    m_lblSupportAgentIcon = new QLabel(this);
    m_lblSupportAgentIcon->setFixedSize(GuiUtils::scaled(128), GuiUtils::scaled(128));
    // setFixedSize() has already resized the label, so size() gives the scaled 128 x 128 before
    // any layout has run.
    m_lblSupportAgentIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/support/agent_waiting_128_128.svg"),
                                                           m_lblSupportAgentIcon->size()));
    SubmissionPageLook::addCentred(m_mainLayout, m_lblSupportAgentIcon, 20);

    auto* back = new QHBoxLayout;
    back->setSpacing(GuiUtils::scaled(2));
    // Equal stretches on both sides of the row keep the arrow and the button together in the
    // middle.
    back->addStretch(1);
    m_lblBackArrow = new QLabel(this);
    m_lblBackArrow->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    m_lblBackArrow->setPixmap(
        GuiUtils::svgToPixmap(QStringLiteral(":/support/back_arrow_15_15.svg"), m_lblBackArrow->size()));
    back->addWidget(m_lblBackArrow);
    m_btnBackToTickets = new QPushButton(this);
    m_btnBackToTickets->setFixedHeight(GuiUtils::scaled(30));
    m_btnBackToTickets->setFont(GuiUtils::createFont(15, true, false));
    m_btnBackToTickets->setCursor(Qt::PointingHandCursor);
    back->addWidget(m_btnBackToTickets);
    back->addStretch(1);
    m_mainLayout->addSpacerItem(new QSpacerItem(20, GuiUtils::scaled(20), QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_mainLayout->addLayout(back);
    // Takes up the spare height, so the content stays at the top.
    m_mainLayout->addStretch(1);

    adjustStyle();
    retranslate();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageTicketReceived::adjustStyle);
    connect(m_btnBackToTickets, &QPushButton::clicked, this, &PageTicketReceived::onBtnBackToTicketsClicked);
}

PageTicketReceived::~PageTicketReceived() = default;

int PageTicketReceived::pageId() const
{
    return PageId::TicketReceived;
}

void PageTicketReceived::retranslate()
{
    // The context is spelled out because tr() would look under the class name, PageTicketReceived,
    // and miss texts filed under this one.
    m_lblTitle->setText(QCoreApplication::translate("PageTicketReceivedClass", "Thank You for Submitting a Ticket"));
    m_lblSubtitle->setText(
        QCoreApplication::translate("PageTicketReceivedClass", "A Support Agent Will Respond to You Shortly"));
    m_btnBackToTickets->setText(QCoreApplication::translate("PageTicketReceivedClass", "View My Tickets"));
}

void PageTicketReceived::adjustStyle()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnBackToTickets, QStringLiteral("orv_blue_text orv_btn"));
}

void PageTicketReceived::onBtnBackToTicketsClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Back to My Tickets clicked"));
    // The three-argument form only switches the view, which is enough for a click made inside the
    // window.
    if (SupportWindow* window = OrvDeskCore::instance()->getSupportWindow())
        window->showView(ViewId::MyTickets, PageId::MyTickets, true);
}
