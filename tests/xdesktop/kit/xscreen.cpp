/*
 * Runs a private X server with its helper programs and offers input, window queries and pictures
 * on it. start() brings up Xvfb, reads the display number from it, and then starts each helper,
 * taking ownership of an X selection as the sign that it is ready. Most later calls go through
 * run(), which starts a command-line X client with environment() and reports failure as a null
 * array. Messages collect in m_error, which a later success does not clear, so it is meaningful
 * right after a failed call.
 */
#include "xscreen.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <xcb/xcb.h>

#include "childprocess.h"
#include "screenshots.h"

namespace {
// Limit for each single wait during the start, not for the start as a whole.
constexpr int kStartMs = 60000;
// A plain colour that no window of the programs uses for a large area: a margin that lets the
// root show through is told apart from one drawn black.
const char* const kRootColour = "#4a6d8c";

// Asks politely first so that the program can clean up, and kills it after 20 seconds. The wait
// after kill() collects the ended process before its QProcess is destroyed.
void terminate(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}
} // namespace

XScreen::XScreen(const QString& workDir) : m_workDir(workDir) {}

XScreen::~XScreen()
{
    stop();
}

// Const, with m_error mutable, so that the const queries can report too. It returns false so that
// callers can return its result directly.
bool XScreen::fail(const QString& message) const
{
    m_error = message;
    return false;
}

// A false return leaves running whatever was already started; stop(), also called by the
// destructor, ends it.
bool XScreen::start(const Options& options)
{
    m_options = options;
    // The log files below are created in this folder, so it has to exist first.
    QDir().mkpath(m_workDir);
    m_xvfb = std::make_unique<ChildProcess>();
    m_xvfb->setStandardErrorFile(QDir(m_workDir).filePath(QStringLiteral("xvfb.log")));
    // The server writes its display number to standard output once it accepts clients.
    m_xvfb->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("%1x%2x24").arg(options.size.width()).arg(options.size.height()),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_xvfb->waitForStarted(kStartMs))
        return fail(QStringLiteral("Xvfb did not start"));
    QByteArray number;
    // The number can arrive in pieces, and the newline marks its end. Acting on a first piece "9"
    // of "99\n" would connect to display :9 instead of :99.
    while (!number.contains('\n')) {
        if (!m_xvfb->waitForReadyRead(kStartMs))
            return fail(QStringLiteral("Xvfb gave no display number"));
        number += m_xvfb->readAllStandardOutput();
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    // xcb_connect() returns an object even when it fails, so the error is asked for separately.
    // That object still has to be released, which stop() does.
    m_connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return fail(QStringLiteral("no connection to the X server on ") + m_display);
    // Needs m_display, which environment() hands to every client, so no client can run earlier
    // than this.
    run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QString::fromLatin1(kRootColour)});
    // The selection names end in the screen number, 0 here, matching the "-screen 0" given to
    // Xvfb.
    if (!startHelper(m_windowManager, QStringLiteral("openbox"), {QStringLiteral("--sm-disable")},
                     QStringLiteral("openbox.log"), "WM_S0"))
        return false;
    if (options.compositor && !startCompositor())
        return false;
    // A panel along the bottom edge that docks the status icons.
    if (options.tray
        && !startHelper(m_tray, QStringLiteral("trayer"),
                        {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                         QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                         QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                         QStringLiteral("true"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true")},
                        QStringLiteral("trayer.log"), "_NET_SYSTEM_TRAY_S0"))
        return false;
    return true;
}

bool XScreen::startCompositor()
{
    return startHelper(m_compositor, QStringLiteral("xcompmgr"), {}, QStringLiteral("xcompmgr.log"), "_NET_WM_CM_S0");
}

void XScreen::stopCompositor()
{
    stopHelper(m_compositor);
}

// A started process is not yet a working one: a window manager, for instance, manages windows once
// it holds its selection. The wait therefore polls for the owner.
bool XScreen::startHelper(std::unique_ptr<ChildProcess>& process, const QString& program, const QStringList& args,
                          const QString& logName, const QByteArray& selection)
{
    process = std::make_unique<ChildProcess>();
    process->setProcessEnvironment(environment());
    // Both streams share one file, and appending keeps them from overwriting each other. It also
    // keeps the earlier output when the compositor is started again.
    process->setStandardOutputFile(QDir(m_workDir).filePath(logName), QIODevice::Append);
    process->setStandardErrorFile(QDir(m_workDir).filePath(logName), QIODevice::Append);
    process->start(program, args);
    if (!process->waitForStarted(kStartMs))
        return fail(program + QStringLiteral(" did not start"));
    // A helper that exits ends the wait at once instead of using up the full minute. The wait is
    // then true without an owner, which is why the selection is checked again below.
    const bool owned = QTest::qWaitFor(
        [&] { return selectionOwned(selection) || process->state() == QProcess::NotRunning; }, kStartMs);
    if (!owned || !selectionOwned(selection))
        return fail(QStringLiteral("%1 did not take %2 (see %3)")
                        .arg(program, QString::fromLatin1(selection), QDir(m_workDir).filePath(logName)));
    return true;
}

// Clears the pointer as well, so a repeated call, or one for a helper that was not started, does
// nothing.
void XScreen::stopHelper(std::unique_ptr<ChildProcess>& process)
{
    if (process)
        terminate(*process);
    process.reset();
}

// The X clients and the test's own connection go before the server, as they would lose their
// display if it ended first. It can be called again or after a partial start, since each step
// copes with what is absent.
void XScreen::stop()
{
    stopHelper(m_tray);
    stopHelper(m_compositor);
    stopHelper(m_windowManager);
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    stopHelper(m_xvfb);
    m_display.clear();
}

bool XScreen::isRunning() const
{
    return m_xvfb && m_xvfb->state() == QProcess::Running;
}

// A platform inherited from the caller, such as offscreen, would keep Qt programs off this server,
// and WAYLAND_DISPLAY could lead toolkits to the user's own session.
QProcessEnvironment XScreen::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Callers tell success from failure by isNull(), not isEmpty(), because many X clients print
// nothing when they succeed. The timeout applies to starting and to ending separately.
QByteArray XScreen::run(const QString& program, const QStringList& args, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, args);
    if (!process.waitForStarted(timeoutMs)) {
        fail(program + QStringLiteral(" did not start"));
        return QByteArray();
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(10000);
        fail(program + QStringLiteral(" did not end"));
        return QByteArray();
    }
    const QByteArray out = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        fail(QStringLiteral("%1 %2 failed: %3")
                 .arg(program, args.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAllStandardError())));
        return QByteArray();
    }
    // Empty output of a successful run is not a failure.
    return out.isNull() ? QByteArray("") : out;
}

