#pragma once

// The offscreen application every widget test runs in: a private home (settings, databases and
// caches never reach the user's), the offscreen platform unless a display was chosen, and the
// desktop core's singleton deleted after the tests. Use ORV_GUI_TEST_MAIN(TestClass) in place
// of QTEST_MAIN.

#include <QApplication>
#include <QtTest>

#include <functional>

#include "privatehome.h"

namespace gui_test {

// The private home, and the offscreen platform unless a display was chosen; make it before
// the application object exists.
class GuiTestHome : public PrivateHome
{
public:
    GuiTestHome();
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
