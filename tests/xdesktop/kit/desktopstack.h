#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "servicefixture.h"
#include "xscreen.h"
#include "xwidget.h"

class ChildProcess;

// The programs as a user runs them (scripts/run), on an X desktop of the test's own: the
// back-end double with one account, the real orvservice, the account signed in by
// orvdemo-signin, and orvdesktop on the XScreen, all in the test's private home (PrivateHome,
// made before). A test reaches the desktop only through X (XScreen); where a widget lies in
// its window it learns from the probe of the test build of orvdesktop (see probe/).
//
//     DesktopStack stack(QStringLiteral("combos"));
//     QVERIFY2(stack.start(), qPrintable(stack.error()));
//     QVERIFY2(stack.clickWidget(QStringLiteral("m_btnSettings")), qPrintable(stack.error()));
//     const XWidget list = stack.waitForWidget(QStringLiteral("m_cbLanguage/QListView"));
//     stack.screenshot(QStringLiteral("language_open"));
class DesktopStack
{
public:
    static constexpr int kWaitMs = 120000;

    struct Options {
        XScreen::Options screen;
        // The test build of orvdesktop with its widget probe; false runs the shipped one,
        // which only X can see into (no widget()).
        bool probe = true;
        QString email = QStringLiteral("x.desktop@orvane.test");
        QString password = QStringLiteral("X-desktop-pass-1");
        QString deviceName = QStringLiteral("X Desktop PC");
        // Further computers of the account (no backups), listed after this one.
        QStringList otherDevices;
        // Options of the double after its own (faults, delays).
        QStringList doubleArguments;
        QStringList desktopArguments;
        // Names the screenshots apart: <name>_<variant>_<step>.png.
        QString variant;

        // The variant CTest asked for in ORV_XDESKTOP_VARIANT: "composited" adds the
        // compositing manager and the system tray; the default has neither.
        static Options fromEnvironment();
    };

    // name prefixes the screenshots (see screenshot()).
    explicit DesktopStack(const QString& name);
    ~DesktopStack();
    DesktopStack(const DesktopStack&) = delete;
    DesktopStack& operator=(const DesktopStack&) = delete;

    // X, double, service, sign-in, desktop; true once the main window is mapped.
    bool start(const Options& options = Options::fromEnvironment());
    // The desktop (asked to close like a user's quit, killed after a minute), the service, the
    // double and X.
    void stop();
    QString error() const { return m_error; }
    const Options& options() const { return m_options; }

    XScreen& screen() { return *m_screen; }
    ServiceFixture& services() { return *m_services; }
    // The double alone, back on the same port with its data.
    void stopDouble() { m_services->stopDouble(); }
    bool restartDouble() { return m_services->restartDouble(); }

    // orvdesktop with the stack's environment (the options' arguments and then these).
    bool startDesktop(const QStringList& arguments = QStringList());
    bool isDesktopRunning() const;
    // True once the desktop ended by itself within timeoutMs; its exit code (-1 after a crash).
    bool waitForDesktopExit(int timeoutMs, int* exitCode = nullptr);
    // "orvdesktop -terminate": the running desktop's own clean close.
    bool quitDesktop();
    // Another start of orvdesktop that hands its wish to the running one and ends.
    bool runSecondDesktop(const QStringList& arguments, int* exitCode = nullptr);
    // The main window's X window once it is mapped; 0 after timeoutMs.
    quint64 waitForMainWindow(int timeoutMs = kWaitMs);

    // Every visible widget whose path matches the pattern (see XWidget::matches), placed on
    // the root window.
    QList<XWidget> widgets(const QString& pattern);
    // The one widget that matches and meets the condition, within timeoutMs; invalid (and
    // error() says why) when none or several do.
    XWidget waitForWidget(const QString& pattern, int timeoutMs = kWaitMs,
                          const std::function<bool(const XWidget&)>& condition = {});
    // True once no visible widget matches.
    bool waitForNoWidget(const QString& pattern, int timeoutMs = kWaitMs);
    // One line per visible widget (path, text, rectangle), for a failure's message.
    QStringList describeWidgets();
    // The same on the test's output, a line each.
    void printWidgets();
    // A left click at a point of the widget (its centre by default, else offset from its top
    // left), once it shows enabled.
    bool clickWidget(const QString& pattern, const QPoint& offset = QPoint(-1, -1));
    // A left click in the middle of an item view's row (on its check box in a folder tree with
    // checkBox), once the row shows; by number or by its text.
    bool clickRow(const QString& pattern, int row, bool checkBox = false);
    bool clickRow(const QString& pattern, const QString& rowText, bool checkBox = false);

    // The top-level window of that class once X shows it mapped; invalid after the wait.
    XWidget waitForWindow(const QString& className, int timeoutMs = kWaitMs);
    // A left click on a checkable button (a navigation button), true once it shows checked.
    bool clickToCheck(const QString& pattern);

    // For a test whose steps build on each other. In init(): true once a step failed (skip
    // then). In cleanup(): a failed step leaves a screenshot and the widget list on the
    // output, and the steps after it are skipped unless it only looked (keepGoing).
    bool earlierStepFailed() const { return m_stepFailed; }
    void afterStep(bool keepGoing = false);

    // The desktop's log records so far (decrypted).
    QList<QByteArray> desktopLog() const;
    // True once a record holding the text was written.
    bool waitForDesktopLog(const QByteArray& text, int timeoutMs = kWaitMs);
    // The root window into <build>/screenshots/<name>[_<variant>]_<step>.png.
    QString screenshot(const QString& step);

    // Keeps the message for error(); false.
    bool fail(const QString& message);

private:
    QProcessEnvironment desktopEnvironment() const;
    QString probePath() const;
    QString desktopProgram() const;
    // The probe's list, or false (error()) when it did not answer.
    bool probe(QList<XWidget>& out);
    bool addOtherDevices(const QStringList& names);

    QString m_name;
    Options m_options;
    QString m_home;
    QTemporaryDir m_doubleData{QStringLiteral("/tmp/orv-xdesktop-double-XXXXXX")};
    std::unique_ptr<XScreen> m_screen;
    std::unique_ptr<ServiceFixture> m_services;
    std::unique_ptr<ChildProcess> m_desktop;
    QString m_error;
    bool m_stepFailed = false;
};
