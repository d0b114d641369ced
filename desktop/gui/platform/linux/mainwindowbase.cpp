#include "gui/platform/linux/mainwindowbase.h"

#include <QMouseEvent>
#include <QWindow>

#include "gui/guiutils.h"
#include "platform/linux/remstoragemanager.h"

namespace platform_linux {

namespace {
const int kResizeBorder = 5;

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool topLeftOrBottomRight = bool(edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge);
        return topLeftOrBottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}
} // namespace

MainWindowBase::MainWindowBase(QWidget* parent) : IMainWindowBase(parent)
{
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    m_volumeWatcher = new RemStorageManager(this);
}

MainWindowBase::~MainWindowBase()
{
    delete m_volumeWatcher;
}

void MainWindowBase::setupWindow() {}

void MainWindowBase::enableNativeResize()
{
    m_resizeEnabled = true;
    // The native window is watched once it exists (at the latest on the first show). Made
    // here, before the window has its place, the window manager's first notices could leave
    // Qt believing it sits at the screen's corner, and pop-ups open away from it.
    if (windowHandle())
        watchWindowHandle();
}

void MainWindowBase::setMinimumWindowSize(const QSize& size)
{
    setMinimumSize(size);
}

QSize MainWindowBase::minimumWindowSize() const
{
    return minimumSize();
}

void MainWindowBase::closeWindow()
{
    close();
    hideDockIcon();
}

void MainWindowBase::zoomWindow()
{
    if (isWindowMaximized()) {
        if (m_normalGeometry.isValid())
            setGeometry(m_normalGeometry);
        return;
    }
    m_normalGeometry = geometry();
    setGeometry(GuiUtils::availableGeometry(this));
}

void MainWindowBase::deminiaturizeWindow()
{
    if (isMinimized())
        showNormal();
}

void MainWindowBase::restoreWindow()
{
    zoomWindow();
}

void MainWindowBase::hideDockIcon()
{
    m_dockIconShown = false;
}

void MainWindowBase::showDockIcon()
{
    m_dockIconShown = true;
}

bool MainWindowBase::isWindowMaximized() const
{
    return geometry() == GuiUtils::availableGeometry(this);
}

int MainWindowBase::resizeBorderWidth() const
{
    return GuiUtils::scaled(kResizeBorder);
}

Qt::Edges MainWindowBase::resizeEdgesAt(const QPoint& pos) const
{
    Qt::Edges edges;
    if (!m_resizeEnabled || isWindowMaximized() || !rect().contains(pos))
        return edges;
    const int border = resizeBorderWidth();
    if (pos.x() < border)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= width() - border)
        edges |= Qt::RightEdge;
    if (pos.y() < border)
        edges |= Qt::TopEdge;
    else if (pos.y() >= height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

void MainWindowBase::bringToFront()
{
    raise();
    activateWindow();
}

void MainWindowBase::watchWindowHandle()
{
    if (!m_resizeEnabled)
        return;
    if (!windowHandle())
        create();
    QWindow* handle = windowHandle();
    if (!handle || handle == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = handle;
    handle->installEventFilter(this);
}

bool MainWindowBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && handleResizeEvent(event))
        return true;
    return IMainWindowBase::eventFilter(watched, event);
}

// The native window sees every mouse event before the widgets under it, so the band along the
// border works over the children too.
bool MainWindowBase::handleResizeEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (m_resizeEdges) {
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            m_resizeEdges = Qt::Edges();
            updateEdgeCursor(resizeEdgesAt(mouse->pos()));
        } else if (type == QEvent::MouseMove) {
            const QPoint delta = mouse->globalPos() - m_resizePressGlobal;
            const QSize least = minimumSize();
            const QSize most = maximumSize();
            QRect frame = m_resizeStartGeometry;
            if (m_resizeEdges & Qt::LeftEdge)
                frame.setLeft(qBound(frame.right() - most.width() + 1, frame.left() + delta.x(),
                                     frame.right() - least.width() + 1));
            if (m_resizeEdges & Qt::RightEdge)
                frame.setRight(qBound(frame.left() + least.width() - 1, frame.right() + delta.x(),
                                      frame.left() + most.width() - 1));
            if (m_resizeEdges & Qt::TopEdge)
                frame.setTop(qBound(frame.bottom() - most.height() + 1, frame.top() + delta.y(),
                                    frame.bottom() - least.height() + 1));
            if (m_resizeEdges & Qt::BottomEdge)
                frame.setBottom(qBound(frame.top() + least.height() - 1, frame.bottom() + delta.y(),
                                       frame.top() + most.height() - 1));
            setGeometry(frame);
        }
        return true;
    }
    const Qt::Edges edges = resizeEdgesAt(mouse->pos());
    if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        updateEdgeCursor(edges);
        return false;
    }
    if (type != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton || !edges)
        return false;
    if (m_watchedWindow && m_watchedWindow->startSystemResize(edges))
        return true;
    m_resizeEdges = edges;
    m_resizePressGlobal = mouse->globalPos();
    m_resizeStartGeometry = geometry();
    return true;
}

void MainWindowBase::updateEdgeCursor(Qt::Edges edges)
{
    if (edges) {
        setCursor(cursorFor(edges));
        m_edgeCursorSet = true;
    } else if (m_edgeCursorSet) {
        unsetCursor();
        m_edgeCursorSet = false;
    }
}

void MainWindowBase::showEvent(QShowEvent* event)
{
    watchWindowHandle();
    IMainWindowBase::showEvent(event);
}

void MainWindowBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->pos();
        m_dragging = isTitleBarAt(event->globalPos().x(), event->globalPos().y());
    } else {
        m_dragging = false;
    }
    IMainWindowBase::mousePressEvent(event);
}

void MainWindowBase::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton) && !isWindowMaximized())
        move(pos() + event->pos() - m_pressPos);
    IMainWindowBase::mouseMoveEvent(event);
}

void MainWindowBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    IMainWindowBase::mouseReleaseEvent(event);
}

} // namespace platform_linux
