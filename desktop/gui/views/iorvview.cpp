/*
 * Keeps pages in a hash by id and switches the current one by hiding and deactivating the old
 * page, then activating and showing the new. Calls to showPage() and clicks on the navigation bar
 * both end in showPageById(). The bar is built when the first navigable page is added.
 * initialize() makes the layout before createPages(), so that added pages land in it.
 */
#include "gui/views/iorvview.h"

#include <QDebug>
#include <QLayout>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/subnavbtnbuilder.h"
#include "gui/views/ipage.h"

namespace {
const int kNavBarHeight = 26;
const int kNavIconSize = 14;
const int kNavSpacing = 4;
}

IOrvView::IOrvView(QWidget* parent) : QFrame(parent)
{
    hide();
}

IOrvView::~IOrvView()
{
    // The pages are child widgets too; deleting them here, before the base destructor runs, takes
    // them off its child list, so none is deleted twice.
    qDeleteAll(m_pages);
    m_pages.clear();
    m_currentPage = nullptr;
    delete m_layout;
    delete m_navBar;
    // Goes after the bar, which was given a pointer to it.
    delete m_navBtnBuilder;
}

void IOrvView::showView()
{
    show();
}

void IOrvView::hideView()
{
    hide();
}

void IOrvView::initialize()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, GuiUtils::scaled(m_topMargin), 0, 0);
    createPages();
}

void IOrvView::activate()
{
    if (m_currentPage)
        m_currentPage->activate();
}

void IOrvView::deactivate()
{
    if (m_currentPage)
        m_currentPage->deactivate();
}

void IOrvView::showPage(int pageId, bool logView)
{
    // Stays false for an unknown id, so the bar's button is then left alone.
    bool navigable = false;
    showPageById(pageId, logView, &navigable);
    if (navigable && m_navBar)
        m_navBar->activateButton(pageId);
}

void IOrvView::setConnectionAvailable(bool available)
{
    for (IPage* page : qAsConst(m_pages))
        page->setConnectionAvailable(available);
}

void IOrvView::addPage(IPage* page, const QByteArray& cssClass, const OrvTrString& title, const QString& iconName)
{
    if (!page)
        return;
    const int id = page->pageId();
    // 0 means no default yet; a value set before the first page is added is kept.
    if (m_pages.isEmpty() && m_defaultPageId == 0)
        m_defaultPageId = id;
    // Page ids must be unique within a view: insert() replaces the entry of an equal id.
    m_pages.insert(id, page);
    // Either way the view becomes the page's parent.
    if (m_layout)
        m_layout->addWidget(page);
    else
        page->setParent(this);
    page->hide();
    if (page->isNavigable()) {
        if (!m_navBar)
            createNavBar();
        m_navBar->insertButton(id, 0, 0, cssClass, title, iconName, false);
    }
}

void IOrvView::showPageById(int pageId, bool logView, bool* navVisible)
{
    IPage* page = findPage(pageId);
    if (!page)
        return;
    // Done before the test for the current page, so that showing the same page again still
    // corrects the bar and reports navVisible.
    updateNavBarVisibility(page);
    if (navVisible)
        *navVisible = page->isNavigable();
    if (page == m_currentPage)
        return;
    if (m_currentPage) {
        m_currentPage->hide();
        m_currentPage->deactivate();
    }
    m_currentPage = page;
    // In a hidden view the page only becomes current; the view's own activate() reaches it later.
    if (isVisible())
        page->activate();
    page->setFocus(Qt::OtherFocusReason);
    page->show();
    if (logView)
        GuiUtils::logUsageEvent(page->trackingName(), QStringLiteral("Shown"));
}

void IOrvView::showInitialPage(int pageId)
{
    IPage* page = findPage(pageId);
    if (!page)
        return;
    updateNavBarVisibility(page);
    // Not activated here because the view's activate() will do it. No earlier page is hidden
    // either, so call this only while none is current.
    m_currentPage = page;
    page->setFocus(Qt::OtherFocusReason);
    page->show();
    if (page->isNavigable() && m_navBar)
        m_navBar->activateButton(pageId);
}

void IOrvView::showDefaultPage()
{
    showPage(m_defaultPageId, false);
}

void IOrvView::resetPages()
{
    // Every page is reset, not just the current one, and before the switch: the old page is still
    // current in resetOnLogout() and gets deactivate() afterwards.
    for (IPage* page : qAsConst(m_pages))
        page->resetOnLogout();
    showDefaultPage();
}

void IOrvView::initPagesOnLogin()
{
    for (IPage* page : qAsConst(m_pages))
        page->initOnLogin();
}

void IOrvView::setNavBtnCssStyle(int pageId, const QByteArray& cssClass)
{
    if (m_navBar)
        m_navBar->setBtnCssStyleById(pageId, cssClass);
}

void IOrvView::createNavBar()
{
    // The bar goes before the builder it uses.
    delete m_navBar;
    m_navBar = nullptr;
    delete m_navBtnBuilder;
    const int height = GuiUtils::scaled(kNavBarHeight);
    m_navBtnBuilder = new SubNavBtnBuilder;
    // The same scaled height as the bar, so the buttons fill it.
    m_navBtnBuilder->buttonHeight = height;
    m_navBar = new OrvNavBar(this);
    m_navBar->setObjectName(QStringLiteral("m_navBar"));
    m_navBar->setFixedHeight(height);
    m_navBar->setBuilder(m_navBtnBuilder);
    m_navBar->setIconSize(QSize(GuiUtils::scaled(kNavIconSize), GuiUtils::scaled(kNavIconSize)));
    GuiUtils::setCssClass(m_navBar, QStringLiteral("sub_navbar"));
    m_navBar->setBoldWhenChecked();
    if (QLayout* barLayout = m_navBar->layout())
        barLayout->setSpacing(GuiUtils::scaled(kNavSpacing));
    // Position 0 keeps the bar on top even when pages without a button were added earlier.
    if (m_layout)
        m_layout->insertWidget(0, m_navBar);
    connect(m_navBar, &OrvNavBar::navBtnClicked, this, &IOrvView::onNavBtnClicked);
}

void IOrvView::onNavBtnClicked(int id, int type)
{
    if (type != 0)
        return;
    GuiUtils::logUsageEvent(QStringLiteral("%1 View Navigation").arg(trackingName()),
                            QStringLiteral("Item Activated: %1").arg(id));
    // Calls showPageById() and not the virtual showPage(), so the bar's button is not activated
    // again from its own click.
    showPageById(id, true);
}

IPage* IOrvView::findPage(int pageId) const
{
    IPage* page = m_pages.value(pageId);
    if (!page)
        qWarning() << "Not valid page id:" << pageId;
    return page;
}

void IOrvView::updateNavBarVisibility(const IPage* page)
{
    if (m_navBar)
        m_navBar->setVisible(page->isNavigable());
}
