#include "gui/views/orvviewsstack.h"

#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvnavbar/inavbtnbuilder.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/iorvview.h"
#include "gui/views/ipage.h"

namespace {
const int kNavBarHeight = 50;
const int kLeadWidth = 22;
const QSize kIconSize(29, 22);
const QString kNavBarClass = QStringLiteral("navbar");
}

OrvViewsStack::OrvViewsStack(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvViewsStackClass"));
    m_vlStackLayout = new QVBoxLayout(this);
    m_vlStackLayout->setObjectName(QStringLiteral("m_vlStackLayout"));
    m_vlStackLayout->setSpacing(0);
    m_vlStackLayout->setContentsMargins(0, 0, 0, 0);
    m_wNavBar = new OrvNavBar(this);
    m_wNavBar->setObjectName(QStringLiteral("m_wNavBar"));
    m_wNavBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_wNavBar->setFixedHeight(GuiUtils::scaled(kNavBarHeight));
    m_vlStackLayout->addWidget(m_wNavBar);

    auto* lead = new QWidget(m_wNavBar);
    lead->setObjectName(QStringLiteral("m_wNavBarLead"));
    lead->setFixedWidth(GuiUtils::scaled(kLeadWidth));
    lead->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_wNavBar->insertWidget(lead);
    m_wNavBar->setIconSize(QSize(GuiUtils::scaled(kIconSize.width()), GuiUtils::scaled(kIconSize.height())));
    GuiUtils::setCssClass(m_wNavBar, kNavBarClass);
    connect(m_wNavBar, &OrvNavBar::navBtnClicked, this, &OrvViewsStack::onNavBtnClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvViewsStack::applyColorScheme);
}

OrvViewsStack::~OrvViewsStack()
{
    m_currentView = nullptr;
    qDeleteAll(m_views);
    m_views.clear();
}

void OrvViewsStack::setNavBtnBuilder(INavBtnBuilder* builder)
{
    if (builder)
        builder->buttonHeight = m_wNavBar->height();
    m_wNavBar->setBuilder(builder);
}

void OrvViewsStack::addView(IOrvView* view, int align, const OrvTrString& title, const QString& iconName,
                            const QByteArray& cssClass)
{
    addView(view, align, title, iconName, false, cssClass);
}

void OrvViewsStack::addView(IOrvView* view, int align, const OrvTrString& title, const QString& iconName,
                            bool withOverlay, const QByteArray& cssClass)
{
    if (!view)
        return;
    const int id = view->viewId();
    if (m_views.isEmpty() && m_defaultViewId == 0)
        m_defaultViewId = id;
    m_views.insert(id, view);
    m_vlStackLayout->addWidget(view);
    view->hide();
    m_wNavBar->insertButton(id, 0, align, cssClass, title, iconName, withOverlay);
}

void OrvViewsStack::addActionButton(int btnId, int align, const OrvTrString& title, const QString& iconName,
                                    const QByteArray& cssClass)
{
    m_wNavBar->insertButton(btnId, 1, align, cssClass, title, iconName, false);
}

IOrvView* OrvViewsStack::switchToView(int viewId, bool logView, bool logCurrentPage)
{
    IOrvView* view = m_views.value(viewId);
    if (!view || view == m_currentView)
        return view;
    if (m_currentView) {
        m_currentView->hideView();
        m_currentView->deactivate();
    }
    m_currentView = view;
    view->activate();
    view->showView();
    if (logView && logCurrentPage && view->currentPage())
        GuiUtils::logUsageEvent(view->currentPage()->trackingName(), QStringLiteral("Shown"));
    return view;
}

void OrvViewsStack::showView(int viewId, int pageId, bool logView)
{
    IOrvView* view = switchToView(viewId, logView, pageId == 0);
    m_wNavBar->activateButton(viewId);
    if (pageId != 0 && view)
        view->showPage(pageId, logView);
}

void OrvViewsStack::showDefaultView()
{
    m_wNavBar->activateButton(m_defaultViewId);
    switchToView(m_defaultViewId, false, false);
    if (IOrvView* view = m_views.value(m_defaultViewId))
        view->showDefaultPage();
}

void OrvViewsStack::showViewDefaultPage(int viewId)
{
    if (IOrvView* view = m_views.value(viewId))
        view->showDefaultPage();
}

void OrvViewsStack::setViewNavBtnCssStyle(int viewId, int pageId, const QByteArray& cssClass)
{
    if (IOrvView* view = m_views.value(viewId))
        view->setNavBtnCssStyle(pageId, cssClass);
}

void OrvViewsStack::setNavOverlayValue(int btnId, int value)
{
    m_wNavBar->setOverlayValueById(btnId, value);
}

void OrvViewsStack::setNavViewButtonEnabled(int btnId, bool enabled)
{
    m_wNavBar->setNavViewButtonEnabled(btnId, enabled);
}

void OrvViewsStack::setConnectionAvailable(bool available)
{
    for (IOrvView* view : qAsConst(m_views))
        view->setConnectionAvailable(available);
}

void OrvViewsStack::resetViews()
{
    for (IOrvView* view : qAsConst(m_views))
        view->resetPages();
    showDefaultView();
}

void OrvViewsStack::initViewsOnLogin()
{
    for (IOrvView* view : qAsConst(m_views))
        view->initPagesOnLogin();
}

void OrvViewsStack::onNavBtnClicked(int id, int type)
{
    GuiUtils::logUsageEvent(QStringLiteral("Navigation"), QStringLiteral("Item Activated: %1").arg(id));
    if (type == 0)
        switchToView(id, true, true);
    else if (type == 1)
        emit actionBtnClicked(id);
}

void OrvViewsStack::applyColorScheme()
{
    GuiUtils::setCssClass(m_wNavBar, kNavBarClass);
}
