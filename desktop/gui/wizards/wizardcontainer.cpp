/*
 * Hosts one view in a fixed-width frame whose height follows the page. showPage() and
 * switchToPage() both go through applyPage(); the show and hide events activate and deactivate the
 * view. Showing hides the application's other windows, but bringing them back is left to the
 * subclass.
 */
#include "gui/wizards/wizardcontainer.h"

#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/settings/settingswindow.h"
#include "gui/skin/uiscale.h"
#include "gui/tray/orvtray.h"
#include "gui/views/iorvview.h"
#include "gui/views/ipage.h"
#include "gui/views/support/supportwindow.h"
#include "startup/pageid.h"

namespace {
const int kFrameWidth = 500;
const int kFrameHeight = 500;
const int kCreateAccountHeight = 700;

// Without a UiScale the design size is used unscaled.
int scaled(int value)
{
    const UiScale* scale = OrvDeskCore::instance()->getUiScale();
    return scale ? scale->scale(value) : value;
}
} // namespace

WizardContainer::WizardContainer(QWidget* parent) : OrvDlgContainer(parent)
{
    setModal(false);
    innerFrame()->setFixedWidth(scaled(kFrameWidth));
    setContentMargins(QMargins(0, 0, 0, 0));
}

WizardContainer::~WizardContainer()
{
    delete m_view;
}

void WizardContainer::setView(IOrvView* view)
{
    // The old view is deleted first, so the view passed in must not be the current one.
    delete m_view;
    m_view = view;
    if (!view)
        return;
    view->initialize();
    view->showView();
    setContentWidget(view);
    if (const IPage* page = view->currentPage())
        updateTitle(page->pageId());
}

// Needs a view; both callers check for one. Frame and window get their new size before the page is
// shown, 700 high for account creation and 500 otherwise, before scaling.
void WizardContainer::applyPage(int pageId)
{
    innerFrame()->setFixedHeight(scaled(pageId == PageId::CreateAccount ? kCreateAccountHeight : kFrameHeight));
    updateContainerSize();
    m_view->showPage(pageId, true);
    updateTitle(pageId);
}

void WizardContainer::showPage(int pageId)
{
    m_requestedPage = pageId;
    if (m_view)
        applyPage(pageId);
    showWizard();
}

void WizardContainer::switchToPage(int pageId)
{
    if (m_view)
        applyPage(pageId);
}

void WizardContainer::showWizard()
{
    show();
    raise();
    activateWindow();
}

void WizardContainer::hideWizard()
{
    hide();
}

int WizardContainer::currentPage() const
{
    if (!m_view)
        return m_requestedPage;
    // 0 stands for a view that has no current page yet.
    const IPage* page = m_view->currentPage();
    return page ? page->pageId() : 0;
}

void WizardContainer::initialize() {}

void WizardContainer::updateTitle(int pageId)
{
    Q_UNUSED(pageId)
}

// The other windows are hidden and the view activated before the base class handles the event.
void WizardContainer::showEvent(QShowEvent* event)
{
    OrvDeskCore* core = OrvDeskCore::instance();
    if (MainWindow* window = core->getMainWindow())
        window->hideWindow();
    if (OrvTray* tray = core->getTray())
        tray->hideTray();
    if (SettingsWindow* settings = core->getSettingsWindow())
        settings->hide();
    if (SupportWindow* support = core->getSupportWindow())
        support->hide();
    if (m_view)
        m_view->activate();
    OrvDlgContainer::showEvent(event);
}

void WizardContainer::hideEvent(QHideEvent* event)
{
    OrvDlgContainer::hideEvent(event);
    if (m_view)
        m_view->deactivate();
}
