#pragma once

#include <QApplication>
#include <QListView>
#include <QMetaObject>
#include <QtTest>

#include <memory>

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/views/iorvview.h"
#include "gui/views/ipage.h"
#include "gui/views/orvviewsstack.h"
#include "gui/views/support/supportwindow.h"
#include "orvdeskcoretestaccess.h"
#include "supportmanagerrig.h"

// The support window on a support manager rig, joined to the core as the core joins them:
// the manager and the account in the core's slots before the window is built, the window in
// its slot afterwards. Shared by the window's in-process and cross-process tests.
struct SupportWindowRig
{
    SupportManagerRig support;
    std::unique_ptr<SupportWindow> window;

    bool open(const QString& user, IpcCommunicator* ipc)
    {
        if (!support.open(user, ipc))
            return false;
        // The tests sign in by the account's signal; the rig's start-up sequence has no chain to run.
        QObject::disconnect(support.account.get(), &UserAccount::loginCompleted, support.startUp.get(), nullptr);
        OrvDeskCoreTestAccess::slotOf<SupportManager>() = support.manager.get();
        OrvDeskCoreTestAccess::slotOf<UserAccount>() = support.account.get();
        window = std::make_unique<SupportWindow>();
        OrvDeskCoreTestAccess::slotOf<SupportWindow>() = window.get();
        return true;
    }

    void close()
    {
        OrvDeskCoreTestAccess::slotOf<SupportWindow>() = nullptr;
        window.reset();
        OrvDeskCoreTestAccess::slotOf<SupportManager>() = nullptr;
        OrvDeskCoreTestAccess::slotOf<UserAccount>() = nullptr;
        support.close();
    }

    // Sign-out, then a sign-in: every page drops its data and connects again.
    void signInAgain()
    {
        window->resetViews();
        emit support.account->loginCompleted(0);
    }

    // Both permits of the manager's budget back.
    bool refill()
    {
        return QMetaObject::invokeMethod(support.manager.get(), "incrementPermittedRequestsCount")
            && QMetaObject::invokeMethod(support.manager.get(), "incrementPermittedRequestsCount");
    }

    int currentView() const
    {
        const IOrvView* view = window->viewsStack()->currentView();
        return view ? view->viewId() : 0;
    }

    int currentPage(int viewId = 0) const
    {
        const IPage* page = window->getCurrentPage(viewId ? viewId : currentView());
        return page ? page->pageId() : 0;
    }

    template <typename Page>
    Page* page(int viewId, int pageId) const
    {
        return qobject_cast<Page*>(window->getPage(viewId, pageId));
    }
};
