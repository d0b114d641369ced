#pragma once

// What the page tests against a scripted service end share: the standard look with a recorded
// tracking manager, and the desktop's IPC client connected to the scripted end.

#include <QSignalSpy>

#include <memory>

#include "../desktop_core/deskcoretestenv.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "trackingrecorder.h"
#include "tracking/trackingmanager.h"

namespace account_test {

struct ScriptedPagesRig
{
    std::unique_ptr<gui_test::TrackingRecorder> tracking;
    std::unique_ptr<QSignalSpy> trackedErrors;
    std::unique_ptr<deskcore_test::ScriptedReplies> replies;
    IpcCommunicator* ipc = nullptr;

    // False when the scripted end does not start or the client does not connect within waitMs.
    bool start(gui_test::GuiTestLook& look, int waitMs)
    {
        registerIpcMetaTypes();
        look.installStandardLookWithSkin();
        auto* manager = look.install(new TrackingManager);
        tracking = std::make_unique<gui_test::TrackingRecorder>(manager);
        trackedErrors = std::make_unique<QSignalSpy>(manager, &TrackingManager::logErrorQueued);
        replies = std::make_unique<deskcore_test::ScriptedReplies>(qEnvironmentVariable("ORV_IPC_NAME"));
        if (!replies->start())
            return false;
        ipc = look.install(new IpcCommunicator(nullptr, 200));
        QSignalSpy connected(ipc, &IpcCommunicator::connected);
        ipc->connect();
        return connected.wait(waitMs);
    }
};

} // namespace account_test
