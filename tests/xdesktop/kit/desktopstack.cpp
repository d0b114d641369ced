/*
 * Runs a whole desktop session for a test: an X screen, the backend double and the service, then
 * orvdesktop as a child process. Widget methods ask the program's probe over a local socket for
 * its widgets, shift them by the window positions the X screen reports, and click at the resulting
 * points. Waits poll until a condition holds or a time-out passes. Failures go through fail(),
 * which keeps the message in m_error. start() has to come first, because it stores the options
 * that the later methods read.
 */
#include "desktopstack.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QMap>
#include <QTest>

#include "childprocess.h"
#include "eventlog/logrecordreader.h"
#include "orvconstants.h"

namespace {
// Bounds each single wait on the probe's socket, not the whole exchange.
constexpr int kProbeMs = 30000;
constexpr int kSettleMs = 5000; // a cross-fade takes about a second
}

DesktopStack::Options DesktopStack::Options::fromEnvironment()
{
    Options options;
    options.variant = qEnvironmentVariable("ORV_XDESKTOP_VARIANT");
    // Only this exact value changes the screen. Any other text is still kept in variant and ends
    // up in the screenshot names.
    if (options.variant == QLatin1String("composited")) {
        options.screen.compositor = true;
        options.screen.tray = true;
    }
    return options;
}

// The home path is read once, so the private home must already be in place when this object is
// made: the screen's folder, the probe's socket and the log folder are all derived from this copy.
// Nothing is launched until start().
DesktopStack::DesktopStack(const QString& name) : m_name(name), m_home(QDir::homePath())
{
    m_screen = std::make_unique<XScreen>(QDir(m_home).filePath(QStringLiteral("xdesktop")));
    m_services = std::make_unique<ServiceFixture>(
        m_home, qEnvironmentVariable("ORV_IPC_NAME"),
        ServiceFixture::Programs{QStringLiteral(ORV_BACKEND_DOUBLE_PATH), QStringLiteral(ORVSERVICE_PATH),
                                 QStringLiteral(ORV_DEMO_SIGNIN_PATH)});
}

DesktopStack::~DesktopStack()
{
    stop();
}

// Returns false so that callers can write "return fail(...)". A newer message replaces the older
// one.
bool DesktopStack::fail(const QString& message)
{
    m_error = message;
    return false;
}

// The order matters: the desktop needs the display and the backend address, so it comes last. A
// step that fails returns at once and leaves the earlier parts running; stop(), or the destructor
// through it, takes them down.
bool DesktopStack::start(const Options& options)
{
    m_options = options;
    if (qEnvironmentVariable("ORV_IPC_NAME").isEmpty())
        return fail(QStringLiteral("no private home: make a PrivateHome before the application"));
    if (!m_doubleData.isValid())
        return fail(QStringLiteral("no folder for the double's data"));
    // The double's stored versions stay out of the home the desktop lists.
    m_services->setDoubleDataDir(m_doubleData.path());
    m_services->setDoubleArguments(options.doubleArguments);
    if (!m_screen->start(options.screen))
        return fail(m_screen->error());
    if (!m_services->startDouble(options.email, options.password) || !m_services->startService())
        return fail(m_services->error());
    if (options.signedIn && !m_services->signIn(options.email, options.password, options.deviceName))
        return fail(m_services->error());
    // The other computers go into the double's state while it is down; this computer then signs
    // in again.
    if (!options.otherDevices.isEmpty()
        && (!addOtherDevices(options.otherDevices)
            || !m_services->signIn(options.email, options.password, options.deviceName)))
        return fail(m_error.isEmpty() ? m_services->error() : m_error);
    if (!startDesktop())
        return false;
    // A desktop that is not signed in shows the wizard instead of the main window. waitForWindow()
    // gives 0 on a time-out, and fail() then turns that into false with a message.
    if (!options.signedIn)
        return m_screen->waitForWindow(QStringLiteral("^Orvane Backup Setup Wizard$"), kWaitMs) != 0
               || fail(QStringLiteral("the setup wizard was not mapped"));
    return waitForMainWindow() != 0;
}

