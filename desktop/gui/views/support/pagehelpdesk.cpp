#include "gui/views/support/pagehelpdesk.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dashboardbutton/dashboardbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/support/supportwindow.h"
#include "startup/pageid.h"
#include "support/supportmanager.h"

namespace {
enum ButtonStateId { StateMessage = 4, StateNewTicket = 5, StateViewTicket = 6 };

QLabel* pictureLabel(const QString& svgPath, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(GuiUtils::svgToPixmap(svgPath));
    return label;
}

QLabel* textLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    return label;
}

void showSupportView(int viewId, int pageId)
{
    if (SupportWindow* window = OrvDeskCore::instance()->getSupportWindow())
        window->showView(viewId, pageId, true);
}
} // namespace

PageHelpDesk::PageHelpDesk(QWidget* parent) : IPage(parent)
{
    setObjectName(QStringLiteral("PageHelpDeskClass"));
    resize(670, 450);
    m_glMain = new QGridLayout(this);
    m_lblHelpDeskBigIcon = pictureLabel(QStringLiteral(":/support/support_home_128_128.svg"), this);
    m_glMain->addWidget(m_lblHelpDeskBigIcon, 0, 2, 3, 1);
    m_lblTitle = new QLabel(this);
    m_glMain->addWidget(m_lblTitle, 0, 5, 1, 1);
    m_lblQuickGuide = new QLabel(this);
    m_glMain->addWidget(m_lblQuickGuide, 1, 5, 1, 1);

    m_flGuide = new QFormLayout;
    m_lblGuidePointOne = pictureLabel(QStringLiteral(":/support/1_16_16.svg"), this);
    m_lblSubmitATicketText = textLabel(this);
    m_lblGuidePointTwo = pictureLabel(QStringLiteral(":/support/2_16_16.svg"), this);
    m_lblFillOutFormText = textLabel(this);
    m_lblGuidePointThree = pictureLabel(QStringLiteral(":/support/3_16_16.svg"), this);
    m_lblContactText = textLabel(this);
    for (QLabel* point : {m_lblGuidePointOne, m_lblGuidePointTwo, m_lblGuidePointThree})
        point->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_flGuide->addRow(m_lblGuidePointOne, m_lblSubmitATicketText);
    m_flGuide->addRow(m_lblGuidePointTwo, m_lblFillOutFormText);
    m_flGuide->addRow(m_lblGuidePointThree, m_lblContactText);
    m_glMain->addLayout(m_flGuide, 2, 5, 1, 1);

    m_spacerBeforeIcon = new QSpacerItem(44, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_spacerAfterIcon = new QSpacerItem(45, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_glMain->addItem(m_spacerBeforeIcon, 2, 0);
    m_glMain->addItem(m_spacerAfterIcon, 2, 3);
    m_glMain->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 5);
    m_glMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 5);

    m_hlDashboardButtons = new QHBoxLayout;
    m_hlDashboardButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnSubmitTicket = new DashboardButton(this);
    m_btnViewTickets = new DashboardButton(this);
    m_btnNewMessages = new DashboardButton(this);
    m_hlDashboardButtons->addWidget(m_btnSubmitTicket);
    m_hlDashboardButtons->addWidget(m_btnViewTickets);
    m_hlDashboardButtons->addWidget(m_btnNewMessages);
    m_hlDashboardButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_glMain->addLayout(m_hlDashboardButtons, 5, 0, 1, 6);
    retranslateDesignerTexts();

    m_btnSubmitTicket->addState(StateNewTicket);
    m_btnViewTickets->addState(StateViewTicket);
    m_btnNewMessages->addState(StateMessage);
    setOwnTexts();

    m_lblTitle->setFont(GuiUtils::createFont(30, false, false));
    m_lblQuickGuide->setFont(GuiUtils::createFont(14, true, false));
    m_lblSubmitATicketText->setFont(GuiUtils::createFont(12, false, false));
    m_lblFillOutFormText->setFont(GuiUtils::createFont(12, false, false));
    QFont contact = GuiUtils::createFont(12, false, false);
    contact.setWeight(75);
    m_lblContactText->setFont(contact);

    m_glMain->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(32), GuiUtils::scaled(20),
                                 GuiUtils::scaled(20));
    m_glMain->setHorizontalSpacing(0);
    m_glMain->setVerticalSpacing(GuiUtils::scaled(20));
    const int defaultMargin = m_flGuide->contentsMargins().left();
    m_flGuide->setContentsMargins(defaultMargin, GuiUtils::scaled(5), defaultMargin, defaultMargin);
    m_flGuide->setHorizontalSpacing(GuiUtils::scaled(20));
    m_flGuide->setVerticalSpacing(GuiUtils::scaled(10));
    m_hlDashboardButtons->setSpacing(GuiUtils::scaled(20));
    m_spacerBeforeIcon->changeSize(GuiUtils::scaled(44), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_spacerAfterIcon->changeSize(GuiUtils::scaled(45), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Fixed);

    setCssClasses();
    connect(m_btnNewMessages, &DashboardButton::clicked, this, &PageHelpDesk::onBtnNewMessageClicked);
    connect(m_btnViewTickets, &DashboardButton::clicked, this, &PageHelpDesk::onBtnViewTicketsClicked);
    connect(m_btnSubmitTicket, &DashboardButton::clicked, this, &PageHelpDesk::onBtnSubmitTicketClicked);
    OrvDeskCore* core = OrvDeskCore::instance();
    if (SkinManager* skin = core->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageHelpDesk::setCssClasses);
    if (SupportManager* support = core->getSupportManager())
        connect(support, &SupportManager::newMessages, this, &PageHelpDesk::onSupportNewMessages);
}