// Asks over the test's own connection instead of starting a program, which keeps the polling in
// startHelper() cheap. A missing reply counts as not owned.
bool XScreen::selectionOwned(const QByteArray& selection) const
{
    if (!m_connection)
        return false;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(selection.size()), selection.constData()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    // xcb leaves replies for the caller to free, and free() accepts the null of a failed request.
    free(owner);
    free(atom);
    return owned;
}

// Does not use run(), which would treat the exit code for "no match" as a failure and write to
// m_error on each poll of waitForWindow().
QList<quint64> XScreen::visibleWindows(const QString& nameRegex) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), nameRegex});
    QList<quint64> windows;
    if (!process.waitForFinished(60000))
        return windows;
    // No match exits 1 with no output.
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        // The piece after the last newline is empty and does not parse, so it is skipped.
        bool ok = false;
        const quint64 id = line.trimmed().toULongLong(&ok);
        if (ok)
            windows.append(id);
    }
    return windows;
}

quint64 XScreen::waitForWindow(const QString& nameRegex, int timeoutMs) const
{
    // No X window has the id 0, so it can stand for "none yet". The lambda leaves the outcome
    // here, which is why the result of the wait is not needed.
    quint64 found = 0;
    (void)QTest::qWaitFor(
        [&] {
            const QList<quint64> windows = visibleWindows(nameRegex);
            found = windows.isEmpty() ? 0 : windows.first();
            return found != 0;
        },
        timeoutMs);
    if (!found)
        fail(QStringLiteral("no window named /%1/ was mapped").arg(nameRegex));
    return found;
}

