#include "guitestapp.h"

#include <QDir>
#include <QFile>

#include <memory>

#include "gui/orvdeskcore.h"

namespace gui_test {

GuiTestHome::GuiTestHome()
{
    const QString home = m_dir.path();
    QDir(home).mkpath(QStringLiteral(".config"));
    QDir(home).mkpath(QStringLiteral(".local/share"));
    QDir(home).mkpath(QStringLiteral(".cache"));
    QDir(home).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/run")).toUtf8());
    qputenv("ORV_IPC_NAME", (home + QStringLiteral("/run/orv-ipc")).toUtf8());
    qputenv("ORV_CORE_CONFIG", (home + QStringLiteral("/orvcore.ini")).toUtf8());
    qputenv("ORV_TRACKING_URL", "http://127.0.0.1:9/collect");
    qputenv("ORV_TRACKER_BASE_URL", "http://127.0.0.1:9");
    qputenv("ORV_UPDATE_BASE_URL", "http://127.0.0.1:9");
    qputenv("ORV_APPEARANCE", "light");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runGuiTests(int argc, char** argv, const std::function<QObject*()>& makeTests)
{
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        std::unique_ptr<QObject> tests(makeTests());
        result = QTest::qExec(tests.get(), argc, argv);
        tests.reset();
        delete OrvDeskCore::instance();
    }
    return result;
}

} // namespace gui_test