PageHelpDesk::~PageHelpDesk() = default;

int PageHelpDesk::pageId() const
{
    return PageId::HelpDesk;
}

void PageHelpDesk::retranslate()
{
    retranslateDesignerTexts();
    setOwnTexts();
}

void PageHelpDesk::retranslateDesignerTexts()
{
    m_lblQuickGuide->setText(QCoreApplication::translate("PageHelpDeskClass", "Quick Start Guide"));
    m_lblFillOutFormText->setText(QCoreApplication::translate(
        "PageHelpDeskClass", "<b>Fill out the form</b> with detailed information describing your issue."));
    m_lblContactText->setText(
        QCoreApplication::translate("PageHelpDeskClass", "Our Helpdesk will contact you directly."));
}

void PageHelpDesk::setOwnTexts()
{
    m_lblSubmitATicketText->setText(tr("Click the <b>%1</b> button in this window.").arg(tr("Submit a Support Ticket")));
    m_btnViewTickets->setStateText(StateViewTicket, tr("View Tickets"));
    m_btnSubmitTicket->setStateText(StateNewTicket, tr("Submit a Support Ticket"));
    m_lblTitle->setText(tr("Orvane Backup Support"));
    updateNewMessagesButton();
}

void PageHelpDesk::updateNewMessagesButton()
{
    m_btnNewMessages->setVisible(m_newMessagesCount != 0);
    const QString text = tr("%1 New {/%1/Messages|Message/}");
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    m_btnNewMessages->setStateText(StateMessage, language ? language->parsePluralStr(text, uint(m_newMessagesCount))
                                                          : text.arg(m_newMessagesCount));
}

void PageHelpDesk::onBtnNewMessageClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("View New message button clicked."));
    showSupportView(ViewId::MyTickets, PageId::MyTickets);
}

void PageHelpDesk::onBtnViewTicketsClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("View Tickets button clicked."));
    showSupportView(ViewId::MyTickets, PageId::MyTickets);
}

void PageHelpDesk::onBtnSubmitTicketClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Submit a Support Ticket button clicked."));
    showSupportView(ViewId::SubmitTicket, PageId::SubmitTicket);
}

void PageHelpDesk::setCssClasses()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_blue_text"));
    for (QLabel* label : {m_lblQuickGuide, m_lblSubmitATicketText, m_lblFillOutFormText, m_lblContactText})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
}

void PageHelpDesk::onSupportNewMessages(int count)
{
    m_newMessagesCount = count;
    updateNewMessagesButton();
}