namespace {

// "  Label:  value" lines of xwininfo.
QString xwininfoField(const QByteArray& out, const char* label)
{
    // The label must begin the trimmed line, so "Width:" does not pick up "Border width: 0". A
    // label that is not found gives an empty string, which toInt() turns into 0.
    for (const QByteArray& line : out.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(label))
            return QString::fromLatin1(trimmed.mid(int(qstrlen(label))).trimmed());
    }
    return QString();
}

// For example, 4194307 becomes "0x400003".
QString hexId(quint64 window)
{
    return QStringLiteral("0x") + QString::number(window, 16);
}

} // namespace

// A window that is mapped inside an unmapped parent reads "IsUnviewable" and counts as not
// viewable. So does one that no longer exists, because the failed run() leaves no field to find;
// waiting for false therefore also ends when the window is destroyed.
bool XScreen::isViewable(quint64 window) const
{
    const QByteArray out = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hexId(window)});
    return xwininfoField(out, "Map State:") == QLatin1String("IsViewable");
}

bool XScreen::waitForViewable(quint64 window, bool viewable, int timeoutMs) const
{
    if (QTest::qWaitFor([&] { return isViewable(window) == viewable; }, timeoutMs))
        return true;
    return fail(QStringLiteral("window %1 did not become %2").arg(hexId(window), viewable ? "viewable" : "unmapped"));
}

QRect XScreen::geometry(quint64 window) const
{
    // One call supplies all four numbers, so position and size belong to the same moment.
    const QByteArray out = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hexId(window)});
    if (out.isEmpty())
        return QRect();
    return QRect(xwininfoField(out, "Absolute upper-left X:").toInt(), xwininfoField(out, "Absolute upper-left Y:").toInt(),
                 xwininfoField(out, "Width:").toInt(), xwininfoField(out, "Height:").toInt());
}

QString XScreen::property(quint64 window, const QString& name) const
{
    const QString out = QString::fromUtf8(run(QStringLiteral("xprop"), {QStringLiteral("-id"), hexId(window), name}));
    // "NAME(TYPE) = value", "NAME:  not found." or "NAME:  no such atom on any window."
    const int eq = out.indexOf(QStringLiteral(" = "));
    // Cuts at the first " = ", so a value that contains the same characters stays whole. Strings
    // keep the quotes xprop prints: WM_NAME(STRING) = "Desk" gives "Desk" with its quotes.
    if (eq >= 0)
        return out.mid(eq + 3).trimmed();
    return QString();
}

quint64 XScreen::focusedWindow() const
{
    // xdotool prints the id in decimal; the null array of a failed run converts to 0.
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed().toULongLong();
}

bool XScreen::moveMouse(const QPoint& pos) const
{
    // With --sync xdotool returns after the pointer has moved, so a click that follows lands at
    // the new place.
    return !run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                            QString::number(pos.x()), QString::number(pos.y())})
                .isNull();
}

bool XScreen::click(const QPoint& pos, int button) const
{
    // Buttons use X numbering: 1 is left, 2 middle, 3 right. No click is sent when the move
    // failed.
    return moveMouse(pos)
           && !run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)}).isNull();
}

bool XScreen::key(const QString& keys) const
{
    // --clearmodifiers lifts modifiers that are held down, so they do not change the meaning of
    // the key.
    return !run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}).isNull();
}

bool XScreen::type(const QString& text) const
{
    // The delay is 30 ms per keystroke, so a text of about 2000 characters would use up run()'s
    // default limit of 60000 ms.
    return !run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text})
                .isNull();
}

QImage XScreen::capture() const
{
    // "png:-" makes import write the picture to standard output, so no temporary file is needed.
    const QByteArray png = run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                          QStringLiteral("png:-")});
    return QImage::fromData(png, "PNG");
}

QString XScreen::screenshot(const QString& name) const
{
    QString fileName = name;
    // Replacing "/" and spaces keeps the picture directly in the screenshot folder: "a b/c"
    // becomes "a_b_c". Names that differ just in replaced characters end up as the same file.
    fileName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const QString path = QDir(gui_test::screenshotFolder()).filePath(fileName + QStringLiteral(".png"));
    if (run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}).isNull())
        return QString();
    return path;
}
