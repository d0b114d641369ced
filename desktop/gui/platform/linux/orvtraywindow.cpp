#include "gui/platform/linux/orvtraywindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>

#include "gui/jobsview/jobsview.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tray/orvtrayarrow.h"

namespace platform_linux {

OrvTrayWindow::OrvTrayWindow(QWidget* parent) : OrvTrayWindowBase(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

void OrvTrayWindow::setupPlatform()
{
    m_infoContainer = new InfoContainer(false, m_content, false);
    m_infoContainer->addCollapseWidget(1);
    m_infoContainer->hide();
    m_gridLayout->removeWidget(m_wHeader);
    m_gridLayout->removeWidget(m_jobsView);
    m_gridLayout->addWidget(m_infoContainer, 0, 0, 2, 1);
    m_gridLayout->addWidget(m_wHeader, 0, 1);
    m_gridLayout->addWidget(m_jobsView, 1, 1);
    resize(m_wHeader->width(), height());
}

void OrvTrayWindow::afterScaling()
{
    // The panel spans the header and the list, no higher.
    m_infoContainer->setFixedHeight(m_wHeader->height() + m_jobsView->height());
}

void OrvTrayWindow::expandInfoContainer()
{
    if (m_infoContainer->isHidden()) {
        const int panelWidth = m_infoContainer->sizeHint().width();
        const int right = x() + width();
        setFixedWidth(width() + panelWidth);
        move(right - width(), y());
        m_infoContainer->show();
    }
    OrvTrayWindowBase::expandInfoContainer();
}

void OrvTrayWindow::collapseInfoContainer()
{
    if (!m_infoContainer->isHidden()) {
        const int panelWidth = width() - m_wHeader->width();
        setFixedWidth(width() - panelWidth);
        move(x() + panelWidth, y());
        m_infoContainer->hide();
    }
    OrvTrayWindowBase::collapseInfoContainer();
}

bool OrvTrayWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        m_activeSinceShown = true;
    } else if (event->type() == QEvent::WindowDeactivate && m_activeSinceShown && isVisible()) {
        // The gear menu is a pop-up of this window: opening it moves no focus away.
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || !isAncestorOf(popup->parentWidget()))
            hide();
    }
    return OrvTrayWindowBase::event(event);
}

void OrvTrayWindow::showEvent(QShowEvent* event)
{
    m_activeSinceShown = isActiveWindow();
    OrvTrayWindowBase::showEvent(event);
}

void OrvTrayWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        // Closed by the key, not by a click on the icon: the next click opens it again, also
        // when the pointer rests on the icon.
        m_shown = false;
        return;
    }
    OrvTrayWindowBase::keyPressEvent(event);
}

void OrvTrayWindow::hideEvent(QHideEvent* event)
{
    OrvTrayWindowBase::hideEvent(event);
    if (m_gearPopup->isVisible())
        m_gearPopup->hide();
}

void OrvTrayWindow::moveEvent(QMoveEvent* event)
{
    m_trayArrow->hideArrow();
    OrvTrayWindowBase::moveEvent(event);
}

} // namespace platform_linux
