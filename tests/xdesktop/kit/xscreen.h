#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ChildProcess;
struct xcb_connection_t;

// An X desktop of the test's own: Xvfb on a display it picks itself (-displayfd, so tests
// started together never race for one), the openbox window manager, a plain root colour and,
// by choice, a compositing manager (xcompmgr) and a system tray (trayer). Everything the
// programs under test show is read back and driven at X level only: xdotool for the pointer
// and the keys, xwininfo and xprop for what is mapped where, import for root-window pictures.
// Waits poll the condition (never a fixed pause) up to the time given.
class XScreen
{
public:
    struct Options {
        bool compositor = false;
        bool tray = false;
        QSize size{1600, 1000};
    };

    // Logs of the X programs go into workDir.
    explicit XScreen(const QString& workDir);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // The server, the window manager, then the compositor and the tray when asked; true once
    // each owns its selection (WM_S0, _NET_WM_CM_S0, _NET_SYSTEM_TRAY_S0).
    bool start(const Options& options);
    // The helpers first, the server last.
    void stop();
    // The compositor alone, for a test that changes it while the programs run.
    bool startCompositor();
    void stopCompositor();

    bool isRunning() const;
    const Options& options() const { return m_options; }
    QString display() const { return m_display; }
    // The system environment with DISPLAY set to this server (and no Qt platform forced).
    QProcessEnvironment environment() const;
    QString error() const { return m_error; }

    // Runs an X client on this display to its end: its standard output, or a null array (see
    // error()) when it failed or did not end within timeoutMs.
    QByteArray run(const QString& program, const QStringList& args, int timeoutMs = 60000) const;

    // Whether an X client owns the selection (WM_S0, _NET_WM_CM_S0, ...).
    bool selectionOwned(const QByteArray& selection) const;

    // Mapped (viewable) windows whose name matches the regular expression (xdotool search
    // --onlyvisible --name).
    QList<quint64> visibleWindows(const QString& nameRegex) const;
    // The first such window within timeoutMs; 0 when none came.
    quint64 waitForWindow(const QString& nameRegex, int timeoutMs) const;
    // Map state as xwininfo reads it.
    bool isViewable(quint64 window) const;
    bool waitForViewable(quint64 window, bool viewable, int timeoutMs) const;
    // Position on the root window and size (xwininfo); null when the window is gone.
    QRect geometry(quint64 window) const;
    // One property as xprop prints it after the '=' or ':' ("" when the window has none).
    QString property(quint64 window, const QString& name) const;
    // The window holding the input focus (xdotool getwindowfocus); 0 when none.
    quint64 focusedWindow() const;

    // Real input through the XTEST extension.
    bool moveMouse(const QPoint& pos) const;
    bool click(const QPoint& pos, int button = 1) const;
    // A key by its keysym name ("Escape", "Return", "ctrl+a").
    bool key(const QString& keys) const;
    bool type(const QString& text) const;

    // The root window now, as an image; null when import failed.
    QImage capture() const;
    // The root window into <build>/screenshots/<name>.png; its path, empty when it failed.
    QString screenshot(const QString& name) const;

private:
    bool fail(const QString& message) const;
    bool startHelper(std::unique_ptr<ChildProcess>& process, const QString& program, const QStringList& args,
                     const QString& logName, const QByteArray& selection);
    void stopHelper(std::unique_ptr<ChildProcess>& process);

    QString m_workDir;
    Options m_options;
    QString m_display;
    std::unique_ptr<ChildProcess> m_xvfb;
    std::unique_ptr<ChildProcess> m_windowManager;
    std::unique_ptr<ChildProcess> m_compositor;
    std::unique_ptr<ChildProcess> m_tray;
    xcb_connection_t* m_connection = nullptr;
    mutable QString m_error;
};
