/*
 * Builds a passive waiting page with a heading, a subheading and a looping animation; it sends
 * nothing and leaves it to other code to show and replace it. The constructor creates the widgets
 * once, then runs the same style and text methods that later serve skin and language changes, so
 * both only set values and can be repeated. The show and hide events drive the animation.
 */
#include "gui/views/support/pagesubmittingticket.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/support/submissionpagelook.h"
#include "startup/pageid.h"

PageSubmittingTicket::PageSubmittingTicket(QWidget* parent) : IPage(parent)
{
    setObjectName(QStringLiteral("PageSubmittingTicketClass"));
    const SubmissionPageLook::Header header = SubmissionPageLook::build(this, QMargins(0, 55, 0, 0));
    // The header struct is a local, so its pointers are kept here for the later calls that restyle
    // and translate the labels.
    m_mainLayout = header.layout;
    m_lblTitle = header.title;
    m_lblSubtitle = header.subtitle;
    m_wSubmittingTicket = new OrvAnimation(this);
    m_wSubmittingTicket->setFixedSize(GuiUtils::scaled(128), GuiUtils::scaled(128));
    m_wSubmittingTicket->setSprite(QStringLiteral(":/support/sending_ticket_21f_128_128_loop.png"), 21);
    m_wSubmittingTicket->setLoop(true);
    SubmissionPageLook::addCentred(m_mainLayout, m_wSubmittingTicket, 30);
    m_mainLayout->addStretch(1);
    adjustStyle();
    retranslate();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageSubmittingTicket::adjustStyle);
}

PageSubmittingTicket::~PageSubmittingTicket() = default;

int PageSubmittingTicket::pageId() const
{
    return PageId::SubmittingTicket;
}

void PageSubmittingTicket::retranslate()
{
    // The context is spelled out because it differs from the class name, which tr() would use to
    // look the text up.
    m_lblTitle->setText(QCoreApplication::translate("PageSubmittingTicketClass", "Submitting Ticket..."));
    m_lblSubtitle->setText(
        QCoreApplication::translate("PageSubmittingTicketClass", "Please wait while your ticket is being created.."));
}

void PageSubmittingTicket::adjustStyle()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_text"));
}

void PageSubmittingTicket::showEvent(QShowEvent* event)
{
    IPage::showEvent(event);
    m_wSubmittingTicket->startAnimation();
}

void PageSubmittingTicket::hideEvent(QHideEvent* event)
{
    IPage::hideEvent(event);
    m_wSubmittingTicket->stopAnimation();
}
