/*
 * Hosts a single backup and restore page under a navigation bar and passes the page's signals on
 * to its own listeners. The base class drives the set-up through createPages() and createNavBar(),
 * and the bar height stored by the latter is added to the page's list height in sizeHint().
 */
#include "gui/jobsview/jobsview.h"

#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/jobsview/jobsnavbtnbuilder.h"
#include "gui/jobsview/pagebackuprestore.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/skin/skinmanager.h"

JobsView::JobsView(int windowType, const QString& trackingName, QWidget* parent)
    : IOrvView(parent), m_windowType(windowType), m_trackingName(trackingName)
{
    // Run here and not in the base constructor, where virtual calls would not yet reach this
    // class's overrides.
    initialize();
    showView();
    m_defaultListHeight = GuiUtils::scaled(200);
    if (const SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &JobsView::setNavBarStyle);
}

void JobsView::createPages()
{
    auto* page = new PageBackupRestore(this);
    // The doubled ampersand shows as a single one; a lone one would mark a shortcut key.
    addPage(page, "jobs_nav_btn_first jobs_nav_btn jobs_view", OrvTrString("Backup && Restore", "JobsView"),
            QString());
    connect(page, &IJobsPage::hoverBtnClicked, this, &JobsView::moreInfoClicked);
    connect(page, &PageBackupRestore::backupJobUpdated, this, &JobsView::backupJobUpdated);
    if (m_windowType == TrayWindow)
        page->showButtonsBar();
    showPage(page->pageId(), false);
}

void JobsView::createNavBar()
{
    // The old bar goes before the builder it was given, so a repeated call replaces both.
    delete m_navBar;
    m_navBar = nullptr;
    delete m_navBtnBuilder;
    const int height = GuiUtils::scaled(30);
    m_navBtnBuilder = new JobsNavBtnBuilder;
    // Set before the bar gets the builder, because applySize() reads it.
    m_navBtnBuilder->buttonHeight = height;
    m_navBar = new OrvNavBar(this);
    m_navBar->setObjectName(QStringLiteral("m_navBar"));
    m_navBar->setFixedHeight(height);
    m_navBar->setBuilder(m_navBtnBuilder);
    if (QLayout* barLayout = m_navBar->layout())
        barLayout->setSpacing(GuiUtils::scaled(5));
    m_layout->insertWidget(0, m_navBar);
    GuiUtils::setCssClass(m_navBar, QStringLiteral("jobs_nav_bar jobs_view"));
    const QMargins margins = m_layout->contentsMargins();
    m_navBarHeight = margins.top() + height + margins.bottom();
    connect(m_navBar, &OrvNavBar::navBtnClicked, this, &JobsView::onNavBtnClicked);
}

void JobsView::onNavBtnClicked(int id, int type)
{
    IOrvView::onNavBtnClicked(id, type);
    emit navBtnClicked(id);
}

void JobsView::setNavBarStyle()
{
    if (m_navBar)
        GuiUtils::setCssClass(m_navBar, QStringLiteral("jobs_nav_bar jobs_view"));
}

QSize JobsView::sizeHint() const
{
    // A page that is missing or of another type yields null and, like an empty list, falls back to
    // the default height.
    const auto* jobs = qobject_cast<const IJobsPage*>(page(51));
    int list = jobs ? jobs->listContentHeight() : 0;
    if (list == 0)
        list = m_defaultListHeight;
    return QSize(width(), list + m_navBarHeight);
}