// Every computer of one machine has the same id, so the others are written into the double's
// stored state while it is down, with ids that sort after this one's.
bool DesktopStack::addOtherDevices(const QStringList& names)
{
    m_services->stopDouble();
    QFile file(QDir(m_services->doubleDataDir()).filePath(QStringLiteral("state.json")));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the double left no state.json"));
    QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject devices = state.value(QStringLiteral("devices")).toObject();
    QJsonObject mine = devices.value(m_options.email).toObject();
    if (mine.isEmpty())
        return fail(QStringLiteral("the double's state has no computer of %1").arg(m_options.email));
    // The index is padded to two decimal digits, so the fourth name (i = 3) gets an id ending in
    // 03 and the ids sort in the order of the list, for up to 100 names.
    for (int i = 0; i < names.size(); ++i)
        mine.insert(QStringLiteral("ffffffffffffffffffffffffffffff%1").arg(i, 2, 10, QLatin1Char('0')),
                    QJsonObject{{QStringLiteral("name"), names.at(i)}, {QStringLiteral("shortcuts"), QJsonObject()}});
    // QJsonObject values are copies, so each changed object has to be put back into its parent,
    // innermost first, or the new entries would be lost.
    devices.insert(m_options.email, mine);
    state.insert(QStringLiteral("devices"), devices);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(QJsonDocument(state).toJson()) <= 0)
        return fail(QStringLiteral("cannot write the double's state.json"));
    // Closing flushes the buffered text; the double must find the complete file when it starts
    // again.
    file.close();
    if (!m_services->restartDouble())
        return fail(m_services->error());
    return true;
}

// Asks the desktop to quit and kills it only if it is still running after a minute. The result of
// quitDesktop() is ignored because the wait that follows decides. Services and screen go down
// after the desktop, which uses both. On a second call m_desktop is null, so the quitting is
// skipped.
void DesktopStack::stop()
{
    if (isDesktopRunning()) {
        quitDesktop();
        if (!waitForDesktopExit(60000)) {
            m_desktop->kill();
            m_desktop->waitForFinished(10000);
        }
    }
    m_desktop.reset();
    m_services->stop();
    m_screen->stop();
}

QString DesktopStack::desktopProgram() const
{
    return m_options.probe ? QStringLiteral(ORV_PROBED_DESKTOP_PATH) : QStringLiteral(ORVDESKTOP_PATH);
}

// startDesktop() passes this path to the program and probe() connects to it, so both sides must
// take it from here.
QString DesktopStack::probePath() const
{
    return QDir(m_home).filePath(QStringLiteral("run/orv-xtest-probe"));
}

QProcessEnvironment DesktopStack::desktopEnvironment() const
{
    QProcessEnvironment env = m_screen->environment();
    const QString backend = m_services->backendUrl();
    env.insert(QStringLiteral("ORV_BACKEND_URL"), backend);
    env.insert(QStringLiteral("ORV_SUPPORT_URL"), backend);
    env.insert(QStringLiteral("ORV_SPEEDTEST_URL"), backend + QStringLiteral("/speedtest/5MB.bin"));
    // No GL through an X server without it; no session bus, so the status icon is the X tray's.
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Only startDesktop() sets this variable, so a process from runSecondDesktop() is not told to
    // use the main desktop's probe socket.
    env.remove(QStringLiteral("ORV_XTEST_PROBE"));
    return env;
}

// Returns once the process has been launched, which says nothing about its windows;
// waitForMainWindow() covers that. The previous process object is destroyed here, so let an
// earlier desktop end first.
bool DesktopStack::startDesktop(const QStringList& arguments)
{
    m_desktop = std::make_unique<ChildProcess>();
    QProcessEnvironment env = desktopEnvironment();
    if (m_options.probe)
        env.insert(QStringLiteral("ORV_XTEST_PROBE"), probePath());
    m_desktop->setProcessEnvironment(env);
    m_desktop->setProcessChannelMode(QProcess::ForwardedChannels);
    m_desktop->start(desktopProgram(),
                     m_options.desktopArguments + arguments);
    if (!m_desktop->waitForStarted(kWaitMs))
        return fail(QStringLiteral("orvdesktop did not start"));
    return true;
}

bool DesktopStack::isDesktopRunning() const
{
    return m_desktop && m_desktop->state() != QProcess::NotRunning;
}

