#pragma once

#include <QFrame>
#include <QSize>
#include <QString>

// Base of the main window: the operations the platform layer (native frame, resizing, zoom, the
// dock icon) and the window itself (layout, title bar) supply. The volume signals are raised by
// the platform's removable-storage watcher with the mount path of the volume.
class IMainWindowBase : public QFrame
{
    Q_OBJECT
public:
    explicit IMainWindowBase(QWidget* parent = nullptr) : QFrame(parent) {}
    ~IMainWindowBase() override = default;

    virtual void setupWindow() = 0;
    // The frameless window becomes resizable at its edges.
    virtual void enableNativeResize() = 0;
    virtual void setMinimumWindowSize(const QSize& size) = 0;
    virtual QSize minimumWindowSize() const = 0;
    // Closes the window to the tray and hides the dock icon.
    virtual void closeWindow() = 0;
    // Toggles between the user's geometry and the work area.
    virtual void zoomWindow() = 0;
    virtual void deminiaturizeWindow() = 0;
    virtual void restoreWindow() = 0;
    virtual void hideDockIcon() = 0;
    virtual void showDockIcon() = 0;
    // The window's geometry equals the work area of its screen.
    virtual bool isWindowMaximized() const = 0;
    // The widget under the global point is the title bar itself (not one of its buttons).
    virtual bool isTitleBarAt(int x, int y) const = 0;
    virtual void layoutMaximized() = 0;
    virtual void layoutNormal() = 0;
    virtual void setMaximizeButtonState(bool maximized) = 0;

signals:
    void volumeAdded(QString drivePath);
    void volumeRemoved(QString drivePath);
};
