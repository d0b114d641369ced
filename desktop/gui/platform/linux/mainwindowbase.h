#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>

#include "gui/imainwindowbase.h"

class QWindow;

namespace platform_linux {

class RemStorageManager;

// The Linux frame of the main window: frameless, resizable at its edges (through the window
// manager when it offers that, by its own mouse handling otherwise, as under a bare X server),
// dragged by its title bar, zoomed to the work area and back, and watching removable volumes.
// There is no dock icon on this platform: showing and hiding it only records the wish.
class MainWindowBase : public IMainWindowBase
{
    Q_OBJECT
public:
    explicit MainWindowBase(QWidget* parent = nullptr);
    ~MainWindowBase() override;

    void setupWindow() override;
    void enableNativeResize() override;
    void setMinimumWindowSize(const QSize& size) override;
    QSize minimumWindowSize() const override;
    void closeWindow() override;
    void zoomWindow() override;
    void deminiaturizeWindow() override;
    void restoreWindow() override;
    void hideDockIcon() override;
    void showDockIcon() override;
    bool isWindowMaximized() const override;

    bool isDockIconShown() const { return m_dockIconShown; }
    bool isDragging() const { return m_dragging; }
    // Width of the band along the window's border that resizes, scaled.
    int resizeBorderWidth() const;
    // The window edges whose band holds the point (window coordinates); none while maximised.
    Qt::Edges resizeEdgesAt(const QPoint& pos) const;

protected:
    // Raises the window and gives it the keyboard focus.
    void bringToFront();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void watchWindowHandle();
    bool handleResizeEvent(QEvent* event);
    void updateEdgeCursor(Qt::Edges edges);

    RemStorageManager* m_volumeWatcher = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
    bool m_dockIconShown = true;
    bool m_resizeEnabled = false;
    bool m_edgeCursorSet = false;
    QPointer<QWindow> m_watchedWindow;
    // Our own edge resize while the window manager does not do it.
    Qt::Edges m_resizeEdges;
    QPoint m_resizePressGlobal;
    QRect m_resizeStartGeometry;
    // The geometry a zoom to the work area returns to.
    QRect m_normalGeometry;
};

} // namespace platform_linux
