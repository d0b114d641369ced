#pragma once

// The desktop core of the test process against the real orvservice and the back-end double:
// the names the desktop's main sets (its key files are found under them), the programs' fixture,
// and the core closed again at the end. The test target defines ORVSERVICE_PATH,
// ORV_BACKEND_DOUBLE_PATH and ORV_DEMO_SIGNIN_PATH.

#include <QtTest>

#include <memory>

#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "servicefixture.h"
#include "startup/startupmanager.h"

namespace gui_test {

// Not started yet: the test calls start() with its account.
inline std::unique_ptr<ServiceFixture> makeCoreServiceFixture()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Backup"));
    return std::make_unique<ServiceFixture>(
        qEnvironmentVariable("HOME"), qEnvironmentVariable("ORV_IPC_NAME"),
        ServiceFixture::Programs{QStringLiteral(ORV_BACKEND_DOUBLE_PATH), QStringLiteral(ORVSERVICE_PATH),
                                 QStringLiteral(ORV_DEMO_SIGNIN_PATH)});
}

// Starts the core, which signs in by the stored token; true once its start-up finished without
// an error and the main window is shown.
inline bool startSignedInCore(int waitMs)
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    if (!finished.wait(waitMs) || finished.first().at(0).toUInt() != 0u)
        return false;
    return QTest::qWaitFor([core] { return core->getMainWindow()->isVisible(); }, waitMs);
}

// Closes a core that was started and waits for its main window to go; false when it stayed.
inline bool closeStartedCore(int waitMs)
{
    OrvDeskCore* core = OrvDeskCore::instance();
    if (!core->getStartUpManager())
        return true;
    core->closeApp();
    return QTest::qWaitFor([core] { return !core->getMainWindow(); }, waitMs);
}

} // namespace gui_test
