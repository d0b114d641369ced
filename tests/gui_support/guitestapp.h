#pragma once

// The offscreen application every widget test runs in: a private home (settings, databases and
// caches never reach the user's), the offscreen platform unless a display was chosen, and the
// desktop core's singleton deleted after the tests. Use ORV_GUI_TEST_MAIN(TestClass) in place
// of QTEST_MAIN.

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace gui_test {

// Points HOME, the XDG folders and the installation overrides into a temporary folder; call
// before the application object exists.
class GuiTestHome
{
public:
    GuiTestHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Creates the application, then the test object, runs it, tears the core down; the exit code.
int runGuiTests(int argc, char** argv, const std::function<QObject*()>& makeTests);

} // namespace gui_test

#define ORV_GUI_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        gui_test::GuiTestHome home;                                                                                    \
        return gui_test::runGuiTests(argc, argv, [] { return static_cast<QObject*>(new TestClass); });        \
    }
