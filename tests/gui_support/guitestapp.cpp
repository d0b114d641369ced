/*
 * Settles the platform before an application object exists, then runs one test object inside an
 * application that outlives the core.
 */
#include "guitestapp.h"

#include <memory>

#include "gui/orvdeskcore.h"

namespace gui_test {

GuiTestHome::GuiTestHome()
{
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
        // The tests go first, so their destructors can still use the core.
        tests.reset();
        delete OrvDeskCore::instance();
    }
    return result;
}

} // namespace gui_test
