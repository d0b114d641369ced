#include "gui/wizards/wizardinitial.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "gui/language/languagemanager.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/tray/orvtray.h"
#include "gui/wizards/sidepaneldock.h"
#include "gui/wizards/viewinitialwizard.h"
#include "orvjobs/orvscannerresults.h"
#include "startup/pageid.h"

WizardInitial::WizardInitial(QWidget* parent) : WizardContainer(parent) {}

WizardInitial::~WizardInitial()
{
    // Cleared first: its deletion sends events through our filter.
    InfoContainer* container = m_infoContainer;
    m_infoContainer = nullptr;
    delete container;
}

void WizardInitial::initialize()
{
    if (m_infoContainer)
        return;
    m_infoContainer = new InfoContainer(true, this, true);
    m_infoContainer->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_infoContainer->installEventFilter(this);
    installEventFilter(this);
    m_infoContainer->addCollapseWidget(0);
    m_infoContainer->setHeaderVisible(false);
    m_infoContainer->hide();
    m_infoShadowMargin = m_infoContainer->shadowMargins().left();
    connect(m_infoContainer, &InfoContainer::collapsePressed, this, &WizardInitial::hideInfoContainer);
    setView(new ViewInitialWizard(this));
}

QString WizardInitial::getUsedSpace() const
{
    const auto* initialView = qobject_cast<const ViewInitialWizard*>(view());
    const QSharedPointer<OrvScannerResults> results = initialView ? initialView->scanResults() : nullptr;
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    if (!results || !language)
        return QString();
    return language->sizeToString(results->getCheckedSize(), false);
}

int WizardInitial::getNumberOfSelectedFiles() const
{
    const auto* initialView = qobject_cast<const ViewInitialWizard*>(view());
    const QSharedPointer<OrvScannerResults> results = initialView ? initialView->scanResults() : nullptr;
    return results ? results->getCheckedItemsCount() : 0;
}

void WizardInitial::updateTitle(int pageId)
{
    Q_UNUSED(pageId)
    const OrvTrString title("Orvane Backup Setup Wizard", "WizardInitial");
    setTitle(title);
    // The window system and the task list know the window by this one.
    setWindowTitle(title.translate());
}

void WizardInitial::hideQuietly()
{
    m_quietHide = true;
    hide();
    m_quietHide = false;
}

void WizardInitial::showInfoContainer()
{
    if (!m_infoContainer || m_infoContainer->isVisible())
        return;
    m_infoContainer->show();
    m_infoContainer->resize(m_infoContainer->sizeHint());
    const QScreen* current = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = current ? current->geometry() : QRect();
    const QWidget* frame = innerFrame();
    const QRect frameRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    const SidePanelDock dock = dockSidePanel(screenRect, frameRect, x(), m_infoContainer->width(),
                                             m_infoShadowMargin, shadowMargins().left());
    if (dock.wizardX != x())
        move(dock.wizardX, y());
    // From the computed place: the move may reach the window system only later.
    m_infoContainer->move(dock.panelPos);
}

void WizardInitial::hideInfoContainer()
{
    if (!m_infoContainer || !m_infoContainer->isVisible())
        return;
    m_infoContainer->hide();
    emit infoContainerHidden();
}

void WizardInitial::dockInfoContainer()
{
    const QWidget* frame = innerFrame();
    m_infoContainer->move(frame->mapToGlobal(QPoint(frame->width() - 1, 0)) -
                          QPoint(m_infoShadowMargin, m_infoShadowMargin));
}

bool WizardInitial::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == this || watched == m_infoContainer) && event->type() == QEvent::WindowActivate &&
        m_infoContainer && m_infoContainer->isVisible()) {
        raise();
        m_infoContainer->raise();
    }
    return WizardContainer::eventFilter(watched, event);
}

void WizardInitial::moveEvent(QMoveEvent* event)
{
    if (m_infoContainer && m_infoContainer->isVisible())
        dockInfoContainer();
    WizardContainer::moveEvent(event);
}

void WizardInitial::hideEvent(QHideEvent* event)
{
    hideInfoContainer();
    WizardContainer::hideEvent(event);
    OrvDeskCore* core = OrvDeskCore::instance();
    if (m_quietHide || core->isClosing())
        return;
    if (MainWindow* window = core->getMainWindow())
        window->showWindow(m_startupDone == 0);
    if (OrvTray* tray = core->getTray())
        tray->showTrayIcon();
}

void WizardInitial::closeEvent(QCloseEvent* event)
{
    // Without an account or a named computer there is nothing to fall back to.
    const int page = currentPage();
    if (page >= PageId::CreateAccount && page <= PageId::NameYourPc)
        OrvDeskCore::instance()->closeApp();
    WizardContainer::closeEvent(event);
}

void WizardInitial::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    WizardContainer::keyPressEvent(event);
}