// Events are handled during the wait. A normal exit with code 3 gives 3, a crash gives -1, and on
// a failure exitCode is left untouched.
bool DesktopStack::waitForDesktopExit(int timeoutMs, int* exitCode)
{
    if (!m_desktop)
        return fail(QStringLiteral("no desktop was started"));
    if (!QTest::qWaitFor([&] { return m_desktop->state() == QProcess::NotRunning; }, timeoutMs))
        return fail(QStringLiteral("orvdesktop is still running"));
    if (exitCode)
        *exitCode = m_desktop->exitStatus() == QProcess::NormalExit ? m_desktop->exitCode() : -1;
    return true;
}

// Runs the program again beside the main one and blocks until it ends. It gets only the given
// arguments, not the desktopArguments of the options. Starting and finishing may each take up to
// kWaitMs.
bool DesktopStack::runSecondDesktop(const QStringList& arguments, int* exitCode)
{
    ChildProcess second;
    second.setProcessEnvironment(desktopEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(desktopProgram(), arguments);
    if (!second.waitForStarted(kWaitMs) || !second.waitForFinished(kWaitMs)) {
        second.kill();
        second.waitForFinished(10000);
        return fail(QStringLiteral("the second orvdesktop %1 did not end").arg(arguments.join(QLatin1Char(' '))));
    }
    if (exitCode)
        *exitCode = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    return true;
}

// True means that the second process ended, whatever its exit code. The main desktop may still be
// shutting down, so follow this with waitForDesktopExit().
bool DesktopStack::quitDesktop()
{
    return runSecondDesktop({QStringLiteral("-terminate")});
}

// Returns 0 on failure. With the probe, a path of one entry picks the top-level MainWindow, and
// the time-out applies separately to finding it and to its becoming viewable.
quint64 DesktopStack::waitForMainWindow(int timeoutMs)
{
    if (m_options.probe) {
        const XWidget window = waitForWidget(QStringLiteral("MainWindow"), timeoutMs,
                                             [](const XWidget& w) { return w.path.size() == 1; });
        if (!window.isValid() || !m_screen->waitForViewable(window.window, true, timeoutMs))
            return 0;
        return window.window;
    }
    // Without the probe: the window of the application's name at its first size, 70 % of the
    // screen.
    const QSize size = m_options.screen.size * 0.7;
    quint64 found = 0;
    (void)QTest::qWaitFor(
        [&] {
            for (quint64 id : m_screen->visibleWindows(QStringLiteral("^Orvane Backup$"))) {
                if (m_screen->geometry(id).size() == size)
                    found = id;
            }
            return found != 0;
        },
        timeoutMs);
    if (!found)
        fail(QStringLiteral("the main window was not mapped"));
    return found;
}

// The probe sends its list on connection, without a request. On every failure out keeps its old
// content, since it is cleared only after the answer has parsed.
bool DesktopStack::probe(QList<XWidget>& out)
{
    if (!m_options.probe)
        return fail(QStringLiteral("the shipped orvdesktop has no widget probe"));
    QLocalSocket socket;
    socket.connectToServer(probePath());
    if (!socket.waitForConnected(kProbeMs))
        return fail(QStringLiteral("the widget probe does not answer: ") + socket.errorString());
    QByteArray reply;
    // The answer ends with a newline or with the connection closing. A failed wait with nothing
    // left to read is an error only while still connected; after a close, the JSON check below
    // decides whether the text was complete.
    while (!reply.endsWith('\n')) {
        if (!socket.waitForReadyRead(kProbeMs) && socket.bytesAvailable() == 0) {
            if (socket.state() != QLocalSocket::ConnectedState)
                break;
            return fail(QStringLiteral("the widget probe did not finish its answer"));
        }
        reply += socket.readAll();
    }
    reply += socket.readAll();
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    if (!doc.isArray())
        return fail(QStringLiteral("the widget probe gave no list"));
    out.clear();
    for (const QJsonValue& entry : doc.array())
        out.append(XWidget::fromProbe(entry.toObject()));
    return true;
}

// An empty list can mean no match or a failed probe; only m_error tells them apart.
QList<XWidget> DesktopStack::widgets(const QString& pattern)
{
    QList<XWidget> all;
    QList<XWidget> found;
    if (!probe(all))
        return found;
    // Where each window lies comes from the X server, once per window.
    QMap<quint64, QRect> windows;
    // Taken by value because placeAt() changes the widget: it turns the position into one on the
    // screen, which the click methods rely on.
    for (XWidget w : qAsConst(all)) {
        if (!w.matches(pattern))
            continue;
        if (!windows.contains(w.window))
            windows.insert(w.window, m_screen->geometry(w.window));
        const QRect window = windows.value(w.window);
        // The window has no geometry on the X server, so its widgets cannot be placed and are left
        // out.
        if (window.isNull())
            continue;
        w.placeAt(window.topLeft());
        found.append(w);
    }
    return found;
}

// Succeeds only when exactly one widget fits both pattern and condition; with two, it keeps
// polling in case one goes away. On a time-out it returns an invalid XWidget, and m_error lists
// the paths from the last poll. Without the probe option it can only time out.
XWidget DesktopStack::waitForWidget(const QString& pattern, int timeoutMs,
                                    const std::function<bool(const XWidget&)>& condition)
{
    XWidget result;
    QList<XWidget> last;
    // A leftover message would otherwise be quoted below as the reason why nothing matched.
    m_error.clear();
    const bool found = QTest::qWaitFor(
        [&] {
            last.clear();
            for (const XWidget& w : widgets(pattern)) {
                if (!condition || condition(w))
                    last.append(w);
            }
            return last.size() == 1;
        },
        timeoutMs);
    if (found) {
        result = last.first();
        return result;
    }
    QStringList seen;
    for (const XWidget& w : qAsConst(last))
        seen.append(w.pathText());
    fail(last.isEmpty() ? QStringLiteral("no widget matches %1 %2").arg(pattern, m_error)
                        : QStringLiteral("%1 widgets match %2: %3").arg(last.size()).arg(pattern, seen.join(", ")));
    return result;
}

// Calls probe() itself because widgets() returns an empty list on failure too. Here a probe that
// does not answer counts as "not gone", so a desktop that has died does not pass for a closed
// widget.
bool DesktopStack::waitForNoWidget(const QString& pattern, int timeoutMs)
{
    const auto gone = [&] {
        QList<XWidget> all;
        if (!probe(all))
            return false;
        for (const XWidget& w : qAsConst(all)) {
            if (w.matches(pattern))
                return false;
        }
        return true;
    };
    if (QTest::qWaitFor(gone, timeoutMs))
        return true;
    return fail(QStringLiteral("%1 still shows").arg(pattern));
}

QStringList DesktopStack::describeWidgets()
{
    QStringList lines;
    for (const XWidget& w : widgets(QStringLiteral("*")))
        lines.append(QStringLiteral("%1 \"%2\" %3,%4 %5x%6%7")
                         .arg(w.pathText(), w.text)
                         .arg(w.rect.x())
                         .arg(w.rect.y())
                         .arg(w.rect.width())
                         .arg(w.rect.height())
                         .arg(w.enabled ? QString() : QStringLiteral(" disabled"))
                     + (w.programGeometry.isNull() ? QString()
                                                   : QStringLiteral(" (program: %1,%2)")
                                                         .arg(w.programGeometry.x())
                                                         .arg(w.programGeometry.y())));
    return lines;
}

void DesktopStack::printWidgets()
{
    for (const QString& line : describeWidgets())
        qInfo().noquote() << line;
}

bool DesktopStack::clickWidget(const QString& pattern, const QPoint& offset)
{
    const XWidget w = waitForWidget(pattern, kWaitMs, [](const XWidget& x) { return x.enabled && !x.rect.isEmpty(); });
    if (!w.isValid())
        return false;
    // A negative x asks for the centre. Otherwise the offset counts from the widget's top left
    // corner: a widget at 200,100 with offset 5,8 is clicked at 205,108.
    const QPoint at = offset.x() < 0 ? w.center() : w.rect.topLeft() + offset;
    if (!m_screen->click(at))
        return fail(m_screen->error());
    return true;
}

// Rows count from 0. The wait lasts until the row exists and has the wanted rectangle, so asking
// for the check box of a row without one ends in a time-out.
bool DesktopStack::clickRow(const QString& pattern, int row, bool checkBox)
{
    const XWidget view = waitForWidget(pattern, kWaitMs, [row, checkBox](const XWidget& x) {
        return x.rows.size() > row && !(checkBox ? x.rows.at(row).check : x.rows.at(row).rect).isNull();
    });
    if (!view.isValid())
        return false;
    const XWidget::Row& target = view.rows.at(row);
    if (!m_screen->click((checkBox ? target.check : target.rect).center()))
        return fail(m_screen->error());
    return true;
}

// Turns the text into a row index, then leaves the click to the overload above, which looks the
// widget up afresh.
bool DesktopStack::clickRow(const QString& pattern, const QString& rowText, bool checkBox)
{
    const XWidget view = waitForWidget(pattern, kWaitMs, [&](const XWidget& x) {
        const int row = x.rowWithText(rowText);
        return row >= 0 && !(checkBox ? x.rows.at(row).check : x.rows.at(row).rect).isNull();
    });
    if (!view.isValid())
        return false;
    return clickRow(pattern, view.rowWithText(rowText), checkBox);
}

// The pattern alone may match other widgets, so the class name is compared as well. The time-out
// applies to each of the two waits.
XWidget DesktopStack::waitForWindow(const QString& className, int timeoutMs)
{
    const XWidget window =
        waitForWidget(className, timeoutMs, [&](const XWidget& w) { return w.className() == className; });
    if (!window.isValid() || !m_screen->waitForViewable(window.window, true, timeoutMs)) {
        fail(className + QStringLiteral(" was not mapped"));
        return XWidget();
    }
    return window;
}

// The click is sent whatever the present state, so this is meant for a box that is still
// unchecked.
bool DesktopStack::clickToCheck(const QString& pattern)
{
    return clickWidget(pattern) && waitForWidget(pattern, kWaitMs, [](const XWidget& w) { return w.checked; }).isValid();
}

void DesktopStack::afterStep(bool keepGoing)
{
    if (!QTest::currentTestFailed())
        return;
    // Once set, the flag stays set through later steps; a failure with keepGoing leaves it as it
    // was.
    m_stepFailed = m_stepFailed || !keepGoing;
    screenshot(QStringLiteral("failed_") + QString::fromLatin1(QTest::currentTestFunction()));
    printWidgets();
}

QList<QByteArray> DesktopStack::desktopLog() const
{
    QList<QByteArray> texts;
    LogRecordReader reader;
    reader.readFolder(m_home + QStringLiteral("/.local/share") + ORVDESKTOP_LOGS_LOCATION_PATH, texts);
    return texts;
}

// Each poll reads the whole log again, so a record written before this call counts too.
bool DesktopStack::waitForDesktopLog(const QByteArray& text, int timeoutMs)
{
    const auto written = [&] {
        for (const QByteArray& record : desktopLog()) {
            if (record.contains(text))
                return true;
        }
        return false;
    };
    if (QTest::qWaitFor(written, timeoutMs))
        return true;
    return fail(QStringLiteral("the desktop log has no record with \"%1\"").arg(QString::fromUtf8(text)));
}

QString DesktopStack::screenshot(const QString& step)
{
    // A fade under way (the info bar cross-fades from one state to the next) would show two
    // states half drawn: the capture waits a little until every faded widget is fully in or out.
    if (m_options.probe) {
        const QString error = m_error;
        const bool settled = QTest::qWaitFor(
            [this] {
                QList<XWidget> all;
                // With no probe to ask there is no fade to wait for, so the capture is taken at
                // once.
                if (!probe(all))
                    return true;
                for (const XWidget& w : qAsConst(all)) {
                    if (w.opacity > 0.0 && w.opacity < 1.0)
                        return false;
                }
                return true;
            },
            kSettleMs);
        m_error = error; // a desktop already gone is not this capture's fault
        if (!settled)
            qInfo("capture %s: a fade was still under way", qPrintable(step));
    }
    // Name "wizard", variant "composited" and step "start" give "wizard_composited_start"; without
    // a variant it is "wizard_start".
    const QString variant = m_options.variant.isEmpty() ? QString() : QLatin1Char('_') + m_options.variant;
    return m_screen->screenshot(m_name + variant + QLatin1Char('_') + step);
}
