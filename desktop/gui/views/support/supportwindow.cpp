/*
 * Builds the support window around one stack of three views and passes requests on to it. The
 * constructor initialises each view before adding it, then shows the default one and connects to
 * the support manager and the account. From then on new messages update the number on the ticket
 * view's navigation item, and a successful login initialises the views.
 */
#include "gui/views/support/supportwindow.h"

#include "account/useraccount.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "gui/views/support/viewhelpdesk.h"
#include "gui/views/support/viewmytickets.h"
#include "gui/views/support/viewsubmitticket.h"
#include "startup/pageid.h"
#include "support/supportmanager.h"

namespace {
const QByteArray kNavItemClass = QByteArrayLiteral("navbar_item");

// QT_TRANSLATE_NOOP only marks a literal and returns it unchanged, so the context here must equal
// the one in the macros.
OrvTrString windowText(const char* text)
{
    return OrvTrString(text, "SupportWindow");
}
} // namespace

SupportWindow::SupportWindow(QWidget* parent) : OrvDlgContainer(parent)
{
    const UiScale* scale = OrvDeskCore::instance()->getUiScale();
    // Without a UiScale the frame keeps its unscaled 650 x 505.
    innerFrame()->setFixedSize(scale ? scale->scale(650, 505) : QSize(650, 505));
    m_viewsStack = new OrvViewsStack(this);
    // Set before the first addView(), so the builder is in place when the views come in.
    m_viewsStack->setNavBtnBuilder(&m_navBtnBuilder);

    IOrvView* helpDesk = new ViewHelpDesk;
    helpDesk->initialize();
    m_viewsStack->addView(helpDesk, 0, windowText(QT_TRANSLATE_NOOP("SupportWindow", "Support")),
                          QStringLiteral(":/navigation/helpdesk_home_"), kNavItemClass);
    IOrvView* submit = new ViewSubmitTicket;
    submit->initialize();
    m_viewsStack->addView(submit, 0, windowText(QT_TRANSLATE_NOOP("SupportWindow", "New Ticket")),
                          QStringLiteral(":/navigation/helpdesk_new_"), kNavItemClass);
    IOrvView* tickets = new ViewMyTickets;
    tickets->initialize();
    m_viewsStack->addView(tickets, 0, windowText(QT_TRANSLATE_NOOP("SupportWindow", "My Tickets")),
                          QStringLiteral(":/navigation/helpdesk_inbox_"), true, kNavItemClass);
    m_viewsStack->showDefaultView();

    setContentMargins(QMargins(0, 0, 0, 0));
    setContentWidget(m_viewsStack);
    setTitle(windowText(QT_TRANSLATE_NOOP("SupportWindow", "Orvane Backup Support")));

    OrvDeskCore* core = OrvDeskCore::instance();
    if (SupportManager* support = core->getSupportManager())
        connect(support, &SupportManager::newMessages, this, &SupportWindow::onSupportNewMessages);
    if (UserAccount* account = core->getUserAccount())
        connect(account, &UserAccount::loginCompleted, this, &SupportWindow::initViewsOnLogin);
}

SupportWindow::~SupportWindow()
{
    // The stack holds the address of m_navBtnBuilder. Members are destroyed before the base
    // classes delete child widgets, so the stack has to go first, while the builder still exists.
    delete m_viewsStack;
}

void SupportWindow::showView(int viewId, int pageId)
{
    // Switching before showing lets the window come up on the requested page.
    m_viewsStack->showView(viewId, pageId, true);
    showWindow();
}

void SupportWindow::showView(int viewId, int pageId, bool logView)
{
    m_viewsStack->showView(viewId, pageId, logView);
}

void SupportWindow::showViewDefaultPage(int viewId)
{
    m_viewsStack->showViewDefaultPage(viewId);
}

void SupportWindow::showWindow()
{
    show();
    raise();
    activateWindow();
}

IPage* SupportWindow::getPage(int viewId, int pageId) const
{
    const IOrvView* view = m_viewsStack->view(viewId);
    // An unknown view gives null, so callers must check the result.
    return view ? view->page(pageId) : nullptr;
}

IPage* SupportWindow::getCurrentPage(int viewId) const
{
    const IOrvView* view = m_viewsStack->view(viewId);
    return view ? view->currentPage() : nullptr;
}

void SupportWindow::resetViews()
{
    m_viewsStack->resetViews();
}

void SupportWindow::onSupportNewMessages(int count)
{
    m_viewsStack->setNavOverlayValue(ViewId::MyTickets, count);
}

void SupportWindow::initViewsOnLogin(uint errCode)
{
    // A failed login leaves the views as they are.
    if (errCode == 0)
        m_viewsStack->initViewsOnLogin();
}
